#pragma once
#include <QtWidgets/QLineEdit>

class QKeyEvent;

// The program's single-line text field; every line edit of a dialog form is one. While no
// modal dialog is open it keeps Return and Enter to itself, so that typing a value into a
// docked panel fires no shortcut and no default button elsewhere; inside a modal dialog they
// reach the dialog's default button as usual. Return with acceptable text finishes the typing:
// the field forgets its own undo history, and Undo and Redo (keys or menu) with nothing of the
// field's own to take back go on to the program's Edit menu.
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
    // Forgets the field's own undo and redo history, keeping its text, cursor and selection.
    void ForgetTyping();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_passReturn = false;
};

// Whether the Undo or Redo key goes past the focused text field to the Edit menu's shortcut:
// the field has nothing of its own to take back. False for other keys and other widgets.
[[nodiscard]] bool GUT_LeavesUndoKeyToMenu(const QWidget* focus, const QKeyEvent& key);
