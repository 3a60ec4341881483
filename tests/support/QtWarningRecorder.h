/*
 * Swaps Qt's process-wide message handler for one that keeps warning texts and drops all other
 * messages, until the destructor puts the earlier handler back. Overlapping instances must
 * therefore end in reverse order.
 */
#pragma once
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <vector>

// The warnings Qt was given while one instance lived.
class QtWarningRecorder {
public:
    QtWarningRecorder() {
        Texts().clear();
        m_previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg) Texts().push_back(text);
        });
    }
    ~QtWarningRecorder() { qInstallMessageHandler(m_previous); }
    QtWarningRecorder(const QtWarningRecorder&) = delete;
    QtWarningRecorder& operator=(const QtWarningRecorder&) = delete;

    // Static because the handler is a plain function pointer and cannot capture an instance.
    static std::vector<QString>& Texts() {
        static std::vector<QString> texts;
        return texts;
    }
    [[nodiscard]] static bool Named(const QString& fileName) {
        for (const QString& text : Texts())
            if (text.contains(fileName)) return true;
        return false;
    }

private:
    QtMessageHandler m_previous = nullptr;
};
