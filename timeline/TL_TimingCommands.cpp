// The timing commands: a row's track holds the timing asked for; each element kind turns it into
// its own scene commands (cells and the peg side of drawings and media, the peg's timing, the
// camera's start, the sound's frames, the effect's start), gathered into one undo step.
#include "timeline/TL_TimingCommands.h"

#include "timeline/TL_Layer.h"
#include "timeline/TL_LayerKinds.h"
#include "timeline/TL_StrivelLayerList.h"

#include "commands/DC_CreateCellsCommand.h"
#include "commands/DC_EffectCommands.h"
#include "commands/DC_RemoveCellsCommand.h"
#include "commands/DC_ReplaceCellsCommands.h"
#include "commands/DC_ShiftSoundCommand.h"
#include "commands/DC_UpdateCameraCommand.h"
#include "commands/DC_UpdatePegCommand.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_EffectLevel.h"
#include "scene/AS_NamedCellLevelInterface.h"
#include "scene/AS_PegLevelBase.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_ComplexCommand.h"
#include "platform/UT_LocalizedString.h"

#include <algorithm>

namespace {

constexpr char kTimingStrings[] = "TL_Strings";
// A peg side is never shortened below two frames: one key to leave and one to reach.
constexpr std::int32_t kTimingMinimumPegDuration = 2;

// Runs a complex command as one undo step unless it is empty.
void tlTimingRun(CAnimationSetObj* project, UT_ComplexCommand& complex, const char* labelKey, const char* table) {
    // A change that gathered no commands ends here, so it leaves no entry in the undo history.
    if (complex.IsEmpty()) return;
    // A project without a history still gets the change: the command is then executed directly and
    // the label goes unused.
    if (UT_CommandHistory* history = project->GetCommandHistory())
        (void)history->Execute(complex, UT_GetLocalizedString(labelKey, table));
    else (void)complex.Execute();
}

// A cell iterator on the scene with one column's frames first..last selected (view kind 1) and
// the current cell at the first of them.
AS_CellIterator tlTimingColumnCells(const AS_CellIterator& base, std::int32_t entry, std::int32_t first,
                                   std::int32_t last, bool wholeColumn) {
    // Works on a copy of the base iterator. The entry is passed as both the first and the last
    // column, so the selection is one column wide.
    AS_CellIterator cells(base);
    cells.SetSelection(AS_CellIterator::kGlobalViewKind, first, entry, last, entry);
    cells.SetCurrentCell(first, AS_CellIterator::kGlobalViewKind, entry);
    cells.SetWholeColumnMode(wholeColumn);
    return cells;
}

// The start of an element with a peg side: the earlier of its animated peg and its exposure.
std::int32_t tlTimingElementStart(const AS_DopeSheetLevelObj& level, const AS_PegLevelBase* peg) {
    // Negative lengths count as 0, and a peg side without animation is ignored. With a peg from
    // frame 4 and cells from frame 6 the start is 4; with cells alone it is 6; with neither it is
    // 0.
    const std::int32_t exposed = std::max(0, level.GetExposedLength());
    const std::int32_t exposedStart = exposed > 0 ? level.GetFirstExposedFrame() : 0;
    const std::int32_t pegLength = peg != nullptr ? std::max(0, peg->GetAnimationLength()) : 0;
    if (pegLength > 0 && exposed > 0) return std::min(peg->GetStartFrame(), exposedStart);
    if (pegLength > 0) return peg->GetStartFrame();
    return exposed > 0 ? exposedStart : 0;
}

// A timing change that moves or resizes a peg side and keeps its loop: the pass keeps its
// length, the loop value (a number of frames) becomes the duration.
PegUpdateData tlTimingPegTiming(std::int32_t start, std::int32_t passLength, std::int32_t duration) {
    // The stretch and atStart members are not set here. Callers that move one end of a bar set
    // them on the returned data before they build the command.
    PegUpdateData data;
    data.start = start;
    data.length = passLength;
    data.loopType = 2;  // a number of frames
    data.value = duration;
    return data;
}


// The cycle of a peg or effect row: the loop the row was given, else the element's own.
std::int32_t tlTimingRowCycle(const TL_Layer& row, const AS_DopeSheetLevelObj* level) {
    // A row loop above 0 wins, since it holds a cycle the scene element may not have yet. Next
    // comes the element's own pass length or frame count, and last the track length. Rows that are
    // neither peg nor effect give -1, which ChangeDuration tests for before it touches the cycle.
    if (const auto* peg = dynamic_cast<const TL_PegLayer*>(&row)) {
        if (peg->GetLoop() > 0) return peg->GetLoop();
        const auto* side = dynamic_cast<const AS_PegLevelBase*>(level);
        return side != nullptr ? side->GetPassLength() : row.GetTrack().GetLength();
    }
    if (const auto* effect = dynamic_cast<const TL_EffectLayer*>(&row)) {
        if (effect->GetLoop() > 0) return effect->GetLoop();
        const auto* fx = dynamic_cast<const AS_EffectLevel*>(level);
        return fx != nullptr ? fx->GetFrameCount() : row.GetTrack().GetLength();
    }
    return -1;
}

// Rows that are neither peg nor effect have no cycle to store and are left unchanged.
void tlTimingSetRowCycle(TL_Layer& row, std::int32_t cycle) {
    if (auto* peg = dynamic_cast<TL_PegLayer*>(&row)) peg->SetLoop(cycle);
    else if (auto* effect = dynamic_cast<TL_EffectLayer*>(&row)) effect->SetLoop(cycle);
}

// The element at a composition entry following a moved end of a timing (its frames from start
// to newLast after the move): growing, its animated peg side stretches to the moved end and the
// cell at its old end is held over the new frames; shrinking, its peg side shortens and its
// cells beyond go. The commands join the complex command.
void tlTimingFollowMovedEnd(const TL_StrivelLayerList& list, UT_ComplexCommand& complex, std::int32_t entry, std::int32_t start,
                                         std::int32_t newLast, bool growing, bool shift, bool fromLeft) {
    // Nothing is executed here: the commands are only added to the complex command, so the level
    // keeps reporting its old timing throughout. All old positions below rely on that. The caller
    // runs the complex command afterwards.
    CDopeSheetObj* scene = list.GetScene();
    const AS_CompositionOrder* order = list.GetOrder();
    AS_DopeSheetLevelObj* level = order != nullptr ? order->GetLevelAt(entry) : nullptr;
    if (scene == nullptr || level == nullptr || list.GetCurrentCell() == nullptr) return;
    const std::int32_t sceneNumber = scene->GetNumber();
    const std::int32_t kind = level->GetKind();
    // Drawings and media links follow a moved end; an element of another kind adds no command.
    if (kind != AS_DopeSheetLevelObj::kVectorDrawing && kind != AS_DopeSheetLevelObj::kBitmapDrawing &&
        kind != AS_DopeSheetLevelObj::kMediaLink)
        return;
    const auto* elementPeg = dynamic_cast<const AS_PegLevelBase*>(level);
    const bool animated = elementPeg != nullptr && elementPeg->GetAnimationLength() > 0;
    const std::int32_t exposed = std::max(0, level->GetExposedLength());
    if (animated) {
        const std::int32_t pegStart = elementPeg->GetStartFrame();
        const std::int32_t pegLast = pegStart + elementPeg->GetAnimationLength() - 1;
        // One end moves and the other is pinned: from the left the peg side keeps its last frame,
        // otherwise it keeps its start.
        std::int32_t newStart = fromLeft ? start : pegStart;
        std::int32_t newEnd = fromLeft ? pegLast : newLast;
        // The minimum is restored by pushing the moving end back, not the pinned one. A peg side
        // starting at 10 with a new last frame of 10 would be one frame long, so its end becomes
        // 11; from the left, with both at 20, the start becomes 19.
        if (newEnd - newStart + 1 < kTimingMinimumPegDuration) {
            if (fromLeft) newStart = newEnd - kTimingMinimumPegDuration + 1;
            else newEnd = newStart + kTimingMinimumPegDuration - 1;
        }
        // An animation length that differs from the pass length marks a loop. A looping peg side
        // keeps its start and pass length, and only its duration is computed anew: start 5, pass
        // 10 and a new end of 29 give a duration of 25. Without a loop the pass grows or shrinks
        // with the duration.
        const bool looping = elementPeg->GetAnimationLength() != elementPeg->GetPassLength();
        const std::int32_t newDuration = newEnd - newStart + 1;
        PegUpdateData follow = tlTimingPegTiming(looping ? pegStart : newStart,
                                                looping ? elementPeg->GetPassLength() : newDuration,
                                                looping ? newEnd - pegStart + 1 : newDuration);
        follow.stretch = shift;
        follow.atStart = fromLeft;
        complex.Add(std::make_unique<DC_UpdatePegCommand>(list.GetProject(), level->GetId(), DC_PegChange::kTiming, follow,
                                                          sceneNumber));
    }
    // An element without exposed cells is finished once its peg side has been handled.
    if (exposed <= 0) return;
    const std::int32_t firstCell = level->GetFirstExposedFrame();
    const std::int32_t lastCell = level->GetLastExposedFrame();
    if (growing) {
        auto* named = dynamic_cast<AS_NamedCellLevelInterface*>(level);
        // The range covers the frames between the old cell end and the moved end. Cells on 0 to 9
        // with a new last frame of 14 fill 10 to 14 with the name from frame 9; from the left, a
        // start of 3 with cells from 5 fills 3 to 4 with the name from frame 5.
        const std::int32_t from = fromLeft ? start : lastCell + 1;
        const std::int32_t to = fromLeft ? firstCell - 1 : newLast;
        // The range is empty when the cells already reach the moved end or go beyond it.
        if (named == nullptr || from > to) return;
        AS_NamedCell held;
        named->GetNamedCell(fromLeft ? firstCell : lastCell, held);
        // A border cell without a name leaves nothing to hold, so the new frames stay as they are.
        if (held.itemNames.empty() || held.itemNames.front().empty()) return;
        const AS_CellIterator cells = tlTimingColumnCells(*list.GetCurrentCell(), entry, from, to, false);
        complex.Add(std::make_unique<DC_ReLabelCellCommand>(list.GetProject(), true, cells, held.itemNames.front(),
                                                            sceneNumber));
    } else {
        // The cells outside the new range go. Cells on 0 to 9 with a new last frame of 6 lose 7 to
        // 9; from the left, a new start of 3 removes 0 to 2.
        const std::int32_t from = fromLeft ? firstCell : newLast + 1;
        const std::int32_t to = fromLeft ? start - 1 : lastCell;
        if (from > to) return;
        // The motion options are switched off for this removal because the peg side has already
        // received its own timing command above.
        DS_PasteOptions options;
        options.subMode = 1;
        options.motion = false;
        options.scaling = false;
        options.rotation = false;
        options.skew = false;
        options.pivotPath = false;
        options.createKeyframe = true;
        const AS_CellIterator cells = tlTimingColumnCells(*list.GetCurrentCell(), entry, from, to, false);
        complex.Add(std::make_unique<DC_RemoveCellsCommand>(list.GetProject(), true, cells, options, sceneNumber, -1));
    }
}


// The peg takes the row's cycle looped over its new length; the collected elements at the
// moved end follow it: growing, their peg sides stretch and their last (first) cell is held
// over the new frames; shrinking, their peg sides shorten and their cells beyond go.
void tlTimingPegDuration(TL_StrivelLayerList& list, std::int32_t row, const TL_PegLayer& peg, bool shift, bool fromLeft) {
    CDopeSheetObj* scene = list.GetScene();
    const AS_CompositionOrder* order = list.GetOrder();
    const auto* side = dynamic_cast<const AS_PegLevelBase*>(order->GetLevelAt(list.GetRowEntry(row)));
    // A row whose element has no peg side, or a list without a current cell to build iterators
    // from, changes nothing.
    if (side == nullptr || list.GetCurrentCell() == nullptr) return;
    const std::int32_t sceneNumber = scene->GetNumber();
    const std::int32_t start = peg.GetTrack().GetStart();
    const std::int32_t duration = peg.GetTrack().GetLength();
    // A row without a loop of its own plays one pass over the whole duration.
    const std::int32_t cycle = peg.GetLoop() > 0 ? peg.GetLoop() : duration;
    const std::int32_t oldDuration = side->GetAnimationLength();
    // When pass, duration and start already match the scene there is nothing to run, so a bar
    // dropped where it was makes no undo step.
    if (side->GetPassLength() == cycle && oldDuration == duration && side->GetStartFrame() == start) return;

    UT_ComplexCommand complex;
    PegUpdateData data = tlTimingPegTiming(start, cycle, duration);
    data.stretch = shift;
    data.atStart = fromLeft;
    complex.Add(std::make_unique<DC_UpdatePegCommand>(list.GetProject(), list.GetRowLevelId(row), DC_PegChange::kTiming, data,
                                                      sceneNumber));

    // The last frame is inclusive: a start of 10 and a duration of 5 end at 14.
    const std::int32_t newLast = start + duration - 1;
    const bool growing = duration > oldDuration;
    std::vector<AS_ViewPosition> elements;
    (void)list.CollectSelectedElements(elements, true, false, false);
    for (const AS_ViewPosition element : elements) {
        const std::int32_t entry = order->ToOrderIndex(element);
        AS_DopeSheetLevelObj* level = order->GetLevelAt(entry);
        // The peg's own entry may be among the collected elements. It already has its command, and
        // a second one would time it twice.
        if (level == nullptr || entry == list.GetRowEntry(row)) continue;
        const auto* elementPeg = dynamic_cast<const AS_PegLevelBase*>(level);
        const bool animated = elementPeg != nullptr && elementPeg->GetAnimationLength() > 0;
        const std::int32_t first = tlTimingElementStart(*level, elementPeg);
        // The end of the peg side stands for the element when it is animated, the last exposed
        // frame otherwise.
        const std::int32_t last = animated ? elementPeg->GetStartFrame() + elementPeg->GetAnimationLength() - 1
                                           : level->GetLastExposedFrame();
        // Elements the moved end has not reached stay out. When a peg on 0 to 9 grows to 14, an
        // element ending at 9 follows, but one ending at 20 does not. When it shrinks to 6, the
        // one ending at 9 is cut, and one ending at 5 is left alone. From the left the first
        // frames are compared with the new start in the same way.
        const bool takesPart = growing ? (fromLeft ? first >= start : last <= newLast)
                                       : (fromLeft ? first <= start : last >= newLast);
        if (takesPart) tlTimingFollowMovedEnd(list, complex, entry, start, newLast, growing, shift, fromLeft);
    }
    // The peg and the elements that follow it run together, so one undo takes back both.
    tlTimingRun(list.GetProject(), complex, "IDS_TL_CHANGE_DURATION", kTimingStrings);
}

// Only the last exposure's end moves: the cells before it and where the element starts stay.
void tlTimingDrawingDuration(TL_StrivelLayerList& list, std::int32_t row, const TL_Layer& layer, bool shift) {
    const AS_CompositionOrder* order = list.GetOrder();
    const std::int32_t entry = list.GetRowEntry(row);
    const AS_DopeSheetLevelObj* level = order != nullptr ? order->GetLevelAt(entry) : nullptr;
    if (level == nullptr || list.GetCurrentCell() == nullptr) return;
    const auto* side = dynamic_cast<const AS_PegLevelBase*>(level);
    const bool animated = side != nullptr && side->GetAnimationLength() > 0;
    // Here -1 stands for a missing end, so that the maximum below picks whichever of the cells and
    // the peg side exists.
    const std::int32_t exposedLast = level->GetExposedLength() > 0 ? level->GetLastExposedFrame() : -1;
    // The bar ends at the later of the two: cells up to 9 and a peg side up to 14 give an old last
    // frame of 14.
    const std::int32_t oldLast =
        std::max(exposedLast, animated ? side->GetStartFrame() + side->GetAnimationLength() - 1 : -1);
    const std::int32_t newLast = layer.GetTrack().GetStart() + layer.GetTrack().GetLength() - 1;
    // An element with neither cells nor an animated peg side has no end to move, and an unmoved
    // end needs no command.
    if (oldLast < 0 || newLast == oldLast) return;
    UT_ComplexCommand complex;
    tlTimingFollowMovedEnd(list, complex, entry, layer.GetTrack().GetStart(), newLast, newLast > oldLast, shift, false);
    // The commands select the cells they change; the dragged bar stays the selection.
    TL_Selection noted;
    // The selection is noted before the command runs and put back afterwards, so these steps must
    // keep their order.
    list.GetSelection(noted);
    tlTimingRun(list.GetProject(), complex, "IDS_TL_CHANGE_DURATION", kTimingStrings);
    list.SetSelection(noted);
    list.CommitSelection();
}

}  // namespace

namespace TL_TimingCommands {

// Each element kind moves its own way: cells and the peg side of drawing and media elements,
// the peg's timing, the camera's start, the sound's frames, the effect's start.
void ApplyStartFrame(TL_StrivelLayerList& list, std::int32_t row, UT_ComplexCommand* outer) {
    // The row's track must already hold the new start. The scene element still has the old one,
    // and for drawings, media and sounds the difference between the two is the distance to move.
    CDopeSheetObj* scene = list.GetScene();
    const AS_CompositionOrder* order = list.GetOrder();
    const TL_Layer* layer = list.GetLayer(row);
    if (scene == nullptr || order == nullptr || layer == nullptr || list.GetCurrentCell() == nullptr) return;
    const std::int32_t entry = list.GetRowEntry(row);
    AS_DopeSheetLevelObj* level = order->GetLevelAt(entry);
    if (level == nullptr) return;
    const std::int32_t levelId = level->GetId();
    const std::int32_t sceneNumber = scene->GetNumber();
    const std::int32_t start = layer->GetTrack().GetStart();
    UT_ComplexCommand own;
    // With an outer command the changes are only added to it and its owner runs it; without one
    // they gather in the local command, which is run at the end.
    UT_ComplexCommand& commands = outer != nullptr ? *outer : own;
    const auto* pegSide = dynamic_cast<const AS_PegLevelBase*>(level);

    switch (level->GetKind()) {
        case AS_DopeSheetLevelObj::kVectorDrawing:
        case AS_DopeSheetLevelObj::kBitmapDrawing:
        case AS_DopeSheetLevelObj::kMediaLink: {
            // An element starting at 10 whose track now starts at 6 gives -4; a track start of 15
            // gives 5. With 0 neither branch below adds a command.
            const std::int32_t shift = start - tlTimingElementStart(*level, pegSide);
            if (shift < 0) {
                DS_PasteOptions options;
                options.pasteMode = DS_PasteOptions::kInsert;
                options.subMode = DS_PasteOptions::kSubModeCloseUp;
                options.createKeyframe = true;
                // Moving earlier removes frames from the head of the column and closes it up: for
                // -4 these are frames 0 to 3. As long as the new start is not negative they all
                // lie before the element, so none of its own cells is selected.
                const AS_CellIterator cells = tlTimingColumnCells(*list.GetCurrentCell(), entry, 0, -shift - 1, false);
                commands.Add(std::make_unique<DC_RemoveCellsCommand>(list.GetProject(), true, cells, options,
                                                                     sceneNumber, -1));
            } else if (shift > 0) {
                DS_PasteOptions options;
                options.pasteMode = DS_PasteOptions::kInsert;
                options.subMode = 1;
                // Moving later inserts as many cells as the shift at frame 0, which pushes the
                // element's cells back.
                const AS_CellIterator cells = tlTimingColumnCells(*list.GetCurrentCell(), entry, 0, 0, false);
                commands.Add(std::make_unique<DC_CreateCellsCommand>(list.GetProject(), true, shift, false, cells, options,
                                                                     sceneNumber));
                // The animated peg side moves by the same shift and keeps its pass length and
                // duration, so its distance to the cells stays: a peg from 10 and cells from 12,
                // moved by 5, start at 15 and 17.
                if (pegSide != nullptr && pegSide->GetAnimationLength() > 0) {
                    commands.Add(std::make_unique<DC_UpdatePegCommand>(
                        list.GetProject(), levelId, DC_PegChange::kTiming,
                        tlTimingPegTiming(pegSide->GetStartFrame() + shift, pegSide->GetPassLength(),
                                         pegSide->GetAnimationLength()),
                        sceneNumber));
                }
            }
            break;
        }
        case AS_DopeSheetLevelObj::kPeg:
            if (pegSide == nullptr) return;
            // Only the start comes from the track. Pass length and duration are read from the
            // scene element, so a move keeps the loop.
            commands.Add(std::make_unique<DC_UpdatePegCommand>(
                list.GetProject(), levelId, DC_PegChange::kTiming,
                tlTimingPegTiming(start, pegSide->GetPassLength(), pegSide->GetAnimationLength()), sceneNumber));
            break;
        case AS_DopeSheetLevelObj::kCamera: {
            // This kind of camera change carries the start in the duration member, unlike the
            // change in ApplyDuration, which fills start and duration separately.
            CameraUpdateData data;
            data.duration = start;  // the start frame
            commands.Add(std::make_unique<DC_UpdateCameraCommand>(list.GetProject(), levelId, DC_CameraChange::kStartFrame,
                                                                  data, UT_String(), sceneNumber));
            break;
        }
        case AS_DopeSheetLevelObj::kSound: {
            const std::int32_t first = level->GetFirstExposedFrame();
            const std::int32_t last = level->GetLastExposedFrame();
            const std::int32_t shift = start - first;
            // An unmoved sound adds no command, which leaves the complex command empty if nothing
            // else joins it.
            if (shift == 0) break;
            // The whole exposed range is selected, in whole-column mode, and moved as one block.
            const AS_CellIterator cells = tlTimingColumnCells(*list.GetCurrentCell(), entry, first, last, true);
            commands.Add(std::make_unique<DC_ShiftSoundCommand>(list.GetProject(), true, cells, shift, first, last,
                                                                sceneNumber));
            break;
        }
        case AS_DopeSheetLevelObj::kEffect: {
            // Joins the outer command like every other kind: one drag is one undo step.
            const auto* effect = static_cast<const AS_EffectLevel*>(level);
            // The start and the length come from the row's track, while the cycle is the effect's
            // own frame count and not a loop set on the row.
            commands.Add(std::make_unique<DC_GeneralEffectCommand>(
                list.GetProject(), levelId, DC_GeneralEffectCommand::kKindTiming, start, layer->GetTrack().GetLength(),
                effect->GetFrameCount(), DC_ColorTransformChannels{}, sceneNumber));
            break;
        }
        // Other kinds have no start to move and leave before anything is run.
        default: return;
    }
    if (outer == nullptr) tlTimingRun(list.GetProject(), own, "IDS_TL_CHANGE_START_FRAME", kTimingStrings);
}

// The position counts shown rows and is turned into a row number first, because ApplyStartFrame
// works on row numbers.
void ApplyStartFrameAt(TL_StrivelLayerList& list, std::int32_t position) { ApplyStartFrame(list, list.GetShownRow(position), nullptr); }

void DropBars(TL_StrivelLayerList& list, std::int32_t grabOffset, std::int32_t frame, const PL_KeyModifiers& modifiers) {
    // The first frame and the span are read before any track is changed; the second loop measures
    // its offsets from this value.
    const std::int32_t first = list.GetSelectionFirstFrame();
    const std::int32_t span = list.GetSelectionFrameSpan();
    // The grabbed point stays under the pointer, and the whole selection must fit the scene. Bars
    // on 10 to 19 grabbed 3 frames in and dropped at 33 would start at 30; with a maximum of 35
    // they are held at 25. A span longer than the scene starts at 0.
    const std::int32_t newFirst = std::clamp(frame - grabOffset, 0, std::max(0, list.GetMaxFrame() - span));
    TL_Selection positions;
    list.GetSelection(positions);
    std::vector<std::int32_t> moved;  // rows moved as whole bars
    for (std::int32_t position = positions.First(); position != TL_Selection::kNoRow; position = positions.Next()) {
        TL_Layer* row = list.GetRow(position);
        if (row == nullptr) continue;
        const TL_CellsSelection cells = positions.GetCells();
        // The grab offset is passed relative to this row's own first frame: with a selection from
        // 10 grabbed at 13, a row starting at 12 gets an offset of 1. A row with selected cells
        // counts from the first of them.
        const std::int32_t rowFirst = cells.IsSet() ? cells.GetFirst() : row->GetTrack().GetStart();
        (void)row->HideMoveFeedback(first + grabOffset - rowFirst, frame, cells, modifiers);
        // Rows with a cell selection do not join the bar move below. The others are noted by row
        // number and changed after the loop has finished with the feedback of all rows.
        if (!cells.IsSet()) moved.push_back(list.GetShownRow(position));
    }
    UT_ComplexCommand complex;
    for (const std::int32_t row : moved) {
        TL_Track& track = list.GetLayer(row)->GetTrack();
        // Bars keep their distances to one another: starts of 10 and 14 with a new first frame of
        // 25 become 25 and 29.
        track.SetStart(newFirst + (track.GetStart() - first), true);
        ApplyStartFrame(list, row, &complex);
    }
    // All bars share one complex command, so the whole drop is one undo step. The rows are reset
    // afterwards even if no command was gathered.
    tlTimingRun(list.GetProject(), complex, "IDS_TL_CHANGE_START_FRAME", kTimingStrings);
    list.ResetRows();
}

void SetStartFrame(TL_StrivelLayerList& list) {
    const std::int32_t row = list.FirstSelectedRow();
    if (row < 0 || !list.GetHost().askNumber) return;
    TL_Track& track = list.GetLayer(row)->GetTrack();
    // The user sees frames counted from 1, the track counts from 0. With 60 frames and a bar of 10
    // the largest answer is 51, which is frame 50 in the track, so the bar ends on frame 59.
    std::int32_t value = track.GetStart() + 1;
    if (!list.GetHost().askNumber(UT_GetLocalizedString("IDS_TL_CHANGE_START_FRAME", kTimingStrings),
                       UT_GetLocalizedString("IDS_TL_SET_START_FRAME", kTimingStrings), 1,
                       list.GetMaxFrame() + 1 - track.GetLength(), value))
        return;
    // The track takes the new start first, since ApplyStartFrame reads it from there. A declined
    // question has returned before this, with the track untouched.
    track.SetStart(value - 1, true);
    ApplyStartFrame(list, row, nullptr);
}

// Counts whole loops and drops a partial one. A peg cycle of 10 over 28 frames gives 27 / 9 = 3,
// an effect cycle of 10 over 30 frames gives 3. Cycles that would divide by zero give 0.
std::int32_t LoopsOfLength(bool peg, std::int32_t cycle, std::int32_t length) {
    if (peg) return cycle > 1 ? (length - 1) / (cycle - 1) : 0;
    return cycle > 0 ? length / cycle : 0;
}

// The reverse of LoopsOfLength for whole loops: a peg cycle of 10 played 3 times takes 9 * 3 + 1 =
// 28 frames, an effect cycle of 10 takes 30.
std::int32_t LengthOfLoops(bool peg, std::int32_t cycle, std::int32_t loops) {
    // Consecutive peg cycles share their end key.
    return peg ? (cycle - 1) * loops + 1 : cycle * loops;
}

void ChangeDuration(TL_StrivelLayerList& list) {
    const std::int32_t row = list.FirstSelectedRow();
    const AS_CompositionOrder* order = list.GetOrder();
    if (row < 0 || order == nullptr || !list.GetHost().askNumber) return;
    TL_Layer& layer = *list.GetLayer(row);
    TL_Track& track = layer.GetTrack();
    const std::int32_t length = track.GetLength();
    std::int32_t value = length;
    if (!list.GetHost().askNumber(UT_GetLocalizedString("IDS_TL_CHANGE_DURATION", kTimingStrings),
                       UT_GetLocalizedString("IDS_TL_SET_DURATION", kTimingStrings), 2,
                       list.GetMaxFrame() - track.GetStart(), value))
        return;
    // The cycle is read before the track gets its new length, because it can fall back to the
    // track length.
    const std::int32_t cycle = tlTimingRowCycle(layer, order->GetLevelAt(list.GetRowEntry(row)));
    // A bar that plays one pass keeps doing so: length 20 and cycle 20 set to 30 give a cycle of
    // 30. A looping bar keeps its cycle unless the new length is shorter: a cycle of 5 stays 5 at
    // length 12 and becomes 3 at length 3.
    if (cycle >= 0) tlTimingSetRowCycle(layer, cycle == length ? value : std::min(value, cycle));
    track.SetLength(value, true);
    ApplyDuration(list, layer, false, false);
}

bool CanChangeLoops(const TL_StrivelLayerList& list) {
    if (!list.TL_LayerList::CanChangeLoops()) return false;
    const std::int32_t row = list.FirstSelectedRow();
    const TL_Layer* layer = list.GetLayer(row);
    const AS_CompositionOrder* order = list.GetOrder();
    // With no layer or order to examine, the base class's yes stands.
    if (layer == nullptr || order == nullptr) return true;
    const std::int32_t cycle = tlTimingRowCycle(*layer, order->GetLevelAt(list.GetRowEntry(row)));
    // ChangeLoops divides by the cycle less one for a peg, so a cycle of one frame must be refused
    // here.
    if (dynamic_cast<const TL_PegLayer*>(layer) != nullptr) return cycle > 1;
    if (dynamic_cast<const TL_EffectLayer*>(layer) != nullptr) return cycle > 0;
    // A drawing's end can be dragged, but a drawing has no loops.
    return dynamic_cast<const TL_ElementLayer*>(layer) == nullptr;
}

void ChangeLoops(TL_StrivelLayerList& list) {
    const std::int32_t row = list.FirstSelectedRow();
    const AS_CompositionOrder* order = list.GetOrder();
    if (row < 0 || order == nullptr || !list.GetHost().askNumber) return;
    TL_Layer& layer = *list.GetLayer(row);
    const bool peg = dynamic_cast<const TL_PegLayer*>(&layer) != nullptr;
    // Loops can be set on peg and effect rows; other rows end here without a question.
    if (!peg && dynamic_cast<const TL_EffectLayer*>(&layer) == nullptr) return;
    TL_Track& track = layer.GetTrack();
    const std::int32_t cycle = tlTimingRowCycle(layer, order->GetLevelAt(list.GetRowEntry(row)));
    // A cycle that cannot repeat (one peg frame, an effect without frames) has no loops to set.
    if (peg ? cycle <= 1 : cycle <= 0) return;
    std::int32_t loops = LoopsOfLength(peg, cycle, track.GetLength());
    const std::int32_t room = list.GetMaxFrame() - track.GetStart();
    if (!list.GetHost().askNumber(UT_GetLocalizedString("IDS_TL_CHANGE_LOOPS", kTimingStrings),
                       UT_GetLocalizedString("IDS_TL_SET_LOOPS", kTimingStrings), 0,
                       peg ? room / (cycle - 1) : room / cycle, loops))
        return;
    // The cycle is stored on the row before the length changes. Without it a row with no loop of
    // its own would take the new length as one long pass instead of repeating the old one.
    tlTimingSetRowCycle(layer, cycle);
    // An answer of 0 counts as one loop, so the bar does not shrink below a single cycle.
    track.SetLength(LengthOfLoops(peg, cycle, std::max(loops, 1)), true);
    ApplyDuration(list, layer, false, false);
}

// Sends the start and length already held by the layer's track to the scene. Peg and drawing rows
// gather their own complex commands with the elements or cells involved; camera and effect rows
// submit a single command.
void ApplyDuration(TL_StrivelLayerList& list, TL_Layer& layer, bool shift, bool fromLeft) {
    CDopeSheetObj* scene = list.GetScene();
    if (scene == nullptr) return;
    // The row number is found by comparing addresses, so the layer must be the list's own object
    // and not a copy.
    std::int32_t row = 0;
    while (row < list.GetLayerCount() && list.GetLayer(row) != &layer) ++row;
    const std::int32_t levelId = list.GetRowLevelId(row);
    if (levelId < 0) return;
    const std::int32_t start = layer.GetTrack().GetStart();
    const std::int32_t length = layer.GetTrack().GetLength();
    if (const auto* peg = dynamic_cast<const TL_PegLayer*>(&layer)) {
        tlTimingPegDuration(list, row, *peg, shift, fromLeft);
        return;
    }
    if (dynamic_cast<const TL_ElementLayer*>(&layer) != nullptr) {
        tlTimingDrawingDuration(list, row, layer, shift);
        return;
    }
    std::unique_ptr<UT_Command> command;
    if (dynamic_cast<const TL_CameraLayer*>(&layer) != nullptr) {
        // Both start and length are passed because a drag of the left end changes the two
        // together; atStart tells which end moved.
        CameraUpdateData data;
        data.duration = length;
        data.start = start;
        data.stretch = shift;
        data.atStart = fromLeft;
        command = std::make_unique<DC_UpdateCameraCommand>(list.GetProject(), levelId, DC_CameraChange::kStartAndDuration, data,
                                                           UT_String(), scene->GetNumber());
    } else if (dynamic_cast<const TL_EffectLayer*>(&layer) != nullptr) {
        // The row's loop is preferred here, so a cycle just set by ChangeDuration or ChangeLoops
        // reaches the scene with the new length.
        const std::int32_t cycle = tlTimingRowCycle(layer, list.GetOrder()->GetLevelAt(list.GetRowEntry(row)));
        command = std::make_unique<DC_GeneralEffectCommand>(list.GetProject(), levelId, DC_GeneralEffectCommand::kKindTiming,
                                                            start, length, cycle, DC_ColorTransformChannels{},
                                                            scene->GetNumber());
    }
    // A row of another kind, such as a sound, has made no command and submits nothing.
    if (command != nullptr) (void)list.Submit(*command, "IDS_TL_CHANGE_DURATION", kTimingStrings);
}

}  // namespace TL_TimingCommands
