#pragma once
#include <cstdint>

// A run of selected frames of one timeline row: count frames from first. A run of count 0
// selects no frames, whatever its first frame.
class TL_CellsSelection {
public:
    TL_CellsSelection() = default;
    TL_CellsSelection(std::int32_t first, std::int32_t count) noexcept : m_first(first), m_count(count) {}

    [[nodiscard]] bool IsSet() const noexcept { return m_count > 0; }
    // first <= frame < first + count.
    [[nodiscard]] bool Contains(std::int32_t frame) const noexcept {
        return frame >= m_first && static_cast<std::int64_t>(frame) < static_cast<std::int64_t>(m_first) + m_count;
    }
    [[nodiscard]] std::int32_t GetFirst() const noexcept { return m_first; }
    [[nodiscard]] std::int32_t GetCount() const noexcept { return m_count; }

    bool operator==(const TL_CellsSelection&) const = default;

private:
    std::int32_t m_first = 0;
    std::int32_t m_count = 0;
};
