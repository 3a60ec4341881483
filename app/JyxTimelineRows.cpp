#include "app/JyxWorkspacePanels.h"

#include "timeline/TL_Selection.h"
#include "timeline/TL_StrivelLayerList.h"

#include <algorithm>

// No timeline window rebuilds the rows before it paints yet: the count rebuilds them in full,
// reading the selection from the current cell rather than writing its own into it.
std::int32_t JyxTimelinePanel::GetRowCount() const {
    m_layerList->InvalidateRows(true);
    m_layerList->Rebuild(false);
    return m_layerList->GetRowCount();
}

void JyxTimelinePanel::SetSelectedRows(std::vector<std::int32_t> rows) {
    const std::int32_t count = GetRowCount();
    std::erase_if(rows, [count](std::int32_t row) { return row < 0 || row >= count; });
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    TL_Selection selection;
    for (const std::int32_t row : rows) selection.AddRow(row);
    m_layerList->SetSelection(selection);
    // The rows the list took, by display position.
    TL_Selection taken;
    m_layerList->GetSelection(taken);
    taken.Sort();
    m_selectedRows.clear();
    for (std::int32_t row = taken.First(); row != TL_Selection::kNoRow; row = taken.Next()) m_selectedRows.push_back(row);
    update();
}

void JyxTimelinePanel::SelectNextRow() {
    const std::int32_t count = GetRowCount();
    if (m_selectedRows.empty()) {
        if (count > 0) SetSelectedRows({0});
    } else if (m_selectedRows.size() == 1 && m_selectedRows.front() + 1 < count) {
        SetSelectedRows({m_selectedRows.front() + 1});
    }
}

void JyxTimelinePanel::SelectPreviousRow() {
    const std::int32_t count = GetRowCount();
    if (m_selectedRows.empty()) {
        if (count > 0) SetSelectedRows({count - 1});
    } else if (m_selectedRows.size() == 1 && m_selectedRows.front() > 0) {
        SetSelectedRows({m_selectedRows.front() - 1});
    }
}
