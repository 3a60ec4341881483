/*
 * Fills a new item's texts, icons and rename state through the list that owns it, and sends
 * sorting back to that list.
 */
#include "library/browser/TB_RightListCtrlItem.h"

#include "library/browser/TB_RightListCtrl.h"

TB_RightListCtrlItem::TB_RightListCtrlItem(TB_RightListCtrl* list, std::uint32_t handle)
    : UI_MultipleListViewItem(list), m_list(list), m_handle(handle) {
    if (m_list == nullptr) return;
    m_list->UpdateItemTexts(this);
    m_list->UpdateItemPixmaps(this);
    m_list->UpdateItemRenameEnabled(this);
    setDragEnabled(true);
}

int TB_RightListCtrlItem::compare(const UI_MultipleListViewItem* other, int column, bool) const {
    const auto* second = dynamic_cast<const TB_RightListCtrlItem*>(other);
    // Items of another type, or an item without a list, compare as equal.
    if (m_list == nullptr || second == nullptr) return 0;
    return m_list->CompareItems(this, second, column);
}
