// The timeline's cell and sound commands: the questions read the rows, the selection and the
// current cell; the performers run the scene's cell commands on them, one undo step each.
#include "timeline/TL_CellCommands.h"

#include "timeline/TL_ClipboardCommands.h"
#include "timeline/TL_Layer.h"
#include "timeline/TL_LayerKinds.h"
#include "timeline/TL_StrivelLayerList.h"

#include "editing/DS_AdvancedColumnateDlg.h"
#include "editing/DS_CreateCycleDlg.h"
#include "editing/DS_ExtendExposureDlg.h"
#include "gui/GUT_ProgressWnd.h"
#include "commands/DC_AddFramesCommand.h"
#include "commands/DC_CreateCellsCommand.h"
#include "commands/DC_CycleCommand.h"
#include "commands/DC_RemoveCellsCommand.h"
#include "commands/DC_TimingCommands.h"
#include "commands/SE_EditSoundLevelCmd.h"
#include "sound/MMX_SoundPlayers.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_NamedCellLevelInterface.h"
#include "scene/AS_SoundLevel.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_ComplexCommand.h"
#include "platform/UT_LocalizedString.h"

#include <algorithm>

namespace {

constexpr char kCellTimelineStrings[] = "TL_Strings";
constexpr char kCellDopeSheetStrings[] = "DS_Strings";
constexpr int kCellBeginnerUserLevel = 1;
constexpr int kCellBusyApplicationState = 1;

}  // namespace

namespace TL_CellCommands {

void InsertBlankFrame(TL_StrivelLayerList& list) {
    CDopeSheetObj* scene = list.GetScene();
    if (list.GetHost().userLevel == kCellBeginnerUserLevel || scene == nullptr || list.GetCurrentCell() == nullptr) return;
    // Works on a copy, so narrowing the selection leaves the list's own current cell as it is.
    AS_CellIterator cells = *list.GetCurrentCell();
    // With a whole column selected, the insertion would be given the column; it is narrowed to the
    // one current cell first.
    if (cells.IsWholeColumnMode()) cells.SelectCurrentCell();
    DS_PasteOptions options;
    options.pasteMode = DS_PasteOptions::kInsert;
    options.subMode = 1;
    // An empty cell, as the command's name and label say: no new drawing.
    DC_CreateCellsCommand command(list.GetProject(), true, 1, false, cells, options, scene->GetNumber());
    (void)list.Submit(command, "IDS_ADD_EMPTY_CELL", kCellDopeSheetStrings);
}

void CreateCells(TL_StrivelLayerList& list, const AS_CellIterator& cells, const DS_PasteOptions& options,
                                      std::int32_t count, bool named, bool atCurrent) {
    CDopeSheetObj* scene = list.GetScene();
    if (scene == nullptr) return;
    AS_CellIterator copy(cells);
    if (!atCurrent) {
        // Moves the selected frames one later and keeps the columns: a selection of frame 5
        // becomes frame 6, and 5 to 7 becomes 6 to 8. The caller's iterator stays unchanged
        // because only the copy is shifted. The view kind of the first column is used for the
        // whole range.
        const AS_ViewPosition first = copy.GetFirstSelectedColumn();
        const AS_ViewPosition last = copy.GetLastSelectedColumn();
        copy.SelectRange(first.kind, copy.GetSelectionFirstFrame() + 1, first.index, copy.GetSelectionLastFrame() + 1,
                         last.index);
    }
    DC_CreateCellsCommand command(list.GetProject(), true, count, named, copy, options, scene->GetNumber());
    (void)list.Submit(command, named ? "IDS_CREATE_NAMED_CELL" : "IDS_ADD_EMPTY_CELL", kCellDopeSheetStrings);
}

void AddFrames(TL_StrivelLayerList& list, const AS_CellIterator& cells, std::int32_t count, std::int32_t frame) {
    CDopeSheetObj* scene = list.GetScene();
    const AS_CompositionOrder* order = list.GetOrder();
    if (scene == nullptr || order == nullptr) return;
    DS_PasteOptions options;
    options.pasteMode = DS_PasteOptions::kInsert;
    AS_CellIterator copy(cells);
    std::vector<AS_ViewPosition> columns;
    // Takes the column of every row, selected or not, so the new frames open in all rows at once.
    for (std::int32_t row = 0; row < list.GetLayerCount(); ++row) columns.push_back(list.ColumnOfRow(row));
    // Without rows there is no front column to read below.
    if (columns.empty()) return;
    // The selection is just one frame deep over all the columns; how many frames to add travels
    // separately as count. The current cell is then put on the first of these columns, inside the
    // selection.
    copy.SelectColumnsRange(columns, frame, frame);
    copy.SetCurrentCell(frame, columns.front().kind, columns.front().index);
    DC_AddFramesCommand command(list.GetProject(), true, count, frame, copy, options, scene->GetNumber());
    (void)list.Submit(command, "IDS_ADD_EMPTY_CELL", kCellDopeSheetStrings);
}

void CreateCycle(TL_StrivelLayerList& list) {
    CDopeSheetObj* scene = list.GetScene();
    if (scene == nullptr || list.GetCurrentCell() == nullptr) return;
    DS_CreateCycleDlg dialog(list.GetHost().dialogParent);
    // Cancelling returns before a command exists, so neither the scene nor the history is touched.
    if (dialog.Exec() != UI_DialogController::kResultAccepted) return;
    DC_CycleCommand command(list.GetProject(), *list.GetCurrentCell(), scene->GetNumber(), dialog.GetCycles());
    (void)list.Submit(command, "IDS_TL_CREATE_CYCLE", kCellTimelineStrings);
}

void CreateAdvancedCycle(TL_StrivelLayerList& list) {
    if (list.GetScene() == nullptr || list.GetCurrentCell() == nullptr) return;
    // Nothing is submitted here and the dialog's result is dropped: the dialog is handed the
    // current cell and the project to work with.
    DS_AdvancedColumnateDlg dialog(*list.GetCurrentCell(), list.GetProject(), list.GetHost().dialogParent);
    (void)dialog.Exec();
}

bool CanExtendExposures(const TL_StrivelLayerList& list, bool& extendAtEnd) {
    // Set before the first return, so the caller gets false in every case that does not reach the
    // drawing test.
    extendAtEnd = false;
    if (list.GetRowSelection().GetCount() == 0 || list.GetCurrentCell() == nullptr) return false;
    AS_CellIterator cells = *list.GetCurrentCell();
    if (cells.IsWholeColumnMode()) cells.SelectCurrentCell();
    AS_NamedCellLevelInterface* named = cells.GetCurrentNamedCellLevel();
    // A range of cells, or a column without named cells, can be extended too, but it leaves
    // extendAtEnd false.
    if (named == nullptr || !cells.IsSingleCell()) return true;
    const std::int32_t frame = cells.GetSelectionFirstFrame();
    // A cell shows a drawing when its first item name is not empty; an empty name list and an
    // empty first name both count as blank.
    const auto shows = [named](std::int32_t at) {
        AS_NamedCell cell;
        named->GetNamedCell(at, cell);
        return !cell.itemNames.empty() && !cell.itemNames.front().empty();
    };
    extendAtEnd = shows(frame);
    return true;
}

bool CanExtendPeg(const TL_StrivelLayerList& list) {
    const std::int32_t row = list.FirstSelectedRow();
    const auto* peg = dynamic_cast<const TL_PegLayer*>(list.GetLayer(row));
    // A first selected row of another kind fails the cast and gives false. A peg of length 1 fails
    // as well, length 2 passes.
    return peg != nullptr && peg->GetTrack().GetLength() > 1;
}

void EditSound(TL_StrivelLayerList& list) {
    CDopeSheetObj* scene = list.GetScene();
    const std::int32_t row = list.FirstSelectedRow();
    // The row is tested because its layer is dereferenced below for the track colour.
    if (scene == nullptr || list.GetCurrentCell() == nullptr || row < 0) return;
    SE_EditSoundLevelCmd command(list.GetProject(), *list.GetCurrentCell(), scene->GetNumber());
    GUT_ProgressWnd progress(list.GetHost().dialogParent);
    // The window is a local that outlives both Edit and Submit, so the pointer held by the command
    // stays valid through them.
    command.SetProgress(&progress);
    if (!command.Edit(list.GetLayer(row)->GetTrack().GetColour())) return;
    (void)list.Submit(command, "IDS_EDIT_SOUND", kCellDopeSheetStrings);
}

void ToggleWaveforms(TL_StrivelLayerList& list) {
    const bool show = !list.IsShowingWaveForms();
    list.SetShowingWaveForms(show);
    // Only switching on builds wave forms. The notification goes out in both directions, and after
    // the build, so listeners find the wave forms ready.
    if (show) BuildWaveforms();
    list.Notify(TL_NotifyCode::Changed);
}

void BuildWaveforms() {
    GUT_ProgressWnd progress(nullptr, nullptr, true);
    progress.SetTitle(UT_GetLocalizedString("IDS_GUT_DEFAULT_PROGRESS_TITLE", "GUT_Strings"));
    progress.Start();
    // Works on all sounds and not on one list's rows, which is why callers need to call it only
    // once however many rows are concerned.
    MMX_ComputeAllWaveForms(&progress);
    progress.Finish();
}

void RefreshWaveforms(TL_StrivelLayerList& list) {
    // Sends no notification; a caller that needs the rows redrawn notifies after this returns.
    if (list.IsShowingWaveForms()) BuildWaveforms();
}

void BuildMissingWaveforms(TL_StrivelLayerList& list) {
    if (!list.IsShowingWaveForms()) return;
    for (std::int32_t row = 0; row < list.GetLayerCount(); ++row) {
        if (const auto* sound = dynamic_cast<const TL_SoundLayer*>(list.GetLayer(row)); sound != nullptr && sound->LacksWaveForm()) {
            // One row that lacks its wave form is enough, since the build covers all sounds: if
            // rows 2 and 5 lack theirs, the loop builds once at row 2 and stops.
            BuildWaveforms();
            return;
        }
    }
}

void ExtendExposure(TL_StrivelLayerList& list) {
    if (list.GetScene() == nullptr || list.GetCurrentCell() == nullptr) return;
    std::vector<AS_ViewPosition> elements;
    if (!list.CollectSelectedElements(elements, true, true, true)) return;
    DC_ExtendLevels command(list.GetProject(), elements, *list.GetCurrentCell());
    DS_ExtendExposureDlg dialog(list.GetCurrentCell()->GetCurrentFrame(), list.GetHost().dialogParent);
    // The dialog must be set before Execute and stay alive during it, because the command holds
    // only a pointer to it.
    command.SetDialog(&dialog);
    std::unique_ptr<UT_Command> undo = command.Execute();
    // No undo command means there is nothing to record. Otherwise ownership passes to the history;
    // a project without a history keeps the change but loses the undo.
    if (undo == nullptr) return;
    if (UT_CommandHistory* history = list.GetProject()->GetCommandHistory())
        history->Record(std::move(undo), UT_GetLocalizedString("IDS_CHANGE_EXPOSURE", kCellDopeSheetStrings));
}

bool GetExtendMode(const TL_StrivelLayerList& list, bool& enabled) {
    // The first selected row alone decides the form, and a peg gives the peg form even when it is
    // too short to extend. The return value therefore says which form applies, not whether it can
    // run.
    if (dynamic_cast<const TL_PegLayer*>(list.GetLayer(list.FirstSelectedRow())) != nullptr) {
        enabled = CanExtendPeg(list);
        return true;
    }
    bool atEnd = false;
    enabled = CanExtendExposures(list, atEnd);
    return false;
}

void AddRemovePage(TL_StrivelLayerList& list, bool add) {
    CDopeSheetObj* scene = list.GetScene();
    if (scene == nullptr || list.GetCurrentCell() == nullptr) return;
    // The state callback is optional; when it is not set, the application counts as not busy.
    if (list.GetHost().applicationState && list.GetHost().applicationState() == kCellBusyApplicationState) return;
    // A copy, so each element is changed from the same cell even if the current cell moves
    // meanwhile.
    const AS_CellIterator cells = *list.GetCurrentCell();
    std::vector<AS_ViewPosition> elements;
    if (!list.CollectSelectedElements(elements, true, true, false)) return;
    TL_Selection noted;
    list.GetSelection(noted);
    auto undo = std::make_unique<UT_ComplexCommand>();
    // Each call returns the undo of its own change, and all are gathered in one complex command:
    // three selected elements give one history entry that undoes all three. If nothing was
    // gathered, nothing is recorded.
    for (const AS_ViewPosition element : elements)
        undo->Add(DC_ChangeExposureAtCell(list.GetProject(), true, add ? 1 : -1, cells, element, scene->GetNumber()));
    if (!undo->IsEmpty()) {
        if (UT_CommandHistory* history = list.GetProject()->GetCommandHistory())
            history->Record(std::move(undo), UT_GetLocalizedString(add ? "Add Page" : "Remove Page"));
    }
    list.CommitSelection();
    // Puts back the selection noted before the changes, so the user can add or remove several
    // pages in a row on the same elements.
    list.SetSelection(noted);
    list.InvalidateRows(true);
}

void DeleteCells(TL_StrivelLayerList& list, bool closeGap) {
    CDopeSheetObj* scene = list.GetScene();
    if (scene == nullptr || list.GetCurrentCell() == nullptr || list.GetRowSelection().GetCount() == 0) return;
    AS_CellIterator cell = *list.GetCurrentCell();
    // Turns the row selection into a cell range on the local copy; the list's current cell is not
    // changed by this.
    list.SelectionToCurrentCell(list.GetRowSelection(), cell, true, false, false);
    DS_PasteOptions options = list.GetDropOptions();
    // Overrides the sub mode and keyframe setting of the drop options for this one command; the
    // other drop options apply as they are.
    options.subMode = closeGap ? DS_PasteOptions::kSubModeCloseUp : 1;
    options.createKeyframe = true;
    DC_RemoveCellsCommand command(list.GetProject(), true, cell, options, scene->GetNumber(), -1);
    (void)list.Submit(command, "IDS_TL_DELETE_CELLS", kCellTimelineStrings);
}

// The cells selected in the rows: each selected row's column over the first row's frames.
void DeleteSelectedCells(TL_StrivelLayerList& list) {
    CDopeSheetObj* scene = list.GetScene();
    // Asks the same question as the enabling test, so a direct call without a suitable selection
    // does nothing.
    if (scene == nullptr || list.GetCurrentCell() == nullptr || !CanDeleteCells(list)) return;
    AS_CellIterator cell = *list.GetCurrentCell();
    list.SelectionToCurrentCell(list.GetRowSelection(), cell, false, true, false);
    // Starts from default options, so the drag-and-drop choices used by DeleteCells have no
    // influence here.
    DS_PasteOptions options;
    options.subMode = 1;
    options.createKeyframe = true;
    DC_RemoveCellsCommand command(list.GetProject(), true, cell, options, scene->GetNumber(), -1);
    (void)list.Submit(command, "IDS_DELETE_CELLS", kCellDopeSheetStrings);
    // Looks at the first selected row after the removal has run. The notification is needed
    // because RefreshWaveforms only builds.
    if (list.IsShowingWaveForms() && dynamic_cast<const TL_SoundLayer*>(list.GetLayer(list.FirstSelectedRow())) != nullptr) {
        RefreshWaveforms(list);
        list.Notify(TL_NotifyCode::Changed);
    }
}

bool CanDeleteCells(const TL_StrivelLayerList& list) {
    if (list.GetRowSelection().GetCount() == 0) return false;
    // Find positions the selection on a row and GetCells then reads that row's cells, so the walk
    // runs on a copy and Find must come first. A run of count 0 is not set and gives false.
    TL_Selection walk = list.GetRowSelection();
    return walk.Find(list.GetRowSelection().GetCurrentRow()) && walk.GetCells().IsSet() && TL_ClipboardCommands::CanCopy(list);
}

}  // namespace TL_CellCommands
