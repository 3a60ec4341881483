#include "app/JyxDisplayToggles.h"

#include "app/JyxApplication.h"
#include "app/JyxPanelBuilder.h"

#include "timeline/TL_StrivelTimeline.h"

#include "timeline/TL_ElementCommands.h"
#include "timeline/TL_StrivelLayerList.h"
#include "gui/command/GUT_Action.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_SceneLevelEntry.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/document/JyxDocument.h"

#include "platform/GUT_CmdUI.h"
#include "platform/PR_Preferences.h"
#include "platform/PR_PrefsRend.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"

#include <vector>

namespace {

// "Turn <name> On" while the switch is off, "Turn <name> Off" while it is on.
UT_String ToggleText(bool on, const char* nameKey) {
    const UT_String format = UT_GetLocalizedString(on ? "IDS_COMMON_TURNONOFF_OFF" : "IDS_COMMON_TURNONOFF_ON");
    return UT_FormatWString(format, UT_GetLocalizedString(nameKey));
}

// The enabler of a switch kept in the preferences: enabled with a document, both checks on
// while the switch is.
void UpdatePreferenceSwitch(GUT_CmdUI* ui, bool haveDocument, bool on) {
    if (ui == nullptr) return;
    if (!haveDocument) {
        ui->Enable(false);
        return;
    }
    ui->Enable(true);
    (void)ui->SetCheck(on, true);
}

}  // namespace

void JyxDisplayToggles::OnTurnOnOffOnion() {
    const bool old = m_onionSkinOn;
    m_onionSkinOn = !old;
    // At the first level the automatic light table follows the onion skin.
    if (m_application.GetUserLevel() == 1) m_autoLightTableOn = !old;
    if (m_application.GetDocument() != nullptr) {
        m_application.RedrawView(JyxApplication::kDrawingView);
        m_application.RedrawView(JyxApplication::kCameraView);
    }
    // The next run starts with the switch as it is now.
    PR_PrefsRend::Instance().SetOnionSkinEnabled(m_onionSkinOn);
}

void JyxDisplayToggles::OnUpdateTurnOnOffOnion(GUT_CmdUI* ui) const {
    if (ui == nullptr) return;
    if (m_application.GetDocument() == nullptr) {
        ui->Enable(false);
        ui->text = ToggleText(false, "IDS_ONION_SKIN");
        return;
    }
    ui->Enable(true);
    (void)ui->SetCheck(m_onionSkinOn, false);
    ui->text = ToggleText(m_onionSkinOn, "IDS_ONION_SKIN");
}

void JyxDisplayToggles::OnTurnOnOffOnionMenu() { OnTurnOnOffOnion(); }

void JyxDisplayToggles::OnUpdateTurnOnOffOnionMenu(GUT_CmdUI* ui) const {
    if (ui == nullptr) return;
    OnUpdateTurnOnOffOnion(ui);
    (void)ui->SetCheck(false, false);
}

void JyxDisplayToggles::OnAutoLightTable() {
    m_autoLightTableOn = !m_autoLightTableOn;
    if (m_application.GetDocument() != nullptr) m_application.RedrawView(JyxApplication::kDrawingView);
}

void JyxDisplayToggles::OnUpdateAutoLightTable(GUT_CmdUI* ui) const {
    if (ui == nullptr) return;
    // Without a document the text stays what it was.
    if (m_application.GetDocument() == nullptr) {
        ui->Enable(false);
        return;
    }
    ui->Enable(true);
    (void)ui->SetCheck(m_autoLightTableOn, false);
    ui->text = ToggleText(m_autoLightTableOn, "IDS_AUTOLIGHTTABLE_TURNONOFF");
}

void JyxDisplayToggles::OnAutoLightTableMenu() { OnAutoLightTable(); }

void JyxDisplayToggles::OnUpdateAutoLightTableMenu(GUT_CmdUI* ui) const {
    if (ui == nullptr) return;
    OnUpdateAutoLightTable(ui);
    (void)ui->SetCheck(false, false);
}

void JyxDisplayToggles::OnSltOnOff() {
    const bool old = m_staticLightTableShown;
    m_staticLightTableShown = !old;
    // The static light table's list shows or hides all its entries through its own commands.
    if (GUT_Action* action = m_application.GetActionTable().FindAction(old ? QStringLiteral("sltHideAll")
                                                                           : QStringLiteral("sltShowAll")))
        action->activateAction();
}

void JyxDisplayToggles::OnUpdateSltOnOff(GUT_CmdUI* ui) const {
    if (ui != nullptr) (void)ui->SetCheck(m_staticLightTableShown, false);
}

void JyxDisplayToggles::OnShowOutlineOnSelection() {
    PR_Preferences& preferences = PR_Preferences::Instance();
    preferences.SetOutlineOnSelection(!preferences.GetOutlineOnSelection());
}

void JyxDisplayToggles::OnUpdateShowOutlineOnSelection(GUT_CmdUI* ui) const {
    UpdatePreferenceSwitch(ui, m_application.GetDocument() != nullptr,
                           PR_Preferences::Instance().GetOutlineOnSelection());
}

void JyxDisplayToggles::OnShowOutlineOnOnionSkin() {
    PR_Preferences& preferences = PR_Preferences::Instance();
    preferences.SetOutlineOnOnionSkin(!preferences.GetOutlineOnOnionSkin());
    if (m_application.GetDocument() != nullptr) m_application.RepaintDrawingAndCameraViews();
}

void JyxDisplayToggles::OnUpdateShowOutlineOnOnionSkin(GUT_CmdUI* ui) const {
    UpdatePreferenceSwitch(ui, m_application.GetDocument() != nullptr,
                           PR_Preferences::Instance().GetOutlineOnOnionSkin());
}

void JyxDisplayToggles::OnSnapLastKeyFrame() {
    PR_Preferences& preferences = PR_Preferences::Instance();
    preferences.SetShouldSnapLastFrame(!preferences.GetShouldSnapLastFrame());
}

void JyxDisplayToggles::OnUpdateSnapLastKeyFrame(GUT_CmdUI* ui) const {
    UpdatePreferenceSwitch(ui, m_application.GetDocument() != nullptr,
                           PR_Preferences::Instance().GetShouldSnapLastFrame());
}

void JyxDisplayToggles::OnShowHideBkg() {
    if (m_application.GetDocument() == nullptr) return;
    CAnimationSetObj* project = m_application.GetDocument()->GetAnimationSet();
    const CDopeSheetObj* scene = project != nullptr ? project->GetCurrentScene() : nullptr;
    const AS_CompositionOrder* order = AS_CellIteratorObservable::GetGlobal().GetCompositionOrder();
    if (scene == nullptr || order == nullptr) return;
    // The timeline rows of the scene's bitmap levels, in the scene's level order.
    constexpr std::int32_t kTimelineView = 1;
    std::vector<AS_ViewPosition> rows;
    for (std::int32_t index = 0; index < scene->GetLevelCount(); ++index) {
        const AS_SceneLevelEntry& entry = scene->GetEntry(index);
        if (entry.level == nullptr || entry.level->GetKind() != AS_DopeSheetLevelObj::kBitmapDrawing) continue;
        const AS_ViewPosition position = order->GetViewPosition(kTimelineView, entry.level->GetId());
        if (position.index >= 0 && order->IsVisibleInView(position.kind, order->ToOrderIndex(position)))
            rows.push_back(position);
    }
    if (rows.empty()) return;
    m_backgroundShown = !m_backgroundShown;
    if (m_application.GetPanelBuilder().GetTimeline() != nullptr) TL_ElementCommands::ShowHideLayers(m_application.GetPanelBuilder().GetTimeline()->GetLayerList(), rows);
}

// The background switch shows no state of its own.
void JyxDisplayToggles::OnUpdateShowHideBkg(GUT_CmdUI* /*ui*/) const {}

// The program has no velocity editor: the command does nothing, so it stays off wherever it
// is shown (the velocity buttons of the peg and element tabs).
void JyxDisplayToggles::OnEditVelocity() {}

void JyxDisplayToggles::OnUpdateEditVelocity(GUT_CmdUI* ui) const {
    if (ui != nullptr) ui->Enable(false);
}
