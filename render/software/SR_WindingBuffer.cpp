#include "render/software/SR_WindingBuffer.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

SR_WindingBuffer::SR_WindingBuffer(std::int32_t pixelCount, std::int32_t row)
    : m_row(row), m_pixelCount(std::max<std::int32_t>(pixelCount, 0)), m_pixels(static_cast<std::size_t>(m_pixelCount)),
      m_depth(static_cast<std::size_t>(m_pixelCount) * 16, 0), m_counters(static_cast<std::size_t>(m_pixelCount) * 256, 0) {}

void SR_WindingBuffer::Reset(std::int32_t row) noexcept {
    m_row = row;
    for (const std::int32_t pixel : m_passed) {
        Pixel& p = m_pixels[static_cast<std::size_t>(pixel)];
        if (p.counted) std::memset(&m_counters[static_cast<std::size_t>(pixel) * 256], 0, 256);
        std::memset(&m_depth[static_cast<std::size_t>(pixel) * 16], 0, 16);
        p = Pixel{};
    }
    m_passed.clear();
}

void SR_WindingBuffer::AddCounted(std::int32_t t, int n, int step) noexcept {
    const std::int32_t pixel = t >> 4;
    Pixel& p = m_pixels[static_cast<std::size_t>(pixel)];
    std::int8_t* block = &m_counters[static_cast<std::size_t>(pixel) * 256];
    if (!p.counted) {
        // the single passes so far become counters
        p.counted = true;
        const std::uint8_t* depth = &m_depth[static_cast<std::size_t>(pixel) * 16];
        for (int i = 0; i < 16; ++i) {
            if (((p.touched >> i) & 1u) == 0) continue;
            const auto raise = static_cast<std::int8_t>(((p.lowered >> i) & 1u) != 0 ? -1 : 1);
            for (int k = 0; k < depth[i]; ++k) block[i * 16 + k] = raise;
        }
    }
    p.touched = static_cast<std::uint16_t>(p.touched | (1u << (t & 15)));
    std::int8_t* column = block + (t & 15) * 16;
    for (int k = 0; k < n; ++k) column[k] = static_cast<std::int8_t>(column[k] + step);
}

void SR_WindingBuffer::Fold(std::int32_t pixel, SR_CoverageCell& cell) const noexcept {
    cell.Expand();
    const Pixel& p = m_pixels[static_cast<std::size_t>(pixel)];
    if (p.touched == 0) return;
    // bits of sub-rows 2j and 2j + 1 in word j, as the cell keeps them
    std::uint32_t set[8] = {};
    std::uint32_t clear[8] = {};
    if (p.counted) {
        const std::int8_t* block = Block(pixel);
        for (int i = 0; i < 16; ++i) {
            if (((p.touched >> i) & 1u) == 0) continue;
            const std::int8_t* column = block + i * 16;
            for (int k = 0; k < 16; ++k) {
                const std::uint32_t bit = 1u << (i + (k & 1) * 16);
                if (column[k] > 0) set[k >> 1] |= bit;
                else if (column[k] < 0) clear[k >> 1] |= bit;
            }
        }
    } else {
        // sub-row k lies on the far side of every pass deeper than k
        const std::uint8_t* depth = &m_depth[static_cast<std::size_t>(pixel) * 16];
        const std::uint32_t raised = static_cast<std::uint32_t>(p.touched & ~p.lowered) * 0x10001u;
        const std::uint32_t lowered = static_cast<std::uint32_t>(p.lowered) * 0x10001u;
#if defined(__SSE2__)
        const __m128i depths = _mm_loadu_si128(reinterpret_cast<const __m128i*>(depth));
        for (int j = 0; j < 8; ++j) {
            const auto even = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpgt_epi8(depths, _mm_set1_epi8(static_cast<char>(2 * j)))));
            const auto odd = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpgt_epi8(depths, _mm_set1_epi8(static_cast<char>(2 * j + 1)))));
            const std::uint32_t deeper = even | (odd << 16);
            set[j] = deeper & raised;
            clear[j] = deeper & lowered;
        }
#else
        for (int i = 0; i < 16; ++i) {
            std::uint32_t* side = ((raised >> i) & 1u) != 0 ? set : clear;
            for (int k = 0; k < depth[i]; ++k) side[k >> 1] |= 1u << (i + (k & 1) * 16);
        }
#endif
    }
    for (int j = 0; j < 8; ++j) cell.words[j] = (cell.words[j] | set[j]) & ~clear[j];
}
