#include "render/views/CPasteSpecialDialogs.h"

CPasteSpecialDlg::CPasteSpecialDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CPasteSpecialDlg"));
}

TL_PasteSpecialDlg::TL_PasteSpecialDlg(QWidget* parent, int mode) : QDialog(parent), m_mode(mode) {
    setObjectName(QStringLiteral("TL_PasteSpecialDlg"));
}
