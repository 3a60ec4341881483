// The timeline's drag and drop: the drag of the selection, whether a drag may be dropped on
// the layers area (between rows or onto a row) and on the tracks area (with the landing
// frames shown on the rows), the drops themselves, and inserting files chosen in a dialog.
// Every drop is one undo step at most; a drop that builds nothing leaves no step, and a
// refused drag changes nothing.
#include "timeline/TL_DropCommands.h"

#include "timeline/TL_CellCommands.h"
#include "timeline/TL_DDDragObject.h"
#include "timeline/TL_Layer.h"
#include "timeline/TL_StrivelLayerList.h"
#include "timeline/TL_TimingCommands.h"

#include "gui/GUT_FileDialogs.h"
#include "commands/DC_CellSelectionCommand.h"
#include "commands/DC_FileImporter.h"
#include "commands/DC_InsertFileCommand.h"
#include "commands/DC_RemoveCellsCommand.h"
#include "commands/DD_CellItrDragAdapter.h"
#include "commands/DD_DragFileDescriptor.h"
#include "commands/DD_DragObject.h"
#include "commands/DD_DropCommands.h"
#include "commands/DD_ExtractDragContents.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "platform/PL_FileSpec.h"
#include "platform/PL_KeyModifiers.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"

#include <algorithm>
#include <climits>

namespace {

// These three are positions in DS_PasteOptions::selectionFlags. One of them is set to ask for a
// copy, a move or a link, and matching against the target may then change the flags.
constexpr std::size_t kCopyTarget = 0;
constexpr std::size_t kMoveTarget = 1;
constexpr std::size_t kLinkTarget = 2;
// Kind tags are three characters long and joined without separators, so the tag of row or level n
// starts at n * 3.
constexpr std::size_t kTagLength = 3;
// Shift asks the drop to leave same-named drawings as they are (2); without it they are
// replaced (1).
constexpr std::int32_t kKeepDrawings = 2;
constexpr std::int32_t kReplaceDrawings = 1;
// The view of every composition entry, in which a row's column is its entry.
constexpr std::int32_t kEntryView = 1;

// What a timeline drag carries, by class; borrowed from the drag.
struct TlDropParts {
    // Set whenever a descriptor was found, even when none of the classes below fits it.
    DD_DragObjectDescriptor* top = nullptr;
    DD_DragLevelDescriptorList* levels = nullptr;
    DD_DragExternalFileDescriptor* outsideFiles = nullptr;
    DD_DragFileDescriptor* file = nullptr;
};

// Looks for the descriptor in order: the levels given to the wrapper, the whole descriptor of a
// passing drag, then the one of the owned drag. The last step serves a drag built from the
// timeline's own selection, whose constructor sets neither of the first two. All fields stay null
// when nothing is found.
TlDropParts tlDropParts(const TL_DDDragObject* drag) {
    TlDropParts parts;
    if (drag == nullptr) return parts;
    parts.top = drag->GetDescriptors();
    if (parts.top == nullptr) parts.top = drag->GetPassingDescriptor();
    if (parts.top == nullptr && drag->GetDrag() != nullptr) parts.top = drag->GetDrag()->GetDescriptor();
    if (parts.top == nullptr) return parts;
    const DD_DragContents contents = DD_ClassifyDescriptor(parts.top);
    parts.levels = contents.levelDescriptors;
    parts.outsideFiles = contents.externalFiles;
    parts.file = contents.fileDescriptor;
    return parts;
}

// Steps a whole tag at a time, so letters spanning two neighbouring tags cannot match. For
// "CAMSND" it compares "CAM" at 0 and "SND" at 3 and answers true.
bool tlHasSoundLevel(const DD_DragLevelDescriptorList& levels) {
    const std::string tags = levels.GetKindTags();
    for (std::size_t at = 0; at + kTagLength <= tags.size(); at += kTagLength)
        if (tags.compare(at, kTagLength, "SND") == 0) return true;
    return false;
}

// The first entry of a plain descriptor list as dragged levels; null otherwise.
const DD_DragLevelDescriptorList* tlFirstEntryLevels(const DD_DragObjectDescriptor* top) {
    // A level list passed directly gives null; only a list that wraps one gets through, and just
    // its entry 0 is looked at.
    const auto* list = dynamic_cast<const DD_DragObjectDescriptorList*>(top);
    if (list == nullptr || dynamic_cast<const DD_DragLevelDescriptorList*>(top) != nullptr || list->Count() == 0)
        return nullptr;
    return dynamic_cast<const DD_DragLevelDescriptorList*>(list->At(0));
}

// First frame and frame count of one dragged level (0, 0 without runs).
std::pair<std::int32_t, std::int32_t> tlLevelSpan(const DD_DragLevelDescriptor& level) {
    // Measured from the start of the first run to the end of the last, gaps included: runs (3, 2)
    // and (10, 4) give first frame 3 and count 10 + 4 - 3 = 11. This relies on the runs being in
    // frame order.
    if (level.RunCount() == 0) return {0, 0};
    const std::int32_t first = level.GetRun(0).first;
    const auto [lastStart, lastCount] = level.GetRun(level.RunCount() - 1);
    return {first, std::max(lastStart + lastCount - first, 0)};
}

// Files from the library or from outside dropped onto the target element at the frame, the way
// the exposure sheet drops them: images from outside onto a bitmap element fill its cells from
// the frame on, other files from outside become new elements after the target (asNewElements
// makes every file one), library files are placed into the target element. Performed; the
// undo, or null when nothing was imported (the scene unchanged).
std::unique_ptr<UT_Command> tlDropFiles(const DD_DragObject& drag, const DS_PasteOptions& options,
                                        CAnimationSetObj* project, CDopeSheetObj* scene, AS_ViewPosition target,
                                        std::int32_t frame, bool asNewElements) {
    AS_CompositionOrder* order = scene != nullptr ? scene->GetCompositionOrder() : nullptr;
    if (project == nullptr || order == nullptr) return nullptr;
    const DD_DragContents parts = DD_ExtractDragContents(drag);
    bool newElements = asNewElements;
    // Files from outside fill the target's cells only if matching their tag against the target's
    // kind sets a target; otherwise they become new elements. Library files skip this test and
    // keep the caller's choice.
    if (parts.externalFiles != nullptr && !newElements)
        newElements = !DD_MatchFileKind(options, parts.externalFiles->GetTag(),
                                        DD_GetLevelKindTag(order->GetViewLevel(target)), 0)
                           .IsTargetSet();
    // Required by the call but not read afterwards; the returned undo alone tells whether anything
    // was imported. A frame below 0 is raised to 0.
    DD_DropOutcome outcome;
    return DD_DropOnCell(drag, options, project, scene, order, target.kind, target.index, std::max(frame, 0),
                         newElements, false, true, outcome);
}

}  // namespace

namespace TL_DropCommands {

// Builds the drag of the selected rows, or answers null without a scene, composition order,
// current cell, selected row or resulting column. The columns are settled first, then the frames:
// those of the selection if it has cells, else the exposed extent of the columns.
std::unique_ptr<TL_DragObject> CreateDragObject(TL_StrivelLayerList& list, bool withChildren, bool fromFrameZero) {
    CDopeSheetObj* scene = list.GetScene();
    AS_CompositionOrder* order = list.GetOrder();
    if (scene == nullptr || order == nullptr || list.GetCurrentCell() == nullptr || list.GetRowSelection().GetCount() == 0) return nullptr;
    TL_Selection dragged = list.GetRowSelection();
    if (withChildren) list.AddChildrenToSelection(dragged);
    std::vector<AS_ViewPosition> columns;
    if (withChildren) {
        // With children, the columns form one unbroken block from the first to the last selected
        // row, so rows in between are carried even if not selected: rows 2 and 5 give the columns
        // of 2, 3, 4 and 5. If no row is found, the second loop does not run, since INT_MAX is
        // above -1.
        std::int32_t firstRow = INT_MAX;
        std::int32_t lastRow = -1;
        for (std::int32_t row = 0; row < list.GetLayerCount(); ++row) {
            if (!dragged.ContainsRow(row)) continue;
            firstRow = std::min(firstRow, row);
            lastRow = std::max(lastRow, row);
        }
        for (std::int32_t row = firstRow; row <= lastRow; ++row) columns.push_back(list.ColumnOfRow(row));
    } else {
        (void)list.CollectElementsOf(dragged, columns, true, false, false);
    }
    if (columns.empty()) return nullptr;
    std::int32_t first = 0;
    std::int32_t last = -1;
    if (list.GetRowSelection().HasCells()) {
        // A local iterator takes on the selection and is then asked for its first and last frame.
        AS_CellIterator cell = *list.GetCurrentCell();
        list.SelectionToCurrentCell(dragged, cell, true, false, fromFrameZero);
        first = cell.GetSelectionStartCell().frame;
        last = cell.GetSelectionEndCell().frame;
    } else {
        first = INT_MAX;
        // The range spans all exposed frames: columns exposed over 5 to 12 and 1 to 8 give 1 to
        // 12. Columns without exposure are skipped so that they cannot widen it.
        for (const AS_ViewPosition column : columns) {
            const AS_DopeSheetLevelObj* level = order->GetViewLevel(column);
            if (level == nullptr || level->GetExposedLength() <= 0) continue;
            first = std::min(first, level->GetFirstExposedFrame());
            last = std::max(last, level->GetLastExposedFrame());
        }
        // With nothing exposed this leaves first at 0 and last at -1, an empty frame range, and
        // the columns are still dragged.
        if (first == INT_MAX) first = 0;
    }
    return std::make_unique<TL_DDDragObject>(scene, order, columns, first, last, list.GetProject());
}

// One row for each dragged level or file from outside; anything else, a library file included,
// counts as 0.
std::int32_t GetDropRowCount(const TL_DDDragObject* drag) {
    const TlDropParts parts = tlDropParts(drag);
    if (parts.levels != nullptr) return parts.levels->Count();
    if (parts.outsideFiles != nullptr) return parts.outsideFiles->GetCount();
    return 0;
}

// The longest single span, not the extent over all levels: two levels of 5 frames starting at 0
// and 10 give 5. Files from outside count as one frame each.
std::int32_t GetDropFrameCount(const TL_DDDragObject* drag) {
    const TlDropParts parts = tlDropParts(drag);
    if (parts.levels != nullptr) {
        std::int32_t longest = 0;
        for (std::int32_t i = 0; i < parts.levels->Count(); ++i)
            if (const DD_DragLevelDescriptor* level = parts.levels->LevelAt(i))
                longest = std::max(longest, tlLevelSpan(*level).second);
        return longest;
    }
    if (parts.outsideFiles != nullptr) return parts.outsideFiles->GetCount();
    return 0;
}

// DropOnLayers uses this as the landing frame, and DragMove subtracts it so that the levels keep
// their distances from one another.
std::int32_t GetDropFirstFrame(const TL_DDDragObject* drag) {
    const TlDropParts parts = tlDropParts(drag);
    if (parts.levels == nullptr) return 0;
    // Levels without runs are left out, because tlLevelSpan answers frame 0 for them and that
    // could win the minimum: starts 7 and 4 plus an empty level give 4, not 0.
    std::int32_t earliest = INT_MAX;
    for (std::int32_t i = 0; i < parts.levels->Count(); ++i)
        if (const DD_DragLevelDescriptor* level = parts.levels->LevelAt(i); level != nullptr && level->RunCount() > 0)
            earliest = std::min(earliest, tlLevelSpan(*level).first);
    return earliest == INT_MAX ? 0 : earliest;
}

// Answers whether the layers area takes the drag, and writes the requested flag into result: link
// with Alt, else copy. The flag is set before the tests and stays set on a refusal, so callers
// must go by the return value.
bool CanDrop(TL_StrivelLayerList& list, const TL_DDDragObject* drag, DS_PasteOptions& result, std::int32_t target,
                                  const PL_KeyModifiers& modifiers, bool onto, bool after) {
    const bool link = modifiers.IsAltDown();
    result.selectionFlags = {};
    result.selectionFlags[link ? kLinkTarget : kCopyTarget] = true;
    if (link && list.GetProject() != nullptr && list.GetProject()->IsMediaSceneCurrent()) return false;
    const TlDropParts parts = tlDropParts(drag);
    if (onto) {
        // Onto no row at all is accepted; for dragged levels DropOnLayers then passes entry -1,
        // the end.
        if (target == -1) return true;
        const TL_Layer* row = list.GetRow(target);
        if (row == nullptr || !row->CanAdoptChildren()) return false;
        // Within this block `list` is the dragged descriptor list and hides the row list
        // parameter. When no descriptor is known, or the list is empty, the row's readiness to
        // adopt children is enough.
        const auto* list = dynamic_cast<const DD_DragObjectDescriptorList*>(parts.top);
        if (parts.top == nullptr || (list != nullptr && list->Count() == 0)) return true;
        if (const auto* levels = dynamic_cast<const DD_DragLevelDescriptorList*>(parts.top)) return !tlHasSoundLevel(*levels);
        // A plain list is judged by its first entry alone, which must hold levels without sound. A
        // descriptor that is no list at all is accepted.
        if (list != nullptr) {
            const DD_DragLevelDescriptorList* first = tlFirstEntryLevels(parts.top);
            return first != nullptr && !tlHasSoundLevel(*first);
        }
        return true;
    }
    const TL_Layer* row = list.GetRow(target);
    if (row == nullptr) return false;
    // Rows of depth 1 or less take a drop beside them whatever is dragged; the row's blocking
    // flags and the dragged content matter only for deeper rows.
    if (row->GetDepth() <= 1) return true;
    if (after ? row->BlocksDropAfter() : row->BlocksDropBefore()) return false;
    const DD_DragLevelDescriptorList* first = tlFirstEntryLevels(parts.top);
    return first != nullptr && !tlHasSoundLevel(*first);
}

// Performs a drop on the layers area and answers 2 when something was recorded, 0 when the drag
// was refused or nothing was built. CanDrop is asked again first, so the same rules hold at the
// drop as while dragging.
std::int32_t DropOnLayers(TL_StrivelLayerList& list, TL_DDDragObject* drag, const DS_PasteOptions& options,
                                               std::int32_t target, const PL_KeyModifiers& modifiers, bool onto,
                                               bool after) {
    CDopeSheetObj* scene = list.GetScene();
    UT_CommandHistory* history = list.GetProject() != nullptr ? list.GetProject()->GetCommandHistory() : nullptr;
    if (scene == nullptr || history == nullptr || drag == nullptr) return 0;
    // CanDrop overwrites the selection flags of what it is given, so it gets a copy and the drop
    // below runs with the caller's options.
    DS_PasteOptions check = options;
    if (!CanDrop(list, drag, check, target, modifiers, onto, after)) return 0;
    const TlDropParts parts = tlDropParts(drag);
    // Only a group opened here is closed here; inside a group that is already open, the drop
    // becomes part of that step.
    const bool groupOpenedHere = !history->IsGroupOpen();
    if (groupOpenedHere) history->BeginGroup();
    std::unique_ptr<UT_Command> undo;
    const std::int32_t targetRow = target >= 0 ? list.GetShownRow(target) : -1;
    if (parts.levels != nullptr && drag->GetDrag() != nullptr) {
        // The dragged levels become new elements where they were dropped, their cells at their
        // own frames: under the target row when dropped onto it, else in front of it (of the
        // row after it with the after flag), at the end without a row.
        const bool asChildren = onto && targetRow >= 0;
        // With 10 rows and target row 4 the entry is that of row 4, or of row 5 with the after
        // flag. After row 9 there is no row 10, so the entry stays -1.
        std::int32_t entry = -1;
        if (asChildren) entry = list.ColumnOfRow(targetRow).index;
        else if (targetRow >= 0 && !after) entry = list.ColumnOfRow(targetRow).index;
        else if (targetRow >= 0 && targetRow + 1 < list.GetLayerCount()) entry = list.ColumnOfRow(targetRow + 1).index;
        DD_DropOutcome outcome;
        // Passing the earliest dragged frame as the landing frame is what leaves the cells at
        // their own frames.
        undo = DD_DropOnCell(*drag->GetDrag(), options, list.GetProject(), scene, list.GetOrder(), kEntryView, entry,
                             GetDropFirstFrame(drag), true, asChildren, true, outcome);
    } else if (parts.outsideFiles != nullptr && drag->GetDrag() != nullptr) {
        // New elements at the target row (after it with the after flag), from frame 0: they
        // are placed after the element in front of that place.
        const std::int32_t row = targetRow >= 0 ? targetRow + (after ? 1 : 0) : -1;
        // Target row 4 gives place 4 and the element of row 3; with the after flag, place 5 and
        // the element of row 4. Place 0 or a missing target has no element in front, which index
        // -1 expresses.
        const AS_ViewPosition inFront = row > 0 ? list.ColumnOfRow(row - 1) : AS_ViewPosition{1, -1};
        undo = tlDropFiles(*drag->GetDrag(), options, list.GetProject(), scene, inFront, 0, true);
    }
    // The scene's cameras keep their sizes: a drop adds cells and elements only.
    const bool recorded = undo != nullptr;
    // The result was noted beforehand because the move empties undo.
    if (recorded) history->Record(std::move(undo), UT_String(u"internal timeline drop (left part)"));
    if (groupOpenedHere) {
        if (recorded) history->EndGroup(UT_GetLocalizedString("IDS_DC_INSERT_FILE", "DC_Strings"));
        else history->DiscardGroup();
    }
    // The selection is held by row, and new elements can shift the rows, so it is emptied instead
    // of carried over. This and the refresh below also run when nothing was recorded.
    list.ApplySelection(TL_Selection());
    list.CommitSelection();
    list.InvalidateRows(true);
    if (list.IsShowingWaveForms()) TL_CellCommands::RefreshWaveforms(list);
    list.Notify(TL_NotifyCode::Changed);
    return recorded ? 2 : 0;
}

// Each row adds its tag in row order, with none left out, because DragMove finds a row's tag by
// position: row 2 is at characters 6 to 8.
std::string RowKindTags(const TL_StrivelLayerList& list) {
    std::string tags;
    const AS_CompositionOrder* order = list.GetOrder();
    for (std::int32_t row = 0; row < list.GetLayerCount(); ++row) {
        const AS_DopeSheetLevelObj* level = order != nullptr ? order->GetViewLevel(list.ColumnOfRow(row)) : nullptr;
        tags += DD_GetLevelKindTag(level);
    }
    return tags;
}

// Answers whether the tracks area takes the drag, writes the flags and drawing mode into result,
// and marks the landing frames on the rows. DropOnTracks calls it for the verdict and the flags,
// and has to clear the marks itself.
bool DragMove(TL_StrivelLayerList& list, const TL_DDDragObject* drag, DS_PasteOptions& result, std::int32_t target,
                                   const PL_KeyModifiers& modifiers, std::int32_t frame, bool internal) {
    const AS_CompositionOrder* order = list.GetOrder();
    result.selectionFlags = {};
    const bool cellsSelected = list.GetRowSelection().HasCells();
    // Inside the timeline a drag is a move unless Control is held with cells selected; a drag from
    // elsewhere starts as a copy.
    if (internal) result.selectionFlags[modifiers.IsControlDown() && cellsSelected ? kCopyTarget : kMoveTarget] = true;
    else result.selectionFlags[kCopyTarget] = true;
    // Marks of the previous position go first, so a refusal further down leaves none behind.
    list.ResetRows();
    result.drawingMode = modifiers.IsShiftDown() ? kKeepDrawings : kReplaceDrawings;
    const TlDropParts parts = tlDropParts(drag);
    const std::int32_t targetRow = list.GetShownRow(target);
    // A drag inside the timeline needs no target row, since its levels land on the selected
    // elements.
    if (order == nullptr || (targetRow < 0 && !internal)) {
        result.selectionFlags = {};
        return false;
    }
    if (parts.levels != nullptr) {
        const std::string dragged = parts.levels->GetKindTags();
        std::vector<AS_ViewPosition> elements;
        if (internal) (void)list.CollectSelectedElements(elements, true, false, false);
        // Inside the timeline the dragged kinds are matched with the selected elements, otherwise
        // with the row tags at the target row. Only the flags are taken over, so the drawing mode
        // set above stays.
        const DS_PasteOptions matched = internal ? DD_MatchDropElements(result, dragged, *order, elements)
                                                 : DD_MatchDropKind(result, dragged, RowKindTags(list), targetRow);
        result.selectionFlags = matched.selectionFlags;
        if (!result.IsTargetSet()) return false;
        // One tag of these five kinds is enough to refuse the whole drag, unless it is a move
        // inside the timeline: "SNDCAM" can be moved there, but not copied or brought in from
        // elsewhere.
        const bool drawingsOrPegs = dragged.find("SND") == std::string::npos &&
                                    dragged.find("CAM") == std::string::npos &&
                                    dragged.find("EFF") == std::string::npos &&
                                    dragged.find("PRM") == std::string::npos && dragged.find("MML") == std::string::npos;
        if (!(internal && result.selectionFlags[kMoveTarget]) && !drawingsOrPegs) {
            result.selectionFlags = {};
            return false;
        }
        const std::int32_t earliest = GetDropFirstFrame(drag);
        // Level i lands on selected element i, or on the row i below the target. Levels that run
        // past the elements or the rows get no mark.
        for (std::int32_t i = 0; i < parts.levels->Count(); ++i) {
            const DD_DragLevelDescriptor* level = parts.levels->LevelAt(i);
            if (level == nullptr) continue;
            const std::int32_t row = internal ? (static_cast<std::size_t>(i) < elements.size()
                                                     ? list.FindRowOfEntry(order->ToOrderIndex(elements[static_cast<std::size_t>(i)]))
                                                     : -1)
                                              : targetRow + i;
            if (TL_Layer* layer = list.GetLayer(row)) {
                // Starts are taken relative to the earliest one: at frame 20, levels starting at 7
                // and 4 are marked from 23 and 20.
                const auto [first, count] = tlLevelSpan(*level);
                layer->SetFeedback(frame + first - earliest, count);
            }
        }
        list.Notify(TL_NotifyCode::Changed);
        return true;
    }
    if (parts.outsideFiles != nullptr && parts.outsideFiles->GetCount() > 0) {
        const std::string tags = RowKindTags(list);
        const DS_PasteOptions matched = DD_MatchFileKind(result, "EFL", tags, targetRow);
        // Without a target row, which is possible for a drag inside the timeline, -1 turns into a
        // huge unsigned offset that fails the size test, so mediaLink is false.
        const std::size_t at = static_cast<std::size_t>(targetRow) * kTagLength;
        const bool mediaLink = at < tags.size() && tags.compare(at, kTagLength, "MML") == 0;
        // Files that do not fill a bitmap element become new elements after the target one
        // (a copy); a media-link element takes no files from outside but as a link.
        const bool newElements = !matched.IsTargetSet() && !mediaLink && result.selectionFlags[kCopyTarget];
        // For new elements the copy flag set at the top stays although the match found no target;
        // in the other cases the match decides.
        if (!newElements) result.selectionFlags = matched.selectionFlags;
        // A move flag alone is not enough, since files can only be copied or linked here.
        if (!result.selectionFlags[kCopyTarget] && !result.selectionFlags[kLinkTarget]) return false;
        // Marks one frame per file, and only when the files fill cells of the target row; new
        // elements have no row yet to mark.
        if (!newElements)
            if (TL_Layer* layer = list.GetLayer(targetRow)) layer->SetFeedback(frame, parts.outsideFiles->GetCount());
        list.Notify(TL_NotifyCode::Changed);
        return true;
    }
    // A library file is matched by its own tag and gets a verdict, but no landing frames are
    // marked for it.
    if (parts.file != nullptr) {
        const DS_PasteOptions matched = DD_MatchFileKind(result, parts.file->GetTag(), RowKindTags(list), targetRow);
        result.selectionFlags = matched.selectionFlags;
        return result.selectionFlags[kCopyTarget] || result.selectionFlags[kLinkTarget];
    }
    result.selectionFlags = {};
    return false;
}

// Performs a drop on the tracks area. Answers 1 when selected cells were moved, 2 for another
// recorded drop or a shift of whole elements, and 0 when refused or nothing was recorded. The
// shift uses frameOffset and ignores target and frame; the other drops do the reverse.
std::int32_t DropOnTracks(TL_StrivelLayerList& list, TL_DDDragObject* drag, const DS_PasteOptions& options,
                                               std::int32_t target, const PL_KeyModifiers& modifiers,
                                               std::int32_t frame, std::int32_t frameOffset, bool internal) {
    CDopeSheetObj* scene = list.GetScene();
    UT_CommandHistory* history = list.GetProject() != nullptr ? list.GetProject()->GetCommandHistory() : nullptr;
    if (scene == nullptr || history == nullptr || drag == nullptr || list.GetCurrentCell() == nullptr) return 0;
    const bool cellsSelected = list.GetRowSelection().HasCells();
    // Bars of whole elements dragged along the tracks: their start frames move.
    if (internal && !cellsSelected) {
        std::vector<AS_ViewPosition> elements;
        if (!list.CollectSelectedElements(elements, true, false, false)) return 0;
        // All tracks are moved first and their start frames applied in a second pass, so each
        // track already stands at its new start when the first command is built. A track starting
        // at 12 with offset -5 goes to 7; empty tracks are not moved.
        for (const AS_ViewPosition element : elements) {
            const std::int32_t row = list.FindRowOfEntry(list.GetOrder()->ToOrderIndex(element));
            TL_Layer* layer = list.GetLayer(row);
            if (layer == nullptr || layer->GetTrack().GetLength() <= 0) continue;
            layer->GetTrack().SetStart(layer->GetTrack().GetStart() + frameOffset, true);
        }
        // Gathers the changes of all elements so that the shift is submitted as a single command,
        // or not at all when nothing was gathered.
        UT_ComplexCommand outer;
        for (const AS_ViewPosition element : elements)
            TL_TimingCommands::ApplyStartFrame(list, list.FindRowOfEntry(list.GetOrder()->ToOrderIndex(element)), &outer);
        if (!outer.IsEmpty()) (void)list.Submit(outer, "IDS_TL_CHANGE_START_FRAME", "TL_Strings");
        list.InvalidateRows(false);
        list.Notify(TL_NotifyCode::Changed);
        return 2;
    }
    // The list's own options are the base of the drop. The copy of the caller's options is there
    // for DragMove to write into, and only its flags and drawing mode are used further on.
    DS_PasteOptions dropOptions = list.GetDropOptions();
    DS_PasteOptions feedback = options;
    if (!DragMove(list, drag, feedback, target, modifiers, frame, internal)) {
        list.ResetRows();
        return 0;
    }
    // DragMove has just marked the landing frames; the marks must not outlive the drag.
    list.ResetRows();
    if (modifiers.IsShiftDown()) {
        dropOptions.pasteMode = DS_PasteOptions::kInsert;
        dropOptions.subMode = 0;
    } else {
        dropOptions.pasteMode = DS_PasteOptions::kOverwrite;
        dropOptions.subMode = 1;
    }
    dropOptions.selectionFlags = feedback.selectionFlags;
    // Shift decides only when the list is not set to replace drawings: a setting of 1 stays 1 even
    // with Shift, while 2 stays 2 with Shift and becomes 1 without it.
    if (dropOptions.drawingMode != kReplaceDrawings) dropOptions.drawingMode = feedback.drawingMode;

    // One user action, one undo step: the removal of moved cells and the drop share a group.
    const bool groupOpenedHere = !history->IsGroupOpen();
    if (groupOpenedHere) history->BeginGroup();
    bool recorded = false;
    // An inside drag that gets this far has cells selected, so this is the same test by which
    // DragMove asks for a move.
    const bool move = internal && !modifiers.IsControlDown();
    std::unique_ptr<UT_Command> undo;
    if (internal) {
        std::vector<AS_ViewPosition> elements;
        (void)list.CollectSelectedElements(elements, false, false, false);
        if (move) {
            AS_CellIterator cell = *list.GetCurrentCell();
            list.SelectionToCurrentCell(list.GetRowSelection(), cell, true, false, false);
            // A copy of the list's options, so that switching keyframe creation off holds for the
            // removal alone.
            DS_PasteOptions removal = list.GetDropOptions();
            removal.createKeyframe = false;
            // The moved cells are removed before the drop. Cells 5 to 8 moved to frame 7 land on 7
            // to 10, and removing the old ones afterwards would also clear 7 and 8.
            DC_RemoveCellsCommand remove(list.GetProject(), true, cell, removal, scene->GetNumber(), frame);
            // A successful removal is enough to keep the group, even if no drop command comes out
            // below.
            recorded |= list.Submit(remove, "IDS_TL_DELETE_CELLS", "TL_Strings");
        }
        if (drag->GetDrag() != nullptr)
            undo = DD_CreateInternalDropCommand(list.GetProject(), scene, *drag->GetDrag(), dropOptions, elements, frame);
    } else {
        // For a drag from elsewhere, files take precedence over levels, and both need a valid
        // target row. Levels are given that row's column as their only element.
        const TlDropParts parts = tlDropParts(drag);
        const std::int32_t targetRow = list.GetShownRow(target);
        if ((parts.outsideFiles != nullptr || parts.file != nullptr) && drag->GetDrag() != nullptr && targetRow >= 0)
            undo = tlDropFiles(*drag->GetDrag(), dropOptions, list.GetProject(), scene, list.ColumnOfRow(targetRow), frame, false);
        else if (parts.levels != nullptr && drag->GetDrag() != nullptr && targetRow >= 0)
            undo = DD_CreateInternalDropCommand(list.GetProject(), scene, *drag->GetDrag(), dropOptions,
                                                {list.ColumnOfRow(targetRow)}, frame);
    }
    if (undo != nullptr) {
        history->Record(std::move(undo), UT_String(u"internal timeline drop"));
        recorded = true;
    }
    if (groupOpenedHere) {
        if (recorded) history->EndGroup(UT_GetLocalizedString("IDS_DC_INSERT_FILE", "DC_Strings"));
        else history->DiscardGroup();
    }
    list.InvalidateRows(false);
    if (list.IsShowingWaveForms()) TL_CellCommands::RefreshWaveforms(list);
    list.Notify(TL_NotifyCode::Changed);
    return recorded ? (move ? 1 : 2) : 0;
}

// Asks for files and hands them to InsertChosenFiles; choosing none changes nothing. The host's
// chooser, when set, takes the place of the dialog and gets the same categories.
void InsertFiles(TL_StrivelLayerList& list) {
    constexpr std::int32_t categories = DC_FileImporter::kFlashCategory | DC_FileImporter::kImageCategory |
                                        DC_FileImporter::kSoundCategory | DC_FileImporter::kVectorCategory |
                                        DC_FileImporter::kMovieCategory;
    std::vector<PL_FileSpec> files;
    if (list.GetHost().chooseFiles) {
        files = list.GetHost().chooseFiles(categories);
    } else {
        // Without an importer the filter stays empty and the dialog opens all the same.
        UT_String filter;
        if (DC_FileImporter* importer = DC_GetFileImporter()) importer->GetFileFilter(filter, categories);
        GUT_GetOpenFileNames(files, true, UT_String(), filter, list.GetHost().dialogParent, "LastImport", UT_String());
    }
    if (!files.empty()) InsertChosenFiles(list, files);
}

// Inserts the files at the current cell as one undo step. Vector files go through the importer and
// the rest through the insert command, which take different kinds of list, hence the split.
void InsertChosenFiles(TL_StrivelLayerList& list, const std::vector<PL_FileSpec>& files) {
    CDopeSheetObj* scene = list.GetScene();
    UT_CommandHistory* history = list.GetProject() != nullptr ? list.GetProject()->GetCommandHistory() : nullptr;
    DC_FileImporter* importer = DC_GetFileImporter();
    if (scene == nullptr || history == nullptr || importer == nullptr || list.GetCurrentCell() == nullptr || files.empty())
        return;
    std::vector<PL_FileSpec> vectors;
    std::vector<UT_String> others;
    for (const PL_FileSpec& file : files) {
        const UT_String path = file.GetString();
        // The extension is what follows the last dot, without the dot: "walk.01.png" gives "png",
        // and a path with no dot gives an empty one.
        const std::size_t dot = path.find_last_of(u'.');
        const UT_String extension = dot == UT_String::npos ? UT_String() : path.substr(dot + 1);
        if (importer->IsImportable(extension, DC_FileImporter::kVectorCategory)) vectors.push_back(file);
        else others.push_back(path);
    }
    // The selection from before is recorded inside the group, so it belongs to the same undo step
    // and goes away with the group when nothing was imported.
    history->BeginGroup();
    DC_CellSelectionCommand::RecordBefore(*history, list.GetProject());
    bool done = false;
    if (!vectors.empty()) done = importer->ImportVectorFiles(vectors, *list.GetCurrentCell(), nullptr);
    // Either import succeeding is enough to keep the group; an insert command without an undo
    // leaves the result of the vector import as it was.
    if (!others.empty()) {
        DC_InsertFileCommand command(list.GetProject(), true, *list.GetCurrentCell(), scene->GetNumber(), others, nullptr);
        if (std::unique_ptr<UT_Command> undo = command.Execute()) {
            history->Record(std::move(undo), UT_GetLocalizedString("IDS_DC_INSERT_FILE", "DC_Strings"));
            done = true;
        }
    } else {
        // Reached when all chosen files were vector files; their failures have to be reported
        // before they are cleared below.
        importer->ReportFailedFiles(UT_GetLocalizedString("IDS_DC_FOLLOWING_ERR_DURING_INSERTION", "DC_Strings"));
    }
    // The importer outlives this call, so failures left in it could turn up in a later report.
    importer->ClearFailedFiles();
    if (done) {
        DC_CellSelectionCommand::RecordAfter(*history, list.GetProject());
        history->EndGroup(UT_GetLocalizedString("IDS_DC_INSERT_FILE", "DC_Strings"));
    } else {
        history->DiscardGroup();
    }
    list.InvalidateRows(true);
    list.Notify(TL_NotifyCode::Changed);
}

}  // namespace TL_DropCommands
