#pragma once
#include "library/browser/TB_ItemRef.h"

#include "platform/UT_UniqueId.h"

#include <cstdint>
#include <map>

// The handles by which the library browser's widgets name what they show. Handles count up
// from 2 and are never issued twice while the map lives; 0 names no item. Owned by the art
// library panel; the catalogue strip and the item list insert and erase the entries of their
// items.
class TB_ItemMap {
public:
    static constexpr std::uint32_t kNoItem = 0;

    // A copy of the entry under a new handle.
    [[nodiscard]] std::uint32_t Insert(const TB_ItemRef& item);
    // The entry of the handle; the shared empty entry for 0 or a handle not in the map.
    [[nodiscard]] const TB_ItemRef& Find(std::uint32_t handle) const;
    // Nothing when the handle is not in the map.
    void Erase(std::uint32_t handle);
    // The entry whose node has the id; the shared empty entry when none has.
    [[nodiscard]] const TB_ItemRef& FindByNodeId(const UT_UniqueId& nodeId) const;
    // The handle of that entry; kNoItem when none has.
    [[nodiscard]] std::uint32_t FindHandleByNodeId(const UT_UniqueId& nodeId) const;
    // The first handle, in handle order, whose entry equals the item; kNoItem when none does.
    [[nodiscard]] std::uint32_t FindHandle(const TB_ItemRef& item) const;
    void Clear() noexcept { m_items.clear(); }

    [[nodiscard]] std::size_t GetCount() const noexcept { return m_items.size(); }
    [[nodiscard]] static const TB_ItemRef& GetEmptyItem() noexcept;

private:
    std::map<std::uint32_t, TB_ItemRef> m_items;
    std::uint32_t m_counter = 1;  // incremented before each insertion
};
