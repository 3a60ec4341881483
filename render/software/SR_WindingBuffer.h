#pragma once
#include "render/software/SR_CoverageCell.h"

#include <cstdint>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Eight bytes from eight bits: byte k all ones where bit k is set.
struct SR_WindingColumnBytes {
    std::uint64_t bytes[256] = {};
};
inline constexpr SR_WindingColumnBytes kWindingColumnBytes = [] {
    SR_WindingColumnBytes table;
    for (int b = 0; b < 256; ++b)
        for (int k = 0; k < 8; ++k)
            if (((b >> k) & 1) != 0) table.bytes[b] |= std::uint64_t{0xFF} << (8 * k);
    return table;
}();

// Where edges pass through the pixels of one row, per sub-column: an edge that passes sub-column
// t separates sub-rows 0 .. n - 1 from the row's sample line, and raises (+1) or lowers (-1) their
// counters. A sub-column that one edge passes keeps just that pass, and a second pass through it
// (the other side of a sliver, the other edge at a vertex) is kept beside the first; a pixel
// where a third pass meets a sub-column gets 256 signed counters (sub-column i, sub-row k at
// byte i * 16 + k).
// Resetting costs only the pixels passed since the last reset.
class SR_WindingBuffer {
public:
    SR_WindingBuffer(std::int32_t pixelCount, std::int32_t row);

    void Reset(std::int32_t row) noexcept;
    // One pass through sub-column t (t / 16 the pixel) over sub-rows 0 .. n - 1, n in 1 .. 16.
    void Add(std::int32_t t, int n, int step) noexcept {
        const auto pixel = static_cast<std::size_t>(t >> 4);
        const auto bit = static_cast<std::uint16_t>(1u << (t & 15));
        Pixel& p = m_pixels[pixel];
        if (p.touched == 0) m_passed.push_back(static_cast<std::int32_t>(pixel));
        if (p.counted || (p.touched & p.touchedAgain & bit) != 0) {
            AddCounted(t, n, step);
            return;
        }
        const bool again = (p.touched & bit) != 0;
        std::uint16_t& touched = again ? p.touchedAgain : p.touched;
        std::uint16_t& lowered = again ? p.loweredAgain : p.lowered;
        touched = static_cast<std::uint16_t>(touched | bit);
        if (step < 0) lowered = static_cast<std::uint16_t>(lowered | bit);
        (again ? m_depthAgain : m_depth)[static_cast<std::size_t>(t)] = static_cast<std::uint8_t>(n);
    }
    // The passes of one edge through pixel `pixel`: sub-column i (a bit of `columns`) over
    // sub-rows 0 .. depth[i] - 1; depth is zero outside `columns`. The same as Add per sub-column.
    // Inline: edge walks pass every pixel they reach here.
    void AddPixel(std::int32_t pixel, std::uint16_t columns, const std::uint8_t* depth, int step) noexcept {
        Pixel& p = m_pixels[static_cast<std::size_t>(pixel)];
        if (p.touched == 0) m_passed.push_back(pixel);
        if (!p.counted && ((p.touched & columns) == 0 || (p.touchedAgain & columns) == 0)) {
            // each sub-column's first pass, or else its second: the depths join those of the
            // other sub-columns in that layer
            const bool again = (p.touched & columns) != 0;
            std::uint16_t& touched = again ? p.touchedAgain : p.touched;
            std::uint16_t& lowered = again ? p.loweredAgain : p.lowered;
            touched = static_cast<std::uint16_t>(touched | columns);
            if (step < 0) lowered = static_cast<std::uint16_t>(lowered | columns);
            std::uint8_t* own = &(again ? m_depthAgain : m_depth)[static_cast<std::size_t>(pixel) * 16];
#if defined(__SSE2__)
            const __m128i joined = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(own)),
                                                _mm_loadu_si128(reinterpret_cast<const __m128i*>(depth)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(own), joined);
#else
            for (int i = 0; i < 16; ++i) own[i] = static_cast<std::uint8_t>(own[i] | depth[i]);
#endif
            return;
        }
        AddPixelCounted(pixel, columns, depth, step);
    }
    // Counters above 0 set their sample in the cell, below 0 clear it, 0 leave it. The cell
    // becomes partial.
    void Fold(std::int32_t pixel, SR_CoverageCell& cell) const noexcept;
    // The same for a cell whose sub-rows all hold `bits` (16 sub-columns) before the fold; the
    // cell comes out full, empty or partial as its samples are.
    void FoldRows(std::int32_t pixel, std::uint32_t bits, SR_CoverageCell& cell) const noexcept;
    // FoldRows kept short where each sub-column of the pixel has at most one pass: the cell gets
    // the pass depths and which sub-columns the passes flip, not its samples, and the count of
    // its samples is returned (0 .. 256; the state full, empty or partial as that count says).
    // ExpandShort turns such a partial cell into the one FoldRows gives. -1 (and the cell
    // unchanged) for a pixel with counters or none passed: FoldRows it.
    // Inline: every edge pixel of an opaque row nothing reached before is folded here.
    [[nodiscard]] int FoldShort(std::int32_t pixel, std::uint32_t bits, SR_CoverageCell& cell) const noexcept {
#if defined(__SSE2__)
        const Pixel& passes = m_pixels[static_cast<std::size_t>(pixel)];
        if (passes.touched == 0 || passes.counted || passes.touchedAgain != 0) return -1;
        return FoldShortPasses(bits, static_cast<std::uint32_t>(passes.touched & ~passes.lowered),
                               &m_depth[static_cast<std::size_t>(pixel) * 16], cell);
#else
        (void)pixel;
        (void)bits;
        (void)cell;
        return -1;
#endif
    }
#if defined(__SSE2__)
    // What FoldShort and FoldRows give for single passes that were never added to a buffer:
    // `depth` holds each sub-column's pass depth (0 where none passes) and `raised` the
    // sub-columns whose pass raises. For an edge walk that folds the pixels only it passes
    // as it goes.
    [[nodiscard]] static int FoldShortPasses(std::uint32_t bits, std::uint32_t raised, const std::uint8_t* depth,
                                             SR_CoverageCell& cell) noexcept {
        // sub-column i holds 16 samples on the line's side, less the depth of a pass that flips it
        const std::uint32_t flipBits = (bits ^ raised) & 0xFFFFu;
        const __m128i line = SpreadColumns(bits);
        const __m128i flip = SpreadColumns(flipBits);
        const __m128i depths = _mm_loadu_si128(reinterpret_cast<const __m128i*>(depth));
        const __m128i flipped = _mm_and_si128(depths, flip);
        const __m128i gained = _mm_add_epi8(_mm_and_si128(line, _mm_set1_epi8(16)), _mm_andnot_si128(line, flipped));
        const __m128i lost = _mm_and_si128(line, flipped);
        const __m128i zero = _mm_setzero_si128();
        const __m128i sums = _mm_sub_epi64(_mm_sad_epu8(gained, zero), _mm_sad_epu8(lost, zero));
        const int count = _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(cell.words), depths);
        cell.words[4] = (bits & 0xFFFFu) | (flipBits << 16);
        cell.words[5] = static_cast<std::uint32_t>(count);
        cell.state = count == SR_CoverageCell::kSamples ? SR_CoverageCell::kFull : count == 0 ? SR_CoverageCell::kEmpty : SR_CoverageCell::kPartial;
        return count;
    }
    static void FoldRowsPasses(std::uint32_t bits, std::uint32_t raised, const std::uint8_t* depth, SR_CoverageCell& cell) noexcept;
#endif
    // FoldRows for a pixel no pass reaches: every sub-row holds `bits`.
    static void FoldLine(std::uint32_t bits, SR_CoverageCell& cell) noexcept {
        if (bits == 0xFFFFu) {
            cell.state = SR_CoverageCell::kFull;
        } else if (bits == 0) {
            cell.state = SR_CoverageCell::kEmpty;
        } else {
            for (auto& word : cell.words) word = bits | (bits << 16);
            cell.state = SR_CoverageCell::kPartial;
        }
    }
    static void ExpandShort(SR_CoverageCell& cell) noexcept;
    // The sample count FoldShort gave a short cell.
    [[nodiscard]] static int ShortCount(const SR_CoverageCell& cell) noexcept { return static_cast<int>(cell.words[5]); }
    [[nodiscard]] bool IsPassed(std::int32_t pixel) const noexcept { return m_pixels[static_cast<std::size_t>(pixel)].touched != 0; }
    // The pixels passed since the reset, in the order they were first passed.
    [[nodiscard]] const std::vector<std::int32_t>& GetPassed() const noexcept { return m_passed; }

    // The counters of a pixel where passes met (only such a pixel has them).
    [[nodiscard]] const std::int8_t* Block(std::int32_t pixel) const noexcept {
        return &m_counters[static_cast<std::size_t>(pixel) * 256];
    }
    [[nodiscard]] std::int32_t GetRow() const noexcept { return m_row; }
    [[nodiscard]] std::int32_t GetPixelCount() const noexcept { return m_pixelCount; }

private:
#if defined(__SSE2__)
    // Byte i all ones where bit i of m (16 bits) is set: eight bytes looked up per half.
    static __m128i SpreadColumns(std::uint32_t m) noexcept {
        const std::uint64_t* bytes = kWindingColumnBytes.bytes;
        return _mm_set_epi64x(static_cast<long long>(bytes[(m >> 8) & 0xFFu]), static_cast<long long>(bytes[m & 0xFFu]));
    }
#endif

    struct Pixel {
        std::uint16_t touched = 0;       // sub-columns passed
        std::uint16_t lowered = 0;       // of those, the ones whose single pass lowers
        std::uint16_t touchedAgain = 0;  // sub-columns with a second pass (in m_depthAgain)
        std::uint16_t loweredAgain = 0;  // of those, the ones whose second pass lowers
        bool counted = false;            // the pixel keeps counters
    };

    void AddCounted(std::int32_t t, int n, int step) noexcept;
    // Passes through a pixel that keeps counters, or gets them now.
    void AddPixelCounted(std::int32_t pixel, std::uint16_t columns, const std::uint8_t* depth, int step) noexcept;
    // The pixel's counters; the single passes so far become counters when it has none yet.
    std::int8_t* Counters(std::int32_t pixel) noexcept;
    // The samples one layer of single passes sets and clears, as cell words.
    static void GatherLayer(const std::uint8_t* depth, std::uint16_t touched, std::uint16_t lowered, std::uint32_t* set,
                            std::uint32_t* clear) noexcept;
    // The samples the passes through the pixel set and clear, as cell words; false when none pass.
    bool GatherPasses(std::int32_t pixel, std::uint32_t* set, std::uint32_t* clear) const noexcept;

    std::int32_t m_row = 0;
    std::int32_t m_pixelCount = 0;
    std::vector<Pixel> m_pixels;
    std::vector<std::uint8_t> m_depth;       // per sub-column: n of its single pass
    std::vector<std::uint8_t> m_depthAgain;  // per sub-column: n of its second pass
    // Left as allocated: a pixel's block is cleared when it first gets counters, so the pages of
    // pixels that never do are not even touched.
    std::unique_ptr<std::int8_t[]> m_counters;
    std::vector<std::int32_t> m_passed;  // pixels passed since the reset
};
