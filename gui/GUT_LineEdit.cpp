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
    if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return) event->accept();
    return true;
}

void GUT_LineEdit::keyPressEvent(QKeyEvent* event) {
    QLineEdit::keyPressEvent(event);
    // The base ignores Return so that it reaches a dialog's default button.
    if (!m_passReturn && IsReturnKey(event->key()) && QApplication::activeModalWidget() == nullptr) event->accept();
}
