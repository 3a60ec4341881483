#include "render/software/SR_WindingBuffer.h"

#include <algorithm>
#include <cstring>

SR_WindingBuffer::SR_WindingBuffer(std::int32_t pixelCount, std::int32_t row)
    : m_row(row), m_pixelCount(std::max<std::int32_t>(pixelCount, 0)),
      m_counters(static_cast<std::size_t>(m_pixelCount) * 256, 0) {}

void SR_WindingBuffer::Reset(std::int32_t row) noexcept {
    m_row = row;
    if (m_low <= m_high) {
        const std::int32_t lo = std::max(m_low, 0);
        const std::int32_t hi = std::min(m_high, m_pixelCount - 1);
        if (lo <= hi) std::memset(Block(lo), 0, static_cast<std::size_t>(hi - lo + 1) * 256);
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
    const std::int8_t* block = &m_counters[static_cast<std::size_t>(pixel) * 256];
    for (int k = 0; k < 16; ++k) {
        std::uint32_t set = 0;
        std::uint32_t clear = 0;
        for (int i = 0; i < 16; ++i) {
            const std::int8_t c = block[i * 16 + k];
            if (c > 0) set |= 1u << i;
            else if (c < 0) clear |= 1u << i;
        }
        if ((set | clear) != 0) {
            cell.SetSubRow(k, static_cast<std::uint16_t>((cell.GetSubRow(k) | set) & ~clear));
        }
    }
}
