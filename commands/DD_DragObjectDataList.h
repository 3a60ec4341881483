#pragma once
#include "persistence/CPersistentObjBase.h"

#include <cstdint>
#include <memory>
#include <vector>

// The content of a drag that carries several things, item i belonging to entry i of the
// drag's descriptor list; an item may be absent. Owns its items. Persistent type 70,
// "DragObjectDataList".
class DD_DragObjectDataList : public CPersistentObjBase {
public:
    static constexpr std::uint16_t kTypeId = 70;

    // int32 count; per item a bool "absent" and, when present, the item as an object: a
    // DD_DragLevelList or a DD_DragFile, any other class being damaged data.
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;

    void Add(std::unique_ptr<CPersistentObjBase> item) { m_items.push_back(std::move(item)); }  // null: absent
    [[nodiscard]] std::int32_t GetCount() const noexcept { return static_cast<std::int32_t>(m_items.size()); }
    [[nodiscard]] CPersistentObjBase* GetAt(std::int32_t index) const { return m_items.at(static_cast<std::size_t>(index)).get(); }

private:
    std::vector<std::unique_ptr<CPersistentObjBase>> m_items;
};
