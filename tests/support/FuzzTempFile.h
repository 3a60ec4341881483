#pragma once
#include "platform/UT_QtString.h"
#include "platform/UT_String.h"

#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

// One file of a given name in a temporary folder of its own, rewritten with each fuzz input so
// that a reader can open it by path as it would at start-up. Qt's messages are silenced: the
// readers' refusals are expected. Made once per fuzz process.
class FuzzTempFile {
public:
    explicit FuzzTempFile(const QString& fileName) : m_folder(std::make_unique<QTemporaryDir>()) {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        if (!m_folder->isValid()) std::abort();
        m_path = UT_WStringFromQString(m_folder->filePath(fileName));
    }

    void Write(const std::uint8_t* data, std::size_t size) const {
        QFile file(UT_QStringFromWString(m_path));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        if (size > 0) file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }

    [[nodiscard]] const UT_String& GetPath() const { return m_path; }

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    UT_String m_path;
};
