/*
 * Changes how long drawings and pegs stay exposed, and builds the undo for each change. The free
 * functions pick a cell and run a command on it at once, returning its inverse; most work on named
 * cells ends in DC_RestoreTimingCommand, which serves both as the change and as its own undo.
 * DC_ExtendLevels and DC_FrameDeepCopyCmd apply these functions to several levels and gather the
 * inverses into one. Some steps start from the frame of the iterator passed in, others from the
 * global iterator's current frame, so the two must not be swapped.
 */
#include "commands/DC_TimingCommands.h"

#include "commands/DC_CreateCellsCommand.h"
#include "commands/DC_DuplicateDrawingCmd.h"
#include "commands/DC_RemoveCellsCommand.h"
#include "commands/DC_UpdatePegCommand.h"
#include "commands/DS_ExtendExposureDlgInterface.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_PegLevelBase.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_NamedCell.h"
#include "scene/AS_NamedCellLevelInterface.h"
#include "scene/DS_PasteOptions.h"

#include "platform/UT_Beep.h"
#include "platform/UT_ComplexCommand.h"

#include <algorithm>
#include <cstdlib>

// A `length` of 0 or more gives that one length to `frames` frames from the selection start. A
// negative one selects the restoring mode, which sets the runs to `lengths` in turn and ignores
// `frames`. With `singleRun` only the run at the selection start is recorded for the undo,
// otherwise the runs of the whole selection.
DC_RestoreTimingCommand::DC_RestoreTimingCommand(CAnimationSetObj* project, bool notify, bool singleRun,
                                                 std::int32_t length, std::vector<std::int32_t> lengths,
                                                 std::int32_t frames, const AS_CellIterator& cells,
                                                 std::int32_t sceneNumber)
    : DC_Command(project, notify, sceneNumber), m_singleRun(singleRun), m_length(length),
      m_lengths(std::move(lengths)), m_frames(frames), m_cells(cells) {}

void DC_RestoreTimingCommand::RestoreContext() {
    DC_Command::RestoreContext();
    (void)BindCellIterator(m_cells);
}

std::unique_ptr<UT_Command> DC_RestoreTimingCommand::Execute() {
    // Execute binds the iterator itself, because the functions below call it directly without
    // RestoreContext.
    if (!BindCellIterator(m_cells)) return nullptr;
    AS_NamedCellLevelInterface* level = m_cells.GetCurrentNamedCellLevel();
    if (level == nullptr) return nullptr;
    const std::int32_t s = m_cells.GetSelectionStartCell().frame;
    const std::int32_t e = m_singleRun ? s : m_cells.GetSelectionEndCell().frame;
    std::vector<std::int32_t> recorded;
    std::int32_t from = s;
    // This has to happen before any length is changed, as it is the only record of the old timing.
    // `from` is read afterwards as the frame behind the last recorded run.
    level->GetRunLengths(from, e, recorded);
    // The notes of the recorded runs' cells, which the re-timing may cut away.
    AS_DrawingLevelObj* drawings = m_cells.GetCurrentDrawingLevel();
    std::int64_t recordedFrames = 0;
    for (const std::int32_t length : recorded) recordedFrames += length;
    // Stepping back from the end of the runs by their total length finds the first run's first
    // frame. With s 4 and runs 3 to 5 and 6 to 7, the lengths are 3 and 2, `from` is 8, and 8 - 5
    // gives 3. The 64-bit sum cannot overflow here, and the clamp keeps the result between 0 and
    // s.
    const auto notesFrom = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        std::min<std::int64_t>(s, static_cast<std::int64_t>(from) - recordedFrames), 0, s));
    std::vector<UT_String> notes;
    if (drawings != nullptr)
        for (std::int32_t f = notesFrom; f < from && f < drawings->GetExposureCount(); ++f)
            notes.push_back(drawings->GetCellNote(f));

    std::int32_t first = -1;
    std::int32_t end = -1;
    if (m_length < 0) {
        // Each recorded run begins where the one before ends, counted from the first run's
        // first frame (the range may begin inside that run).
        std::int32_t f = s;
        bool firstSet = false;
        for (const std::int32_t length : m_lengths) {
            std::int32_t runFirst = -1;
            std::int32_t runEnd = -1;
            level->SetExposureLength(f, 1, length, runFirst, runEnd);
            if (!firstSet) {
                first = runFirst;
                firstSet = true;
            }
            end = runEnd;
            // If s is 4 inside a run that begins at 3 and the recorded length is 3, the next run
            // is set at 6, not at 7. When no run was reported, the count goes on from f itself.
            f = (runFirst != -1 ? runFirst : f) + length;
        }
    } else {
        level->SetExposureLength(s, m_frames, m_length, first, end);
    }
    // Notes go back after the lengths, since the exposure count they are checked against depends
    // on the new timing. A freshly built command has no notes, so this writes something only on an
    // inverse. Cells whose note already matches are not written again.
    if (drawings != nullptr)
        for (std::size_t i = 0; i < m_notes.size(); ++i) {
            const std::int32_t f = m_notesFrom + static_cast<std::int32_t>(i);
            if (f < drawings->GetExposureCount() && drawings->GetCellNote(f) != m_notes[i])
                drawings->SetCellNote(f, m_notes[i]);
        }
    const std::int32_t frames = end - first;
    if (first != -1 && end != -1 && end != 0) {
        if (AS_DopeSheetNotifProxy* broadcaster = GetNotifyTarget())
            broadcaster->NotifyCellsChange(nullptr, AS_DopeSheetUpdateData::kCodeCellsChanged, m_cells);
    }
    // The inverse covers the frames the change processed, from the first run's first frame
    // (the range may begin inside that run) to the end of the last run re-timed, so that it
    // records, and its own inverse restores, every run this change touched.
    AS_CellIterator cells(m_cells);
    if (first != -1 && end > first) {
        const AS_CellRef a = m_cells.GetSelectionStartCell();
        const AS_CellRef b = m_cells.GetSelectionEndCell();
        // `end` lies one past the last frame while a selection includes its last frame, so first 3
        // and end 10 select 3 to 9. If nothing was re-timed, the inverse keeps the original
        // selection.
        cells.SetSelection(m_cells.GetSelectionViewKind(), first, a.column, end - 1, b.column);
        cells.SetCurrentCell(first, m_cells.GetCurrentViewKind(), m_cells.GetCurrentColumn());
    }
    // The length of -1 puts the inverse into restoring mode, and singleRun is false so that its
    // own inverse records every run in the widened selection.
    auto inverse = std::make_unique<DC_RestoreTimingCommand>(GetProject(), GetNotify(), false, -1, std::move(recorded),
                                                             frames, cells, GetSceneNumber());
    // The notes travel outside the constructor and need their own start frame, because it may lie
    // before the selection.
    inverse->m_notesFrom = notesFrom;
    inverse->m_notes = std::move(notes);
    return inverse;
}

// Lengthens or shortens the exposure at the current cell by `count` frames. A positive count on a
// named cell that shows something extends its run; pegs get their own command; what remains is
// handled by creating or removing cells. Null means that nothing was changed or that the command
// run here gave no inverse.
std::unique_ptr<UT_Command> DC_ChangeExposureAt(CAnimationSetObj* project, bool notify, std::int32_t count,
                                                const AS_CellIterator& cells, std::int32_t sceneNumber) {
    const std::int32_t frame = cells.GetCurrentFrame();
    AS_CellIterator selection(cells);
    // The selection carries the size of the change for the commands that work on cells: frame 10
    // with a count of 3 or -3 selects 10 to 12.
    selection.SetSelection(cells.GetCurrentViewKind(), frame, cells.GetCurrentColumn(),
                           frame + std::abs(count) - 1, cells.GetCurrentColumn());
    selection.SetCurrentCell(frame, cells.GetCurrentViewKind(), cells.GetCurrentColumn());

    if (AS_NamedCellLevelInterface* named = selection.GetCurrentNamedCellLevel(); named != nullptr && count >= 1) {
        AS_NamedCell cell;
        named->GetNamedCell(frame, cell);
        if (!cell.itemNames.empty() && !cell.itemNames.front().empty()) {
            std::int32_t runStart = frame;
            const std::int32_t run = named->GetRunAt(runStart);
            // The new length is the old run plus the count, so a run of 3 with count 2 becomes 5.
            DC_RestoreTimingCommand command(project, true, false, count + run, {run}, 1, selection, sceneNumber);
            return command.Execute();
        }
    }
    if (selection.GetCurrentCellLevel() == nullptr) return nullptr;
    if (selection.GetCurrentPegLevel() != nullptr) {
        PegUpdateData data;
        data.frame = frame;
        // The count reaches the peg command with its sign, and zero is not filtered out before
        // this point.
        data.length = count;
        DC_UpdatePegCommand command(project, selection.GetCurrentLevelId(), DC_PegChange::kInsertFrames, data,
                                    sceneNumber);
        return command.Execute();
    }
    if (count == 0) return nullptr;
    DS_PasteOptions options;
    options.pasteMode = 1;
    options.subMode = 0;
    options.drawingMode = 2;
    if (count < 0) {
        DC_RemoveCellsCommand command(project, notify, selection, options, sceneNumber, -1);
        return command.Execute();
    }
    DC_CreateCellsCommand command(project, notify, 1, false, selection, options, sceneNumber);
    return command.Execute();
}

std::unique_ptr<UT_Command> DC_ChangeExposureAtCell(CAnimationSetObj* project, bool notify, std::int32_t count,
                                                    const AS_CellIterator& cells, AS_ViewPosition element,
                                                    std::int32_t sceneNumber) {
    AS_CellIterator at(cells);
    at.SetCurrentCell(cells.GetCurrentFrame(), element.kind, element.index);
    // The selection is reduced to the new current cell so that nothing of the caller's selection
    // on another column remains.
    at.SelectCurrentCell();
    return DC_ChangeExposureAt(project, notify, count, at, sceneNumber);
}

namespace {

// A copy of the iterator on the current scene with the cell (frame, level) current and alone
// selected; false without a current scene.
bool cellOf(CAnimationSetObj* project, const AS_CellIterator& cells, std::int32_t frame, AS_ViewPosition level,
            AS_CellIterator& out) {
    CDopeSheetObj* scene = project != nullptr ? project->GetCurrentScene() : nullptr;
    if (scene == nullptr) return false;
    out = cells;
    out.SetScene(scene, scene->GetCompositionOrder());
    out.SetSelection(level.kind, frame, level.index, frame, level.index);
    out.SetCurrentCell(frame, level.kind, level.index);
    return true;
}

// The frame the application is on, taken from the global iterator; it may differ from the current
// frame of an iterator passed as an argument.
std::int32_t applicationFrame() { return AS_CellIteratorObservable::GetGlobal().GetCurrentFrame(); }

}  // namespace

// Makes the peg of the level end at `target`. Levels without a peg, and pegs with a pass shorter
// than 2 frames, are left alone without a sound; a target at or before the start frame beeps.
std::unique_ptr<UT_Command> DC_ExtendPegLevel(CAnimationSetObj* project, const AS_CellIterator& cells,
                                              AS_ViewPosition level, std::int32_t target) {
    AS_CellIterator cell;
    if (!cellOf(project, cells, cells.GetCurrentFrame(), level, cell)) return nullptr;
    AS_PegLevelBase* peg = cell.GetCurrentPegBase();
    if (peg == nullptr || peg->GetPassLength() < 2) return nullptr;
    const std::int32_t start = peg->GetStartFrame();
    if (target <= start) {
        UT_Beep();
        return nullptr;
    }
    PegUpdateData data;
    // Both ends count: start 5 and target 12 give a length of 8.
    data.length = target - start + 1;
    DC_UpdatePegCommand command(project, cell.GetCurrentLevelId(), DC_PegChange::kExtend, data,
                                project->GetCurrentScene()->GetNumber());
    return command.Execute();
}

// Makes the run shown at the application's current frame, or the nearest one before it, last until
// `target`.
std::unique_ptr<UT_Command> DC_ExtendCellLevel(CAnimationSetObj* project, const AS_CellIterator& cells,
                                               AS_ViewPosition level, std::int32_t target) {
    AS_CellIterator cell;
    if (!cellOf(project, cells, applicationFrame(), level, cell)) return nullptr;
    AS_NamedCellLevelInterface* named = cell.GetCurrentNamedCellLevel();
    if (named == nullptr) return nullptr;
    std::int32_t f = cell.GetSelectionStartCell().frame;
    // From an empty cell, back to the nearest cell that shows something.
    auto shows = [named](std::int32_t frame) {
        AS_NamedCell shown;
        named->GetNamedCell(frame, shown);
        return !shown.itemNames.empty() && !shown.itemNames.front().empty();
    };
    while (!shows(f)) {
        // Frame 0 is the last one tried; with nothing shown up to there, the level has no run to
        // extend.
        if (f == 0) return nullptr;
        --f;
    }
    const std::int32_t run = named->GetRunAt(f);
    // The length counts both f and target, so f 4 and target 9 give 6. A target before f leaves no
    // frame and ends here.
    if (target - f + 1 < 1) return nullptr;
    cell.SetSelection(level.kind, f, level.index, f, level.index);
    cell.SetCurrentCell(f, level.kind, level.index);
    // Built with notify off: DC_ExtendLevels sends one broadcast for all its levels after the last
    // one is done.
    DC_RestoreTimingCommand command(project, false, true, target - f + 1, {run}, 1, cell,
                                    project->GetCurrentScene()->GetNumber());
    return command.Execute();
}

DC_ExtendLevels::DC_ExtendLevels(CAnimationSetObj* project, std::vector<AS_ViewPosition> levels,
                                 const AS_CellIterator& cells)
    : m_levels(std::move(levels)), m_project(project), m_cells(cells) {}

DC_ExtendLevels::~DC_ExtendLevels() = default;

// Finds the frame to extend to, by dialog when there is one. The dialog is offered for one
// suitable level after another until the user accepts, and that answer holds for all levels. False
// means that every offer was declined or that there is no current scene; if no level was suitable,
// the result is true and the target stays the current frame.
bool DC_ExtendLevels::ChooseTarget(std::int32_t currentFrame, std::int32_t& target) {
    target = currentFrame;
    if (m_dialog == nullptr) return true;
    bool asked = false;
    const std::int32_t frame = m_cells.GetCurrentFrame();
    for (const AS_ViewPosition& level : m_levels) {
        AS_CellIterator cell;
        if (!cellOf(m_project, m_cells, frame, level, cell)) return false;
        if (cell.GetCurrentPegLevel() != nullptr) {
            const AS_PegLevelBase* peg = cell.GetCurrentPegBase();
            const std::int32_t start = peg->GetStartFrame();
            // Only a peg whose pass covers the frame is offered: start 5 with length 4 covers 5 to
            // 8.
            if (start <= frame && frame <= start + peg->GetPassLength() - 1) {
                asked = true;
                m_dialog->SetMinimum(start);
                // The dialog counts frames from 1 and the code from 0, hence the + 1 here and the
                // - 1 when the value is read back.
                m_dialog->SetValue(frame + 1);
                if (m_dialog->Show()) {
                    target = m_dialog->GetValue() - 1;
                    return true;
                }
            }
            continue;
        }
        // Cells are looked up at the application's frame, unlike pegs above, which use the frame
        // of the stored iterator.
        if (!cellOf(m_project, m_cells, currentFrame, level, cell)) return false;
        AS_NamedCellLevelInterface* named = cell.GetCurrentNamedCellLevel();
        if (named == nullptr) continue;
        AS_NamedCell shown;
        named->GetNamedCell(currentFrame, shown);
        if (shown.itemNames.empty() || shown.itemNames.front().empty()) continue;
        asked = true;
        m_dialog->SetMinimum(cell.GetSelectionStartCell().frame);
        m_dialog->SetValue(cell.GetSelectionEndCell().frame + 1);
        if (m_dialog->Show()) {
            target = m_dialog->GetValue() - 1;
            return true;
        }
    }
    return !asked;
}

std::unique_ptr<UT_Command> DC_ExtendLevels::Execute() {
    auto inverse = std::make_unique<DC_ExtendLevels>(m_project, m_levels, m_cells);
    // A filled command list marks an inverse, which replays its commands instead of asking for a
    // target. They run last to first, so that each finds the state it was recorded in, and their
    // own inverses form the list for the next round.
    if (!m_commands.empty()) {
        for (auto it = m_commands.rbegin(); it != m_commands.rend(); ++it)
            if (std::unique_ptr<UT_Command> undo = (*it)->Execute()) inverse->m_commands.push_back(std::move(undo));
    } else {
        const std::int32_t current = applicationFrame();
        std::int32_t target = current;
        if (!ChooseTarget(current, target)) return nullptr;
        for (const AS_ViewPosition& level : m_levels) {
            AS_CellIterator cell;
            if (!cellOf(m_project, m_cells, m_cells.GetCurrentFrame(), level, cell)) break;
            if (cell.GetCurrentPegLevel() == nullptr) {
                if (auto undo = DC_ExtendCellLevel(m_project, m_cells, level, target))
                    inverse->m_commands.push_back(std::move(undo));
            }
            // This is tried for cell levels too; it returns null by itself where the level has no
            // peg.
            if (auto undo = DC_ExtendPegLevel(m_project, m_cells, level, target))
                inverse->m_commands.push_back(std::move(undo));
        }
    }
    if (!m_levels.empty() && m_project != nullptr && m_project->GetCurrentScene() != nullptr) {
        if (AS_DopeSheetNotifProxy* broadcaster = m_project->GetNotifProxy()) {
            CDopeSheetObj* scene = m_project->GetCurrentScene();
            AS_CellIterator changed(m_cells);
            changed.SetScene(scene, scene->GetCompositionOrder());
            // The levels may come in any order, while the broadcast needs a column range: indices
            // 3, 1 and 4 become 1 to 4. The kind is taken from the first level.
            const auto [low, high] = std::minmax_element(
                m_levels.begin(), m_levels.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
            const std::int32_t first = applicationFrame();
            // The end is never before the start, even when the stored selection ends ahead of the
            // application's frame.
            changed.SetSelection(m_levels.front().kind, first, low->index,
                                 std::max(first, m_cells.GetSelectionEndCell().frame), high->index);
            broadcaster->NotifyCellsChange(nullptr, AS_DopeSheetUpdateData::kCodeCellsChanged, changed);
        }
    }
    // Reached after the broadcast, so observers are told even when no level gave an inverse.
    if (inverse->m_commands.empty()) return nullptr;
    return inverse;
}

DC_FrameDeepCopyCmd::DC_FrameDeepCopyCmd(CAnimationSetObj* project, bool notify, const AS_CellIterator& cells,
                                         std::int32_t sceneNumber, std::vector<AS_ViewPosition> levels)
    : DC_Command(project, notify, sceneNumber), m_levels(std::move(levels)), m_cells(cells), m_newCell(cells) {}

void DC_FrameDeepCopyCmd::RestoreContext() {
    DC_Command::RestoreContext();
    (void)BindCellIterator(m_newCell);
}

// For each level, gives the current cell one more frame and then puts a duplicate of the drawing
// on the following frame. Both inverses go into one complex command.
std::unique_ptr<UT_Command> DC_FrameDeepCopyCmd::Execute() {
    if (m_levels.empty() || !BindCellIterator(m_cells)) return nullptr;
    const std::int32_t frame = m_cells.GetCurrentFrame();
    auto inverse = std::make_unique<UT_ComplexCommand>();
    AS_CellIterator working(m_cells);
    for (const AS_ViewPosition& level : m_levels) {
        AS_CellIterator source(m_cells);
        source.SetSelection(level.kind, frame, level.index, frame, level.index);
        source.SetCurrentCell(frame, level.kind, level.index);
        // The extra frame has to come first: it makes room so that the duplicate does not take the
        // place of the cell that followed. With frame 4 current, the exposure grows at 4 and the
        // copy is made at 5.
        if (auto undo = DC_ChangeExposureAt(GetProject(), GetNotify(), 1, source, GetSceneNumber()))
            inverse->Add(std::move(undo));
        m_newCell = source;
        working = source;
        working.SetSelection(level.kind, frame + 1, level.index, frame + 1, level.index);
        working.SetCurrentCell(frame + 1, level.kind, level.index);
        DC_DuplicateDrawingCmd copy(GetProject(), GetNotify(), working, GetSceneNumber(), {level});
        if (auto undo = copy.Execute()) inverse->Add(std::move(undo));
    }
    if (AS_DopeSheetNotifProxy* broadcaster = GetNotifyTarget()) {
        // The selection moves to the new frame before observers are notified. `working` holds the
        // cell of the last level here, so with several levels only that one is selected and named
        // in the broadcast.
        AS_CellIteratorObservable::GetGlobal().AssignSelection(working);
        broadcaster->NotifyCellsChange(nullptr, AS_DopeSheetUpdateData::kCodeFramesDeepCopied, working);
    }
    return inverse;
}
