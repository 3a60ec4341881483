#include "render/software/SR_WindingBuffer.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

SR_WindingBuffer::SR_WindingBuffer(std::int32_t pixelCount, std::int32_t row)
    : m_row(row), m_pixelCount(std::max<std::int32_t>(pixelCount, 0)), m_pixels(static_cast<std::size_t>(m_pixelCount)),
      m_depth(static_cast<std::size_t>(m_pixelCount) * 16, 0), m_depthAgain(static_cast<std::size_t>(m_pixelCount) * 16, 0), m_counters(new std::int8_t[static_cast<std::size_t>(m_pixelCount) * 256]) {}

void SR_WindingBuffer::Reset(std::int32_t row) noexcept {
    m_row = row;
    for (const std::int32_t pixel : m_passed) {
        Pixel& p = m_pixels[static_cast<std::size_t>(pixel)];
#if defined(__SSE2__)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(&m_depth[static_cast<std::size_t>(pixel) * 16]), _mm_setzero_si128());
        if (p.touchedAgain != 0)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(&m_depthAgain[static_cast<std::size_t>(pixel) * 16]), _mm_setzero_si128());
#else
        std::memset(&m_depth[static_cast<std::size_t>(pixel) * 16], 0, 16);
        if (p.touchedAgain != 0) std::memset(&m_depthAgain[static_cast<std::size_t>(pixel) * 16], 0, 16);
#endif
        p = Pixel{};
    }
    m_passed.clear();
}

#if defined(__SSE2__)
namespace {

// kWindingPrefix[n]: the first n bytes set, the others clear.
struct WindingPrefixMasks {
    alignas(16) std::uint8_t bytes[17][16] = {};
    WindingPrefixMasks() {
        for (int n = 0; n <= 16; ++n)
            for (int k = 0; k < n; ++k) bytes[n][k] = 0xFF;
    }
};
const WindingPrefixMasks kWindingPrefix;

inline __m128i WindingPrefix(int n) noexcept {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(kWindingPrefix.bytes[n]));
}

}  // namespace
#endif

namespace {

// One pass through a sub-column: its counters for sub-rows 0 .. n - 1 go up or down by step.
inline void AddPass(std::int8_t* column, int n, int step) noexcept {
#if defined(__SSE2__)
    auto* lanes = reinterpret_cast<__m128i*>(column);
    const __m128i add = _mm_and_si128(_mm_set1_epi8(static_cast<char>(step)), WindingPrefix(n));
    _mm_storeu_si128(lanes, _mm_add_epi8(_mm_loadu_si128(lanes), add));
#else
    for (int k = 0; k < n; ++k) column[k] = static_cast<std::int8_t>(column[k] + step);
#endif
}

}  // namespace

std::int8_t* SR_WindingBuffer::Counters(std::int32_t pixel) noexcept {
    Pixel& p = m_pixels[static_cast<std::size_t>(pixel)];
    std::int8_t* block = &m_counters[static_cast<std::size_t>(pixel) * 256];
    if (!p.counted) {
        // the passes so far, first and second, become counters
        p.counted = true;
        std::memset(block, 0, 256);
        const auto addLayer = [block](const std::uint8_t* depth, std::uint32_t touched, std::uint32_t lowered) {
            for (std::uint32_t left = touched; left != 0; left &= left - 1) {
                const int i = __builtin_ctz(left);
                AddPass(block + i * 16, depth[i], ((lowered >> i) & 1u) != 0 ? -1 : 1);
            }
        };
        addLayer(&m_depth[static_cast<std::size_t>(pixel) * 16], p.touched, p.lowered);
        addLayer(&m_depthAgain[static_cast<std::size_t>(pixel) * 16], p.touchedAgain, p.loweredAgain);
        // the counters are read for the sub-columns passed at all
        p.touched = static_cast<std::uint16_t>(p.touched | p.touchedAgain);
    }
    return block;
}

void SR_WindingBuffer::AddCounted(std::int32_t t, int n, int step) noexcept {
    const std::int32_t pixel = t >> 4;
    Pixel& p = m_pixels[static_cast<std::size_t>(pixel)];
    std::int8_t* const block = Counters(pixel);
    p.touched = static_cast<std::uint16_t>(p.touched | (1u << (t & 15)));
    AddPass(block + (t & 15) * 16, n, step);
}

void SR_WindingBuffer::AddPixelCounted(std::int32_t pixel, std::uint16_t columns, const std::uint8_t* depth, int step) noexcept {
    // the sums come out as AddCounted one sub-column at a time would leave them
    Pixel& p = m_pixels[static_cast<std::size_t>(pixel)];
    std::int8_t* const block = Counters(pixel);
    p.touched = static_cast<std::uint16_t>(p.touched | columns);
    for (std::uint32_t left = columns; left != 0; left &= left - 1) {
        const int i = __builtin_ctz(left);
        AddPass(block + i * 16, depth[i], step);
    }
}

void SR_WindingBuffer::Fold(std::int32_t pixel, SR_CoverageCell& cell) const noexcept {
    cell.Expand();
    std::uint32_t set[8] = {};
    std::uint32_t clear[8] = {};
    if (!GatherPasses(pixel, set, clear)) return;
    for (int j = 0; j < 8; ++j) cell.words[j] = (cell.words[j] | set[j]) & ~clear[j];
}

#if defined(__SSE2__)
namespace {

// One pass per sub-column: sub-row k of sub-column i takes the pass's side where the pass is
// deeper than k, else the sample line's. Byte i stands for sub-column i.
inline void BuildSubRows(__m128i line, __m128i flip, __m128i depth, SR_CoverageCell& cell) noexcept {
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi8(1);
    std::uint32_t all = ~0u;
    std::uint32_t any = 0;
    for (int j = 0; j < 8; ++j) {
        const auto even = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_xor_si128(line, _mm_and_si128(_mm_cmpgt_epi8(depth, zero), flip))));
        depth = _mm_sub_epi8(depth, one);
        const auto odd = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_xor_si128(line, _mm_and_si128(_mm_cmpgt_epi8(depth, zero), flip))));
        depth = _mm_sub_epi8(depth, one);
        const std::uint32_t word = even | (odd << 16);
        cell.words[j] = word;
        all &= word;
        any |= word;
    }
    cell.state = all == ~0u ? SR_CoverageCell::kFull : any == 0 ? SR_CoverageCell::kEmpty : SR_CoverageCell::kPartial;
}

}  // namespace
#endif

void SR_WindingBuffer::ExpandShort(SR_CoverageCell& cell) noexcept {
#if defined(__SSE2__)
    const __m128i depth = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cell.words));
    const std::uint32_t sides = cell.words[4];
    BuildSubRows(SpreadColumns(sides & 0xFFFFu), SpreadColumns(sides >> 16), depth, cell);
#else
    (void)cell;
#endif
}

#if defined(__SSE2__)
void SR_WindingBuffer::FoldRowsPasses(std::uint32_t bits, std::uint32_t raised, const std::uint8_t* depth, SR_CoverageCell& cell) noexcept {
    const __m128i line = SpreadColumns(bits);
    BuildSubRows(line, _mm_xor_si128(line, SpreadColumns(raised)), _mm_loadu_si128(reinterpret_cast<const __m128i*>(depth)), cell);
}
#endif

void SR_WindingBuffer::FoldRows(std::int32_t pixel, std::uint32_t bits, SR_CoverageCell& cell) const noexcept {
#if defined(__SSE2__)
    const Pixel& passes = m_pixels[static_cast<std::size_t>(pixel)];
    if (passes.touched != 0 && !passes.counted && passes.touchedAgain == 0) {
        FoldRowsPasses(bits, static_cast<std::uint32_t>(passes.touched & ~passes.lowered), &m_depth[static_cast<std::size_t>(pixel) * 16], cell);
        return;
    }
#endif
    const std::uint32_t base = bits | (bits << 16);
    std::uint32_t set[8] = {};
    std::uint32_t clear[8] = {};
    if (!GatherPasses(pixel, set, clear)) {
        FoldLine(bits, cell);
        return;
    }
    std::uint32_t all = ~0u;
    std::uint32_t any = 0;
    for (int j = 0; j < 8; ++j) {
        const std::uint32_t word = (base | set[j]) & ~clear[j];
        cell.words[j] = word;
        all &= word;
        any |= word;
    }
    cell.state = all == ~0u ? SR_CoverageCell::kFull : any == 0 ? SR_CoverageCell::kEmpty : SR_CoverageCell::kPartial;
}

void SR_WindingBuffer::GatherLayer(const std::uint8_t* depth, std::uint16_t touched, std::uint16_t lowered, std::uint32_t* set,
                                   std::uint32_t* clear) noexcept {
    // bits of sub-rows 2j and 2j + 1 in word j, as the cell keeps them
    const std::uint32_t raisedBits = static_cast<std::uint32_t>(touched & ~lowered) * 0x10001u;
    const std::uint32_t loweredBits = static_cast<std::uint32_t>(lowered) * 0x10001u;
#if defined(__SSE2__)
    const __m128i depths = _mm_loadu_si128(reinterpret_cast<const __m128i*>(depth));
    for (int j = 0; j < 8; ++j) {
        const auto even = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpgt_epi8(depths, _mm_set1_epi8(static_cast<char>(2 * j)))));
        const auto odd = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpgt_epi8(depths, _mm_set1_epi8(static_cast<char>(2 * j + 1)))));
        const std::uint32_t deeper = even | (odd << 16);
        set[j] = deeper & raisedBits;
        clear[j] = deeper & loweredBits;
    }
#else
    for (int i = 0; i < 16; ++i) {
        if (((touched >> i) & 1u) == 0) continue;
        std::uint32_t* side = ((raisedBits >> i) & 1u) != 0 ? set : clear;
        for (int k = 0; k < depth[i]; ++k) side[k >> 1] |= 1u << (i + (k & 1) * 16);
    }
#endif
}

bool SR_WindingBuffer::GatherPasses(std::int32_t pixel, std::uint32_t* set, std::uint32_t* clear) const noexcept {
    const Pixel& p = m_pixels[static_cast<std::size_t>(pixel)];
    if (p.touched == 0) return false;
    // bits of sub-rows 2j and 2j + 1 in word j, as the cell keeps them
    if (p.counted) {
        const std::int8_t* block = Block(pixel);
#if defined(__SSE2__)
        // Sub-row k's bits, one 16-bit lane per sub-row (sub-rows 0 to 7 in the low vectors),
        // so that two neighbouring lanes read as one word of the cell.
        const __m128i zero = _mm_setzero_si128();
        __m128i setLow = zero;
        __m128i setHigh = zero;
        __m128i clearLow = zero;
        __m128i clearHigh = zero;
        for (std::uint32_t columns = p.touched; columns != 0; columns &= columns - 1) {
            const int i = __builtin_ctz(columns);
            const __m128i column = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + i * 16));
            const __m128i bit = _mm_set1_epi16(static_cast<short>(1u << i));
            const __m128i positive = _mm_cmpgt_epi8(column, zero);
            const __m128i negative = _mm_cmpgt_epi8(zero, column);
            setLow = _mm_or_si128(setLow, _mm_and_si128(_mm_unpacklo_epi8(positive, positive), bit));
            setHigh = _mm_or_si128(setHigh, _mm_and_si128(_mm_unpackhi_epi8(positive, positive), bit));
            clearLow = _mm_or_si128(clearLow, _mm_and_si128(_mm_unpacklo_epi8(negative, negative), bit));
            clearHigh = _mm_or_si128(clearHigh, _mm_and_si128(_mm_unpackhi_epi8(negative, negative), bit));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(set), setLow);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(set + 4), setHigh);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(clear), clearLow);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(clear + 4), clearHigh);
#else
        for (int i = 0; i < 16; ++i) {
            if (((p.touched >> i) & 1u) == 0) continue;
            const std::int8_t* column = block + i * 16;
            for (int k = 0; k < 16; ++k) {
                const std::uint32_t bit = 1u << (i + (k & 1) * 16);
                if (column[k] > 0) set[k >> 1] |= bit;
                else if (column[k] < 0) clear[k >> 1] |= bit;
            }
        }
#endif
    } else {
        // sub-row k lies on the far side of every pass deeper than k: a sample two passes
        // reach, one raising and one lowering, keeps the sample line's side
        GatherLayer(&m_depth[static_cast<std::size_t>(pixel) * 16], p.touched, p.lowered, set, clear);
        if (p.touchedAgain != 0) {
            std::uint32_t setAgain[8] = {};
            std::uint32_t clearAgain[8] = {};
            GatherLayer(&m_depthAgain[static_cast<std::size_t>(pixel) * 16], p.touchedAgain, p.loweredAgain, setAgain, clearAgain);
            for (int j = 0; j < 8; ++j) {
                const std::uint32_t raised = set[j] | setAgain[j];
                const std::uint32_t lowered = clear[j] | clearAgain[j];
                set[j] = raised & ~lowered;
                clear[j] = lowered & ~raised;
            }
        }
    }
    return true;
}
