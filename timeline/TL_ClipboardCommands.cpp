// The clipboard commands: the range a selection gives and the scene's clipboard commands run on
// it. The rows' wave forms are made again when a cut, copy or paste touched a sound.
#include "timeline/TL_ClipboardCommands.h"

#include "timeline/TL_CellCommands.h"

#include "timeline/TL_LayerKinds.h"
#include "timeline/TL_PasteSpecialDlg.h"
#include "timeline/TL_StrivelLayerList.h"

#include "commands/DC_DopeClipboard.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CellIteratorObserverData.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include <algorithm>

namespace {

// Tests the kind only; whether a level is locked matters to CanUseRange, not to copying.
bool tlClipboardCopiableKind(std::int32_t kind) {
    return kind == AS_DopeSheetLevelObj::kVectorDrawing || kind == AS_DopeSheetLevelObj::kBitmapDrawing ||
           kind == AS_DopeSheetLevelObj::kMediaLink || kind == AS_DopeSheetLevelObj::kSound ||
           kind == AS_DopeSheetLevelObj::kPeg;
}

AS_CompositionOrder* tlClipboardOrder(const TL_StrivelLayerList& rows) {
    CDopeSheetObj* scene = rows.GetScene();
    // Gives null without a scene, so callers can test the order alone.
    return scene != nullptr ? scene->GetCompositionOrder() : nullptr;
}

void tlClipboardRefreshWaveforms(TL_StrivelLayerList& list, const AS_CellIterator& range) {
    if (!list.IsShowingWaveForms()) return;
    const std::vector<AS_DopeSheetLevelObj*> levels = TL_ClipboardCommands::LevelsOfRange(list, range);
    // Columns without a level come back as null and are skipped. Without a sound in the range the
    // costly rebuild of all wave forms is avoided.
    if (std::none_of(levels.begin(), levels.end(), [](const AS_DopeSheetLevelObj* level) {
            return level != nullptr && level->GetKind() == AS_DopeSheetLevelObj::kSound;
        }))
        return;
    TL_CellCommands::RefreshWaveforms(list);
    list.Notify(TL_NotifyCode::Changed);
}

}  // namespace

namespace TL_ClipboardCommands {

// Turns the row selection into one rectangle of cells, with composition order indexes as columns
// of the global view. The copy, cut and enabling functions all start from it, so they agree on
// what is selected. It returns nothing when there is no order, current cell, selected row, known
// column or valid frame range.
std::optional<AS_CellIterator> Range(const TL_StrivelLayerList& rows) {
    const AS_CompositionOrder* order = tlClipboardOrder(rows);
    const AS_CellIteratorObservable* currentCell = rows.GetCurrentCell();
    if (order == nullptr || currentCell == nullptr || rows.GetRowSelection().GetCount() == 0) return std::nullopt;
    std::vector<AS_ViewPosition> elements;
    if (!rows.CollectSelectedElements(elements, true, false, false)) return std::nullopt;
    std::vector<std::int32_t> entries;
    // Elements that the order does not know have a negative index and are left out.
    for (const AS_ViewPosition element : elements)
        if (const std::int32_t entry = order->ToOrderIndex(element); entry >= 0) entries.push_back(entry);
    if (entries.empty()) return std::nullopt;
    // The search for adjacent rows needs ascending indexes. Indexes 7, 3, 2, 3 become 2, 3, 3, 7:
    // the repeated 3 stays in the run, 7 ends it, and the range covers columns 2 to 3.
    std::sort(entries.begin(), entries.end());
    // Only the first block of adjacent rows.
    std::size_t runEnd = 1;
    while (runEnd < entries.size() && entries[runEnd] <= entries[runEnd - 1] + 1) ++runEnd;
    AS_CellIterator range = *currentCell;
    // Only the frames of this conversion are kept; the columns are replaced below by the block
    // found above.
    rows.SelectionToCurrentCell(rows.GetRowSelection(), range, false, true, false);
    const std::int32_t first = range.GetSelectionStartCell().frame;
    const std::int32_t last = range.GetSelectionEndCell().frame;
    if (first < 0 || last < first) return std::nullopt;
    range.SetSelection(AS_CellIterator::kGlobalViewKind, first, entries.front(), last, entries[runEnd - 1]);
    // Puts the current cell on the first frame and first column, so it lies inside the new
    // selection.
    range.SetCurrentCell(first, AS_CellIterator::kGlobalViewKind, entries.front());
    return range;
}

std::vector<AS_DopeSheetLevelObj*> LevelsOfRange(const TL_StrivelLayerList& rows, const AS_CellIterator& range) {
    std::vector<AS_DopeSheetLevelObj*> levels;
    const AS_CompositionOrder* order = tlClipboardOrder(rows);
    if (order == nullptr) return levels;
    const AS_CellRef start = range.GetSelectionStartCell();
    const AS_CellRef end = range.GetSelectionEndCell();
    // The end column is included: columns 2 to 4 give three entries in that order. A column
    // without a level adds a null entry, so callers must test each pointer.
    for (std::int32_t column = start.column; column <= end.column; ++column)
        levels.push_back(order->GetViewLevel({start.viewKind, column}));
    return levels;
}

bool CanUseRange(const TL_StrivelLayerList& rows) {
    const std::optional<AS_CellIterator> range = Range(rows);
    if (!range) return false;
    const std::vector<AS_DopeSheetLevelObj*> levels = LevelsOfRange(rows, *range);
    // The test for an empty list is needed because all_of is true for an empty range. A single
    // locked or absent level makes the whole range unusable.
    return !levels.empty() && std::all_of(levels.begin(), levels.end(), [](const AS_DopeSheetLevelObj* level) {
        return level != nullptr && !level->IsLocked();
    });
}

bool CanCopy(const TL_StrivelLayerList& rows) {
    const std::optional<AS_CellIterator> range = Range(rows);
    if (!range) return false;
    const std::vector<AS_DopeSheetLevelObj*> levels = LevelsOfRange(rows, *range);
    // One level of a copiable kind is enough, even beside others that are locked or of another
    // kind.
    return std::any_of(levels.begin(), levels.end(), [](const AS_DopeSheetLevelObj* level) {
        return level != nullptr && tlClipboardCopiableKind(level->GetKind());
    });
}

// A sound next to a locked drawing can be copied but not cut: CanCopy needs one suitable level,
// CanUseRange needs all of them unlocked.
bool CanCut(const TL_StrivelLayerList& rows) { return CanCopy(rows) && CanUseRange(rows); }

// The clipboard is asked first, so the range is not worked out while there is nothing to paste.
bool CanPaste(const TL_StrivelLayerList& rows) { return DC_IsDopeClipboardDataAvailable() && CanUseRange(rows); }

void Copy(TL_StrivelLayerList& list) {
    CDopeSheetObj* scene = list.GetScene();
    const std::optional<AS_CellIterator> range = Range(list);
    if (scene == nullptr || !range) return;
    // Executed directly and not submitted with a label as a cut is, because a copy is not a step
    // to undo.
    DC_CopyCommand command(list.GetProject(), true, *range, DS_PasteOptions::InitForTimeline(), scene->GetNumber());
    (void)command.Execute();
    tlClipboardRefreshWaveforms(list, *range);
}

void Cut(TL_StrivelLayerList& list, bool special) {
    CDopeSheetObj* scene = list.GetScene();
    const std::optional<AS_CellIterator> range = Range(list);
    if (scene == nullptr || !range) return;
    DS_PasteOptions options = DS_PasteOptions::InitForCellEdit();
    if (special) {
        // The dialog edits a copy, so cancelling keeps the remembered options. Accepted ones are
        // stored for the next special cut.
        DS_PasteOptions asked = list.GetCutSpecialOptions();
        if (!list.AskPasteOptions(TL_PasteSpecialKind::CutSpecial, asked)) return;
        list.GetCutSpecialOptions() = asked;
        options = asked;
    }
    // Set after the dialog, so it replaces whatever sub mode the options carried.
    options.subMode = 1;
    DC_CutCommand command(list.GetProject(), true, *range, options, scene->GetNumber());
    (void)list.Submit(command, "IDS_EDIT_CUT", "DS_Strings");
    // Uses the range taken before the cut, so the test covers the columns that were cut.
    tlClipboardRefreshWaveforms(list, *range);
}

void Paste(TL_StrivelLayerList& list, bool special, bool ask) {
    CAnimationSetObj* project = list.GetProject();
    CDopeSheetObj* scene = list.GetScene();
    AS_CompositionOrder* order = tlClipboardOrder(list);
    AS_CellIteratorObservable* currentCell = list.GetCurrentCell();
    if (project == nullptr || scene == nullptr || order == nullptr || currentCell == nullptr) return;
    DS_PasteOptions options;
    if (special) {
        options = list.GetPasteSpecialOptions();
        // The dialog appears when asked for, or until it has been accepted once; later special
        // pastes reuse the stored options silently. Cancelling returns before anything has
        // changed.
        if (ask || !list.IsPasteSpecialConfirmed()) {
            if (!list.AskPasteOptions(TL_PasteSpecialKind::PasteSpecial, options)) return;
            list.GetPasteSpecialOptions() = options;
            list.SetPasteSpecialConfirmed();
        }
    }
    // A paste copies: options without a target would paste nothing.
    options.selectionFlags[0] = true;
    TL_Selection noted;
    list.GetSelection(noted);
    std::vector<AS_ViewPosition> elements;
    if (list.CollectSelectedElements(elements, true, true, false)) {
        // Taken before the paste so that the selection and the current cell can both be put back
        // afterwards.
        const AS_CellIterator before = *currentCell;
        std::vector<AS_ViewPosition> pasted;
        if (DC_PasteLevelsFromClipboard(project, scene, order, elements, list.GetCurrentCellFrame(), options,
                                        &pasted)) {
            TL_Selection rows;
            // Collects the rows of the pasted elements; those without a row are skipped. The first
            // row found becomes the current one: results of -1, 4 and 6 select rows 4 and 6 with 4
            // current.
            for (const AS_ViewPosition element : pasted) {
                const std::int32_t row = list.FindRowOfEntry(order->ToOrderIndex(element));
                if (row < 0) continue;
                rows.AddRow(row);
                if (rows.GetCurrentRow() == TL_Selection::kNoRow) rows.SetCurrentRow(row);
            }
            // The pasted rows must be selected before the sound test below, which reads the first
            // selected row.
            list.ApplySelection(rows);
            list.CommitSelection();
            list.InvalidateRows(true);
            if (list.IsShowingWaveForms() &&
                dynamic_cast<const TL_SoundLayer*>(list.GetLayer(list.FirstSelectedRow())) != nullptr)
                TL_CellCommands::RefreshWaveforms(list);
            list.Notify(TL_NotifyCode::Changed);
        }
        // The current cell goes back to where it was, and the other views are told.
        currentCell->AssignSelection(before);
        currentCell->SetCurrentCell(before.GetCurrentCell());
        list.NotifyCurrentCell(AS_CellIteratorObserverData::kMoved);
    }
    // Reached whether or not something was pasted: the rows selected for the paste give way to the
    // selection the user had before.
    list.SetSelection(noted);
    list.InvalidateRows(true);
}

}  // namespace TL_ClipboardCommands
