/*
 * Holds how many neighbouring drawings are shown on each side and lets menu entries and cycle
 * commands change them. Commands pass through one gate, MayChangeOnionCounts, then write a count
 * and repaint; the update methods only read the state. The on/off switch lives in the
 * application's display toggles and is asked for afresh each time, so the counts chosen here
 * survive switching the onion skin off and on.
 */
#include "app/JyxOnionCounts.h"

#include "app/JyxApplication.h"
#include "app/JyxDisplayToggles.h"

#include "tools/framework/DT_DrawingToolManager.h"

#include "platform/GUT_CmdUI.h"
#include "platform/PR_PrefsRend.h"

namespace {

constexpr int kCountCycle = 4;  // the counts run 0, 1, 2, 3 and round again

}  // namespace

bool JyxOnionCounts::IsOnionSkinOn() const { return m_application.GetDisplayToggles().IsOnionSkinOn(); }

// With the skin off a chosen count of 2 reads as 0 here, while m_previousDrawingCount stays 2 for
// when it is switched on again.
int JyxOnionCounts::GetOnionSkinPrevious() const { return IsOnionSkinOn() ? m_previousDrawingCount : 0; }

int JyxOnionCounts::GetOnionSkinNext() const { return IsOnionSkinOn() ? m_nextDrawingCount : 0; }

bool JyxOnionCounts::MayChangeOnionCounts() const {
    if (m_application.GetDocument() == nullptr) return false;
    // Not while a stroke is being drawn.
    const auto* tools = dynamic_cast<const DT_DrawingToolManager*>(m_application.GetCurrentToolManager());
    // The cast gives null when there is no current tool manager or it is of another kind; neither
    // can be in the middle of a drawing stroke, so the change is allowed.
    return tools == nullptr || !tools->IsButtonDown();
}

void JyxOnionCounts::ReloadOnionSkinSettings() {
    const PR_PrefsRend& preferences = PR_PrefsRend::Instance();
    // The switch is set first because the repaint test at the end reads it back through
    // IsOnionSkinOn.
    m_application.GetDisplayToggles().SetOnionSkinOn(preferences.IsOnionSkinEnabled());
    // Taken as stored; the cycles bring a count back into range.
    m_previousDrawingCount = preferences.GetFramesBefore();
    m_nextDrawingCount = preferences.GetFramesAfter();
    // The settings are taken over even without a document or during a stroke; only the repaint is
    // held back then.
    if (IsOnionSkinOn() && MayChangeOnionCounts()) m_application.RepaintDrawingAndCameraViews();
}

// Enabling depends on the document and the switch, not on the pointer button, which SetOnionCount
// tests when the command runs. A stored count outside 0 to 3, say 5, leaves all the count entries
// unchecked.
void JyxOnionCounts::UpdateOnionCountEntry(GUT_CmdUI* ui, int count, int n) const {
    if (ui == nullptr) return;
    if (m_application.GetDocument() == nullptr || !IsOnionSkinOn()) {
        ui->Enable(false);
        return;
    }
    ui->Enable(true);
    (void)ui->SetCheck(count == n, true);
}

// The count is a reference to one of the two members, so the same code serves both sides. It works
// with the onion skin off too; the new count then shows once the skin is on.
void JyxOnionCounts::SetOnionCount(int& count, int n) {
    if (!MayChangeOnionCounts()) return;
    count = n;
    m_application.RepaintDrawingAndCameraViews();
}

// Each count entry sets its count, as the cycles step through them.
void JyxOnionCounts::OnNextDrawingNone() { SetOnionCount(m_nextDrawingCount, 0); }
void JyxOnionCounts::OnNextDrawingOne() { SetOnionCount(m_nextDrawingCount, 1); }
void JyxOnionCounts::OnNextDrawingTwo() { SetOnionCount(m_nextDrawingCount, 2); }
void JyxOnionCounts::OnNextDrawingThree() { SetOnionCount(m_nextDrawingCount, 3); }
void JyxOnionCounts::OnPreviousDrawingNone() { SetOnionCount(m_previousDrawingCount, 0); }
void JyxOnionCounts::OnPreviousDrawingOne() { SetOnionCount(m_previousDrawingCount, 1); }
void JyxOnionCounts::OnPreviousDrawingTwo() { SetOnionCount(m_previousDrawingCount, 2); }
void JyxOnionCounts::OnPreviousDrawingThree() { SetOnionCount(m_previousDrawingCount, 3); }

void JyxOnionCounts::OnUpdateNextDrawingNone(GUT_CmdUI* ui) const { UpdateOnionCountEntry(ui, m_nextDrawingCount, 0); }
void JyxOnionCounts::OnUpdateNextDrawingOne(GUT_CmdUI* ui) const { UpdateOnionCountEntry(ui, m_nextDrawingCount, 1); }
void JyxOnionCounts::OnUpdateNextDrawingTwo(GUT_CmdUI* ui) const { UpdateOnionCountEntry(ui, m_nextDrawingCount, 2); }
void JyxOnionCounts::OnUpdateNextDrawingThree(GUT_CmdUI* ui) const { UpdateOnionCountEntry(ui, m_nextDrawingCount, 3); }
void JyxOnionCounts::OnUpdatePreviousDrawingNone(GUT_CmdUI* ui) const {
    UpdateOnionCountEntry(ui, m_previousDrawingCount, 0);
}
void JyxOnionCounts::OnUpdatePreviousDrawingOne(GUT_CmdUI* ui) const {
    UpdateOnionCountEntry(ui, m_previousDrawingCount, 1);
}
void JyxOnionCounts::OnUpdatePreviousDrawingTwo(GUT_CmdUI* ui) const {
    UpdateOnionCountEntry(ui, m_previousDrawingCount, 2);
}
void JyxOnionCounts::OnUpdatePreviousDrawingThree(GUT_CmdUI* ui) const {
    UpdateOnionCountEntry(ui, m_previousDrawingCount, 3);
}

void JyxOnionCounts::OnNextDrawingCycle() {
    if (!MayChangeOnionCounts()) return;
    // The remainder wraps 3 to 0 and also pulls in a larger stored count: 6 becomes 7 % 4 = 3.
    m_nextDrawingCount = (m_nextDrawingCount + 1) % kCountCycle;
    m_application.RepaintDrawingAndCameraViews();
}

void JyxOnionCounts::OnPreviousDrawingCycle() {
    if (!MayChangeOnionCounts()) return;
    m_previousDrawingCount = (m_previousDrawingCount + 1) % kCountCycle;
    m_application.RepaintDrawingAndCameraViews();
}

void JyxOnionCounts::OnUpdateNextDrawingCycle(GUT_CmdUI* ui) const {
    // Unlike the count entries, a cycle entry is also greyed while a pointer button is held, as it
    // uses the same gate as the command.
    if (ui != nullptr) ui->Enable(IsOnionSkinOn() && MayChangeOnionCounts());
}

void JyxOnionCounts::OnUpdatePreviousDrawingCycle(GUT_CmdUI* ui) const {
    if (ui != nullptr) ui->Enable(IsOnionSkinOn() && MayChangeOnionCounts());
}
