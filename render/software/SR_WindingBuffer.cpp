#include "render/software/SR_WindingBuffer.h"

#include <algorithm>
#include <cstring>

SR_WindingBuffer::SR_WindingBuffer(std::int32_t pixelCount, std::int32_t row)
    : m_row(row), m_pixelCount(std::max<std::int32_t>(pixelCount, 0)),
      m_counters(static_cast<std::size_t>(m_pixelCount) * 256, 0), m_touched(static_cast<std::size_t>(m_pixelCount), 0) {}

void SR_WindingBuffer::Reset(std::int32_t row) noexcept {
    m_row = row;
    if (m_low <= m_high) {
        const std::int32_t lo = std::max(m_low, 0);
        const std::int32_t hi = std::min(m_high, m_pixelCount - 1);
        for (std::int32_t p = lo; p <= hi; ++p) {
            std::uint16_t& touched = m_touched[static_cast<std::size_t>(p)];
            if (touched == 0) continue;
            std::int8_t* block = Block(p);
            for (int i = 0; i < 16; ++i) {
                if ((touched >> i) & 1u) std::memset(block + i * 16, 0, 16);
            }
            touched = 0;
        }
    }
    m_low = std::numeric_limits<std::int32_t>::max();
    m_high = -std::numeric_limits<std::int32_t>::max();
}

void SR_WindingBuffer::Extend(std::int32_t lo, std::int32_t hi) noexcept {
    m_low = std::min(m_low, lo);
    m_high = std::max(m_high, hi);
}

void SR_WindingBuffer::Fold(std::int32_t pixel, SR_CoverageCell& cell) const noexcept {
    cell.Expand();
    const std::uint16_t touched = m_touched[static_cast<std::size_t>(pixel)];
    if (touched == 0) return;
    const std::int8_t* block = &m_counters[static_cast<std::size_t>(pixel) * 256];
    std::uint16_t set[16] = {};
    std::uint16_t clear[16] = {};
    for (int i = 0; i < 16; ++i) {
        if (((touched >> i) & 1u) == 0) continue;
        const std::int8_t* column = block + i * 16;
        const auto bit = static_cast<std::uint16_t>(1u << i);
        for (int k = 0; k < 16; ++k) {
            set[k] = static_cast<std::uint16_t>(set[k] | (column[k] > 0 ? bit : 0));
            clear[k] = static_cast<std::uint16_t>(clear[k] | (column[k] < 0 ? bit : 0));
        }
    }
    for (int k = 0; k < 16; ++k) {
        cell.SetSubRow(k, static_cast<std::uint16_t>((cell.GetSubRow(k) | set[k]) & ~clear[k]));
    }
}
