/*
 * Builds a message box from up to three standard button codes and gives it a localized check box,
 * which the box then owns.
 */
#include "gui/AnnoyingMessageBox.h"

#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"

#include <QtWidgets/QCheckBox>

namespace {

void AddButton(QMessageBox& box, int code) {
    // NoButton marks an unused slot, so a caller wanting one button passes its code and NoButton
    // twice. The base class is constructed without buttons, so these calls supply the ones asked
    // for.
    if (code != QMessageBox::NoButton) box.addButton(static_cast<QMessageBox::StandardButton>(code));
}

}  // namespace

AnnoyingMessageBox::AnnoyingMessageBox(const QString& caption, const QString& text, QMessageBox::Icon icon, int button0,
                                       int button1, int button2, QWidget* parent)
    : QMessageBox(icon, caption, text, QMessageBox::NoButton, parent) {
    AddButton(*this, button0);
    AddButton(*this, button1);
    AddButton(*this, button2);
    m_checkBox = new QCheckBox(
        UT_QStringFromWString(UT_GetLocalizedString("IDS_GUT_DONT_SHOW_ANNOYING_MESSAGE_AGAIN", "GUT_Strings")), this);
    // The box lays the check box out above its buttons and keeps it as its child.
    setCheckBox(m_checkBox);
}

void AnnoyingMessageBox::PlaceCheckBox() {
    m_checkBox->adjustSize();
    adjustSize();
    setMinimumSize(size());
}
