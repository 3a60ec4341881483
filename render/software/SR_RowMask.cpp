/*
 * Clears, tests, thresholds, merges and inverts a row's coverage cells by walking just the dirty
 * range, which Extend widens and Reset empties.
 */
#include "render/software/SR_RowMask.h"

#include <algorithm>

// m_cellCount is declared before m_cells, so the clamped count sizes the vector.
SR_RowMask::SR_RowMask(std::int32_t cellCount, std::int32_t row)
    : m_row(row), m_cellCount(std::max<std::int32_t>(cellCount, 0)), m_cells(static_cast<std::size_t>(m_cellCount)) {}

void SR_RowMask::Reset(std::int32_t row) noexcept {
    m_row = row;
    for (std::int32_t i = std::max(m_low, 0); i <= m_high && i < m_cellCount; ++i) m_cells[static_cast<std::size_t>(i)].SetEmpty();
    m_low = kEmptyLow;
    m_high = kEmptyHigh;
}

// One range, gaps included: Extend(3, 5) then Extend(9, 9) after a reset gives 3 .. 9.
void SR_RowMask::Extend(std::int32_t lo, std::int32_t hi) noexcept {
    m_low = std::min(m_low, lo);
    m_high = std::max(m_high, hi);
}

bool SR_RowMask::IsEmpty() noexcept {
    for (std::int32_t i = m_low; i <= m_high; ++i) {
        if (!Cell(i).IsEmpty()) return false;
    }
    return true;
}

void SR_RowMask::Threshold(float t) noexcept {
    for (std::int32_t i = m_low; i <= m_high; ++i) Cell(i).Threshold(t);
}

void SR_RowMask::UnionFrom(const SR_RowMask& other) noexcept {
    if (other.m_low > other.m_high) return;
    Extend(other.m_low, other.m_high);
    for (std::int32_t i = other.m_low; i <= other.m_high; ++i) Cell(i).Union(other.Cell(i));
}

// Cells outside the range stay uninverted; SR_ScanlineContext::ApplyStencils empties objects there
// through Contains.
void SR_RowMask::InvertRange() noexcept {
    for (std::int32_t i = m_low; i <= m_high; ++i) Cell(i).Invert();
}
