#pragma once
#include <QtGui/QKeySequence>
#include <QtWidgets/QPushButton>

// The key-capture button of the shortcut page: shows a key sequence ("None" when empty);
// pressed (checked), it grabs the keyboard and takes the next key combination as its new
// sequence, reports it with valueChanged and lets the keyboard go. Losing the focus ends a
// capture without change. Never a dialog's default button.
class UI_HotKeyButton : public QPushButton {
    Q_OBJECT

public:
    UI_HotKeyButton(QWidget* parent, const QString& name);

    // Shows the sequence; emits nothing.
    void SetKeySequence(const QKeySequence& key);
    [[nodiscard]] QKeySequence GetKeySequence() const { return m_key; }

    bool event(QEvent* event) override;

signals:
    // After a key was captured; the sequence lives in the button.
    void valueChanged(const QKeySequence* key);

public slots:
    // Checked grabs the keyboard, unchecked releases it.
    virtual void Toggled(bool checked);

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ShowSequence();

    QKeySequence m_key;
};
