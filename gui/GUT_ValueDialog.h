#pragma once
#include <QtCore/QString>

class QDialog;
class QIntValidator;
class QValidator;
class QWidget;

// A small modal dialog asking for one value: a label, a field named "value" holding the
// initial text (all selected), and OK ("default") and Cancel ("cancel") buttons. The
// dialog is built on demand; the caller deletes it.
[[nodiscard]] QDialog* GUT_CreateValueDialog(QWidget* parent, const QString& title, const QString& label,
                                             const QString& initialText, const QValidator* validator = nullptr);
// The text of the dialog's "value" field; empty when it has none.
[[nodiscard]] QString GUT_GetDialogValue(const QDialog* dialog);

// Run the dialog modally. On OK the value takes the field's text and true is returned; on
// Cancel the value is left as it was.
bool GUT_GetTextValue(QWidget* parent, const QString& title, const QString& label, QString& text);
// The field starts with the value in decimal; on OK the value becomes the field's number,
// or the validator's lower bound when the number is below it.
bool GUT_GetIntValue(QWidget* parent, const QString& title, const QString& label, int& value,
                     const QIntValidator& validator);
