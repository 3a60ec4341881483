// The layer list's clipboard: the cell range the selection gives, copy, cut, paste and paste
// special through the scene's clipboard commands. Copy changes nothing and is not recorded;
// cut and paste are one undo step each.
#include "timeline/TL_StrivelLayerList.h"

#include "timeline/TL_Layer.h"
#include "timeline/TL_LayerKinds.h"
#include "timeline/TL_PasteSpecialDlg.h"

#include "commands/DC_DopeClipboard.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CellIteratorObserverData.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"

#include <algorithm>

namespace {

bool tlClipboardCopiableKind(std::int32_t kind) {
    return kind == AS_DopeSheetLevelObj::kVectorDrawing || kind == AS_DopeSheetLevelObj::kBitmapDrawing ||
           kind == AS_DopeSheetLevelObj::kMediaLink || kind == AS_DopeSheetLevelObj::kSound ||
           kind == AS_DopeSheetLevelObj::kPeg;
}

}  // namespace

std::optional<AS_CellIterator> TL_StrivelLayerList::GetClipboardRange() const {
    const AS_CompositionOrder* order = GetOrder();
    if (order == nullptr || m_currentCell == nullptr || m_selection.GetCount() == 0) return std::nullopt;
    std::vector<AS_ViewPosition> elements;
    if (!CollectSelectedElements(elements, true, false, false)) return std::nullopt;
    std::vector<std::int32_t> entries;
    for (const AS_ViewPosition element : elements)
        if (const std::int32_t entry = order->ToOrderIndex(element); entry >= 0) entries.push_back(entry);
    if (entries.empty()) return std::nullopt;
    std::sort(entries.begin(), entries.end());
    // Only the first block of adjacent rows.
    std::size_t runEnd = 1;
    while (runEnd < entries.size() && entries[runEnd] <= entries[runEnd - 1] + 1) ++runEnd;
    AS_CellIterator range = *m_currentCell;
    SelectionToCurrentCell(m_selection, range, false, true, false);
    const std::int32_t first = range.GetSelectionStartCell().frame;
    const std::int32_t last = range.GetSelectionEndCell().frame;
    if (first < 0 || last < first) return std::nullopt;
    range.SetSelection(AS_CellIterator::kGlobalViewKind, first, entries.front(), last, entries[runEnd - 1]);
    range.SetCurrentCell(first, AS_CellIterator::kGlobalViewKind, entries.front());
    return range;
}

std::vector<AS_DopeSheetLevelObj*> TL_StrivelLayerList::LevelsOfRange(const AS_CellIterator& range) const {
    std::vector<AS_DopeSheetLevelObj*> levels;
    const AS_CompositionOrder* order = GetOrder();
    if (order == nullptr) return levels;
    const AS_CellRef start = range.GetSelectionStartCell();
    const AS_CellRef end = range.GetSelectionEndCell();
    for (std::int32_t column = start.column; column <= end.column; ++column)
        levels.push_back(order->GetViewLevel({start.viewKind, column}));
    return levels;
}

bool TL_StrivelLayerList::CanUseClipboardRange() const {
    const std::optional<AS_CellIterator> range = GetClipboardRange();
    if (!range) return false;
    const std::vector<AS_DopeSheetLevelObj*> levels = LevelsOfRange(*range);
    return !levels.empty() && std::all_of(levels.begin(), levels.end(), [](const AS_DopeSheetLevelObj* level) {
        return level != nullptr && !level->IsLocked();
    });
}

bool TL_StrivelLayerList::CanCopy() const {
    const std::optional<AS_CellIterator> range = GetClipboardRange();
    if (!range) return false;
    const std::vector<AS_DopeSheetLevelObj*> levels = LevelsOfRange(*range);
    return std::any_of(levels.begin(), levels.end(), [](const AS_DopeSheetLevelObj* level) {
        return level != nullptr && tlClipboardCopiableKind(level->GetKind());
    });
}

bool TL_StrivelLayerList::CanCut() const { return CanCopy() && CanUseClipboardRange(); }

bool TL_StrivelLayerList::CanPaste() const { return DC_IsDopeClipboardDataAvailable() && CanUseClipboardRange(); }

void TL_StrivelLayerList::RefreshWaveformsOfRange(const AS_CellIterator& range) {
    if (!IsShowingWaveForms()) return;
    const std::vector<AS_DopeSheetLevelObj*> levels = LevelsOfRange(range);
    if (std::none_of(levels.begin(), levels.end(), [](const AS_DopeSheetLevelObj* level) {
            return level != nullptr && level->GetKind() == AS_DopeSheetLevelObj::kSound;
        }))
        return;
    RefreshWaveforms();
    Notify(TL_NotifyCode::Changed);
}

void TL_StrivelLayerList::Copy() {
    CDopeSheetObj* scene = GetScene();
    const std::optional<AS_CellIterator> range = GetClipboardRange();
    if (scene == nullptr || !range) return;
    DC_CopyCommand command(m_project, true, *range, DS_PasteOptions::InitForTimeline(), scene->GetNumber());
    (void)command.Execute();
    RefreshWaveformsOfRange(*range);
}

bool TL_StrivelLayerList::AskPasteOptions(TL_PasteSpecialKind kind, DS_PasteOptions& options) {
    if (m_pasteOptionsAsker) return m_pasteOptionsAsker(static_cast<int>(kind), options);
    TL_PasteSpecialDlg dialog(kind, m_dialogParent);
    dialog.SetOptions(options);
    if (dialog.DoModal() != UI_DialogController::kResultAccepted) return false;
    options = dialog.GetOptions();
    return true;
}

void TL_StrivelLayerList::Cut(bool special) {
    CDopeSheetObj* scene = GetScene();
    const std::optional<AS_CellIterator> range = GetClipboardRange();
    if (scene == nullptr || !range) return;
    DS_PasteOptions options = DS_PasteOptions::InitForCellEdit();
    if (special) {
        DS_PasteOptions asked = m_cutSpecialOptions;
        if (!AskPasteOptions(TL_PasteSpecialKind::CutSpecial, asked)) return;
        m_cutSpecialOptions = asked;
        options = asked;
    }
    options.subMode = 1;
    DC_CutCommand command(m_project, true, *range, options, scene->GetNumber());
    (void)Submit(command, "IDS_EDIT_CUT", "DS_Strings");
    RefreshWaveformsOfRange(*range);
}

void TL_StrivelLayerList::Paste(bool special, bool ask) {
    CDopeSheetObj* scene = GetScene();
    AS_CompositionOrder* order = GetOrder();
    if (m_project == nullptr || scene == nullptr || order == nullptr || m_currentCell == nullptr) return;
    DS_PasteOptions options;
    if (special) {
        options = m_pasteSpecialOptions;
        if (ask || !m_pasteSpecialConfirmed) {
            if (!AskPasteOptions(TL_PasteSpecialKind::PasteSpecial, options)) return;
            m_pasteSpecialOptions = options;
            m_pasteSpecialConfirmed = true;
        }
    }
    // A paste copies: options without a target would paste nothing.
    options.selectionFlags[0] = true;
    TL_Selection noted;
    GetSelection(noted);
    std::vector<AS_ViewPosition> elements;
    if (CollectSelectedElements(elements, true, true, false)) {
        const AS_CellIterator before = *m_currentCell;
        std::vector<AS_ViewPosition> pasted;
        if (DC_PasteLevelsFromClipboard(m_project, scene, order, elements, GetCurrentCellFrame(), options, &pasted)) {
            TL_Selection rows;
            for (const AS_ViewPosition element : pasted) {
                const std::int32_t row = FindRowOfEntry(order->ToOrderIndex(element));
                if (row < 0) continue;
                rows.AddRow(row);
                if (rows.GetCurrentRow() == TL_Selection::kNoRow) rows.SetCurrentRow(row);
            }
            ApplySelection(rows);
            CommitSelection();
            InvalidateRows(true);
            if (IsShowingWaveForms() && dynamic_cast<const TL_SoundLayer*>(GetLayer(FirstSelectedRow())) != nullptr)
                RefreshWaveforms();
            Notify(TL_NotifyCode::Changed);
        }
        // The current cell goes back to where it was, and the other views are told.
        m_currentCell->AssignSelection(before);
        m_currentCell->SetCurrentCell(before.GetCurrentCell());
        NotifyCurrentCell(AS_CellIteratorObserverData::kMoved);
    }
    SetSelection(noted);
    InvalidateRows(true);
}
