/*
 * Connects the timeline's key, peg and lock actions to the functions that perform them. A slot
 * fetches the row list, tests whether the command applies and passes the list on; the matching
 * OnUpdate slot reports such a test to the user interface through Enable. The target stores
 * nothing of its own here, so each call judges the list, current cell and selection as they are at
 * that moment. The edits, their undo steps and the repainting are left to TL_KeyCommands and
 * TL_DropCommands.
 */
#include "timeline/TL_KeyCommandTarget.h"

#include "timeline/TL_DropCommands.h"
#include "timeline/TL_KeyCommands.h"
#include "timeline/TL_StrivelLayerList.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetLevelObj.h"

#include "platform/GUT_CmdUI.h"

TL_KeyCommandTarget::TL_KeyCommandTarget(QObject* parent) : TL_TimelineCommandTarget(kObjectName, parent) {}

void TL_KeyCommandTarget::OnAddExposureKeyframe() {
    // The list is tested here as well as in the enabler, because the slot is public and can be
    // called without the enabler having run.
    if (TL_StrivelLayerList* list = List()) TL_KeyCommands::AddKeyframe(*list);
}

void TL_KeyCommandTarget::OnUpdateAddExposureKeyframe(GUT_CmdUI* io_cmdUI) { Enable(io_cmdUI, List() != nullptr); }

void TL_KeyCommandTarget::OnRemoveExposureKeyframe() {
    if (TL_StrivelLayerList* list = List()) TL_KeyCommands::RemoveKeyframe(*list);
}

void TL_KeyCommandTarget::OnUpdateRemoveExposureKeyframe(GUT_CmdUI* io_cmdUI) {
    Enable(io_cmdUI, List() != nullptr);
}

namespace {

// Accepts a null list, so callers can pass List() unchecked; a true answer also means that the
// list and its current cell exist, which is why the slots below dereference List() directly.
bool HasPegPart(const TL_StrivelLayerList* list) {
    return list != nullptr && list->GetCurrentCell() != nullptr && list->GetCurrentCell()->GetCurrentPegBase() != nullptr;
}

// Asks for a peg level rather than a peg base, since ToggleConstantZ changes AS_PegLevelObj
// elements and skips others.
bool IsCurrentPeg(const TL_StrivelLayerList* list) {
    return list != nullptr && list->GetCurrentCell() != nullptr && list->GetCurrentCell()->GetCurrentPegLevel() != nullptr;
}

}  // namespace

// Clearing the peg is the same edit as clearing the selected pegs.
void TL_KeyCommandTarget::OnClearPeg() { OnClearSelectedPegs(); }
void TL_KeyCommandTarget::OnUpdateClearPeg(GUT_CmdUI* io_cmdUI) { OnUpdateClearSelectedPegs(io_cmdUI); }

void TL_KeyCommandTarget::OnClearSelectedPegs() {
    if (HasPegPart(List())) TL_KeyCommands::ClearSelectedPegs(*List());
}

void TL_KeyCommandTarget::OnUpdateClearSelectedPegs(GUT_CmdUI* io_cmdUI) { Enable(io_cmdUI, HasPegPart(List())); }

void TL_KeyCommandTarget::OnToggleConstantZ() {
    // The true is a fallback: ToggleConstantZ replaces it with the opposite of the first selected
    // peg's flag when that peg's motion path is a CCatmullCurve.
    if (IsCurrentPeg(List())) TL_KeyCommands::ToggleConstantZ(*List(), true);
}

void TL_KeyCommandTarget::OnUpdateToggleConstantZ(GUT_CmdUI* io_cmdUI) { Enable(io_cmdUI, IsCurrentPeg(List())); }

void TL_KeyCommandTarget::OnSetNonConstantKeyframe() {
    // False removes the constant interval and true, in the next slot, sets it; both run the same
    // edit.
    if (HasPegPart(List())) TL_KeyCommands::SetConstantInterval(*List(), false);
}

void TL_KeyCommandTarget::OnSetConstantKeyframe() {
    if (HasPegPart(List())) TL_KeyCommands::SetConstantInterval(*List(), true);
}

void TL_KeyCommandTarget::OnUpdateSetConstantKeyframe(GUT_CmdUI* io_cmdUI) {
    Enable(io_cmdUI, HasPegPart(List()));
}

void TL_KeyCommandTarget::OnUpdateSetNonConstantKeyframe(GUT_CmdUI* io_cmdUI) {
    Enable(io_cmdUI, HasPegPart(List()));
}

void TL_KeyCommandTarget::OnUniformLeftKeyframe() {
    // The two flags are left and right, in that order; the slot for the other side swaps them.
    if (TL_StrivelLayerList* list = List()) TL_KeyCommands::UniformKeyframe(*list, true, false);
}

void TL_KeyCommandTarget::OnUpdateUniformLeftKeyframe(GUT_CmdUI* io_cmdUI) { Enable(io_cmdUI, List() != nullptr); }

void TL_KeyCommandTarget::OnUniformRightKeyframe() {
    if (TL_StrivelLayerList* list = List()) TL_KeyCommands::UniformKeyframe(*list, false, true);
}

void TL_KeyCommandTarget::OnUpdateUniformRightKeyframe(GUT_CmdUI* io_cmdUI) {
    Enable(io_cmdUI, List() != nullptr);
}

void TL_KeyCommandTarget::OnAddDefaultKeyframe() {}
void TL_KeyCommandTarget::OnUpdateAddDefaultKeyframe(GUT_CmdUI* io_cmdUI) { Enable(io_cmdUI, false); }

void TL_KeyCommandTarget::OnLock() {
    // Locking writes the flag straight to the levels and their rows, so unlike the key edits it
    // leaves no undo step.
    if (TL_StrivelLayerList* list = List()) TL_KeyCommands::LockSelected(*list);
}

void TL_KeyCommandTarget::OnUnlock() {
    if (TL_StrivelLayerList* list = List()) TL_KeyCommands::UnlockSelected(*list);
}

// Locking every element, unlocking every element and locking the others have no effect of
// their own yet: disabled.
void TL_KeyCommandTarget::OnLockAll() {}
void TL_KeyCommandTarget::OnUnlockAll() {}
void TL_KeyCommandTarget::OnLockOthers() {}
void TL_KeyCommandTarget::OnUpdateLockAll(GUT_CmdUI* io_cmdUI) { Enable(io_cmdUI, false); }
void TL_KeyCommandTarget::OnUpdateUnlockAll(GUT_CmdUI* io_cmdUI) { Enable(io_cmdUI, false); }
void TL_KeyCommandTarget::OnUpdateLockOthers(GUT_CmdUI* io_cmdUI) { Enable(io_cmdUI, false); }

void TL_KeyCommandTarget::OnFileImport() {
    if (TL_StrivelLayerList* list = List()) TL_DropCommands::InsertFiles(*list);
}

void TL_KeyCommandTarget::OnUpdateFileImport(GUT_CmdUI* i_cmdUI) { Enable(i_cmdUI, List() != nullptr); }


void TL_KeyCommandTarget::OnDuplicateDrawing() {
    if (TL_StrivelLayerList* list = List(); list != nullptr && UserLevel() != 1) TL_KeyCommands::DuplicateDrawing(*list);
}

void TL_KeyCommandTarget::OnUpdateDuplicateDrawing(GUT_CmdUI* io_cmdUI) {
    const TL_StrivelLayerList* list = List();
    // The tests run from left to right: the list and the current cell are known to exist before
    // the selection is searched, and the block below relies on that when it dereferences the cell.
    bool enabled = list != nullptr && list->GetCurrentCell() != nullptr &&
                   TL_KeyCommands::HasSelectedElementOfKind(*list, 
                       {AS_DopeSheetLevelObj::kVectorDrawing, AS_DopeSheetLevelObj::kBitmapDrawing});
    if (enabled) {
        const AS_CellIterator& cells = *list->GetCurrentCell();
        // Beyond a selected drawing element, the cell selection must cover a single frame and have
        // content: frames 5 to 5 qualify, 5 to 6 do not.
        enabled = cells.GetCurrentNamedCellLevel() != nullptr &&
                  cells.GetSelectionFirstFrame() == cells.GetSelectionLastFrame() &&
                  AS_CellIterator::SelectionHasContent(cells);
    }
    Enable(io_cmdUI, enabled);
}
