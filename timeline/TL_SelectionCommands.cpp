// The selection commands: the questions read the rows, the selection, the current cell's
// element and the composition order; only the performers change the selection.
#include "timeline/TL_SelectionCommands.h"

#include "timeline/TL_Layer.h"
#include "timeline/TL_StrivelLayerList.h"
#include "timeline/TL_TracksControl.h"

#include "scene/AS_CompositionOrder.h"
#include "scene/CDopeSheetObj.h"

#include <algorithm>
#include <vector>

namespace {

// Null without a current scene or without its order. The questions test for this before they use
// an entry index; SelectParent relies on the test ParentRow has made.
const AS_CompositionOrder* OrderOf(const TL_StrivelLayerList& rows) {
    const CDopeSheetObj* scene = rows.GetScene();
    return scene != nullptr ? scene->GetCompositionOrder() : nullptr;
}

// Some entries have no row, such as elements of a kind the timeline does not list. Their -1
// becomes nullopt here, so the performers cannot select row -1.
std::optional<std::int32_t> RowOfEntry(const TL_StrivelLayerList& rows, std::int32_t entry) {
    const std::int32_t row = rows.FindRowOfEntry(entry);
    return row >= 0 ? std::optional<std::int32_t>(row) : std::nullopt;
}

// The entries sharing the entry's parent (the top level without one), in composition order.
std::vector<std::int32_t> SiblingsOf(const AS_CompositionOrder& order, std::int32_t entry) {
    const std::int32_t parent = order.GetParentIndex(entry);
    std::vector<std::int32_t> siblings;
    for (std::int32_t index = 0; index < order.GetCount(); ++index)
        if (order.GetParentIndex(index) == parent) siblings.push_back(index);
    return siblings;
}

// Finds the current entry among its siblings and steps one place, without wrapping round at either
// end. With siblings {2, 5, 9} and entry 5, next answers the row of entry 9 and previous the row
// of entry 2.
std::optional<std::int32_t> SiblingRow(const TL_StrivelLayerList& rows, bool next) {
    const AS_CompositionOrder* order = OrderOf(rows);
    const std::int32_t entry = rows.CurrentLevelEntry();
    if (order == nullptr || entry < 0) return std::nullopt;
    const std::vector<std::int32_t> siblings = SiblingsOf(*order, entry);
    const auto at = std::find(siblings.begin(), siblings.end(), entry);
    if (at == siblings.end()) return std::nullopt;
    // The ends have to be ruled out before the iterator is moved and read below.
    if (next ? at + 1 == siblings.end() : at == siblings.begin()) return std::nullopt;
    return RowOfEntry(rows, next ? *(at + 1) : *(at - 1));
}

// Takes a row number counted over all rows, whereas StepSelectionTo takes a display position. The
// two differ as soon as a row above is hidden, so they must not be exchanged.
void SelectOnly(TL_StrivelLayerList& list, const std::optional<std::int32_t>& row) {
    if (!row) return;
    TL_Selection selection;
    selection.AddRow(*row);
    selection.SetCurrentRow(*row);
    list.ChooseSelection(selection, true);
}

// Selects the display position alone, commits it and tells the timeline; nothing for none.
void StepSelectionTo(TL_StrivelLayerList& list, std::optional<std::int32_t> position) {
    if (!position) return;
    TL_Selection one(*position);
    one.SetCurrentRow(*position);
    // SetSelection turns the position into a row and stores it; CommitSelection then writes that
    // stored selection to the current cell, so the order of the two matters.
    list.SetSelection(one);
    list.CommitSelection();
    list.Notify(TL_NotifyCode::Changed);
}

}  // namespace

namespace TL_SelectionCommands {

std::optional<std::int32_t> ParentRow(const TL_StrivelLayerList& rows) {
    const AS_CompositionOrder* order = OrderOf(rows);
    const std::int32_t entry = rows.CurrentLevelEntry();
    if (order == nullptr || entry < 0) return std::nullopt;
    const std::int32_t parent = order->GetParentIndex(entry);
    if (parent < 0) return std::nullopt;
    return RowOfEntry(rows, parent);
}

std::optional<std::int32_t> ChildRow(const TL_StrivelLayerList& rows) {
    const AS_CompositionOrder* order = OrderOf(rows);
    const std::int32_t entry = rows.CurrentLevelEntry();
    if (order == nullptr || entry < 0) return std::nullopt;
    std::int32_t target = -1;
    // Composition order puts a subtree directly after its root, so the entry that follows is the
    // first child when it lies deeper.
    if (entry + 1 < order->GetCount() && order->GetDepth(entry + 1) > order->GetDepth(entry)) target = entry + 1;
    const std::map<std::int32_t, std::int32_t>& remembered = rows.GetRememberedChildren();
    // The memory holds level ids on both sides, because entry indices shift when the order
    // changes. A remembered level replaces the first child only while it is still a descendant of
    // this entry.
    if (const auto found = remembered.find(order->GetLevelIdAt(entry)); found != remembered.end()) {
        const std::int32_t child = order->FindLevelIndex(found->second);
        if (child > entry && order->IsAncestor(entry, child)) target = child;
    }
    // Without any child the target is still -1, which becomes none.
    return RowOfEntry(rows, target);
}

std::optional<std::int32_t> NextChildRow(const TL_StrivelLayerList& rows) { return SiblingRow(rows, true); }
std::optional<std::int32_t> PreviousChildRow(const TL_StrivelLayerList& rows) { return SiblingRow(rows, false); }

TL_Selection AllRows(const TL_StrivelLayerList& rows) {
    TL_Selection selection;
    for (std::int32_t row = 0; row < rows.GetLayerCount(); ++row) selection.AddRow(row);
    selection.SetCurrentRow(rows.GetLayerCount() > 0 ? 0 : TL_Selection::kNoRow);
    return selection;
}

TL_Selection WithSubtrees(const TL_StrivelLayerList& rows) {
    TL_Selection selection = rows.GetRowSelection();
    rows.AddChildrenToSelection(selection);
    return selection;
}

bool HasOneRowWithChildren(const TL_StrivelLayerList& rows) {
    if (rows.GetRowSelection().GetCount() != 1) return false;
    TL_Selection walk = rows.GetRowSelection();
    const std::int32_t number = walk.First();
    const TL_Layer* row = rows.GetLayer(number);
    if (row == nullptr || number + 1 >= rows.GetLayerCount()) return false;
    const TL_Layer* next = rows.GetLayer(number + 1);
    // Rows hidden by a collapse are counted too, so a collapsed parent still has children here.
    return next != nullptr && next->GetDepth() > row->GetDepth();
}

std::optional<std::int32_t> SteppedPosition(const TL_StrivelLayerList& rows, bool next) {
    TL_Selection selection;
    // GetSelection answers display positions and leaves out hidden rows. A selection that lies
    // wholly in collapsed subtrees therefore counts as none, and the step starts from an end of
    // the list.
    rows.GetSelection(selection);
    const std::int32_t shown = rows.GetRowCount();
    if (selection.GetCount() == 0) {
        if (shown > 0) return next ? 0 : shown - 1;
    } else if (selection.GetCount() == 1) {
        // The current position comes first, the selected one stands in when there is none. With
        // five shown rows and position 4, next answers none and previous answers 3.
        const std::int32_t current = selection.GetCurrentRow() >= 0 ? selection.GetCurrentRow() : selection.First();
        if (next && current < shown - 1) return current + 1;
        if (!next && current > 0) return current - 1;
    }
    return std::nullopt;
}

std::optional<std::int32_t> CurrentLevelPosition(const TL_StrivelLayerList& rows) {
    const AS_CompositionOrder* order = OrderOf(rows);
    std::int32_t entry = rows.CurrentLevelEntry();
    if (order == nullptr || entry < 0) return std::nullopt;
    // Rebuild sets this flag for the rows it shows, so the loop climbs from an element in a
    // collapsed subtree to its nearest shown ancestor.
    while (!order->IsLayerListFlagAt(entry)) {
        entry = order->GetParentIndex(entry);
        if (entry < 0) return std::nullopt;
    }
    const std::int32_t row = rows.FindRowOfEntry(entry);
    const std::int32_t position = row >= 0 ? rows.ShownPositionOfRow(row) : -1;
    return position >= 0 ? std::optional<std::int32_t>(position) : std::nullopt;
}

void SelectParent(TL_StrivelLayerList& list) {
    const std::optional<std::int32_t> row = ParentRow(list);
    if (!row) return;
    const AS_CompositionOrder* order = OrderOf(list);
    const std::int32_t entry = list.CurrentLevelEntry();
    // ParentRow has answered, so the order, the entry and its parent exist. The child must be
    // noted before SelectOnly, which commits the new selection and so changes the entry the
    // current cell stands on.
    list.GetRememberedChildren()[order->GetLevelIdAt(order->GetParentIndex(entry))] = order->GetLevelIdAt(entry);
    SelectOnly(list, row);
}

void SelectChild(TL_StrivelLayerList& list) { SelectOnly(list, ChildRow(list)); }
void SelectNextChild(TL_StrivelLayerList& list) { SelectOnly(list, NextChildRow(list)); }
void SelectPreviousChild(TL_StrivelLayerList& list) { SelectOnly(list, PreviousChildRow(list)); }
void SelectAll(TL_StrivelLayerList& list) { list.ChooseSelection(AllRows(list), true); }
void DeselectAll(TL_StrivelLayerList& list) { list.ChooseSelection(TL_Selection(), true); }

void SelectWithSubtrees(TL_StrivelLayerList& list, bool applyToRows) {
    list.ChooseSelection(WithSubtrees(list), applyToRows);
}

void SelectNextLevel(TL_StrivelLayerList& list) { StepSelectionTo(list, SteppedPosition(list, true)); }
void SelectPreviousLevel(TL_StrivelLayerList& list) { StepSelectionTo(list, SteppedPosition(list, false)); }

void ScrollToCurrentLevel(TL_StrivelLayerList& list) {
    const std::optional<std::int32_t> position = CurrentLevelPosition(list);
    // The host may leave scrollTo unset, and then nothing scrolls. The offset is that of the row's
    // top edge: position 3 lies three row heights down.
    if (position && list.GetHost().scrollTo) list.GetHost().scrollTo(*position * TL_TracksControl::kRowHeight);
}

}  // namespace TL_SelectionCommands
