/*
 * Rewrites cells of a dope-sheet range and hands back the command that undoes it. Re-labelling and
 * lip-sync follow one path: bind the selection, settle the range, build the restoring command
 * while the old cells still stand, note the drawing id counter, expose or empty cells frame by
 * frame, announce, then attach the removal of created drawings to the inverse. The restoring
 * command copies its range in its constructor, so it has to be constructed before the change it
 * undoes. Its own Execute likewise builds its inverse first, then blanks, runs the nested drawing
 * command, pastes, and last corrects level lengths and empty-cell notes.
 */
#include "commands/DC_ReplaceCellsCommands.h"

#include "commands/DC_DrawingRefList.h"
#include "commands/DC_RemoveDrawingCommand.h"
#include "commands/DD_CellSnapshot.h"
#include "commands/detail/DrawingIdCounterCommand.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CellLevelInterface.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_NamedCellLevelInterface.h"
#include "scene/CDopeSheetObj.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"

#include "platform/UT_ComplexCommand.h"

namespace {

// Derives the sub-mode from the paste mode, so a sub-mode given along with one of the four listed
// modes is overwritten: kOverwrite with sub-mode 3 comes out with 1. Any other paste mode keeps
// the sub-mode it came with. The drawing mode becomes 2 whatever the caller set.
DS_PasteOptions replaceOptions(const DS_PasteOptions& given) {
    DS_PasteOptions options = given;
    options.drawingMode = 2;
    switch (options.pasteMode) {
    case DS_PasteOptions::kInsert: options.subMode = 2; break;
    case DS_PasteOptions::kOverwrite: options.subMode = 1; break;
    case DS_PasteOptions::kDrawingsOnly: options.subMode = 0; break;
    case DS_PasteOptions::kMerge: options.subMode = 3; break;
    default: break;
    }
    return options;
}

// The options that restore cells after a re-label: over the cells, blanking them first.
DS_PasteOptions restoreOptions() {
    DS_PasteOptions options;
    options.pasteMode = 2;
    options.subMode = 1;
    return options;
}

// Empties one cell in place.
void emptyCell(AS_CellLevelInterface& level, std::int32_t frame) {
    DS_PasteOptions options;
    options.subMode = 1;
    // These flags are switched off so that the removal is asked for the cell and not for the paths
    // as well.
    options.velocity = options.motion = options.scaling = options.rotation = options.skew = options.pivotPath = false;
    level.RemoveCells(frame, 1, options, 0);
}

// The id of the drawing of that name, created (and recorded) when missing and the level can
// name drawings; -1 when there is none.
std::int32_t drawingNamed(AS_NamedCellLevelInterface& level, const UT_String& name, const AS_CellIterator& cell,
                          DC_DrawingRefList& created) {
    // Within one command the first frame that needs a missing name creates the drawing and later
    // frames find it by this lookup, so it is recorded once. The recorded cell is the current cell
    // of the caller's range, which the callers do not advance in their loops. Callers leave a
    // frame's cell as it is when the result is -1.
    std::int32_t id = level.FindDrawingId(name);
    if (id == -1 && level.CanNameDrawings()) {
        id = level.CreateDrawingNamed(name);
        created.AddRefAtCell(cell, id);
    }
    return id;
}

// Makes the application's current cell the command's, then announces the changed cells.
void announce(AS_DopeSheetNotifProxy* broadcaster, const AS_CellIterator& selection, const AS_CellIterator& changed) {
    // Without a broadcaster the application's current cell stays where it is too, not just the
    // announcement.
    if (broadcaster == nullptr) return;
    AS_CellIteratorObservable::GetGlobal().AssignSelection(selection);
    broadcaster->NotifyCellsChange(nullptr, AS_DopeSheetUpdateData::kCodeCellsChanged, changed);
}

// The bank's id counter before drawings are created in the current level, for the undo to
// put back; null for a level without a drawing bank.
std::unique_ptr<UT_Command> counterBefore(CAnimationSetObj* project, const AS_CellIterator& cell,
                                          std::int32_t sceneNumber) {
    // Has to run before the first drawingNamed call: the next id is read here and stored in the
    // command, and a value read after a creation would no longer be the one to go back to.
    AS_DrawingLevelObj* level = cell.GetCurrentDrawingLevel();
    if (level == nullptr || level->GetBank() == nullptr) return nullptr;
    return std::make_unique<DrawingIdCounterCommand>(project, sceneNumber, level->GetCommonId(),
                                                     level->GetBank()->GetNextDrawingId());
}

// The replace command, and when drawings were created, the removal of those drawings nested
// in it and the id counter put back after it.
std::unique_ptr<UT_Command> finishInverse(std::unique_ptr<DC_ReplaceCellsCommand> inverse, const DC_DrawingRefList& created,
                                          std::unique_ptr<UT_Command> counter, CAnimationSetObj* project, bool notify,
                                          const AS_CellIterator& range, std::int32_t sceneNumber) {
    // With nothing created the counter command is dropped, and putting the cells back is the whole
    // undo.
    if (created.GetCount() == 0) return inverse;
    inverse->SetNestedCommand(std::make_unique<DC_RemoveDrawingCommand>(project, created, notify, range, sceneNumber));
    if (counter == nullptr) return inverse;
    auto both = std::make_unique<UT_ComplexCommand>();
    both->Add(std::move(counter));
    both->Add(std::move(inverse));
    return both;
}

}  // namespace

// ---- DC_ReplaceCellsCommand

DC_ReplaceCellsCommand::DC_ReplaceCellsCommand(CAnimationSetObj* project, bool notify,
                                               const AS_CellIterator& selection, const DS_PasteOptions& options,
                                               std::int32_t sceneNumber)
    : DC_Command(project, notify, sceneNumber), m_selection(selection),
      m_current(AS_CellIteratorObservable::GetGlobal()), m_options(replaceOptions(options)) {
    // Paste mode 3 takes no copy, and the null m_cells is what Execute later tests to skip the
    // paste and the length and note corrections.
    if (m_options.pasteMode != 3) {
        DS_CellCopyOptions copyOptions;
        copyOptions.fromCommand = true;
        m_cells = DD_CopyCellsToMemFile(m_selection, copyOptions, m_options);
    }
    AS_CellIterator column(m_selection);
    const std::int32_t first = m_selection.GetSelectionStartCell().frame;
    const std::int32_t last = m_selection.GetSelectionEndCell().frame;
    for (bool more = column.FirstSelectedColumn(); more; more = column.NextSelectedColumn()) {
        const AS_DrawingLevelObj* level = column.GetCurrentDrawingLevel();
        // Columns without a drawing level get neither a count nor notes.
        if (level == nullptr) continue;
        m_cellCounts.emplace_back(column.GetCurrentLevelId(), level->GetExposureCount());
        if (m_cells == nullptr) continue;
        // Clamped to the cells the level has: a selection of frames 8 to 20 on a level of 12 cells
        // looks at 8 to 11, and a negative start begins at 0.
        for (std::int32_t f = std::max(first, 0); f <= last && f < level->GetExposureCount(); ++f)
            if (level->GetDrawingAtFrame(f) == nullptr && !level->GetCellNote(f).empty())
                m_emptyCellNotes.push_back({column.GetCurrentLevelId(), f, level->GetCellNote(f)});
    }
}

DC_ReplaceCellsCommand::~DC_ReplaceCellsCommand() = default;

void DC_ReplaceCellsCommand::SetNestedCommand(std::unique_ptr<DC_Command> command) { m_nested = std::move(command); }

// The bind result is ignored because Execute binds again and gives up there if it fails. The
// nested command holds its own context, so it has to be restored along with this one.
void DC_ReplaceCellsCommand::RestoreContext() {
    DC_Command::RestoreContext();
    (void)BindCellIterator(m_selection);
    if (m_nested != nullptr) m_nested->RestoreContext();
}

std::uint32_t DC_ReplaceCellsCommand::GetSize() const {
    const std::uint32_t file = m_cells != nullptr ? static_cast<std::uint32_t>(m_cells->GetSize()) : 0;
    return file + 240 + (m_nested != nullptr ? m_nested->GetSize() : 0);
}

std::unique_ptr<UT_Command> DC_ReplaceCellsCommand::Execute() {
    // Nothing has been touched yet, so a failed bind leaves the scene as it was.
    if (!BindCellIterator(m_selection)) return nullptr;
    // Constructed ahead of every change below, since its constructor copies the cells, lengths and
    // notes as they are at this moment.
    auto inverse = std::make_unique<DC_ReplaceCellsCommand>(GetProject(), GetNotify(), m_selection,
                                                            m_options.ConvertedModes(), GetSceneNumber());
    if (m_options.subMode != DS_PasteOptions::kSubModeCellsUnchanged) {
        const std::int32_t first = m_selection.GetSelectionStartCell().frame;
        // Both ends are included: frames 4 to 9 give a count of 6.
        const std::int32_t count = m_selection.GetSelectionEndCell().frame - first + 1;
        AS_CellIterator column(m_selection);
        DS_PasteOptions options = m_options;
        options.drawingMode = 2;
        for (bool more = column.FirstSelectedColumn(); more; more = column.NextSelectedColumn())
            if (AS_CellLevelInterface* level = column.GetCurrentCellLevel()) level->RemoveCells(first, count, options, 0);
    }
    // Placed between blanking and pasting, so that drawings being restored are back before the
    // cells that show them are pasted. The undo of the nested command becomes the nested command
    // of the inverse, which keeps drawings and cells together through undo and redo.
    if (m_nested != nullptr) {
        std::unique_ptr<UT_Command> undo = m_nested->Execute();
        // Ownership is released only once the cast has succeeded, so the pointer passes to the
        // inverse with a single owner throughout.
        if (auto* nested = dynamic_cast<DC_Command*>(undo.get())) {
            (void)undo.release();
            inverse->m_nested.reset(nested);
        }
    }
    if (m_cells != nullptr) {
        // The copy is read from its beginning, wherever an earlier use left the position.
        m_cells->Rewind();
        DB_Archive archive(m_cells.get(), true);
        std::int32_t length = 0;
        (void)DD_PasteDragDataAtCell(GetProject(), m_selection, archive, m_options, false, GetSceneNumber(), length);
    } else {
        // With no cells to paste, the selection shrinks to its start cell, and that one cell is
        // what gets announced below.
        const AS_CellRef start = m_selection.GetSelectionStartCell();
        m_selection.SetSelection(m_selection.GetSelectionViewKind(), start.frame, start.column, start.frame,
                                 start.column);
    }
    if (m_cells != nullptr) {
        // Brings each level back to its recorded length. With 10 recorded, a level now at 8 gets 2
        // empty cells added from frame 8, and one now at 12 loses 2 from frame 10. A level that is
        // gone, or is no drawing level, is passed over.
        for (const auto& [id, count] : m_cellCounts) {
            auto* level = dynamic_cast<AS_DrawingLevelObj*>(FindScene()->GetLevel(id));
            if (level == nullptr) continue;
            // Empty cells at the end that the change took off come back too.
            if (level->GetExposureCount() < count)
                level->ClearCells(level->GetExposureCount(), true, count - level->GetExposureCount());
            if (level->GetExposureCount() <= count) continue;
            DS_PasteOptions closeUp;
            closeUp.subMode = DS_PasteOptions::kSubModeCloseUp;
            closeUp.velocity = closeUp.motion = closeUp.scaling = closeUp.rotation = closeUp.skew =
                closeUp.pivotPath = false;
            level->DeleteCells(count, level->GetExposureCount() - count, closeUp);
        }
        // Comes after the length correction because a note can belong to an empty cell at the very
        // end, which must exist again first. A cell that now shows a drawing is left alone.
        for (const EmptyCellNote& kept : m_emptyCellNotes) {
            auto* level = dynamic_cast<AS_DrawingLevelObj*>(FindScene()->GetLevel(kept.levelId));
            if (level != nullptr && kept.frame < level->GetExposureCount() && level->GetDrawingAtFrame(kept.frame) == nullptr)
                level->SetCellNote(kept.frame, kept.note);
        }
    }
    // m_current is the application's current cell from when this command was constructed. For an
    // inverse that is before the forward change announced its own, so undo returns the user to the
    // earlier cell.
    if (GetNotify()) announce(GetNotifProxy(), m_current, m_selection);
    return inverse;
}

// ---- DC_ReLabelCellCommand

DC_ReLabelCellCommand::DC_ReLabelCellCommand(CAnimationSetObj* project, bool notify, const AS_CellIterator& selection,
                                             const UT_String& cellName, std::int32_t sceneNumber,
                                             std::int32_t runMode)
    : DC_Command(project, notify, sceneNumber), m_runMode(runMode), m_selection(selection), m_name(cellName) {}

void DC_ReLabelCellCommand::RestoreContext() {
    DC_Command::RestoreContext();
    (void)BindCellIterator(m_selection);
}

// Writes to the level of the current column alone, even when the selection spans several columns;
// the inverse still copies the whole range.
std::unique_ptr<UT_Command> DC_ReLabelCellCommand::Execute() {
    if (!BindCellIterator(m_selection)) return nullptr;
    AS_NamedCellLevelInterface* level = m_selection.GetCurrentNamedCellLevel();
    if (level == nullptr) return nullptr;
    AS_CellIterator range(m_selection);
    std::int32_t first = m_selection.GetSelectionStartCell().frame;
    std::int32_t last = m_selection.GetSelectionEndCell().frame;
    if (m_runMode != 0) {
        first = m_selection.GetCurrentFrame();
        std::int32_t start = first;
        const std::int32_t length = level->GetRunAt(start);
        // With the current frame at 7 in a run that starts at 5 and is 6 long, last is max(7, 10)
        // = 10: frames 7 to 10 change while 5 and 6 keep their drawing. The max keeps at least the
        // current frame in the range when the run has no length.
        last = std::max(first, start + length - 1);
        range.SetSelection(m_selection.GetCurrentViewKind(), first, m_selection.GetCurrentColumn(), last,
                           m_selection.GetCurrentColumn());
        range.SetCurrentCell(first, m_selection.GetCurrentViewKind(), m_selection.GetCurrentColumn());
    }
    // Built from range, not m_selection, because in run mode the frames written can lie outside
    // the selection.
    auto inverse =
        std::make_unique<DC_ReplaceCellsCommand>(GetProject(), GetNotify(), range, restoreOptions(), GetSceneNumber());
    DC_DrawingRefList created;
    std::unique_ptr<UT_Command> counter = counterBefore(GetProject(), range, GetSceneNumber());
    for (std::int32_t frame = first; frame <= last; ++frame) {
        if (!m_name.empty()) {
            const std::int32_t id = drawingNamed(*level, m_name, range, created);
            if (id != -1) level->SetCell(id, frame);
        } else {
            emptyCell(*level, frame);
        }
    }
    if (GetNotify()) announce(GetNotifProxy(), m_selection, range);
    return finishInverse(std::move(inverse), created, std::move(counter), GetProject(), GetNotify(), range,
                         GetSceneNumber());
}

// ---- DC_ApplyLipsync

DC_ApplyLipsync::DC_ApplyLipsync(CAnimationSetObj* project, bool notify, const AS_CellIterator& selection,
                                 std::vector<DC_LipsyncFrame> frames, std::int32_t sceneNumber)
    : DC_Command(project, notify, sceneNumber), m_selection(selection), m_frames(std::move(frames)) {}

void DC_ApplyLipsync::RestoreContext() {
    DC_Command::RestoreContext();
    (void)BindCellIterator(m_selection);
}

std::uint32_t DC_ApplyLipsync::GetSize() const {
    // Grows with the result: two frames with names of 1 and 2 characters count 116 + 33 + 34 =
    // 183.
    std::size_t size = 116;
    for (const DC_LipsyncFrame& frame : m_frames) size += frame.name.size() + 32;
    return static_cast<std::uint32_t>(size);
}

std::unique_ptr<UT_Command> DC_ApplyLipsync::Execute() {
    if (!BindCellIterator(m_selection)) return nullptr;
    AS_NamedCellLevelInterface* level = m_selection.GetCurrentNamedCellLevel();
    if (level == nullptr) return nullptr;
    AS_CellIterator range(m_selection);
    const auto count = static_cast<std::int32_t>(m_frames.size());
    // The index in m_frames is the frame number, so entry 3 goes to frame 3 wherever the selection
    // starts. An empty result keeps the selection as its range, writes no cell, and still returns
    // an inverse.
    if (count > 0) {
        range.SetSelection(m_selection.GetCurrentViewKind(), 0, m_selection.GetCurrentColumn(), count - 1,
                           m_selection.GetCurrentColumn());
        range.SetCurrentCell(0, m_selection.GetCurrentViewKind(), m_selection.GetCurrentColumn());
    }
    auto inverse =
        std::make_unique<DC_ReplaceCellsCommand>(GetProject(), GetNotify(), range, restoreOptions(), GetSceneNumber());
    DC_DrawingRefList created;
    std::unique_ptr<UT_Command> counter = counterBefore(GetProject(), range, GetSceneNumber());
    for (std::int32_t i = 0; i < count; ++i) {
        const DC_LipsyncFrame& entry = m_frames[static_cast<std::size_t>(i)];
        // An absent entry leaves its cell alone, whereas a present one with an empty name empties
        // it.
        if (!entry.present) continue;
        if (entry.name.empty()) {
            DS_PasteOptions options;
            options.subMode = 1;
            level->RemoveCells(i, 1, options, 0);
            continue;
        }
        // A name that is neither found nor creatable leaves the old cell in place, and the loop
        // goes on with the next frame.
        const std::int32_t id = drawingNamed(*level, entry.name, range, created);
        if (id != -1) level->SetCell(id, i);
    }
    if (GetNotify()) announce(GetNotifProxy(), m_selection, range);
    return finishInverse(std::move(inverse), created, std::move(counter), GetProject(), GetNotify(), range,
                         GetSceneNumber());
}
