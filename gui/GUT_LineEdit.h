#pragma once
#include <QtWidgets/QLineEdit>

// The program's single-line text field; every line edit of a dialog form is one. While no
// modal dialog is open it keeps Return and Enter to itself, so that typing a value into a
// docked panel fires no shortcut and no default button elsewhere; inside a modal dialog they
// reach the dialog's default button as usual.
class GUT_LineEdit : public QLineEdit {
    Q_OBJECT

public:
    GUT_LineEdit(QWidget* parent, const QString& name);
    // Starts with the text, all of it selected.
    GUT_LineEdit(const QString& text, QWidget* parent, const QString& name);

    // Lets Return and Enter go on to the parent widget even without a modal dialog.
    void SetPassReturn(bool pass) noexcept { m_passReturn = pass; }
    [[nodiscard]] bool GetPassReturn() const noexcept { return m_passReturn; }

    bool event(QEvent* event) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_passReturn = false;
};
