#pragma once
#include <QtWidgets/QFrame>

// Frame built from a layout file; a class of its own so that code and style sheets can tell it apart.
class ZUL_QFrame : public QFrame {
    Q_OBJECT
public:
    ZUL_QFrame(QWidget* parent, const QString& name) : QFrame(parent) { setObjectName(name); }
};
