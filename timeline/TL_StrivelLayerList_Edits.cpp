// The layer list's edits of cells, sounds, pegs and timing: blank frames, named cells, cycles,
// the extend tests, the sound editor, wave forms, clearing pegs, start frames, durations, loop
// counts, exposures, pages and deleting cells. Every change is a scene command run through the
// project's command history under a localised label, one undo step per user action.
#include "timeline/TL_StrivelLayerList.h"

#include "timeline/TL_ClipboardCommands.h"
#include "timeline/TL_Layer.h"
#include "timeline/TL_LayerKinds.h"

#include "editing/DS_AdvancedColumnateDlg.h"
#include "editing/DS_CreateCycleDlg.h"
#include "editing/DS_ExtendExposureDlg.h"
#include "gui/GUT_ProgressWnd.h"

#include "commands/DC_AddFramesCommand.h"
#include "commands/DC_CreateCellsCommand.h"
#include "commands/DC_CycleCommand.h"
#include "commands/DC_EffectCommands.h"
#include "commands/DC_RemoveCellsCommand.h"
#include "commands/DC_ReplaceCellsCommands.h"
#include "commands/DC_ShiftSoundCommand.h"
#include "commands/DC_TimingCommands.h"
#include "commands/DC_UpdateCameraCommand.h"
#include "commands/DC_UpdatePegCommand.h"
#include "sound/MMX_SoundPlayers.h"
#include "commands/SE_EditSoundLevelCmd.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_EffectLevel.h"
#include "scene/AS_NamedCellLevelInterface.h"
#include "scene/AS_PegLevelBase.h"
#include "scene/AS_SoundLevel.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "functions/C3DFunction.h"
#include "functions/CFunctionBase.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_ComplexCommand.h"
#include "platform/UT_LocalizedString.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// Tables that hold the undo labels and prompts. A label key has to be looked up in the table that
// defines it, so commands pass the two together.
constexpr char kTimelineStrings[] = "TL_Strings";
constexpr char kDopeSheetStrings[] = "DS_Strings";
// InsertBlankFrame does nothing at this user level, and AddRemovePage does nothing while the
// application reports the state below.
constexpr int kBeginnerUserLevel = 1;
constexpr int kBusyApplicationState = 1;
// A peg side is never shortened below two frames: one key to leave and one to reach.
constexpr std::int32_t kMinimumPegDuration = 2;

// Runs a complex command as one undo step unless it is empty.
void tlEditsRun(CAnimationSetObj* project, UT_ComplexCommand& complex, const char* labelKey, const char* table) {
    // An empty complex command would otherwise leave an undo step that changes nothing. Callers
    // rely on this test and pass whatever they have collected, even if no row needed a change.
    if (complex.IsEmpty()) return;
    // The history runs the command and keeps it for undo. A project without a history still gets
    // the change, but it cannot be undone.
    if (UT_CommandHistory* history = project->GetCommandHistory())
        (void)history->Execute(complex, UT_GetLocalizedString(labelKey, table));
    else (void)complex.Execute();
}

// A cell iterator on the scene with one column's frames first..last selected (view kind 1) and
// the current cell at the first of them.
AS_CellIterator tlEditsColumnCells(const AS_CellIterator& base, std::int32_t entry, std::int32_t first,
                                   std::int32_t last, bool wholeColumn) {
    // The work is done on a copy, so the caller's cell and its selection stay as they were.
    AS_CellIterator cells(base);
    // The same entry at both corners makes the selection one column wide. Mind the argument order:
    // SetSelection takes the view kind first, SetCurrentCell takes the frame first.
    cells.SetSelection(AS_CellIterator::kGlobalViewKind, first, entry, last, entry);
    cells.SetCurrentCell(first, AS_CellIterator::kGlobalViewKind, entry);
    cells.SetWholeColumnMode(wholeColumn);
    return cells;
}

// The start of an element with a peg side: the earlier of its animated peg and its exposure.
std::int32_t tlEditsElementStart(const AS_DopeSheetLevelObj& level, const AS_PegLevelBase* peg) {
    // A negative length counts as nothing exposed, and the first exposed frame is then not asked
    // for.
    const std::int32_t exposed = std::max(0, level.GetExposedLength());
    const std::int32_t exposedStart = exposed > 0 ? level.GetFirstExposedFrame() : 0;
    const std::int32_t pegLength = peg != nullptr ? std::max(0, peg->GetAnimationLength()) : 0;
    // With a peg starting at 3 and cells starting at 5 the element starts at 3. With just one of
    // the two present that one decides, and with neither the start is 0.
    if (pegLength > 0 && exposed > 0) return std::min(peg->GetStartFrame(), exposedStart);
    if (pegLength > 0) return peg->GetStartFrame();
    return exposed > 0 ? exposedStart : 0;
}

// A timing change that moves or resizes a peg side and keeps its loop: the pass keeps its
// length, the loop value (a number of frames) becomes the duration.
PegUpdateData tlEditsPegTiming(std::int32_t start, std::int32_t passLength, std::int32_t duration) {
    // Start 4, pass length 5 and duration 12 give a motion of five frames that repeats over frames
    // 4 to 15. Equal pass length and duration mean a single pass.
    PegUpdateData data;
    data.start = start;
    data.length = passLength;
    data.loopType = 2;  // a number of frames
    data.value = duration;
    return data;
}

}  // namespace

// Returns whether the command ran. Without a history, success is read from Execute, which hands
// back an undo command or null; that undo command is dropped here.
bool TL_StrivelLayerList::Submit(UT_Command& command, const char* labelKey, const char* table) {
    if (UT_CommandHistory* history = m_project->GetCommandHistory())
        return history->Execute(command, UT_GetLocalizedString(labelKey, table));
    return command.Execute() != nullptr;
}

std::int32_t TL_StrivelLayerList::FirstSelectedRow() const {
    // First and Next keep their place inside the selection object, so the walk uses a copy and
    // this const method leaves m_selection untouched.
    TL_Selection walk = m_selection;
    const std::int32_t row = walk.First();
    // Callers either test for -1 or pass the result straight to GetLayer and count on a null
    // layer.
    return GetLayer(row) != nullptr ? row : -1;
}

// ---- Cell edits.

void TL_StrivelLayerList::InsertBlankFrame() {
    CDopeSheetObj* scene = GetScene();
    // Nothing is inserted at the beginner level, without a scene or without a current cell.
    if (m_userLevel == kBeginnerUserLevel || scene == nullptr || m_currentCell == nullptr) return;
    AS_CellIterator cells = *m_currentCell;
    // A whole column selection is narrowed to the current cell, so that the blank goes in at that
    // cell and the command does not work on the full column.
    if (cells.IsWholeColumnMode()) cells.SelectCurrentCell();
    DS_PasteOptions options;
    options.pasteMode = DS_PasteOptions::kInsert;
    options.subMode = 1;
    // An empty cell, as the command's name and label say: no new drawing.
    DC_CreateCellsCommand command(m_project, true, 1, false, cells, options, scene->GetNumber());
    (void)Submit(command, "IDS_ADD_EMPTY_CELL", kDopeSheetStrings);
}

// The cells may come from any caller, not just the list's current cell. Count and options pass
// through unchanged, while named picks both the kind of cell made and the undo label.
void TL_StrivelLayerList::CreateCells(const AS_CellIterator& cells, const DS_PasteOptions& options,
                                      std::int32_t count, bool named, bool atCurrent) {
    CDopeSheetObj* scene = GetScene();
    if (scene == nullptr) return;
    AS_CellIterator copy(cells);
    // Unless the caller wants the cells at the selection itself, the selection moves on by one
    // frame: frames 4 to 6 become 5 to 7, so the new cells go in after the first selected one. The
    // columns stay the same.
    if (!atCurrent) {
        const AS_ViewPosition first = copy.GetFirstSelectedColumn();
        const AS_ViewPosition last = copy.GetLastSelectedColumn();
        copy.SelectRange(first.kind, copy.GetSelectionFirstFrame() + 1, first.index, copy.GetSelectionLastFrame() + 1,
                         last.index);
    }
    DC_CreateCellsCommand command(m_project, true, count, named, copy, options, scene->GetNumber());
    (void)Submit(command, named ? "IDS_CREATE_NAMED_CELL" : "IDS_ADD_EMPTY_CELL", kDopeSheetStrings);
}

void TL_StrivelLayerList::AddFrames(const AS_CellIterator& cells, std::int32_t count, std::int32_t frame) {
    CDopeSheetObj* scene = GetScene();
    const AS_CompositionOrder* order = GetOrder();
    if (scene == nullptr || order == nullptr) return;
    // Insert mode pushes the later cells along instead of writing over them.
    DS_PasteOptions options;
    options.pasteMode = DS_PasteOptions::kInsert;
    AS_CellIterator copy(cells);
    // The columns of all rows are selected together, so the inserted frames shift every row by the
    // same amount and the layers stay in step with one another.
    std::vector<AS_ViewPosition> columns;
    for (std::int32_t row = 0; row < GetLayerCount(); ++row) columns.push_back(ColumnOfRow(row));
    // The current cell is taken from the first column below, so an empty list has to stop here.
    if (columns.empty()) return;
    // The selection covers just the frame of insertion; how many frames go in is told to the
    // command through count.
    copy.SelectColumnsRange(columns, frame, frame);
    copy.SetCurrentCell(frame, columns.front().kind, columns.front().index);
    DC_AddFramesCommand command(m_project, true, count, frame, copy, options, scene->GetNumber());
    (void)Submit(command, "IDS_ADD_EMPTY_CELL", kDopeSheetStrings);
}

void TL_StrivelLayerList::CreateCycle() {
    CDopeSheetObj* scene = GetScene();
    if (scene == nullptr || m_currentCell == nullptr) return;
    DS_CreateCycleDlg dialog(m_dialogParent);
    // Leaving the dialog without accepting ends here, before a command exists, so no undo step is
    // made.
    if (dialog.Exec() != UI_DialogController::kResultAccepted) return;
    DC_CycleCommand command(m_project, *m_currentCell, scene->GetNumber(), dialog.GetCycles());
    (void)Submit(command, "IDS_TL_CREATE_CYCLE", kTimelineStrings);
}

void TL_StrivelLayerList::CreateAdvancedCycle() {
    if (GetScene() == nullptr || m_currentCell == nullptr) return;
    // The dialog is given the current cell and the project and does its own work, so its result is
    // not needed and nothing is submitted here.
    DS_AdvancedColumnateDlg dialog(*m_currentCell, m_project, m_dialogParent);
    (void)dialog.Exec();
}

// There are two answers. The return value says whether extending is possible, and extendAtEnd says
// whether the single selected cell shows a drawing. extendAtEnd is cleared first, so it holds a
// valid value on each early return.
bool TL_StrivelLayerList::CanExtendExposures(bool& extendAtEnd) const {
    extendAtEnd = false;
    if (m_selection.GetCount() == 0 || m_currentCell == nullptr) return false;
    AS_CellIterator cells = *m_currentCell;
    // As in InsertBlankFrame, a whole column counts as its current cell; otherwise the single cell
    // test below would be made on the full column.
    if (cells.IsWholeColumnMode()) cells.SelectCurrentCell();
    AS_NamedCellLevelInterface* named = cells.GetCurrentNamedCellLevel();
    // A column without named cells, or a selection of several cells, can still be extended, but
    // there is no one cell to judge, so extendAtEnd stays false.
    if (named == nullptr || !cells.IsSingleCell()) return true;
    const std::int32_t frame = cells.GetSelectionFirstFrame();
    // A cell counts as showing something when its first item has a name. An empty list and an
    // empty first name both mean a blank cell.
    const auto shows = [named](std::int32_t at) {
        AS_NamedCell cell;
        named->GetNamedCell(at, cell);
        return !cell.itemNames.empty() && !cell.itemNames.front().empty();
    };
    extendAtEnd = shows(frame);
    return true;
}

bool TL_StrivelLayerList::CanExtendPeg() const {
    const std::int32_t row = FirstSelectedRow();
    const auto* peg = dynamic_cast<const TL_PegLayer*>(GetLayer(row));
    // A peg of one frame has nothing to extend. With no selected row the layer is null, the cast
    // gives null and the answer is false.
    return peg != nullptr && peg->GetTrack().GetLength() > 1;
}

// ---- Sound rows and pegs.

void TL_StrivelLayerList::EditSound() {
    CDopeSheetObj* scene = GetScene();
    const std::int32_t row = FirstSelectedRow();
    if (scene == nullptr || m_currentCell == nullptr || row < 0) return;
    // The command works on the current cell, while the selected row supplies just the track colour
    // for the editor.
    SE_EditSoundLevelCmd command(m_project, *m_currentCell, scene->GetNumber());
    GUT_ProgressWnd progress(m_dialogParent);
    command.SetProgress(&progress);
    // Edit lets the user make the changes and returns false when there is nothing to apply. In
    // that case the command is not submitted and the history stays as it was.
    if (!command.Edit(GetLayer(row)->GetTrack().GetColour())) return;
    (void)Submit(command, "IDS_EDIT_SOUND", kDopeSheetStrings);
}

void TL_StrivelLayerList::ToggleWaveforms() {
    // The flag is switched before building and the notification goes out last, so listeners that
    // redraw find both the new flag and the finished wave forms. Switching off builds nothing.
    const bool show = !IsShowingWaveForms();
    SetShowingWaveForms(show);
    if (show) BuildWaveforms();
    Notify(TL_NotifyCode::Changed);
}

// Computes the wave forms of all sounds in one go, not those of a single row. The callers
// therefore need to call it just once, however many rows have changed.
void TL_StrivelLayerList::BuildWaveforms() {
    GUT_ProgressWnd progress(nullptr, nullptr, true);
    progress.SetTitle(UT_GetLocalizedString("IDS_GUT_DEFAULT_PROGRESS_TITLE", "GUT_Strings"));
    progress.Start();
    MMX_ComputeAllWaveForms(&progress);
    progress.Finish();
}

void TL_StrivelLayerList::RefreshWaveforms() {
    if (IsShowingWaveForms()) BuildWaveforms();
}

void TL_StrivelLayerList::BuildMissingWaveforms() {
    if (!IsShowingWaveForms()) return;
    for (std::int32_t row = 0; row < GetLayerCount(); ++row) {
        if (const auto* sound = dynamic_cast<const TL_SoundLayer*>(GetLayer(row)); sound != nullptr && sound->LacksWaveForm()) {
            // One missing wave form is enough reason to build, and that build covers the other
            // rows too, so the search ends here. Going on could compute everything again for the
            // next sound row.
            BuildWaveforms();
            return;
        }
    }
}

// With a complex command the reset is only added, and the caller has to run it. Without one it is
// submitted at once as its own undo step.
void TL_StrivelLayerList::ClearPeg(std::int32_t levelId, UT_ComplexCommand* complex) {
    CDopeSheetObj* scene = GetScene();
    const AS_CompositionOrder* order = GetOrder();
    if (scene == nullptr || order == nullptr) return;
    const std::int32_t entry = order->FindLevelIndex(levelId);
    // The test is for a peg side, not for the peg kind, so a drawing or media element that carries
    // its own motion can be cleared as well. An unknown id is ignored.
    if (entry < 0 || dynamic_cast<const AS_PegLevelBase*>(order->GetLevelAt(entry)) == nullptr) return;
    // A reset needs no timing, so the update data stays at its defaults. The command sits on the
    // heap because a complex command takes ownership of it.
    auto command = std::make_unique<DC_UpdatePegCommand>(m_project, levelId, DC_PegChange::kReset, PegUpdateData{},
                                                         scene->GetNumber());
    if (complex != nullptr) complex->Add(std::move(command));
    else (void)Submit(*command, "IDS_TL_CLEAR_PEG", kTimelineStrings);
}

// Clears the given level and the pegs nested under it. Pass a complex command to get one undo
// step, since with null each peg is submitted separately.
void TL_StrivelLayerList::ClearPegHierarchy(std::int32_t levelId, UT_ComplexCommand* complex) {
    const AS_CompositionOrder* order = GetOrder();
    if (order == nullptr) return;
    const std::int32_t entry = order->FindLevelIndex(levelId);
    if (entry < 0) return;
    ClearPeg(levelId, complex);
    // The order lists a level's children straight after it, at a greater depth. With depths 1, 2,
    // 3, 2, 1 and a start at the first entry, the walk visits the next three and stops at the
    // last, which is a sibling.
    for (std::int32_t below = entry + 1; below < order->GetCount() && order->GetDepth(below) > order->GetDepth(entry);
         ++below) {
        const AS_DopeSheetLevelObj* level = order->GetLevelAt(below);
        // Below the given level just real pegs are cleared; drawings keep the motion on their own
        // peg side.
        if (level != nullptr && level->GetKind() == AS_DopeSheetLevelObj::kPeg) ClearPeg(level->GetId(), complex);
    }
}

// ---- Start frames.

// Each element kind moves its own way: cells and the peg side of drawing and media elements,
// the peg's timing, the camera's start, the sound's frames, the effect's start.
void TL_StrivelLayerList::ApplyStartFrame(std::int32_t row, UT_ComplexCommand* outer) {
    CDopeSheetObj* scene = GetScene();
    const AS_CompositionOrder* order = GetOrder();
    const TL_Layer* layer = GetLayer(row);
    if (scene == nullptr || order == nullptr || layer == nullptr || m_currentCell == nullptr) return;
    const std::int32_t entry = GetRowEntry(row);
    AS_DopeSheetLevelObj* level = order->GetLevelAt(entry);
    if (level == nullptr) return;
    const std::int32_t levelId = level->GetId();
    const std::int32_t sceneNumber = scene->GetNumber();
    // The caller has already put the wanted start into the row's track, while the level still
    // holds the old one. The difference between the two is the move to make.
    const std::int32_t start = layer->GetTrack().GetStart();
    UT_ComplexCommand own;
    // With an outer command the changes are collected there and the caller runs it. Otherwise they
    // go into a command of this method's own, which is run at the end.
    UT_ComplexCommand& commands = outer != nullptr ? *outer : own;
    const auto* pegSide = dynamic_cast<const AS_PegLevelBase*>(level);

    switch (level->GetKind()) {
        case AS_DopeSheetLevelObj::kVectorDrawing:
        case AS_DopeSheetLevelObj::kBitmapDrawing:
        case AS_DopeSheetLevelObj::kMediaLink: {
            // The shift is measured from the earlier of cells and motion, so both keep their
            // distance. An element starting at 5 and dropped at 2 gives -3.
            const std::int32_t shift = start - tlEditsElementStart(*level, pegSide);
            if (shift < 0) {
                DS_PasteOptions options;
                options.pasteMode = DS_PasteOptions::kInsert;
                options.subMode = DS_PasteOptions::kSubModeCloseUp;
                options.createKeyframe = true;
                // Moving earlier removes the frames in front and closes the gap. A shift of -3
                // removes frames 0 to 2. As the new start is not below 0, these frames lie before
                // the element's first cell and first key.
                const AS_CellIterator cells = tlEditsColumnCells(*m_currentCell, entry, 0, -shift - 1, false);
                commands.Add(std::make_unique<DC_RemoveCellsCommand>(m_project, true, cells, options,
                                                                     sceneNumber, -1));
            } else if (shift > 0) {
                DS_PasteOptions options;
                options.pasteMode = DS_PasteOptions::kInsert;
                options.subMode = 1;
                // Moving later inserts blank cells at frame 0, as many as the shift, which pushes
                // the element's cells along.
                const AS_CellIterator cells = tlEditsColumnCells(*m_currentCell, entry, 0, 0, false);
                commands.Add(std::make_unique<DC_CreateCellsCommand>(m_project, true, shift, false, cells, options,
                                                                     sceneNumber));
                // The motion gets a timing command of its own: a peg side at 4 with a shift of 3
                // goes to 7, with pass length and duration kept. The old start is read now, before
                // the collected commands run, so the sum is the final start.
                if (pegSide != nullptr && pegSide->GetAnimationLength() > 0) {
                    commands.Add(std::make_unique<DC_UpdatePegCommand>(
                        m_project, levelId, DC_PegChange::kTiming,
                        tlEditsPegTiming(pegSide->GetStartFrame() + shift, pegSide->GetPassLength(),
                                         pegSide->GetAnimationLength()),
                        sceneNumber));
                }
            }
            break;
        }
        case AS_DopeSheetLevelObj::kPeg:
            if (pegSide == nullptr) return;
            // A peg has no cells, so a new start with the old pass length and duration is the
            // whole move.
            commands.Add(std::make_unique<DC_UpdatePegCommand>(
                m_project, levelId, DC_PegChange::kTiming,
                tlEditsPegTiming(start, pegSide->GetPassLength(), pegSide->GetAnimationLength()), sceneNumber));
            break;
        case AS_DopeSheetLevelObj::kCamera: {
            // For a change of kStartFrame the frame travels in the duration field. The
            // kStartAndDuration change in ApplyDuration fills start and duration separately, so
            // the two must not be mixed up.
            CameraUpdateData data;
            data.duration = start;  // the start frame
            commands.Add(std::make_unique<DC_UpdateCameraCommand>(m_project, levelId, DC_CameraChange::kStartFrame,
                                                                  data, UT_String(), sceneNumber));
            break;
        }
        case AS_DopeSheetLevelObj::kSound: {
            const std::int32_t first = level->GetFirstExposedFrame();
            const std::int32_t last = level->GetLastExposedFrame();
            // The distance is counted from the first exposed frame: a sound on frames 10 to 30
            // dropped at 14 gives a shift of 4 for that range.
            const std::int32_t shift = start - first;
            // Leaves the switch and not the method; the empty command is then skipped by
            // tlEditsRun.
            if (shift == 0) break;
            const AS_CellIterator cells = tlEditsColumnCells(*m_currentCell, entry, first, last, true);
            commands.Add(std::make_unique<DC_ShiftSoundCommand>(m_project, true, cells, shift, first, last,
                                                                sceneNumber));
            break;
        }
        case AS_DopeSheetLevelObj::kEffect: {
            // Joins the outer command like every other kind: one drag is one undo step.
            const auto* effect = static_cast<const AS_EffectLevel*>(level);
            // The timing change carries start, length and frame count together, so the length and
            // the effect's own count are repeated to keep them unchanged.
            commands.Add(std::make_unique<DC_GeneralEffectCommand>(
                m_project, levelId, DC_GeneralEffectCommand::kKindTiming, start, layer->GetTrack().GetLength(),
                effect->GetFrameCount(), DC_ColorTransformChannels{}, sceneNumber));
            break;
        }
        // Other kinds have no start to move, and nothing is added to the outer command.
        default: return;
    }
    if (outer == nullptr) tlEditsRun(m_project, own, "IDS_TL_CHANGE_START_FRAME", kTimelineStrings);
}

// The argument is a position among the shown rows, while ApplyStartFrame wants a row index.
void TL_StrivelLayerList::ApplyStartFrameAt(std::int32_t position) { ApplyStartFrame(GetShownRow(position), nullptr); }

void TL_StrivelLayerList::DropBars(std::int32_t grabOffset, std::int32_t frame, const PL_KeyModifiers& modifiers) {
    // Both values are read before any track moves, because the new starts below are worked out
    // from the old first frame.
    const std::int32_t first = GetSelectionFirstFrame();
    const std::int32_t span = GetSelectionFrameSpan();
    // grabOffset is how far into the selection the pointer took hold. With the first frame 10, a
    // span of 5, an offset of 2 and a drop at 20, the new first frame is 18. With a maximum frame
    // of 100 it cannot pass 95. The inner max keeps the upper bound from falling below 0, as clamp
    // requires.
    const std::int32_t newFirst = std::clamp(frame - grabOffset, 0, std::max(0, GetMaxFrame() - span));
    TL_Selection positions;
    GetSelection(positions);
    std::vector<std::int32_t> moved;  // rows moved as whole bars
    // GetSelection gives shown positions, unlike m_selection, whose entries are used as row
    // indexes elsewhere in these methods.
    for (std::int32_t position = positions.First(); position != TL_Selection::kNoRow; position = positions.Next()) {
        TL_Layer* row = GetRow(position);
        if (row == nullptr) continue;
        // A row with selected cells is measured from its first selected cell, any other row from
        // its bar's start. With the grab at frame 12, a bar starting at 14 gets an offset of -2.
        const TL_CellsSelection cells = positions.GetCells();
        const std::int32_t rowFirst = cells.IsSet() ? cells.GetFirst() : row->GetTrack().GetStart();
        (void)row->HideMoveFeedback(first + grabOffset - rowFirst, frame, cells, modifiers);
        // Rows with selected cells have their feedback removed but are not moved here. The others
        // are noted as row indexes, and their timing changes once the feedback of all rows is
        // gone.
        if (!cells.IsSet()) moved.push_back(GetShownRow(position));
    }
    UT_ComplexCommand complex;
    for (const std::int32_t row : moved) {
        TL_Track& track = GetLayer(row)->GetTrack();
        // Each bar keeps its distance from the first one: bars at 10 and 14 with a new first frame
        // of 18 go to 18 and 22. The track has to be set before ApplyStartFrame, which reads its
        // target from it.
        track.SetStart(newFirst + (track.GetStart() - first), true);
        ApplyStartFrame(row, &complex);
    }
    tlEditsRun(m_project, complex, "IDS_TL_CHANGE_START_FRAME", kTimelineStrings);
    ResetRows();
}

void TL_StrivelLayerList::SetStartFrame() {
    const std::int32_t row = FirstSelectedRow();
    if (row < 0 || !m_numberAsker) return;
    TL_Track& track = GetLayer(row)->GetTrack();
    // The user counts frames from 1 and the track from 0, hence the +1 here and the -1 after the
    // prompt.
    std::int32_t value = track.GetStart() + 1;
    if (!m_numberAsker(UT_GetLocalizedString("IDS_TL_CHANGE_START_FRAME", kTimelineStrings),
                       UT_GetLocalizedString("IDS_TL_SET_START_FRAME", kTimelineStrings), 1,
                       GetMaxFrame() + 1 - track.GetLength(), value))
        return;
    // The upper limit keeps the bar inside the scene: with 100 frames and a length of 10 the user
    // can enter 91, which is frame 90 here, and the bar ends on frame 99.
    track.SetStart(value - 1, true);
    ApplyStartFrame(row, nullptr);
}

// ---- Durations and loops.

std::int32_t TL_StrivelLayerList::LoopsOfLength(bool peg, std::int32_t cycle, std::int32_t length) {
    // A peg of cycle 5 and length 13 has (13 - 1) / 4 = 3 loops. A cycle of one frame would divide
    // by zero, so it counts as no loops.
    if (peg) return cycle > 1 ? (length - 1) / (cycle - 1) : 0;
    // An effect repeats its full cycle, so 13 frames of cycle 5 are 2 loops; the part loop at the
    // end is dropped.
    return cycle > 0 ? length / cycle : 0;
}

// The reverse of LoopsOfLength: three loops of cycle 5 take 13 frames for a peg and 15 for an
// effect. A part loop does not survive the round trip, so a 15 frame peg comes back as 13.
std::int32_t TL_StrivelLayerList::LengthOfLoops(bool peg, std::int32_t cycle, std::int32_t loops) {
    // Consecutive peg cycles share their end key.
    return peg ? (cycle - 1) * loops + 1 : cycle * loops;
}

namespace {

// The cycle of a peg or effect row: the loop the row was given, else the element's own.
std::int32_t tlEditsRowCycle(const TL_Layer& row, const AS_DopeSheetLevelObj* level) {
    if (const auto* peg = dynamic_cast<const TL_PegLayer*>(&row)) {
        // A loop set on the row wins, because it may be newer than the element's: the edits write
        // it to the row first and to the scene afterwards.
        if (peg->GetLoop() > 0) return peg->GetLoop();
        const auto* side = dynamic_cast<const AS_PegLevelBase*>(level);
        return side != nullptr ? side->GetPassLength() : row.GetTrack().GetLength();
    }
    if (const auto* effect = dynamic_cast<const TL_EffectLayer*>(&row)) {
        if (effect->GetLoop() > 0) return effect->GetLoop();
        const auto* fx = dynamic_cast<const AS_EffectLevel*>(level);
        return fx != nullptr ? fx->GetFrameCount() : row.GetTrack().GetLength();
    }
    // Rows of other kinds have no cycle. ChangeDuration tests for this negative value before it
    // writes a cycle back.
    return -1;
}

void tlEditsSetRowCycle(TL_Layer& row, std::int32_t cycle) {
    // Rows that are neither peg nor effect are left alone.
    if (auto* peg = dynamic_cast<TL_PegLayer*>(&row)) peg->SetLoop(cycle);
    else if (auto* effect = dynamic_cast<TL_EffectLayer*>(&row)) effect->SetLoop(cycle);
}

}  // namespace

void TL_StrivelLayerList::ChangeDuration() {
    const std::int32_t row = FirstSelectedRow();
    const AS_CompositionOrder* order = GetOrder();
    if (row < 0 || order == nullptr || !m_numberAsker) return;
    TL_Layer& layer = *GetLayer(row);
    TL_Track& track = layer.GetTrack();
    const std::int32_t length = track.GetLength();
    std::int32_t value = length;
    if (!m_numberAsker(UT_GetLocalizedString("IDS_TL_CHANGE_DURATION", kTimelineStrings),
                       UT_GetLocalizedString("IDS_TL_SET_DURATION", kTimelineStrings), 2,
                       GetMaxFrame() - track.GetStart(), value))
        return;
    // Read before the track changes length, since the cycle may fall back on the track's length
    // and is compared with the old length below.
    const std::int32_t cycle = tlEditsRowCycle(layer, order->GetLevelAt(GetRowEntry(row)));
    // A row that plays once stays that way: cycle and length 10 changed to 15 give a cycle of 15.
    // A looping row keeps its cycle, so length 12 with cycle 5 changed to 20 stays at 5. Cut to 3
    // frames, its cycle becomes 3, as it cannot be longer than the row.
    if (cycle >= 0) tlEditsSetRowCycle(layer, cycle == length ? value : std::min(value, cycle));
    track.SetLength(value, true);
    // The row's cycle and length must both be set by now, because ApplyDuration takes them from
    // the layer. The end moves and the start stays.
    ApplyDuration(layer, false, false);
}

bool TL_StrivelLayerList::CanChangeLoops() const {
    if (!TL_LayerList::CanChangeLoops()) return false;
    const std::int32_t row = FirstSelectedRow();
    const TL_Layer* layer = GetLayer(row);
    const AS_CompositionOrder* order = GetOrder();
    // Without a row or an order there is no cycle to judge, so the base class's yes stands.
    if (layer == nullptr || order == nullptr) return true;
    const std::int32_t cycle = tlEditsRowCycle(*layer, order->GetLevelAt(GetRowEntry(row)));
    // Uses the same limits as ChangeLoops, so the command is not offered for a row on which it
    // would return without doing anything.
    if (dynamic_cast<const TL_PegLayer*>(layer) != nullptr) return cycle > 1;
    if (dynamic_cast<const TL_EffectLayer*>(layer) != nullptr) return cycle > 0;
    // A drawing's end can be dragged, but a drawing has no loops.
    return dynamic_cast<const TL_ElementLayer*>(layer) == nullptr;
}

void TL_StrivelLayerList::ChangeLoops() {
    const std::int32_t row = FirstSelectedRow();
    const AS_CompositionOrder* order = GetOrder();
    if (row < 0 || order == nullptr || !m_numberAsker) return;
    TL_Layer& layer = *GetLayer(row);
    const bool peg = dynamic_cast<const TL_PegLayer*>(&layer) != nullptr;
    if (!peg && dynamic_cast<const TL_EffectLayer*>(&layer) == nullptr) return;
    TL_Track& track = layer.GetTrack();
    const std::int32_t cycle = tlEditsRowCycle(layer, order->GetLevelAt(GetRowEntry(row)));
    // A cycle that cannot repeat (one peg frame, an effect without frames) has no loops to set.
    if (peg ? cycle <= 1 : cycle <= 0) return;
    // The prompt opens with the loops the present length holds, rounded down.
    std::int32_t loops = LoopsOfLength(peg, cycle, track.GetLength());
    const std::int32_t room = GetMaxFrame() - track.GetStart();
    if (!m_numberAsker(UT_GetLocalizedString("IDS_TL_CHANGE_LOOPS", kTimelineStrings),
                       UT_GetLocalizedString("IDS_TL_SET_LOOPS", kTimelineStrings), 0,
                       peg ? room / (cycle - 1) : room / cycle, loops))
        return;
    // Fixes the cycle on the row before its length changes. A peg row without a loop would
    // otherwise be taken by ApplyPegDuration as one long pass over the new length.
    tlEditsSetRowCycle(layer, cycle);
    // The prompt accepts 0, but a row cannot be empty, so 0 is treated as one loop. A peg of cycle
    // 5 set to 3 loops becomes 13 frames long.
    track.SetLength(LengthOfLoops(peg, cycle, std::max(loops, 1)), true);
    ApplyDuration(layer, false, false);
}

void TL_StrivelLayerList::ApplyDuration(TL_Layer& layer, bool shift, bool fromLeft) {
    CDopeSheetObj* scene = GetScene();
    if (scene == nullptr) return;
    // The row is found by the layer's address, since the callers pass a reference and the scene is
    // reached through the row index.
    std::int32_t row = 0;
    while (row < GetLayerCount() && GetLayer(row) != &layer) ++row;
    const std::int32_t levelId = GetRowLevelId(row);
    if (levelId < 0) return;
    const std::int32_t start = layer.GetTrack().GetStart();
    const std::int32_t length = layer.GetTrack().GetLength();
    // Pegs and drawings have methods of their own because cells have to follow the moved end.
    // Cameras and effects need a single timing command.
    if (const auto* peg = dynamic_cast<const TL_PegLayer*>(&layer)) {
        ApplyPegDuration(row, *peg, shift, fromLeft);
        return;
    }
    if (dynamic_cast<const TL_ElementLayer*>(&layer) != nullptr) {
        ApplyDrawingDuration(row, layer, shift);
        return;
    }
    std::unique_ptr<UT_Command> command;
    if (dynamic_cast<const TL_CameraLayer*>(&layer) != nullptr) {
        CameraUpdateData data;
        data.duration = length;
        data.start = start;
        // In the camera data shift means that the motion stretches with the new length, and
        // fromLeft that the start was the end that moved.
        data.stretch = shift;
        data.atStart = fromLeft;
        command = std::make_unique<DC_UpdateCameraCommand>(m_project, levelId, DC_CameraChange::kStartAndDuration, data,
                                                           UT_String(), scene->GetNumber());
    } else if (dynamic_cast<const TL_EffectLayer*>(&layer) != nullptr) {
        // The cycle is passed with the new length, so an effect made longer than its frame count
        // repeats.
        const std::int32_t cycle = tlEditsRowCycle(layer, GetOrder()->GetLevelAt(GetRowEntry(row)));
        command = std::make_unique<DC_GeneralEffectCommand>(m_project, levelId, DC_GeneralEffectCommand::kKindTiming,
                                                            start, length, cycle, DC_ColorTransformChannels{},
                                                            scene->GetNumber());
    }
    // A row of any other kind leaves the command null, and nothing is submitted.
    if (command != nullptr) (void)Submit(*command, "IDS_TL_CHANGE_DURATION", kTimelineStrings);
}

// The peg takes the row's cycle looped over its new length; the collected elements at the
// moved end follow it: growing, their peg sides stretch and their last (first) cell is held
// over the new frames; shrinking, their peg sides shorten and their cells beyond go.
void TL_StrivelLayerList::ApplyPegDuration(std::int32_t row, const TL_PegLayer& peg, bool shift, bool fromLeft) {
    CDopeSheetObj* scene = GetScene();
    const AS_CompositionOrder* order = GetOrder();
    const auto* side = dynamic_cast<const AS_PegLevelBase*>(order->GetLevelAt(GetRowEntry(row)));
    if (side == nullptr || m_currentCell == nullptr) return;
    const std::int32_t sceneNumber = scene->GetNumber();
    const std::int32_t start = peg.GetTrack().GetStart();
    const std::int32_t duration = peg.GetTrack().GetLength();
    // A peg row without a loop plays once, so its pass is as long as the row.
    const std::int32_t cycle = peg.GetLoop() > 0 ? peg.GetLoop() : duration;
    const std::int32_t oldDuration = side->GetAnimationLength();
    // The track is compared with the scene, so a drag that ends where it began makes no undo step.
    if (side->GetPassLength() == cycle && oldDuration == duration && side->GetStartFrame() == start) return;

    UT_ComplexCommand complex;
    // The peg's own change goes in first. The elements that follow are added to the same complex
    // command, so one undo restores the peg and its elements together.
    PegUpdateData data = tlEditsPegTiming(start, cycle, duration);
    data.stretch = shift;
    data.atStart = fromLeft;
    complex.Add(std::make_unique<DC_UpdatePegCommand>(m_project, GetRowLevelId(row), DC_PegChange::kTiming, data,
                                                      sceneNumber));

    // The track holds start and length; the comparisons below need the last frame, which belongs
    // to the bar. Start 0 and length 15 give 14.
    const std::int32_t newLast = start + duration - 1;
    const bool growing = duration > oldDuration;
    std::vector<AS_ViewPosition> elements;
    (void)CollectSelectedElements(elements, true, false, false);
    for (const AS_ViewPosition element : elements) {
        const std::int32_t entry = order->ToOrderIndex(element);
        AS_DopeSheetLevelObj* level = order->GetLevelAt(entry);
        // The peg's own row may be among the collected elements, and its change has already been
        // added.
        if (level == nullptr || entry == GetRowEntry(row)) continue;
        const auto* elementPeg = dynamic_cast<const AS_PegLevelBase*>(level);
        const bool animated = elementPeg != nullptr && elementPeg->GetAnimationLength() > 0;
        const std::int32_t first = tlEditsElementStart(*level, elementPeg);
        // An animated element ends where its motion ends, even if its cells run on; one without
        // motion ends with its last exposed frame.
        const std::int32_t last = animated ? elementPeg->GetStartFrame() + elementPeg->GetAnimationLength() - 1
                                           : level->GetLastExposedFrame();
        // Growing takes along elements that lie within the new end: for a peg going from 0-9 to
        // 0-14, one ending at 9 follows and one ending at 20 is left alone. Shrinking takes those
        // that reach the new end: cut to 0-5, the one ending at 9 is shortened and one ending at 3
        // is kept. From the left the same tests are made on the starts.
        const bool takesPart = growing ? (fromLeft ? first >= start : last <= newLast)
                                       : (fromLeft ? first <= start : last >= newLast);
        if (takesPart) FollowMovedEnd(complex, entry, start, newLast, growing, shift, fromLeft);
    }
    tlEditsRun(m_project, complex, "IDS_TL_CHANGE_DURATION", kTimelineStrings);
}

// Only the last exposure's end moves: the cells before it and where the element starts stay.
void TL_StrivelLayerList::ApplyDrawingDuration(std::int32_t row, const TL_Layer& layer, bool shift) {
    const AS_CompositionOrder* order = GetOrder();
    const std::int32_t entry = GetRowEntry(row);
    const AS_DopeSheetLevelObj* level = order != nullptr ? order->GetLevelAt(entry) : nullptr;
    if (level == nullptr || m_currentCell == nullptr) return;
    const auto* side = dynamic_cast<const AS_PegLevelBase*>(level);
    const bool animated = side != nullptr && side->GetAnimationLength() > 0;
    // -1 stands for no cells, and is used in the same way for no motion, so the larger of the two
    // is the real end whenever either exists.
    const std::int32_t exposedLast = level->GetExposedLength() > 0 ? level->GetLastExposedFrame() : -1;
    // Cells up to 7 and motion up to 11 give an old end of 11, matching the end of the whole bar.
    const std::int32_t oldLast =
        std::max(exposedLast, animated ? side->GetStartFrame() + side->GetAnimationLength() - 1 : -1);
    const std::int32_t newLast = layer.GetTrack().GetStart() + layer.GetTrack().GetLength() - 1;
    // An element with neither cells nor motion, or one whose end did not move, needs no command.
    if (oldLast < 0 || newLast == oldLast) return;
    UT_ComplexCommand complex;
    FollowMovedEnd(complex, entry, layer.GetTrack().GetStart(), newLast, newLast > oldLast, shift, false);
    // The commands select the cells they change; the dragged bar stays the selection.
    TL_Selection noted;
    GetSelection(noted);
    tlEditsRun(m_project, complex, "IDS_TL_CHANGE_DURATION", kTimelineStrings);
    // Put back after the commands have run, because running them is what changes the selection.
    SetSelection(noted);
    CommitSelection();
}

void TL_StrivelLayerList::FollowMovedEnd(UT_ComplexCommand& complex, std::int32_t entry, std::int32_t start,
                                         std::int32_t newLast, bool growing, bool shift, bool fromLeft) const {
    // The scene is not changed here. Commands are built from its present state and added to the
    // caller's complex command, which runs them later.
    CDopeSheetObj* scene = GetScene();
    const AS_CompositionOrder* order = GetOrder();
    AS_DopeSheetLevelObj* level = order != nullptr ? order->GetLevelAt(entry) : nullptr;
    if (scene == nullptr || level == nullptr || m_currentCell == nullptr) return;
    const std::int32_t sceneNumber = scene->GetNumber();
    // Other kinds, such as sounds and nested pegs, do not follow a moved end.
    const std::int32_t kind = level->GetKind();
    if (kind != AS_DopeSheetLevelObj::kVectorDrawing && kind != AS_DopeSheetLevelObj::kBitmapDrawing &&
        kind != AS_DopeSheetLevelObj::kMediaLink)
        return;
    const auto* elementPeg = dynamic_cast<const AS_PegLevelBase*>(level);
    const bool animated = elementPeg != nullptr && elementPeg->GetAnimationLength() > 0;
    const std::int32_t exposed = std::max(0, level->GetExposedLength());
    if (animated) {
        const std::int32_t pegStart = elementPeg->GetStartFrame();
        const std::int32_t pegLast = pegStart + elementPeg->GetAnimationLength() - 1;
        // One end is the moved one, the other stays where the motion has it now.
        std::int32_t newStart = fromLeft ? start : pegStart;
        std::int32_t newEnd = fromLeft ? pegLast : newLast;
        // The end that was moved gives way: a motion starting at 3 with its end dropped on 3 ends
        // at 4, and one ending at 9 with its start dropped on 9 starts at 8.
        if (newEnd - newStart + 1 < kMinimumPegDuration) {
            if (fromLeft) newStart = newEnd - kMinimumPegDuration + 1;
            else newEnd = newStart + kMinimumPegDuration - 1;
        }
        // Motion that plays once takes the new length as its pass, so its keys span the new range.
        // A looping motion keeps start and pass length and just runs longer or shorter: start 0,
        // pass 5 and a new end of 13 give a duration of 14.
        const bool looping = elementPeg->GetAnimationLength() != elementPeg->GetPassLength();
        const std::int32_t newDuration = newEnd - newStart + 1;
        PegUpdateData follow = tlEditsPegTiming(looping ? pegStart : newStart,
                                                looping ? elementPeg->GetPassLength() : newDuration,
                                                looping ? newEnd - pegStart + 1 : newDuration);
        follow.stretch = shift;
        follow.atStart = fromLeft;
        complex.Add(std::make_unique<DC_UpdatePegCommand>(m_project, level->GetId(), DC_PegChange::kTiming, follow,
                                                          sceneNumber));
    }
    // An element with motion but no cells is finished at this point.
    if (exposed <= 0) return;
    const std::int32_t firstCell = level->GetFirstExposedFrame();
    const std::int32_t lastCell = level->GetLastExposedFrame();
    if (growing) {
        auto* named = dynamic_cast<AS_NamedCellLevelInterface*>(level);
        // With the last cell on 9 and a new end of 14, frames 10 to 14 are to be filled. From the
        // left it is the frames from the new start up to the one before the first cell.
        const std::int32_t from = fromLeft ? start : lastCell + 1;
        const std::int32_t to = fromLeft ? firstCell - 1 : newLast;
        // The range is empty when the cells already reach the new end, for instance because the
        // motion was the shorter part.
        if (named == nullptr || from > to) return;
        AS_NamedCell held;
        named->GetNamedCell(fromLeft ? firstCell : lastCell, held);
        // A blank cell at the end has no drawing to hold, so the new frames stay empty.
        if (held.itemNames.empty() || held.itemNames.front().empty()) return;
        const AS_CellIterator cells = tlEditsColumnCells(*m_currentCell, entry, from, to, false);
        // The held cell's name is written over the range, so the same drawing shows through the
        // new frames without a new one being made.
        complex.Add(std::make_unique<DC_ReLabelCellCommand>(m_project, true, cells, held.itemNames.front(),
                                                            sceneNumber));
    } else {
        // With a new end of 5 and the last cell on 9, frames 6 to 9 are cleared. From the left it
        // is the first cell up to the frame before the new start.
        const std::int32_t from = fromLeft ? firstCell : newLast + 1;
        const std::int32_t to = fromLeft ? start - 1 : lastCell;
        if (from > to) return;
        DS_PasteOptions options;
        // This mode leaves the gap open, so the cells that remain keep their frames;
        // kSubModeCloseUp would pull later cells forward.
        options.subMode = 1;
        // The motion parts are switched off because the peg side has had its own timing command
        // above; this removal is about the cells.
        options.motion = false;
        options.scaling = false;
        options.rotation = false;
        options.skew = false;
        options.pivotPath = false;
        options.createKeyframe = true;
        const AS_CellIterator cells = tlEditsColumnCells(*m_currentCell, entry, from, to, false);
        complex.Add(std::make_unique<DC_RemoveCellsCommand>(m_project, true, cells, options, sceneNumber, -1));
    }
}

// ---- Exposures and pages.

void TL_StrivelLayerList::ExtendExposure() {
    if (GetScene() == nullptr || m_currentCell == nullptr) return;
    std::vector<AS_ViewPosition> elements;
    // Nothing is asked when the selection has no element that can be extended.
    if (!CollectSelectedElements(elements, true, true, true)) return;
    DC_ExtendLevels command(m_project, elements, *m_currentCell);
    DS_ExtendExposureDlg dialog(m_currentCell->GetCurrentFrame(), m_dialogParent);
    // The command asks through the dialog while it executes, so the dialog has to be attached
    // before Execute.
    command.SetDialog(&dialog);
    // The command has done its work when Execute returns, so the history is given the undo command
    // through Record. Sending it through Submit would run it again. A null result leaves nothing
    // to undo and is not recorded.
    std::unique_ptr<UT_Command> undo = command.Execute();
    if (undo == nullptr) return;
    if (UT_CommandHistory* history = m_project->GetCommandHistory())
        history->Record(std::move(undo), UT_GetLocalizedString("IDS_CHANGE_EXPOSURE", kDopeSheetStrings));
}

// Returns true when the peg is what would be extended and false for exposures; whether that is
// possible now goes into enabled. With no selected row the cast gives null and the exposure test
// decides.
bool TL_StrivelLayerList::GetExtendMode(bool& enabled) const {
    if (dynamic_cast<const TL_PegLayer*>(GetLayer(FirstSelectedRow())) != nullptr) {
        enabled = CanExtendPeg();
        return true;
    }
    bool atEnd = false;
    enabled = CanExtendExposures(atEnd);
    return false;
}

void TL_StrivelLayerList::AddRemovePage(bool add) {
    CDopeSheetObj* scene = GetScene();
    if (scene == nullptr || m_currentCell == nullptr) return;
    // The state is asked for just when a callback has been set; without one the application counts
    // as not busy.
    if (m_applicationState && m_applicationState() == kBusyApplicationState) return;
    // A copy, so that the same cell is used for each element even if the changes move the list's
    // current cell.
    const AS_CellIterator cells = *m_currentCell;
    std::vector<AS_ViewPosition> elements;
    if (!CollectSelectedElements(elements, true, true, false)) return;
    // The selection is noted before the changes and set again at the end, so the user can add or
    // remove several pages in a row.
    TL_Selection noted;
    GetSelection(noted);
    // Collects undo commands, not commands to run: DC_ChangeExposureAtCell makes each change at
    // once and returns how to take it back. That is why the result is recorded and not sent
    // through tlEditsRun.
    auto undo = std::make_unique<UT_ComplexCommand>();
    for (const AS_ViewPosition element : elements)
        undo->Add(DC_ChangeExposureAtCell(m_project, true, add ? 1 : -1, cells, element, scene->GetNumber()));
    // If no element could change there is nothing to record, but the selection is still put back
    // and the rows are redrawn.
    if (!undo->IsEmpty()) {
        if (UT_CommandHistory* history = m_project->GetCommandHistory())
            history->Record(std::move(undo), UT_GetLocalizedString(add ? "Add Page" : "Remove Page"));
    }
    CommitSelection();
    SetSelection(noted);
    InvalidateRows(true);
}

// ---- Deleting cells.

void TL_StrivelLayerList::DeleteCells(bool closeGap) {
    CDopeSheetObj* scene = GetScene();
    if (scene == nullptr || m_currentCell == nullptr || m_selection.GetCount() == 0) return;
    AS_CellIterator cell = *m_currentCell;
    // Turns the row selection into a cell selection on the local copy, so the list's current cell
    // is not moved by the deletion.
    SelectionToCurrentCell(m_selection, cell, true, false, false);
    // Starts from the list's drop options, so the choices made there about motion also apply here.
    // The two values set below are fixed whatever those options say.
    DS_PasteOptions options = m_dropOptions;
    // Closing the gap pulls the later cells forward; the other mode leaves the deleted frames
    // blank.
    options.subMode = closeGap ? DS_PasteOptions::kSubModeCloseUp : 1;
    options.createKeyframe = true;
    DC_RemoveCellsCommand command(m_project, true, cell, options, scene->GetNumber(), -1);
    (void)Submit(command, "IDS_TL_DELETE_CELLS", kTimelineStrings);
}

// The cells selected in the rows: each selected row's column over the first row's frames.
void TL_StrivelLayerList::DeleteSelectedCells() {
    CDopeSheetObj* scene = GetScene();
    // CanDeleteCells requires selected cells, so with whole bars selected nothing is removed.
    if (scene == nullptr || m_currentCell == nullptr || !CanDeleteCells()) return;
    AS_CellIterator cell = *m_currentCell;
    SelectionToCurrentCell(m_selection, cell, false, true, false);
    // Unlike DeleteCells this uses default options and leaves the gap open, so the cells after the
    // selection keep their frames.
    DS_PasteOptions options;
    options.subMode = 1;
    options.createKeyframe = true;
    DC_RemoveCellsCommand command(m_project, true, cell, options, scene->GetNumber(), -1);
    (void)Submit(command, "IDS_DELETE_CELLS", kDopeSheetStrings);
    // Wave forms drawn for a sound row no longer match once its cells are gone. They are rebuilt
    // after the command has run, then the listeners are told. The first selected row decides, and
    // with wave forms hidden no build is needed.
    if (IsShowingWaveForms() && dynamic_cast<const TL_SoundLayer*>(GetLayer(FirstSelectedRow())) != nullptr) {
        RefreshWaveforms();
        Notify(TL_NotifyCode::Changed);
    }
}

bool TL_StrivelLayerList::CanDeleteCells() const {
    if (m_selection.GetCount() == 0) return false;
    // Find moves the walk to the current row and GetCells then reads the cells at that place, so
    // the order in the test below matters. The copy keeps m_selection's own place.
    TL_Selection walk = m_selection;
    // A current row without selected cells means whole bars are selected, which is not a cell
    // deletion. The last condition ties deleting to the clipboard's rule for copying.
    return walk.Find(m_selection.GetCurrentRow()) && walk.GetCells().IsSet() && TL_ClipboardCommands::CanCopy(*this);
}
