// The layer list's side of the command units: running a command under a label, the elements
// the commands work on, and the list's overrides, which hand the timeline's gestures to the
// units that decide them.
#include "timeline/TL_StrivelLayerList.h"

#include "timeline/TL_ArrangeCommands.h"
#include "timeline/TL_CellCommands.h"
#include "timeline/TL_DropCommands.h"
#include "timeline/TL_ElementCommands.h"
#include "timeline/TL_Layer.h"
#include "timeline/TL_TimingCommands.h"

#include "color/CM_Color.h"
#include "color/CM_SingleVersionColor.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/CAnimationSetObj.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"

// Runs commands for the layer list and passes the timeline's gestures on to the command units. The
// overrides hold no rules of their own: each passes its arguments on, nearly always with the list
// itself, so that the unit can read the selection and rows through the list's public methods.
// Submit, FirstSelectedRow and LevelOfElement are the helpers offered for that work, and
// HierarchyChanged brings rows, selection and observers back in step after elements were
// rearranged.
bool TL_StrivelLayerList::Submit(UT_Command& command, const char* labelKey, const char* table) {
    // The project is read without a test, so a list must be attached before anything is submitted.
    // With a history the command runs through it under the localised label; without one it runs
    // directly, the label is unused, and a non-null result counts as success.
    if (UT_CommandHistory* history = m_project->GetCommandHistory())
        return history->Execute(command, UT_GetLocalizedString(labelKey, table));
    return command.Execute() != nullptr;
}

// Walks a copy, so the stored selection is left untouched by this const method. A selected number
// for which GetLayer has no row becomes -1, so callers need to test only for that.
std::int32_t TL_StrivelLayerList::FirstSelectedRow() const {
    TL_Selection walk = m_selection;
    const std::int32_t row = walk.First();
    return GetLayer(row) != nullptr ? row : -1;
}

// Takes the pair that ColumnOfRow makes: a row whose composition index is 4 is asked for as {1,
// 4}.
AS_DopeSheetLevelObj* TL_StrivelLayerList::LevelOfElement(AS_ViewPosition element) const {
    const AS_CompositionOrder* order = GetOrder();
    return order != nullptr ? order->GetViewLevel(element) : nullptr;
}

// The order matters. Rebuild makes rows again only when a refresh is marked, so the mark comes
// first; the selection is committed after the rebuild because its row numbers must refer to the
// new rows; the timeline and then the scene's observers are told last, when they can read a
// finished list.
void TL_StrivelLayerList::HierarchyChanged(bool commitAndBroadcast) {
    InvalidateRows(true);
    Rebuild(true);
    if (commitAndBroadcast) CommitSelection();
    Notify(TL_NotifyCode::Changed);
    if (!commitAndBroadcast || m_project == nullptr) return;
    if (AS_DopeSheetNotifProxy* broadcaster = m_project->GetNotifProxy())
        broadcaster->NotifyLevelVisibilityChange(this, AS_DopeSheetUpdateData::kCodeLevelShown, GetScene());
}

// ---- The overrides.

void TL_StrivelLayerList::ApplyDuration(TL_Layer& row, bool shift, bool fromLeft) {
    TL_TimingCommands::ApplyDuration(*this, row, shift, fromLeft);
}

void TL_StrivelLayerList::DropBars(std::int32_t grabOffset, std::int32_t frame, const PL_KeyModifiers& modifiers) {
    TL_TimingCommands::DropBars(*this, grabOffset, frame, modifiers);
}

bool TL_StrivelLayerList::CanChangeLoops() const { return TL_TimingCommands::CanChangeLoops(*this); }

void TL_StrivelLayerList::DeleteCells(bool closeGap) { TL_CellCommands::DeleteCells(*this, closeGap); }

void TL_StrivelLayerList::ToggleRowVisibility(std::int32_t position) {
    TL_ElementCommands::ToggleRowVisibility(*this, position);
}

bool TL_StrivelLayerList::CanDeleteSelectedElements() const { return TL_ArrangeCommands::CanDelete(*this); }

// The result is dropped, so a caller does not learn from this call whether anything was deleted;
// CanDeleteSelectedElements answers beforehand.
void TL_StrivelLayerList::DeleteSelectedElements() { (void)TL_ArrangeCommands::Delete(*this); }

void TL_StrivelLayerList::OnColorPicked(const CM_SingleVersionColor& color) {
    const CM_ColorRGBA value = color.GetColor().GetColorValue(color.GetVersion());
    TL_ElementCommands::StoreElementColour(*this, TL_MakeColour(value.r, value.g, value.b), m_backgroundColourTarget);
}

void TL_StrivelLayerList::OnGradientModeChanged(bool /*gradient*/) {}

std::unique_ptr<TL_DragObject> TL_StrivelLayerList::CreateDragObject(bool withChildren, bool fromFrameZero) {
    return TL_DropCommands::CreateDragObject(*this, withChildren, fromFrameZero);
}

std::int32_t TL_StrivelLayerList::GetDropFrameCount(const TL_DDDragObject* drag) const {
    // The list is not passed: the count comes from the drag alone, whatever is selected or shown.
    return TL_DropCommands::GetDropFrameCount(drag);
}

// The options are writable here and in DragMove, while the two drop methods take them as const:
// they are settled during the drag and only read at the drop.
bool TL_StrivelLayerList::CanDrop(const TL_DDDragObject* drag, DS_PasteOptions& result, std::int32_t target,
                                  const PL_KeyModifiers& modifiers, bool onto, bool after) {
    return TL_DropCommands::CanDrop(*this, drag, result, target, modifiers, onto, after);
}

bool TL_StrivelLayerList::DragMove(const TL_DDDragObject* drag, DS_PasteOptions& result, std::int32_t target,
                                   const PL_KeyModifiers& modifiers, std::int32_t frame, bool internal) {
    return TL_DropCommands::DragMove(*this, drag, result, target, modifiers, frame, internal);
}

std::int32_t TL_StrivelLayerList::DropOnLayers(TL_DDDragObject* drag, const DS_PasteOptions& options,
                                               std::int32_t target, const PL_KeyModifiers& modifiers, bool onto,
                                               bool after) {
    return TL_DropCommands::DropOnLayers(*this, drag, options, target, modifiers, onto, after);
}

std::int32_t TL_StrivelLayerList::DropOnTracks(TL_DDDragObject* drag, const DS_PasteOptions& options,
                                               std::int32_t target, const PL_KeyModifiers& modifiers,
                                               std::int32_t frame, std::int32_t frameOffset, bool internal) {
    return TL_DropCommands::DropOnTracks(*this, drag, options, target, modifiers, frame, frameOffset, internal);
}
