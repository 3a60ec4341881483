#pragma once
#include "scene/DD_DragOffset.h"

#include "persistence/CPersistentObjBase.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The frames copied from one drawing level for one run, in frame order: an entry per frame,
// none for an empty cell, and the frame offset of the copy. Owns its entries and offset.
// Persistent type 52, "DragSequence".
class DD_DragSequence : public CPersistentObjBase {
public:
    static constexpr std::uint16_t kTypeId = 52;

    DD_DragSequence();
    ~DD_DragSequence() override;

    // int32 count; per entry a bool "absent" and the entry as an object; from version 54 a
    // bool and the offset object. An entry that is not a DD_DragFrame is damaged data.
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;

    void Add(std::unique_ptr<CPersistentObjBase> item);  // null for an empty cell
    [[nodiscard]] std::size_t Count() const noexcept { return m_items.size(); }
    [[nodiscard]] CPersistentObjBase* At(std::size_t index) const { return m_items.at(index).get(); }

    void SetOffset(std::unique_ptr<DD_DragOffset> offset) { m_offset = std::move(offset); }
    [[nodiscard]] DD_DragOffset* GetOffset() const noexcept { return m_offset.get(); }
    [[nodiscard]] bool HasOffset() const noexcept { return m_offset != nullptr; }

private:
    std::vector<std::unique_ptr<CPersistentObjBase>> m_items;
    std::unique_ptr<DD_DragOffset> m_offset;
};
