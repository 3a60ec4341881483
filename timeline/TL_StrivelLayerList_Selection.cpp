// The layer list's selection and hierarchy rules: choosing a selection (the selection commands
// are TL_SelectionCommands), sibling lookups, collapsing and the effect-parameter switches.
#include "timeline/TL_StrivelLayerList.h"

#include "timeline/TL_Layer.h"
#include "timeline/TL_LayerKinds.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include <algorithm>

// CommitSelection runs in both cases, and listeners are told once, after the selection is in
// place. With applyToRows false, the selection is stored as given without going through
// ApplySelection.
void TL_StrivelLayerList::ChooseSelection(const TL_Selection& selection, bool applyToRows) {
    if (applyToRows) ApplySelection(selection);
    else m_selection = selection;
    CommitSelection();
    Notify(TL_NotifyCode::Changed);
}

// Gives -1 when there is no order, no current cell, or the cell has no level (a negative id).
std::int32_t TL_StrivelLayerList::CurrentLevelEntry() const {
    const AS_CompositionOrder* order = GetOrder();
    if (order == nullptr || m_currentCell == nullptr) return -1;
    const std::int32_t levelId = m_currentCell->GetCurrentLevelId();
    return levelId >= 0 ? order->FindLevelIndex(levelId) : -1;
}

// ---- Hierarchy rules.

std::int32_t TL_StrivelLayerList::NextSiblingRow(std::int32_t row) const {
    const TL_Layer* layer = GetLayer(row);
    if (layer == nullptr) return -1;
    // Deeper rows are descendants and are passed over. With depths 1, 2, 2, 1 the search from row
    // 0 skips rows 1 and 2 and returns 3; with depths 1, 2, 0 it meets the shallower row 2, which
    // ends the parent's group, and returns -1.
    for (std::int32_t next = row + 1; next < GetLayerCount(); ++next) {
        const std::int32_t depth = GetLayer(next)->GetDepth();
        if (depth < layer->GetDepth()) return -1;
        if (depth == layer->GetDepth()) return next;
    }
    return -1;
}

std::int32_t TL_StrivelLayerList::PreviousSiblingRow(std::int32_t row) const {
    const TL_Layer* layer = GetLayer(row);
    if (layer == nullptr) return -1;
    // The same walk upwards: deeper rows belong to an earlier sibling, and the first shallower row
    // is the parent, so nothing above it can be a sibling.
    for (std::int32_t previous = row - 1; previous >= 0; --previous) {
        const std::int32_t depth = GetLayer(previous)->GetDepth();
        if (depth < layer->GetDepth()) return -1;
        if (depth == layer->GetDepth()) return previous;
    }
    return -1;
}

void TL_StrivelLayerList::CollapseExpandSelected() {
    AS_CompositionOrder* order = GetOrder();
    std::vector<AS_ViewPosition> elements;
    if (order == nullptr || !CollectSelectedElements(elements, true, false, false)) return;
    // The first element decides for all, so a mixed selection ends up uniform: if the first is
    // expanded, all collapse.
    const bool collapse = order->IsExpandedAt(order->ToOrderIndex(elements.front()));
    for (const AS_ViewPosition element : elements) order->SetExpandedAt(order->ToOrderIndex(element), !collapse);
    InvalidateRows(true);
    Rebuild(false);
    Notify(TL_NotifyCode::Changed);
}

void TL_StrivelLayerList::ToggleEffectParameters() {
    AS_CompositionOrder* order = GetOrder();
    m_effectParametersSwitch = !m_effectParametersSwitch;
    // The lookup works on a copy, so walking it cannot disturb the list's own selection.
    TL_Selection walk = m_selection;
    const std::int32_t first = walk.First();
    if (order != nullptr && GetRowEntry(first) >= 0)
        order->SetEffectParametersShownAt(GetRowEntry(first), m_effectParametersSwitch);
    InvalidateRows(true);
    Notify(TL_NotifyCode::Changed);
}

void TL_StrivelLayerList::ShowAllEffectParameters(bool show) {
    AS_CompositionOrder* order = GetOrder();
    // Goes through each entry of the order, whatever is selected.
    if (order != nullptr)
        for (std::int32_t index = 0; index < order->GetCount(); ++index) order->SetEffectParametersShownAt(index, show);
    InvalidateRows(true);
    Notify(TL_NotifyCode::Changed);
}
