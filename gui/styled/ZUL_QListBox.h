#pragma once
#include <QtWidgets/QListWidget>

// List box built from a layout file; a class of its own so that code and style sheets can tell it apart.
class ZUL_QListBox : public QListWidget {
    Q_OBJECT
public:
    ZUL_QListBox(QWidget* parent, const QString& name) : QListWidget(parent) { setObjectName(name); }
};
