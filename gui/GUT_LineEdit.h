#pragma once
#include <QtWidgets/QLineEdit>

// The program's single-line text field; every line edit of a dialog form is one.
class GUT_LineEdit : public QLineEdit {
    Q_OBJECT

public:
    GUT_LineEdit(QWidget* parent, const QString& name);
    // Starts with the text, all of it selected.
    GUT_LineEdit(const QString& text, QWidget* parent, const QString& name);
};
