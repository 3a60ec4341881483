/*
 * Keeps the two onion skin counts, one for the drawings before and one for those after, and shows
 * them in the command entries. A command that changes a count first passes MayChangeOnionCounts,
 * then stores the new value and repaints the two views. The update handlers only read the counts
 * and set the state of their entry. ReloadOnionSkinSettings replaces both counts and the on/off
 * flag with the stored preferences.
 */
#include "app/JyxApplication.h"

#include "tools/framework/DT_DrawingToolManager.h"

#include "platform/GUT_CmdUI.h"
#include "platform/PR_PrefsRend.h"

namespace {

constexpr int kCountCycle = 4;  // the counts run 0, 1, 2, 3 and round again

}  // namespace

void JyxApplication::RepaintDrawingAndCameraViews() {
    RedrawView(kDrawingView);
    RedrawView(kCameraView);
}

// Refuses without a document. The cast gives null when there is no current tool manager or it is
// of another kind; no drawing stroke can then be running, so the change is allowed.
bool JyxApplication::MayChangeOnionCounts() const {
    if (m_document == nullptr) return false;
    // Not while a stroke is being drawn.
    const auto* tools = dynamic_cast<const DT_DrawingToolManager*>(GetCurrentToolManager());
    return tools == nullptr || !tools->IsButtonDown();
}

void JyxApplication::ReloadOnionSkinSettings() {
    const PR_PrefsRend& preferences = PR_PrefsRend::Instance();
    m_onionSkinOn = preferences.IsOnionSkinEnabled();
    // Taken as stored; the cycles bring a count back into range.
    m_previousDrawingCount = preferences.GetFramesBefore();
    m_nextDrawingCount = preferences.GetFramesAfter();
    // The settings are taken over even when this test fails; only the repaint is left out, as
    // during a stroke.
    if (m_onionSkinOn && MayChangeOnionCounts()) RepaintDrawingAndCameraViews();
}

// Checks the entry whose number n equals the count. A stored count of 5 matches none of the
// entries 0 to 3, so none is checked until a command changes it.
void JyxApplication::UpdateOnionCountEntry(GUT_CmdUI* ui, int count, int n) const {
    if (ui == nullptr) return;
    if (m_document == nullptr || !m_onionSkinOn) {
        ui->Enable(false);
        return;
    }
    ui->Enable(true);
    (void)ui->SetCheck(count == n, true);
}

void JyxApplication::OnNextDrawingNone() {
    if (!MayChangeOnionCounts()) return;
    m_nextDrawingCount = 0;
    RepaintDrawingAndCameraViews();
}

// The other count entries only show the count: the cycles change it.
void JyxApplication::OnNextDrawingOne() {}
void JyxApplication::OnNextDrawingTwo() {}
void JyxApplication::OnNextDrawingThree() {}
void JyxApplication::OnPreviousDrawingNone() {}
void JyxApplication::OnPreviousDrawingOne() {}
void JyxApplication::OnPreviousDrawingTwo() {}
void JyxApplication::OnPreviousDrawingThree() {}

void JyxApplication::OnUpdateNextDrawingNone(GUT_CmdUI* ui) { UpdateOnionCountEntry(ui, m_nextDrawingCount, 0); }
void JyxApplication::OnUpdateNextDrawingOne(GUT_CmdUI* ui) { UpdateOnionCountEntry(ui, m_nextDrawingCount, 1); }
void JyxApplication::OnUpdateNextDrawingTwo(GUT_CmdUI* ui) { UpdateOnionCountEntry(ui, m_nextDrawingCount, 2); }
void JyxApplication::OnUpdateNextDrawingThree(GUT_CmdUI* ui) { UpdateOnionCountEntry(ui, m_nextDrawingCount, 3); }
void JyxApplication::OnUpdatePreviousDrawingNone(GUT_CmdUI* ui) { UpdateOnionCountEntry(ui, m_previousDrawingCount, 0); }
void JyxApplication::OnUpdatePreviousDrawingOne(GUT_CmdUI* ui) { UpdateOnionCountEntry(ui, m_previousDrawingCount, 1); }
void JyxApplication::OnUpdatePreviousDrawingTwo(GUT_CmdUI* ui) { UpdateOnionCountEntry(ui, m_previousDrawingCount, 2); }
void JyxApplication::OnUpdatePreviousDrawingThree(GUT_CmdUI* ui) {
    UpdateOnionCountEntry(ui, m_previousDrawingCount, 3);
}

void JyxApplication::OnNextDrawingCycle() {
    if (!MayChangeOnionCounts()) return;
    // From 3 the next value is 4 % 4 = 0; a stored 6 becomes 7 % 4 = 3.
    m_nextDrawingCount = (m_nextDrawingCount + 1) % kCountCycle;
    RepaintDrawingAndCameraViews();
}

void JyxApplication::OnPreviousDrawingCycle() {
    if (!MayChangeOnionCounts()) return;
    m_previousDrawingCount = (m_previousDrawingCount + 1) % kCountCycle;
    RepaintDrawingAndCameraViews();
}

void JyxApplication::OnUpdateNextDrawingCycle(GUT_CmdUI* ui) {
    // The entry also needs onion skin on, which the command itself does not test.
    if (ui != nullptr) ui->Enable(m_onionSkinOn && MayChangeOnionCounts());
}

void JyxApplication::OnUpdatePreviousDrawingCycle(GUT_CmdUI* ui) {
    if (ui != nullptr) ui->Enable(m_onionSkinOn && MayChangeOnionCounts());
}
