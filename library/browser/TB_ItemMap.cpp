/*
 * Hands out numeric handles for browser entries and finds entries again by handle, node id or
 * equality. The last two searches walk the map in handle order, and a failed lookup for an entry
 * ends at one shared empty entry.
 */
#include "library/browser/TB_ItemMap.h"

#include "scene/TB_Node.h"

std::uint32_t TB_ItemMap::Insert(const TB_ItemRef& item) {
    const std::uint32_t handle = ++m_counter;
    m_items.emplace(handle, item);
    return handle;
}

const TB_ItemRef& TB_ItemMap::Find(std::uint32_t handle) const {
    // A std::map does not move its entries, so the returned reference stays valid until this entry
    // is erased.
    const auto found = m_items.find(handle);
    return found != m_items.end() ? found->second : GetEmptyItem();
}

void TB_ItemMap::Erase(std::uint32_t handle) { m_items.erase(handle); }

const TB_ItemRef& TB_ItemMap::FindByNodeId(const UT_UniqueId& nodeId) const {
    return Find(FindHandleByNodeId(nodeId));
}

std::uint32_t TB_ItemMap::FindHandleByNodeId(const UT_UniqueId& nodeId) const {
    for (const auto& [handle, item] : m_items)
        if (item.GetNode() != nullptr && item.GetNode()->GetId() == nodeId) return handle;
    return kNoItem;
}

std::uint32_t TB_ItemMap::FindHandle(const TB_ItemRef& item) const {
    // Entries that differ only in media id compare equal: with two such under 5 and 9, this
    // returns 5.
    for (const auto& [handle, entry] : m_items)
        if (entry == item) return handle;
    return kNoItem;
}

const TB_ItemRef& TB_ItemMap::GetEmptyItem() noexcept {
    static const TB_ItemRef empty;
    return empty;
}
