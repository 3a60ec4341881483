#pragma once
#include "render/software/SR_CoverageCell.h"

#include <cstdint>
#include <limits>
#include <vector>

// One coverage cell per pixel of a row, with the range of cells written since the last reset.
// Cells outside the dirty range count as empty; resetting costs only what was written.
class SR_RowMask {
public:
    static constexpr std::int32_t kEmptyLow = std::numeric_limits<std::int32_t>::max();
    static constexpr std::int32_t kEmptyHigh = -std::numeric_limits<std::int32_t>::max();

    SR_RowMask(std::int32_t cellCount, std::int32_t row);

    void Reset(std::int32_t row) noexcept;
    void Extend(std::int32_t lo, std::int32_t hi) noexcept;
    [[nodiscard]] bool IsEmpty() noexcept;
    void Threshold(float t) noexcept;
    void UnionFrom(const SR_RowMask& other) noexcept;
    // Inverts every cell of the dirty range (used for stencils).
    void InvertRange() noexcept;

    [[nodiscard]] std::int32_t GetRow() const noexcept { return m_row; }
    [[nodiscard]] std::int32_t GetCellCount() const noexcept { return m_cellCount; }
    [[nodiscard]] std::int32_t GetLow() const noexcept { return m_low; }
    [[nodiscard]] std::int32_t GetHigh() const noexcept { return m_high; }
    [[nodiscard]] bool Contains(std::int32_t i) const noexcept { return i >= m_low && i <= m_high; }
    [[nodiscard]] SR_CoverageCell& Cell(std::int32_t i) noexcept { return m_cells[static_cast<std::size_t>(i)]; }
    [[nodiscard]] const SR_CoverageCell& Cell(std::int32_t i) const noexcept { return m_cells[static_cast<std::size_t>(i)]; }

private:
    std::int32_t m_row = 0;
    std::int32_t m_cellCount = 0;
    std::vector<SR_CoverageCell> m_cells;
    std::int32_t m_low = kEmptyLow;
    std::int32_t m_high = kEmptyHigh;
};
