#pragma once
#include "persistence/CPersistentObjBase.h"

#include <cstdint>

// The frame offset a level records with the frames it copies; kNoOffset stands for none.
// Persistent type 75, "DragOffset".
class DD_DragOffset : public CPersistentObjBase {
public:
    static constexpr std::uint16_t kTypeId = 75;
    static constexpr std::int32_t kNoOffset = -1000000;

    DD_DragOffset() = default;
    explicit DD_DragOffset(std::int32_t offset) noexcept : m_offset(offset) {}

    // uint32 offset; read as int32.
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;

    [[nodiscard]] std::int32_t Get() const noexcept { return m_offset; }
    void Set(std::int32_t offset) noexcept { m_offset = offset; }

private:
    std::int32_t m_offset = 0;
};
