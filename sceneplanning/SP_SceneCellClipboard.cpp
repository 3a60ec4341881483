/*
 * Cuts, copies and pastes dope-sheet cells at the current frame of the global cell iterator, which
 * is the state these operations share with the rest of the program. Cut and copy first widen the
 * selection to a sorted list of columns that includes child elements, then hand that one-frame
 * range to a command or to the clipboard stream. Paste goes the other way, from the clipboard to
 * the current cell, with options that a confirmed dialog leaves behind for later special pastes.
 * Resetting the options makes them mere starting values again until a dialog is confirmed.
 */
#include "sceneplanning/SP_SceneCellClipboard.h"

#include "commands/DC_DopeClipboard.h"
#include "commands/DD_CellItrDragAdapter.h"
#include "editing/TL_PasteSpecialDlgIntr.h"

#include "scene/AS_BaseLevelElement.h"
#include "scene/AS_CellIterator.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CellIteratorObserverData.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_MediaLinkLevelObj.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DS_CellCopyOptions.h"

#include "persistence/DB_MemFile.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_Config.h"
#include "platform/UT_Dialog.h"
#include "platform/UT_LocalizedString.h"

#include <algorithm>

namespace sp_cell_clipboard {
// The configuration flag that makes pasted exposures extend, keyframe by keyframe.
constexpr std::int32_t kFlagAutoExtendPaste = 4;

// Compares the index alone, which is enough because the positions gathered into one list share the
// same kind.
bool HasIndex(const std::vector<AS_ViewPosition>& out, std::int32_t index) {
    return std::ranges::any_of(out, [index](const AS_ViewPosition& p) { return p.index == index; });
}

// The cell dialog's answer that confirms it.
constexpr int kDialogAccepted = 1;
// The paste overwrites the cells from the current cell on.
constexpr std::int32_t kPasteOverwrite = DS_PasteOptions::kOverwrite;
// Drawing modes: 0 pastes drawings as new ones, 2 leaves drawings of the dragged name alone.
constexpr std::int32_t kDrawingsAsNew = 0;
constexpr std::int32_t kDrawingsKept = 2;

AS_CellIteratorObservable& globalCells() { return AS_CellIteratorObservable::GetGlobal(); }
}  // namespace sp_cell_clipboard

void SP_SceneCellClipboard::Cut(CAnimationSetObj* project) {
    AS_CellIteratorObservable& cells = sp_cell_clipboard::globalCells();
    std::vector<AS_ViewPosition> columns;
    // The tests run left to right, so the columns are gathered only once a scene is known to
    // exist, and a failed test leaves the document and the history untouched.
    if (project == nullptr || project->GetCommandHistory() == nullptr || cells.GetScene() == nullptr ||
        !GatherSelectedLevels(cells, columns) || columns.empty())
        return;
    const DS_PasteOptions options = DS_PasteOptions::InitForCellEdit();
    const std::int32_t frame = cells.GetCurrentFrame();
    // The range is built on a separate iterator, so narrowing it to one frame does not disturb the
    // user's selection in the global one.
    AS_CellIterator range(cells);
    range.SelectColumnsRange(columns, frame, frame);
    // The columns are sorted by now, so the front one is the lowest index, not necessarily the
    // level that was current.
    range.SetCurrentCell(frame, columns.front().kind, columns.front().index);
    DC_CutCommand cut(project, true, range, options, cells.GetScene()->GetNumber());
    (void)project->GetCommandHistory()->Execute(cut, UT_GetLocalizedString("IDS_EDIT_CUT", "DS_Strings"));
}

void SP_SceneCellClipboard::Copy(CAnimationSetObj* /*project*/) {
    AS_CellIteratorObservable& cells = sp_cell_clipboard::globalCells();
    std::vector<AS_ViewPosition> columns;
    // Without a current level there are no cells to copy and the clipboard keeps its content.
    if (cells.GetScene() == nullptr || !GatherSelectedLevels(cells, columns) || columns.empty()) return;
    const std::int32_t frame = cells.GetCurrentFrame();
    // The same frame is passed as first and last, so with the current frame at 12 the stream holds
    // frame 12 only.
    const std::unique_ptr<DB_MemFile> file =
        DD_CopyRangeToStream(cells.GetScene(), cells.GetCompositionOrder(), columns, frame, frame, DS_CellCopyOptions(),
                             DS_PasteOptions::InitForCellEdit());
    // Without a stream the clipboard is not written and keeps what it had.
    if (file != nullptr) (void)DC_SetDopeClipboardData(*file);
}

// Returns false only for a dialog of another type; a cancelled dialog and a paste whose result is
// ignored both return true, so true does not mean that cells changed.
bool SP_SceneCellClipboard::Paste(CAnimationSetObj* project, bool special, UT_Dialog* dialog, bool flag) {
    auto* cellDialog = dynamic_cast<TL_PasteSpecialDlgIntr*>(dialog);
    if (dialog != nullptr && cellDialog == nullptr) return false;
    DS_PasteOptions options;
    if (special && (cellDialog != nullptr || m_optionsStored)) {
        if (cellDialog != nullptr) {
            // The dialog opens on the stored options, and they are replaced only after it is
            // confirmed, so cancelling keeps the earlier choice.
            cellDialog->SetOptions(m_pasteOptions);
            if (cellDialog->DoModal() != sp_cell_clipboard::kDialogAccepted) return true;
            m_pasteOptions = cellDialog->GetOptions();
            m_optionsStored = true;
        }
        options = m_pasteOptions;
    }
    // A special paste before any confirmed dialog has no dialog to ask and no options to
    // reuse: it is a plain paste.
    options.pasteMode = sp_cell_clipboard::kPasteOverwrite;
    // Paste mode and drawing mode are set on the local options after the stored ones are taken
    // over, so they override the dialog for this paste and are not remembered.
    options.drawingMode = flag ? sp_cell_clipboard::kDrawingsAsNew : sp_cell_clipboard::kDrawingsKept;

    AS_CellIteratorObservable& cells = sp_cell_clipboard::globalCells();
    const AS_CellIterator before(cells);
    // The paste lands on the current cell: a selection of levels covers their whole columns.
    AS_CellIterator target(cells);
    target.SelectCurrentCell();
    std::int32_t columns = 0;
    std::int32_t frames = 0;
    (void)DC_PasteCellsFromClipboard(project, target, options, columns, frames);
    // The saved selection goes back before the observers are notified, so they see the user's
    // selection and not the single cell used as the target.
    cells.AssignSelection(before);
    cells.NotifyObservers(nullptr, {AS_CellIteratorObserverData::kMoved, -1});
    return true;
}

bool SP_SceneCellClipboard::CanCut() const { return CanCutCells(sp_cell_clipboard::globalCells()); }

void SP_SceneCellClipboard::InitPasteOptions() {
    DS_PasteOptions options;
    options.pasteMode = DS_PasteOptions::kOverwrite;
    const bool extend = UT_Config::FlagOr(sp_cell_clipboard::kFlagAutoExtendPaste, false);
    options.autoExtendExposure = extend;
    options.keyframeMode = extend;
    options.velocity = false;
    options.autoExtendExposure = true;
    m_pasteOptions = options;
    // With this cleared, a special paste without a dialog ignores the options just set and pastes
    // with default ones.
    m_optionsStored = false;
}

bool SP_SceneCellClipboard::CanPasteCells() { return DC_IsDopeClipboardDataAvailable(); }

// Looks at the current level alone, not at the rest of the selection. A null level fails each cast
// and gives false.
bool SP_SceneCellClipboard::CanCutCells(const AS_CellIterator& cell) {
    const AS_DopeSheetLevelObj* level = cell.GetCurrentLevel();
    return dynamic_cast<const AS_DrawingLevelObj*>(level) != nullptr ||
           dynamic_cast<const AS_PegLevelObj*>(level) != nullptr ||
           dynamic_cast<const AS_MediaLinkLevelObj*>(level) != nullptr;
}

// Expects an empty list: the current level must become its front entry, because the walk below
// reads the view kind from there. Returns false, adding nothing, without a composition order or a
// current level.
bool SP_SceneCellClipboard::GatherSelectedLevels(const AS_CellIterator& cell, std::vector<AS_ViewPosition>& out) {
    const AS_CompositionOrder* order = cell.GetCompositionOrder();
    const AS_DopeSheetLevelObj* current = cell.GetCurrentLevel();
    if (order == nullptr || current == nullptr) return false;
    AddLevelWithChildElements(cell, order->GetViewPosition(1, current->GetId()), out);
    AS_CellIterator walk(cell);
    for (bool more = walk.FirstSelectedColumn(); more; more = walk.NextSelectedColumn()) {
        const AS_ViewPosition position = order->GetViewPosition(out.front().kind, walk.GetCurrentLevelId());
        // A negative index means the selected level has no column in this view, so it is passed
        // over. The current level may turn up again here; the index check keeps it from being
        // listed twice.
        if (position.index >= 0) AddLevelWithChildElements(cell, position, out);
    }
    // Sorting waits until the walk is over, since it may move the current level away from the
    // front. Columns then run in view order, whatever order they were selected in.
    std::ranges::sort(out, [](const AS_ViewPosition& a, const AS_ViewPosition& b) {
        return a.kind != b.kind ? a.kind < b.kind : a.index < b.index;
    });
    return true;
}

void SP_SceneCellClipboard::AddLevelWithChildElements(const AS_CellIterator& cell, AS_ViewPosition position,
                                                      std::vector<AS_ViewPosition>& out) {
    const AS_CompositionOrder& order = *cell.GetCompositionOrder();
    if (!sp_cell_clipboard::HasIndex(out, position.index)) out.push_back(position);
    const std::int32_t base = order.ToOrderIndex(position);
    const std::int32_t count = order.GetViewCount(position.kind);
    // Relies on a level's descendants following it without a gap in the view. With the level at 3,
    // a direct element child at 4, a grandchild at 5, a direct child that is no element at 6 and
    // an unrelated level at 7, it adds 3 and 4, passes over 5 and 6, and stops at 7.
    for (std::int32_t j = position.index + 1; j < count; ++j) {
        const AS_ViewPosition child{position.kind, j};
        const std::int32_t d = order.ToOrderIndex(child);
        if (order.GetParentIndex(d) == base) {
            const bool element = dynamic_cast<const AS_BaseLevelElement*>(order.GetViewLevel(child)) != nullptr;
            if (element && !sp_cell_clipboard::HasIndex(out, j)) out.push_back(child);
        } else if (!order.IsAncestor(base, d)) {
            break;
        }
    }
}
