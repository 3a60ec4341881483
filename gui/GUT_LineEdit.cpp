#include "gui/GUT_LineEdit.h"

GUT_LineEdit::GUT_LineEdit(QWidget* parent, const QString& name) : QLineEdit(parent) { setObjectName(name); }

GUT_LineEdit::GUT_LineEdit(const QString& text, QWidget* parent, const QString& name) : QLineEdit(text, parent) {
    setObjectName(name);
    selectAll();
}
