// The dope sheet's cell and exposure edits: each builds one scene command from the global
// current cell and its selection and runs it through the project's history.
#include "editing/CCreateCellDialog.h"
#include "dopesheet/detail/dsLevelKinds.h"
#include "dopesheet/CDopeSheetView.h"
#include "editing/CExposureDialog.h"
#include "editing/CRenameCellDlg.h"
#include "editing/DS_AdvancedColumnateDlg.h"
#include "editing/DS_AnnotationDlg.h"
#include "editing/DS_CreateCycleDlg.h"
#include "dopesheet/DS_DopeSheetGrid.h"
#include "dopesheet/DS_DopeSheetViewImpl.h"
#include "editing/DS_ExtendExposureDlg.h"

#include "commands/DC_AddFramesCommand.h"
#include "commands/DC_ClearDrawingCommand.h"
#include "commands/DC_CreateCellsCommand.h"
#include "commands/DC_CycleCommand.h"
#include "commands/DC_DopeClipboard.h"
#include "commands/DC_LipSyncCommands.h"
#include "commands/DC_LockDrawingCommand.h"
#include "commands/DC_ModifyCellNoteCommand.h"
#include "commands/DC_RemoveCellsCommand.h"
#include "commands/DC_RenameDrawingCommand.h"
#include "commands/DC_ReplaceCellsCommands.h"
#include "commands/DC_TimingCommands.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetCellIterator.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_NamedCellLevelInterface.h"
#include "scene/AS_SoundLevel.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_Config.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"

#include <algorithm>

namespace {

// Dialogs, queries and edits here all work on one shared iterator, the global current cell and
// selection. An edit checks project, scene and selection, usually narrows or shifts a private copy
// of the iterator, builds its command on the stack and hands it to Submit, which finds the history
// and the undo label. The insert entry points pick between empty cells, named cells and frames in
// all elements, while the exposure edits read the present run length and pass old and new lengths
// to one timing command. Most exposure edits first move the shared current cell to the selection
// start, so the level and frame they read afterwards belong to the selection. Copying and pasting
// go round Submit.
constexpr char kCellEditStrings[] = "DS_Strings";
constexpr std::int32_t kCellEditRowView = 3;
constexpr std::int32_t kDeleteLeavesEmptyCellsFlagId = 46;

AS_CellIteratorObservable& globalCells() { return AS_CellIteratorObservable::GetGlobal(); }

// A true result is what permits the unchecked casts to AS_DrawingLevelObj further down. Null
// counts as no drawing level, so callers can pass the current level without testing it first.
bool isDrawingKind(const AS_DopeSheetLevelObj* level) {
    return level != nullptr && ds_levels::IsDrawingKind(level->GetKind());
}

bool isVectorKind(const AS_DopeSheetLevelObj* level) {
    return level != nullptr && level->GetKind() == AS_DopeSheetLevelObj::kVectorDrawing;
}

// A frame of a named-cell level shows something.
bool cellExposedAt(const AS_DopeSheetLevelObj& level, std::int32_t frame) {
    // Drawing id 0 is a real drawing; a negative id means that nothing is shown at the frame.
    if (isDrawingKind(&level)) return static_cast<const AS_DrawingLevelObj&>(level).GetDrawingIdAtFrame(frame) >= 0;
    return !level.IsRangeEmpty(frame, frame);
}

// The length of the run at the frame, and the run's first frame.
std::int32_t cellRunAt(AS_NamedCellLevelInterface& named, std::int32_t& frame) { return named.GetRunAt(frame); }

// Both ends are inclusive, so a selection of frames 4 to 6 gives 3. The callers rule out an empty
// selection beforehand.
std::int32_t selectedFrameCount(const AS_CellIterator& cells) {
    return cells.GetSelectionLastFrame() - cells.GetSelectionFirstFrame() + 1;
}

// A working copy selecting exactly one cell of the exposure view, that cell current.
AS_DopeSheetCellIterator singleCellCopy(const AS_CellIterator& source, std::int32_t frame, std::int32_t row) {
    // The edit narrows this copy and leaves the shared selection as the user made it. Mind the
    // argument orders: SetSelection takes the view first and then frame and row pairs, while
    // SetCurrentCell takes the frame before the view.
    AS_DopeSheetCellIterator copy(source);
    copy.SetWholeColumnMode(false);
    copy.SetSelection(kCellEditRowView, frame, row, frame, row);
    copy.SetCurrentCell(frame, kCellEditRowView, row);
    return copy;
}

}  // namespace

DS_PasteOptions DS_DopeSheetViewImpl::InsertOptions() {
    DS_PasteOptions options(DS_PasteOptions::kInsert);
    options.subMode = 0;
    return options;
}

DS_PasteOptions DS_DopeSheetViewImpl::PasteCellOptions() {
    // A paste is a copy of the clipboard's cells; options naming no target do nothing, and
    // drawing mode 2 leaves drawings of the pasted names as they are.
    DS_PasteOptions options(DS_PasteOptions::kOverwrite);
    options.selectionFlags[0] = true;
    options.drawingMode = 2;
    return options;
}

// The commands in this group are built after a test of GetScene(), so -1 stands for having no
// scene and does not reach them.
std::int32_t DS_DopeSheetViewImpl::SceneNumber() const {
    const CDopeSheetObj* scene = GetScene();
    return scene != nullptr ? scene->GetNumber() : -1;
}

// Without a project or a history the command is dropped and false comes back. The edits here
// ignore the result, so such an edit ends silently. The command is a local of the caller and is
// passed by reference, so it exists no longer than the calling method.
bool DS_DopeSheetViewImpl::Submit(UT_Command& command, const char* labelKey) {
    UT_CommandHistory* history = m_project != nullptr ? m_project->GetCommandHistory() : nullptr;
    if (history == nullptr) return false;
    return history->Execute(command, UT_GetLocalizedString(labelKey, kCellEditStrings));
}

void DS_DopeSheetViewImpl::MoveCurrentToSelectionStart() {
    AS_CellIteratorObservable& cells = globalCells();
    // With nothing selected the current cell stays where it is, and no observer is told.
    if (cells.IsSelectionEmpty()) return;
    const AS_CellRef start = cells.GetSelectionStartCell();
    // This moves the shared cell, not a copy. An edit that calls this method and is then cancelled
    // in its dialog leaves the current cell at the selection start.
    cells.SetCurrentCell(start.frame, start.viewKind, start.column);
    cells.NotifyObservers(nullptr, {AS_CellIteratorObserverData::kMoved, -1});
}

// ---- Inserting cells.

void DS_DopeSheetViewImpl::AddEmptyCells(const DS_PasteOptions& options, std::int32_t count, bool before) {
    const AS_CellIteratorObservable& cells = globalCells();
    if (m_project == nullptr || GetScene() == nullptr || cells.IsSelectionEmpty() || count < 1) return;
    AS_DopeSheetCellIterator copy(cells);
    if (copy.IsSelectionEmpty()) return;
    // Inserting after moves the whole target block one frame on. With frame 4 selected, before
    // targets frame 4 and after targets frame 5.
    const std::int32_t shift = before ? 0 : 1;
    const std::int32_t first = cells.GetSelectionFirstFrame() + shift;
    const std::int32_t last = cells.GetSelectionLastFrame() + shift;
    // The columns keep the view kind of the selection, and the same kind goes back into
    // SetSelection below. A column number means nothing without the view it was counted in.
    const AS_ViewPosition top = copy.GetFirstSelectedColumn();
    const AS_ViewPosition bottom = copy.GetLastSelectedColumn();
    // A negative current column means there is none; the topmost selected column then stands in,
    // so that the command still gets a valid current cell.
    const std::int32_t current = copy.GetCurrentColumn() >= 0 ? copy.GetCurrentColumn() : top.index;
    copy.SetWholeColumnMode(false);
    copy.SetSelection(top.kind, first, top.index, last, bottom.index);
    copy.SetCurrentCell(first, top.kind, current);
    // The second flag, false here, asks for cells without names; AddNamedCells builds the same
    // command with true.
    DC_CreateCellsCommand command(m_project, true, count, false, copy, options, SceneNumber());
    (void)Submit(command, "IDS_ADD_EMPTY_CELL");
}

void DS_DopeSheetViewImpl::AddNamedCells(const DS_PasteOptions& options, std::int32_t count, bool before) {
    const AS_CellIteratorObservable& cells = globalCells();
    if (m_project == nullptr || GetScene() == nullptr || cells.IsSelectionEmpty() || count < 1) return;
    AS_DopeSheetCellIterator copy(cells);
    if (copy.IsSelectionEmpty()) return;
    const AS_ViewPosition top = copy.GetFirstSelectedColumn();
    const AS_ViewPosition bottom = copy.GetLastSelectedColumn();
    const std::int32_t current = copy.GetCurrentColumn() >= 0 ? copy.GetCurrentColumn() : top.index;
    // Before covers the full selected block, as in AddEmptyCells. After takes a different route
    // and targets a single cell.
    if (before) {
        const std::int32_t first = cells.GetSelectionFirstFrame();
        copy.SetWholeColumnMode(false);
        copy.SetSelection(top.kind, first, top.index, cells.GetSelectionLastFrame(), bottom.index);
        copy.SetCurrentCell(first, top.kind, current);
    } else {
        // The new cell follows the current cell, not the end of the selection: a current frame of
        // 7 gives 8. The helper finishes its own copy before the assignment, so reading from the
        // variable being replaced is fine.
        copy = singleCellCopy(copy, copy.GetCurrentFrame() + 1, current);
    }
    DC_CreateCellsCommand command(m_project, true, count, true, copy, options, SceneNumber());
    (void)Submit(command, "IDS_CREATE_NAMED_CELL");
}

void DS_DopeSheetViewImpl::InsertFramesInAllElements(std::int32_t count, std::int32_t frame, bool /*after*/) {
    CDopeSheetObj* scene = GetScene();
    const std::int32_t rows = ElementCount();
    // The frame must already include the before or after choice; callers add 1 for after, which is
    // why the last parameter is unnamed and unused. A row count of zero is refused here because
    // the selection below runs to rows - 1.
    if (m_project == nullptr || scene == nullptr || rows <= 0 || count < 1 || frame < 0) return;
    // The iterator is built from the scene and its composition order, not from the global cells,
    // so the insertion spans every row whatever the user has selected.
    AS_DopeSheetCellIterator copy(AS_CellIterator(scene, scene->GetCompositionOrder()));
    copy.SetWholeColumnMode(false);
    // The selection is one frame wide even when several frames are inserted; their number travels
    // in count.
    copy.SetSelection(kCellEditRowView, frame, 0, frame, rows - 1);
    copy.SetCurrentCell(frame, kCellEditRowView, 0);
    DC_AddFramesCommand command(m_project, true, count, frame, copy, DS_PasteOptions(DS_PasteOptions::kInsert),
                                SceneNumber());
    (void)Submit(command, "IDS_ADD_EMPTY_CELL");
}

void DS_DopeSheetViewImpl::InsertCells() {
    AS_CellIteratorObservable& cells = globalCells();
    if (cells.IsSelectionEmpty()) return;
    const std::int32_t frames = selectedFrameCount(cells);
    // Three cases follow. A selection whose Count() is above one gets as many empty cells as it
    // has frames, without a dialog. A single cell opens the dialog. What is left, several frames
    // in one piece, gets that many named cells: frames 3 to 5 ask for three.
    if (cells.GetSelection().Count() > 1) {
        AddEmptyCells(InsertOptions(), frames, true);
        return;
    }
    if (cells.IsSingleCell()) {
        CCreateCellDialog dialog(isVectorKind(cells.GetCurrentLevel()), m_view);
        dialog.SetBefore(true);
        dialog.SetNumber(1);
        if (dialog.Exec() != UI_DialogController::kResultAccepted) return;
        const bool before = dialog.IsBefore();
        // All elements is tested first, so it wins over a request for named cells made in the same
        // dialog.
        if (dialog.IsInAllElements()) {
            // The choice is folded into the frame here: at current frame 7, before passes 7 and
            // after passes 8.
            InsertFramesInAllElements(dialog.GetNumber(), cells.GetCurrentFrame() + (before ? 0 : 1), !before);
        } else if (dialog.IsNamed()) {
            AddNamedCells(InsertOptions(), dialog.GetNumber(), before);
        } else {
            AddEmptyCells(InsertOptions(), dialog.GetNumber(), before);
        }
        return;
    }
    const AS_CellRef start = cells.GetSelectionStartCell();
    // The frame alone changes; view and column are put back as they were, so AddNamedCells finds
    // the same current column.
    cells.SetCurrentCell(start.frame, cells.GetCurrentViewKind(), cells.GetCurrentColumn());
    AddNamedCells(InsertOptions(), frames, true);
}

void DS_DopeSheetViewImpl::AddUnNamedCells() {
    const AS_CellIteratorObservable& cells = globalCells();
    if (cells.IsSelectionEmpty()) return;
    // Several selected frames are handled without a dialog, and for bitmap drawing levels alone:
    // the number of cells equals the number of frames. For other kinds of level the method ends
    // with nothing done.
    if (selectedFrameCount(cells) > 1) {
        const AS_DopeSheetLevelObj* level = cells.GetCurrentLevel();
        if (level != nullptr && level->GetKind() == AS_DopeSheetLevelObj::kBitmapDrawing)
            AddEmptyCells(InsertOptions(), selectedFrameCount(cells), true);
        return;
    }
    // The first argument is the vector flag that InsertCells derives from the level. It is fixed
    // to false here, and the answer is not checked for named cells, since this path adds unnamed
    // ones.
    CCreateCellDialog dialog(false, m_view);
    dialog.SetBefore(true);
    dialog.SetNumber(1);
    if (dialog.Exec() != UI_DialogController::kResultAccepted) return;
    const bool before = dialog.IsBefore();
    if (dialog.IsInAllElements())
        InsertFramesInAllElements(dialog.GetNumber(), cells.GetCurrentFrame() + (before ? 0 : 1), !before);
    else
        AddEmptyCells(InsertOptions(), dialog.GetNumber(), before);
}

void DS_DopeSheetViewImpl::InsertBlankFrame() {
    // The create-cells dialog's own defaults, without asking: one cell, before.
    AddEmptyCells(InsertOptions(), CCreateCellDialog::kMinimumCount, true);
}

// ---- Naming, clearing, notes and locks.

void DS_DopeSheetViewImpl::RelabelCell(const UT_String& name, bool wholeExposure) {
    AS_CellIteratorObservable& cells = globalCells();
    AS_DopeSheetLevelObj* level = cells.GetCurrentLevel();
    if (m_project == nullptr || GetScene() == nullptr || level == nullptr) return;
    // A sound level has mouth names in place of drawings, so it takes its own command with the old
    // and new name. This branch comes before the checks for an unchanged or empty name, which
    // therefore do not apply to it.
    if (level->GetKind() == AS_DopeSheetLevelObj::kSound) {
        const UT_String old = static_cast<AS_SoundLevel*>(level)->GetMouthNameAt(cells.GetCurrentFrame());
        DC_SetLipSyncNameCommand command(m_project, true, cells, old, name, SceneNumber());
        (void)Submit(command, "IDS_DS_CHANGE_CELL_LABEL");
        return;
    }
    // The current cell may have been set in another view, so it is translated into the exposure
    // view. A negative column means it has no place there.
    const AS_CellRef current = cells.GetCurrentCellInView(kCellEditRowView);
    if (current.column < 0) return;
    const AS_DopeSheetDrawingObj* drawing = cells.GetCurrentDrawing();
    const UT_String old = drawing != nullptr ? drawing->GetName() : UT_String();
    // An unchanged name makes no undo step, and an existing name cannot be blanked. From "A" to an
    // empty name returns; from no drawing, where old is empty, to "A" goes on.
    if (old == name || (name.empty() && !old.empty())) return;
    // The command gets one cell even when more are selected; whether the rest of the exposure
    // follows is told by the last argument, 1 or 0.
    const AS_DopeSheetCellIterator copy = singleCellCopy(cells, current.frame, current.column);
    DC_ReLabelCellCommand command(m_project, true, copy, name, SceneNumber(), wholeExposure ? 1 : 0);
    (void)Submit(command, "IDS_DS_CHANGE_CELL_LABEL");
}

void DS_DopeSheetViewImpl::RenameCellDrawing() {
    AS_CellIteratorObservable& cells = globalCells();
    AS_DopeSheetLevelObj* level = cells.GetCurrentLevel();
    AS_DopeSheetDrawingObj* drawing = cells.GetCurrentDrawing();
    CDopeSheetObj* scene = GetScene();
    // The drawing kind test also covers a null level and permits the static cast below.
    if (m_project == nullptr || scene == nullptr || drawing == nullptr || !isDrawingKind(level)) return;
    const UT_String present = drawing->GetName();
    CRenameCellDlg dialog(isVectorKind(level), m_view);
    dialog.SetName(present);
    if (dialog.Exec() != UI_DialogController::kResultAccepted) return;
    const UT_String name = dialog.GetName();
    // This has to come before the lookup by name, because the drawing would otherwise find itself
    // and be reported as a clash.
    if (name == present) return;
    const auto* drawings = static_cast<AS_DrawingLevelObj*>(level);
    // Names are kept unique within the level: if another drawing holds the new name, a warning is
    // shown and nothing is recorded.
    if (drawings->FindDrawingByName(name) != nullptr) {
        (void)UT_ShowWarning(
            UT_FormatWString(UT_GetLocalizedString("IDS_CONTAIN_DRAWING", kCellEditStrings), present));
        return;
    }
    // The target is given by scene number, level id and drawing id rather than by pointer.
    DC_RenameDrawingCommand command(m_project, true, scene->GetNumber(), level->GetId(), drawing->GetId(), name, cells,
                                    SceneNumber());
    (void)Submit(command, "IDS_RENAME_DRAWING");
}

void DS_DopeSheetViewImpl::ClearDrawing() {
    const AS_CellIteratorObservable& cells = globalCells();
    // Vector drawings alone can be cleared here; for bitmap, sound or missing levels the call does
    // nothing.
    if (m_project == nullptr || GetScene() == nullptr || !isVectorKind(cells.GetCurrentLevel())) return;
    DC_ClearDrawingCommand command(m_project, true, cells, SceneNumber());
    (void)Submit(command, "IDS_CLEAR_DRAWING");
}

void DS_DopeSheetViewImpl::EditCellNote() {
    const AS_CellIteratorObservable& cells = globalCells();
    AS_DopeSheetLevelObj* level = cells.GetCurrentLevel();
    if (m_project == nullptr || GetScene() == nullptr || level == nullptr) return;
    DS_AnnotationDlg dialog(m_view);
    // The present note is read for drawing levels, where the cast is valid. For other levels the
    // dialog opens without a text being set.
    if (isDrawingKind(level))
        dialog.SetText(static_cast<AS_DrawingLevelObj*>(level)->GetCellNote(cells.GetCurrentFrame()));
    if (dialog.Exec() != UI_DialogController::kResultAccepted) return;
    DC_ModifyCellNoteCommand command(m_project, dialog.GetText(), cells, SceneNumber());
    (void)Submit(command, "IDS_DS_MOD_CELL_NOTE");
}

void DS_DopeSheetViewImpl::LockDrawings() {
    const AS_CellIteratorObservable& cells = globalCells();
    if (m_project == nullptr || GetScene() == nullptr || cells.IsSelectionEmpty()) return;
    // The common state of the selected drawings decides; any unlocked one locks them all.
    const SelectedDrawingLocks locks = ReadSelectedDrawingLocks();
    // A selection without a single drawing has no common state, so there is nothing to toggle.
    if (!locks.any) return;
    const bool locked = locks.allLocked;
    // The flag is the state to reach, the opposite of the common one: when all are locked, false
    // is passed and the label reads as unlocking.
    DC_LockDrawingCommand command(m_project, true, !locked, cells, SceneNumber());
    (void)Submit(command, locked ? "IDS_DS_UNLOCK" : "IDS_DS_LOCK");
}

DS_DopeSheetViewImpl::SelectedDrawingLocks DS_DopeSheetViewImpl::ReadSelectedDrawingLocks() {
    // The loop below clears allLocked and allUnlocked but does not set them, so their starting
    // values hold until a drawing contradicts them. They mean something only once any is true.
    SelectedDrawingLocks locks;
    const AS_CellIteratorObservable& cells = globalCells();
    if (cells.IsSelectionEmpty()) return locks;
    // Walking moves the iterator's current column, so it is done on a copy and the shared current
    // cell stays put.
    AS_CellIterator walk(cells);
    for (bool more = walk.FirstSelectedColumn(); more; more = walk.NextSelectedColumn()) {
        // The cast gives null both for a missing level and for one that holds no drawings; either
        // is skipped.
        const auto* level = dynamic_cast<const AS_DrawingLevelObj*>(walk.GetCurrentLevel());
        if (level == nullptr) continue;
        const AS_FrameRange range = walk.GetSelection().GetRangeOf(walk.GetCurrentColumn());
        // The range is a start and a count: start 4 and count 3 visit frames 4, 5 and 6. A drawing
        // held over several frames is met repeatedly, which does no harm because the flags change
        // in one direction.
        for (std::int32_t frame = range.start; frame < range.start + range.count; ++frame) {
            const AS_DopeSheetDrawingObj* drawing = level->GetDrawingAtFrame(frame);
            if (drawing == nullptr) continue;
            locks.any = true;
            (drawing->IsLocked() ? locks.allUnlocked : locks.allLocked) = false;
        }
    }
    return locks;
}

// ---- Deleting, copying, cutting and pasting.

void DS_DopeSheetViewImpl::DeleteCells(bool /*useCurrentSelection*/, const DS_PasteOptions& options) {
    const AS_CellIteratorObservable& cells = globalCells();
    if (m_project == nullptr || GetScene() == nullptr || cells.IsSelectionEmpty()) return;
    const AS_DopeSheetCellIterator copy(cells);
    // The caller's options are const, so they are copied to force createKeyframe on. DropOnGrid
    // sets the same field when it removes moved cells.
    DS_PasteOptions removal = options;
    removal.createKeyframe = true;
    DC_RemoveCellsCommand command(m_project, true, copy, removal, SceneNumber(), -1);
    (void)Submit(command, "IDS_DELETE_CELLS");
}

void DS_DopeSheetViewImpl::ClearCells() {
    DS_PasteOptions options(DS_PasteOptions::kInsert);
    // The user's setting picks the mode: 1 when the flag is on, 0 when it is off or not set.
    options.subMode = UT_Config::FlagOr(kDeleteLeavesEmptyCellsFlagId, false) ? 1 : 0;
    DeleteCells(true, options);
}

void DS_DopeSheetViewImpl::CopyCells() {
    const AS_CellIteratorObservable& cells = globalCells();
    if (m_project == nullptr || GetScene() == nullptr || cells.IsSelectionEmpty()) return;
    // Copying changes nothing: it is run directly and never recorded.
    DC_CopyCommand command(m_project, true, cells, DS_PasteOptions::InitForCellEdit(), SceneNumber());
    (void)command.Execute();
}

bool DS_DopeSheetViewImpl::CanCopyCells() const {
    // The order matters: SelectionIsWholeUnits is false for an empty selection, so the content
    // test runs on a selection that holds something.
    return SelectionIsWholeUnits() && AS_CellIterator::SelectionHasContent(globalCells());
}

void DS_DopeSheetViewImpl::CutCells() {
    const AS_CellIteratorObservable& cells = globalCells();
    if (m_project == nullptr || GetScene() == nullptr || cells.IsSelectionEmpty()) return;
    DS_PasteOptions options;
    // The mode is fixed here, whereas ClearCells takes it from the user's configuration.
    options.subMode = 1;
    DC_CutCommand command(m_project, true, cells, options, SceneNumber());
    (void)Submit(command, "IDS_EDIT_CUT");
}

bool DS_DopeSheetViewImpl::PasteCells() {
    if (m_project == nullptr || GetScene() == nullptr) return false;
    std::int32_t columns = 0;
    std::int32_t frames = 0;
    // The clipboard function receives the project and the live global cells and does the whole
    // job, so Submit is not involved. It needs two output counts, which are of no use here; its
    // result is returned as it is.
    return DC_PasteCellsFromClipboard(m_project, globalCells(), PasteCellOptions(), columns, frames);
}

// ---- Exposure lengths.

void DS_DopeSheetViewImpl::SetExposure(std::int32_t frames) {
    AS_CellIteratorObservable& cells = globalCells();
    if (m_project == nullptr || GetScene() == nullptr || cells.IsSelectionEmpty()) return;
    // The level and the frame are read from the current cell, so this must come first. Otherwise
    // the run of whichever cell was current inside the selection would be measured.
    MoveCurrentToSelectionStart();
    AS_NamedCellLevelInterface* named = cells.GetCurrentNamedCellLevel();
    if (named == nullptr) return;
    // The run lookup takes its frame by reference and may set it back to the start of the run. It
    // gets its own variable so that the selection start read again below is not affected.
    std::int32_t runStart = cells.GetCurrentFrame();
    const std::int32_t length = cellRunAt(*named, runStart);
    // A negative length is the request to ask the user, and the dialog opens with the present
    // length. Zero does not ask; it fails the next check.
    if (frames < 0) {
        CExposureDialog dialog(m_view);
        dialog.SetFrames(length);
        if (dialog.Exec() != UI_DialogController::kResultAccepted) return;
        frames = dialog.GetFrames();
    }
    if (frames < 1) return;
    std::int32_t from = cells.GetCurrentFrame();
    std::vector<std::int32_t> lengths;
    // The old length of each run from the selection start to its last frame is collected, because
    // one new length replaces all of them. Without any run there is nothing to retime.
    named->GetRunLengths(from, cells.GetSelectionLastFrame(), lengths);
    if (lengths.empty()) return;
    // The command gets the new length, the old lengths and the number of selected frames. The
    // third argument is false here and true in ExtendExposure.
    DC_RestoreTimingCommand command(m_project, true, false, frames, lengths, selectedFrameCount(cells), cells,
                                    SceneNumber());
    (void)Submit(command, "IDS_CHANGE_EXPOSURE");
}

// A run of 3 frames becomes 4. Both directions share ChangeCurrentRunLength and differ in the sign
// and the undo label.
void DS_DopeSheetViewImpl::AddExposure() { ChangeCurrentRunLength(+1, "IDS_ADD_EXPOSURE"); }

void DS_DopeSheetViewImpl::RemoveExposure() { ChangeCurrentRunLength(-1, "IDS_REMOVE_EXPOSURE"); }

void DS_DopeSheetViewImpl::ChangeCurrentRunLength(std::int32_t change, const char* label) {
    AS_CellIteratorObservable& cells = globalCells();
    if (m_project == nullptr || GetScene() == nullptr || cells.IsSelectionEmpty()) return;
    if (!AS_CellIterator::HasPegSide(cells.GetCurrentLevel())) return;
    MoveCurrentToSelectionStart();
    AS_NamedCellLevelInterface* named = cells.GetCurrentNamedCellLevel();
    const AS_CellRef current = cells.GetCurrentCellInView(kCellEditRowView);
    if (named == nullptr || current.column < 0) return;
    // The lookup may move this variable to the start of the run, so length covers the whole run
    // even when the current cell lies in its middle. The cell handed to the command still uses
    // current.frame.
    std::int32_t runStart = current.frame;
    const std::int32_t length = cellRunAt(*named, runStart);
    // A run keeps at least one frame: for length 1 and change -1 the sum is 0 and the edit ends.
    if (length + change < 1) return;
    // Narrowing to one cell keeps the change to the current run, even if the selection reaches
    // over more. One old length and a frame count of 1 match that.
    const AS_DopeSheetCellIterator copy = singleCellCopy(cells, current.frame, current.column);
    DC_RestoreTimingCommand command(m_project, true, false, length + change, {length}, 1, copy, SceneNumber());
    (void)Submit(command, label);
}

bool DS_DopeSheetViewImpl::CanExtendExposure() const {
    const AS_CellIteratorObservable& cells = globalCells();
    const AS_DopeSheetLevelObj* level = cells.GetCurrentLevel();
    if (cells.GetCurrentNamedCellLevel() == nullptr || level == nullptr || cells.IsSelectionEmpty()) return false;
    // The search goes back to frame 0 because an empty selection can be filled from an earlier
    // exposure. With the selection at 5 and a cell shown at 2, it tests 5, 4, 3 and 2 and
    // succeeds.
    for (std::int32_t frame = cells.GetSelectionFirstFrame(); frame >= 0; --frame)
        if (cellExposedAt(*level, frame)) return true;
    return false;
}

bool DS_DopeSheetViewImpl::ExtendExposureAsks() const {
    const AS_CellIteratorObservable& cells = globalCells();
    const AS_DopeSheetLevelObj* level = cells.GetCurrentLevel();
    // This mirrors the condition under which ExtendExposure opens its dialog: one selected cell
    // that shows something.
    return CanExtendExposure() && level != nullptr && cells.IsSingleCell() &&
           cellExposedAt(*level, cells.GetSelectionFirstFrame());
}

void DS_DopeSheetViewImpl::ExtendExposure() {
    AS_CellIteratorObservable& cells = globalCells();
    if (m_project == nullptr || GetScene() == nullptr || cells.IsSelectionEmpty()) return;
    MoveCurrentToSelectionStart();
    AS_NamedCellLevelInterface* named = cells.GetCurrentNamedCellLevel();
    const AS_DopeSheetLevelObj* level = cells.GetCurrentLevel();
    const AS_CellRef current = cells.GetCurrentCellInView(kCellEditRowView);
    if (named == nullptr || level == nullptr || current.column < 0) return;
    std::int32_t start = cells.GetSelectionFirstFrame();
    bool single = false;
    // A selection with content is extended from its own first frame. The dialog flag is set in
    // this branch alone, so filling from an earlier exposure does not ask.
    if (AS_CellIterator::SelectionHasContent(cells)) {
        single = cells.IsSingleCell();
    } else {
        // The test for frame 0 stands before the decrement, which keeps the frame from going
        // negative.
        while (!cellExposedAt(*level, start)) {
            if (start == 0) return;  // nothing exposed before the selection
            --start;
        }
    }
    std::int32_t end = cells.GetSelectionLastFrame();
    // The lookup also pulls start back to the first frame of the run. Take a run on frames 3 to 5
    // and an empty selection of 8 to 10: the search stops at 5, this line makes start 3 and length
    // 3, and the new length becomes 10 - 3 + 1 = 8.
    const std::int32_t length = cellRunAt(*named, start);
    if (single) {
        DS_ExtendExposureDlg dialog(start, m_view);
        // The dialog counts one higher than the last frame held here, and the answer is converted
        // back: an end of 7 is shown as 8, and an answer of 12 gives 11.
        dialog.SetFrame(end + 1);
        if (dialog.Exec() != UI_DialogController::kResultAccepted) return;
        end = dialog.GetFrame() - 1;
    }
    // An end before the start of the run would give a length below 1.
    if (end < start) return;
    AS_DopeSheetCellIterator copy = singleCellCopy(cells, start, current.column);
    // The selection is widened to the full new extent in one column, while the current cell stays
    // at the start.
    copy.SetSelection(kCellEditRowView, start, current.column, end, current.column);
    DC_RestoreTimingCommand command(m_project, true, true, end - start + 1, {length}, 1, copy, SceneNumber());
    (void)Submit(command, "IDS_CHANGE_EXPOSURE");
}

void DS_DopeSheetViewImpl::ChangeExposureByDrag(std::int32_t row, std::int32_t frame, std::int32_t endFrame) {
    const AS_CellIteratorObservable& cells = globalCells();
    AS_DopeSheetLevelObj* level = ElementAt(row);
    // The level comes from the dragged row, which need not be the current one; the kind test also
    // permits the cast below.
    if (m_project == nullptr || GetScene() == nullptr || !isDrawingKind(level)) return;
    if (!AS_CellIterator::SelectionHasContent(cells)) return;
    auto* named = static_cast<AS_DrawingLevelObj*>(level);
    std::int32_t start = frame;
    // This moves start to the first frame of the run, so the copy and the new length are both
    // measured from there, wherever in the run the drag began.
    const std::int32_t length = named->GetRunAt(start);
    const AS_DopeSheetCellIterator copy = singleCellCopy(cells, start, row);
    // A stretch of empty cells also has a length but shows nothing, so it is not resized.
    if (!cellExposedAt(*level, start)) return;
    // For a run starting at 4, dragging its end to 9 gives 6 frames. Dragging to 2 gives -1, which
    // is raised to 1, so a run cannot be dragged out of existence.
    const std::int32_t wanted = std::max(endFrame - start + 1, 1);
    // Releasing the mouse at the old end leaves no empty step in the undo list.
    if (wanted == length) return;
    DC_RestoreTimingCommand command(m_project, true, false, wanted, {length}, 1, copy, SceneNumber());
    (void)Submit(command, "IDS_CHANGE_EXPOSURE");
}

void DS_DopeSheetViewImpl::CreateCycle(std::int32_t count) {
    const AS_CellIteratorObservable& cells = globalCells();
    // The count is the number of passes, and fewer than two would repeat nothing.
    if (m_project == nullptr || GetScene() == nullptr || count < 2) return;
    if (!AS_CellIterator::HasPegSide(cells.GetCurrentLevel()) || !AS_CellIterator::SelectionHasContent(cells)) return;
    DC_CycleCommand command(m_project, cells, SceneNumber(), count);
    (void)Submit(command, "IDS_DS_CREATE_CYCLE");
}

void DS_DopeSheetViewImpl::AskCreateCycle() {
    DS_CreateCycleDlg dialog(m_view);
    if (dialog.Exec() != UI_DialogController::kResultAccepted) return;
    // The number goes on unchecked, since CreateCycle applies the checks on project, scene,
    // selection and count.
    CreateCycle(dialog.GetCycles());
}

void DS_DopeSheetViewImpl::AdvancedCycle() {
    if (m_project == nullptr || GetScene() == nullptr) return;
    // The dialog works with the live global cells and the project; no command is built here and
    // its result is not used.
    DS_AdvancedColumnateDlg dialog(globalCells(), m_project, m_view);
    (void)dialog.Exec();
}

bool DS_DopeSheetViewImpl::CanEditCell() const {
    const AS_CellIteratorObservable& cells = globalCells();
    const AS_DopeSheetLevelObj* level = cells.GetCurrentLevel();
    // The grid is tested first because the next condition dereferences it. A grid whose edit
    // triggers are switched off counts as read-only, and sound levels are left out.
    return m_grid != nullptr && m_grid->editTriggers() != QAbstractItemView::NoEditTriggers && cells.IsSingleCell() &&
           level != nullptr && level->GetKind() != AS_DopeSheetLevelObj::kSound &&
           cells.GetCurrentCellInView(kCellEditRowView).column >= 0;
}

void DS_DopeSheetViewImpl::EditCell() {
    if (!CanEditCell()) return;
    // In the exposure view the elements are the rows of the grid, so the iterator's column becomes
    // the model's row and the frame becomes the model's column.
    const AS_CellRef current = globalCells().GetCurrentCellInView(kCellEditRowView);
    if (current.column < 0) return;
    // Whether an editor opens is the grid's.
    m_grid->edit(m_grid->model()->index(current.column, current.frame));
}

bool DS_DopeSheetViewImpl::SelectionHasContent() {
    const AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
    return !cells.IsSelectionEmpty() && AS_CellIterator::SelectionHasContent(cells);
}

bool DS_DopeSheetViewImpl::SelectionIsWholeUnits() {
    const AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
    if (cells.IsSelectionEmpty()) return false;
    AS_CellIterator walk(cells);
    for (bool more = walk.FirstSelectedColumn(); more; more = walk.NextSelectedColumn()) {
        const AS_DopeSheetLevelObj* level = walk.GetCurrentLevel();
        const AS_FrameRange range = walk.GetSelection().GetRangeOf(walk.GetCurrentColumn());
        // Each selected level has to agree, and one range that is not whole decides against the
        // selection. Missing levels and empty ranges have no say. GetLastFrame() is passed because
        // the range check takes an inclusive end.
        if (level != nullptr && range.count > 0 && !level->IsWholeUnitRange(range.start, range.GetLastFrame()))
            return false;
    }
    return true;
}
