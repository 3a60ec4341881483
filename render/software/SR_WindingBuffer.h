#pragma once
#include "render/software/SR_CoverageCell.h"

#include <cstdint>
#include <limits>
#include <vector>

// Signed per-sample counters of one row, used to correct coverage where edges pass: 256 bytes
// per pixel, the counter of sub-column i and sub-row k at byte i * 16 + k. Only the dirty range
// of pixels is ever non-zero.
class SR_WindingBuffer {
public:
    SR_WindingBuffer(std::int32_t pixelCount, std::int32_t row);

    void Reset(std::int32_t row) noexcept;
    void Extend(std::int32_t lo, std::int32_t hi) noexcept;
    // Counters above 0 set their sample in the cell, below 0 clear it, 0 leave it.
    void Fold(std::int32_t pixel, SR_CoverageCell& cell) const noexcept;

    [[nodiscard]] std::int8_t* Block(std::int32_t pixel) noexcept { return &m_counters[static_cast<std::size_t>(pixel) * 256]; }
    // Counters of sub-column t (t / 16 the pixel), recorded as touched so that Fold reads only
    // the sub-columns an edge passed through.
    [[nodiscard]] std::int8_t* Column(std::int32_t t) noexcept {
        m_touched[static_cast<std::size_t>(t >> 4)] = static_cast<std::uint16_t>(m_touched[static_cast<std::size_t>(t >> 4)] | (1u << (t & 15)));
        return &m_counters[static_cast<std::size_t>(t >> 4) * 256 + static_cast<std::size_t>(t & 15) * 16];
    }
    [[nodiscard]] std::int32_t GetRow() const noexcept { return m_row; }
    [[nodiscard]] std::int32_t GetPixelCount() const noexcept { return m_pixelCount; }
    [[nodiscard]] std::int32_t GetLow() const noexcept { return m_low; }
    [[nodiscard]] std::int32_t GetHigh() const noexcept { return m_high; }

private:
    std::int32_t m_row = 0;
    std::int32_t m_pixelCount = 0;
    std::vector<std::int8_t> m_counters;
    std::vector<std::uint16_t> m_touched;  // per pixel, one bit per sub-column counted in
    std::int32_t m_low = std::numeric_limits<std::int32_t>::max();
    std::int32_t m_high = -std::numeric_limits<std::int32_t>::max();
};
