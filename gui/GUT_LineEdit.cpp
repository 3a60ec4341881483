#include "gui/GUT_LineEdit.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>

namespace {

bool IsReturnKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

GUT_LineEdit::GUT_LineEdit(QWidget* parent, const QString& name) : QLineEdit(parent) { setObjectName(name); }

GUT_LineEdit::GUT_LineEdit(const QString& text, QWidget* parent, const QString& name) : QLineEdit(text, parent) {
    setObjectName(name);
    selectAll();
}

bool GUT_LineEdit::event(QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride || QApplication::activeModalWidget() != nullptr)
        return QLineEdit::event(event);
    QLineEdit::event(event);
    // An accepted override keeps the key with the field instead of firing a shortcut.
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return) event->accept();
    if (GUT_LeavesUndoKeyToMenu(this, *key)) event->ignore();
    return true;
}

void GUT_LineEdit::keyPressEvent(QKeyEvent* event) {
    QLineEdit::keyPressEvent(event);
    if (!IsReturnKey(event->key())) return;
    // Return finished the typing: the value is the owner's now (in a panel, a step of the
    // project), and Edit > Undo takes back that step rather than the keystrokes.
    if (hasAcceptableInput()) ForgetTyping();
    // The base ignores Return so that it reaches a dialog's default button.
    if (!m_passReturn && QApplication::activeModalWidget() == nullptr) event->accept();
}

void GUT_LineEdit::ForgetTyping() {
    if (!isUndoAvailable() && !isRedoAvailable()) return;
    const int cursor = cursorPosition();
    const int selectedFrom = selectionStart();
    const int selected = selectionLength();
    // Setting the text clears the undo history; the same text emits no change.
    setText(text());
    if (selectedFrom >= 0) setSelection(selectedFrom, selected);
    else setCursorPosition(cursor);
}

bool GUT_LeavesUndoKeyToMenu(const QWidget* focus, const QKeyEvent& key) {
    const auto* field = qobject_cast<const QLineEdit*>(focus);
    if (field == nullptr) return false;
    if (key.matches(QKeySequence::Undo)) return !field->isUndoAvailable();
    if (key.matches(QKeySequence::Redo)) return !field->isRedoAvailable();
    return false;
}
