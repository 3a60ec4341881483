/*
 * Shows a modal dialog with one check box for the current pen's pressure switch and passes a
 * changed choice on through a callback. The pen is only read here; the change itself is left to
 * togglePressure. The object is in the global target list for as long as it lives.
 */
#include "app/JyxTabletSettings.h"

#include "drawing/CPenStyle.h"
#include "drawing/GR_PenStyleManager.h"
#include "gui/command/GUT_ActionTargetList.h"
#include "platform/GUT_CmdUI.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QVBoxLayout>

namespace {

QString Text(const char* key) { return UT_QStringFromWString(UT_GetLocalizedString(key)); }

}  // namespace

// Either callable may be empty: without parent the dialog has no parent window, and without
// togglePressure the choice has no effect.
JyxTabletSettings::JyxTabletSettings(std::function<void()> togglePressure, std::function<QWidget*()> parent)
    : m_togglePressure(std::move(togglePressure)), m_parent(std::move(parent)),
      m_run([](QDialog& dialog) { return dialog.exec(); }) {
    setObjectName(QString::fromLatin1(kObjectName));
    GUT_ActionTargetList::Instance()->AddTarget(this);
}

JyxTabletSettings::~JyxTabletSettings() { GUT_ActionTargetList::Instance()->RemoveTarget(this); }

// The widgets are children of the dialog on the stack and go with it on return, so the check box
// must be read before then.
void JyxTabletSettings::OnTabletButtonClicked() {
    const CPenStyle* pen = GR_PenStyleManager::GetCurrentPenStyle();
    if (pen == nullptr) return;
    QDialog dialog(m_parent ? m_parent() : nullptr);
    dialog.setObjectName(QStringLiteral("TabletSettingsDialog"));
    dialog.setWindowTitle(Text("IDS_TABLET_SETTINGS_TITLE"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* pressure = new QCheckBox(Text("IDS_TABLET_SETTINGS_PRESSURE"), &dialog);
    pressure->setObjectName(QStringLiteral("pressureCheck"));
    pressure->setChecked(pen->GetPressureApplies());
    layout->addWidget(pressure);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // Cancel and closing the window both end here with the pen untouched; a replaced runner must
    // return Accepted for the choice to count.
    if (m_run(dialog) != QDialog::Accepted) return;
    // The pen may have changed while the dialog was open: compare with the pen now.
    const CPenStyle* now = GR_PenStyleManager::GetCurrentPenStyle();
    // The callback can only flip the switch, so it runs only on a difference. Pen on, box cleared:
    // true != false, one flip. If the pen was meanwhile turned off elsewhere, false equals false
    // and a flip would wrongly turn it on.
    if (now != nullptr && now->GetPressureApplies() != pressure->isChecked() && m_togglePressure) m_togglePressure();
}

void JyxTabletSettings::OnUpdateTabletButtonClicked(GUT_CmdUI* ui) {
    if (ui != nullptr) ui->Enable(GR_PenStyleManager::GetCurrentPenStyle() != nullptr);
}
