#pragma once
#include "gui/UI_MultipleListViewItem.h"

#include <cstdint>

class TB_RightListCtrl;

// One item of the library's item list: the handle of its entry in the browser's item map.
// Appended to both views of the list when made; the list's views delete it.
class TB_RightListCtrlItem : public UI_MultipleListViewItem {
public:
    TB_RightListCtrlItem(TB_RightListCtrl* list, std::uint32_t handle);

    // The details view's sort hook: TB_RightListCtrl::CompareItems of the two items.
    [[nodiscard]] int compare(const UI_MultipleListViewItem* other, int column, bool ascending) const override;

    [[nodiscard]] std::uint32_t GetHandle() const noexcept { return m_handle; }

private:
    TB_RightListCtrl* m_list;  // the owner view
    std::uint32_t m_handle;
};
