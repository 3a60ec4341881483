#include "app/JyxWorkspacePanels.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include <algorithm>

std::int32_t JyxTimelinePanel::GetRowCount() const {
    const CDopeSheetObj* scene = m_project != nullptr ? m_project->GetCurrentScene() : nullptr;
    const AS_CompositionOrder* order = scene != nullptr ? scene->GetCompositionOrder() : nullptr;
    return order != nullptr ? order->GetViewCount(AS_CellIterator::kGlobalViewKind) : 0;
}

void JyxTimelinePanel::SetSelectedRows(std::vector<std::int32_t> rows) {
    const std::int32_t count = GetRowCount();
    std::erase_if(rows, [count](std::int32_t row) { return row < 0 || row >= count; });
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    m_selectedRows = std::move(rows);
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
