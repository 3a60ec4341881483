#pragma once
#include <QtWidgets/QComboBox>

// Combo box built from a layout file; a class of its own so that code and style sheets can tell it apart.
class ZUL_ComboBox : public QComboBox {
    Q_OBJECT
public:
    ZUL_ComboBox(QWidget* parent, const QString& name) : QComboBox(parent) { setObjectName(name); }
};
