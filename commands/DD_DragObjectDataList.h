#pragma once
#include "persistence/CPersistentObjBase.h"

#include <cstdint>
#include <memory>
#include <vector>

// The content of a drag that carries several things, item i belonging to entry i of the
// drag's descriptor list; an item may be absent. One owned bit per item (packed 32 to a word)
// tells whether the list deletes the item; an absent item is never owned. Persistent type 70,
// "DragObjectDataList".
class DD_DragObjectDataList : public CPersistentObjBase {
public:
    static constexpr std::uint16_t kTypeId = 70;

    DD_DragObjectDataList() = default;
    DD_DragObjectDataList(const DD_DragObjectDataList&) = delete;
    DD_DragObjectDataList& operator=(const DD_DragObjectDataList&) = delete;
    ~DD_DragObjectDataList() override;

    // int32 count; per item a bool "absent" and, when present, the item as an object: a
    // DD_DragLevelList or a DD_DragFile, any other class being damaged data. Items read are
    // owned; the list is replaced only once the whole list was read.
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;

    // Appends the item, owned (null: absent).
    void Add(std::unique_ptr<CPersistentObjBase> item);
    // Appends the item, owned when owned is set and the item is not null.
    void Add(CPersistentObjBase* item, bool owned);
    [[nodiscard]] std::int32_t GetCount() const noexcept { return static_cast<std::int32_t>(m_items.size()); }
    [[nodiscard]] CPersistentObjBase* GetAt(std::int32_t index) const { return m_items.at(static_cast<std::size_t>(index)); }
    [[nodiscard]] bool IsOwned(std::int32_t index) const;
    // Sets whether the list deletes the item (never for an absent item); the item.
    CPersistentObjBase* SetOwned(std::int32_t index, bool owned);

private:
    static constexpr std::size_t kBitsPerWord = 32;

    void SetBit(std::size_t index, bool value);
    void Clear() noexcept;

    std::vector<CPersistentObjBase*> m_items;  // owned where the bit is set
    std::vector<std::uint32_t> m_ownedBits;
};
