#include "render/views/CPasteSpecialDialogs.h"

CPasteSpecialDlg::CPasteSpecialDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CPasteSpecialDlg"));
}

int CPasteSpecialDlg::DoModal() { return exec(); }
