#pragma once
#include <QtWidgets/QLineEdit>

// Line edit built from a layout file; a class of its own so that code and style sheets can tell it apart.
class ZUL_LineEdit : public QLineEdit {
    Q_OBJECT
public:
    ZUL_LineEdit(QWidget* parent, const QString& name) : QLineEdit(parent) { setObjectName(name); }
};
