/*
 * Builds a small modal dialog with one field and runs it to get a text or a whole number. Both
 * getters go through RunForText, which creates the dialog, runs it, reads the field back and
 * deletes the dialog. Creation and reading are tied together by the field's object name "value".
 * Unless the dialog is accepted, the getters return false and leave the caller's variable as it
 * was.
 */
#include "gui/GUT_ValueDialog.h"

#include "gui/GUT_LineEdit.h"

#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"

#include <QtGui/QIntValidator>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <algorithm>
#include <memory>

namespace {

constexpr int kMargin = 12;        // pixels around the label and field
constexpr int kInnerGap = 10;      // between the label and the field, and between the buttons
constexpr int kButtonGap = 15;     // above the buttons
constexpr int kFieldWidth = 128;   // the field's least width

QString DefaultTableText(const char* key) { return UT_QStringFromWString(UT_GetLocalizedString(key)); }

// Runs the dialog; true only for an accepted dialog, with the field's text.
bool RunForText(QWidget* parent, const QString& title, const QString& label, const QString& initial,
                const QValidator* validator, QString& out) {
    // exec only hides the dialog at the end; without the unique_ptr it would live on until its
    // parent is deleted.
    const std::unique_ptr<QDialog> dialog(GUT_CreateValueDialog(parent, title, label, initial, validator));
    if (dialog->exec() != QDialog::Accepted) return false;
    out = GUT_GetDialogValue(dialog.get());
    return true;
}

}  // namespace

// The caller or the parent deletes the dialog. The field does not take over the validator, which
// therefore has to outlive the dialog.
QDialog* GUT_CreateValueDialog(QWidget* parent, const QString& title, const QString& label,
                               const QString& initialText, const QValidator* validator) {
    auto* dialog = new QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    dialog->setModal(true);
    dialog->setWindowTitle(title);

    auto* column = new QVBoxLayout(dialog);
    // Keeps the dialog at the size its contents ask for, so the user cannot resize it.
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addSpacing(kMargin);

    auto* fieldRow = new QHBoxLayout;
    fieldRow->addSpacing(kMargin);
    fieldRow->addWidget(new QLabel(label, dialog));
    fieldRow->addSpacing(kInnerGap);
    auto* field = new GUT_LineEdit(initialText, dialog, QStringLiteral("value"));
    field->setMinimumWidth(kFieldWidth);
    if (validator != nullptr) field->setValidator(validator);
    field->selectAll();
    fieldRow->addWidget(field);
    fieldRow->addSpacing(kMargin);
    column->addLayout(fieldRow);
    column->addSpacing(kButtonGap);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    auto* ok = new QPushButton(DefaultTableText("OK"), dialog);
    ok->setObjectName(QStringLiteral("default"));
    ok->setDefault(true);
    ok->setAutoDefault(true);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    buttonRow->addWidget(ok);
    buttonRow->addSpacing(kInnerGap);
    auto* cancel = new QPushButton(DefaultTableText("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setDefault(false);
    // A push button in a dialog is auto-default from the start and would take over the Return key
    // once it has the focus.
    cancel->setAutoDefault(false);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    buttonRow->addWidget(cancel);
    column->addLayout(buttonRow);
    field->setFocus();
    return dialog;
}

QString GUT_GetDialogValue(const QDialog* dialog) {
    if (dialog == nullptr) return {};
    const auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("value"));
    return field != nullptr ? field->text() : QString();
}

bool GUT_GetTextValue(QWidget* parent, const QString& title, const QString& label, QString& text) {
    // The same string is input and output: it is written only after the dialog has finished with
    // the initial text.
    return RunForText(parent, title, label, text, nullptr, text);
}

bool GUT_GetIntValue(QWidget* parent, const QString& title, const QString& label, int& value,
                     const QIntValidator& validator) {
    QString text;
    if (!RunForText(parent, title, label, QString::number(value), &validator, text)) return false;
    // The OK button accepts unfinished input as well: with a lower limit of 5, "3" becomes 5, and
    // an empty field reads as 0 and becomes 5 too.
    value = std::max(text.toInt(), validator.bottom());
    return true;
}
