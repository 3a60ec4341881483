#pragma once
#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Which of a pixel's 16 x 16 samples an object covers. Full and empty cells carry no bits;
// a partial cell keeps sixteen 16-bit sub-rows in eight words (sub-row k is the low half of
// word k / 2 when k is even, the high half otherwise); bit i of a sub-row is sub-column i,
// counted from the pixel's left. Sub-row 0 lies next to y = row + 1, sub-row 15 next to y = row.
struct SR_CoverageCell {
    enum State : std::int32_t { kFull = 0, kEmpty = 1, kPartial = 2 };
    static constexpr int kSide = 16;
    static constexpr int kSamples = kSide * kSide;

    std::int32_t state = kEmpty;
    std::uint32_t words[8] = {};

    void SetFull() noexcept { state = kFull; }
    void SetEmpty() noexcept { state = kEmpty; }
    // Full becomes partial with every bit set, empty partial with none; partial is unchanged.
    void Expand() noexcept;

    void SetRightOf(int k) noexcept;
    void SetLeftOf(int k) noexcept;
    void AddRightOf(int k) noexcept;
    void KeepLeftOf(int k) noexcept;
    void Union(const SR_CoverageCell& other) noexcept;
    void Intersect(const SR_CoverageCell& other) noexcept;
    void Subtract(const SR_CoverageCell& other) noexcept;
    void Invert() noexcept;
    // Empty when the coverage fraction is below t, full otherwise.
    void Threshold(float t) noexcept;
    // These normalise a partial cell whose bits are all set (all clear) before answering.
    // Inline: the compositor asks after every cell it paints.
    bool IsFull() noexcept {
        if (state == kPartial) {
            std::uint32_t all = ~0u;
            for (auto w : words) all &= w;
            if (all == ~0u) state = kFull;
        }
        return state == kFull;
    }
    bool IsEmpty() noexcept {
        if (state == kPartial) {
            std::uint32_t any = 0;
            for (auto w : words) any |= w;
            if (any == 0) state = kEmpty;
        }
        return state == kEmpty;
    }
    // Screen-door transparency: keeps about alpha of the samples, in a pattern that changes with
    // a process-wide dither counter so that overlapping layers do not keep the same samples.
    void Thin(float alpha) noexcept;

    // Inline: every composite of a partial cell counts its samples.
    [[nodiscard]] int CountBits() const noexcept {
        if (state == kFull) return kSamples;
        if (state == kEmpty) return 0;
#if defined(__SSE2__)
        // the same bit count on both halves of the cell at once, the byte sums added by sad
        // (the build targets plain x86-64, where std::popcount becomes a library call)
        const __m128i m1 = _mm_set1_epi8(0x55);
        const __m128i m2 = _mm_set1_epi8(0x33);
        const __m128i m4 = _mm_set1_epi8(0x0F);
        auto bytes = [&](__m128i v) {
            v = _mm_sub_epi8(v, _mm_and_si128(_mm_srli_epi16(v, 1), m1));
            v = _mm_add_epi8(_mm_and_si128(v, m2), _mm_and_si128(_mm_srli_epi16(v, 2), m2));
            return _mm_and_si128(_mm_add_epi8(v, _mm_srli_epi16(v, 4)), m4);
        };
        const __m128i low = bytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(words)));
        const __m128i high = bytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(words + 4)));
        const __m128i sums = _mm_sad_epu8(_mm_add_epi8(low, high), _mm_setzero_si128());
        return _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums));
#else
        int n = 0;
        for (auto w : words) n += std::popcount(w);
        return n;
#endif
    }
    // 1 full, 0 empty, set bits / 256 partial.
    [[nodiscard]] float Coverage() const noexcept {
        if (state == kFull) return 1.0f;
        if (state == kEmpty) return 0.0f;
        return static_cast<float>(CountBits()) / static_cast<float>(kSamples);
    }
    [[nodiscard]] bool GetSample(int subColumn, int subRow) const noexcept;
    [[nodiscard]] std::uint16_t GetSubRow(int k) const noexcept {
        return static_cast<std::uint16_t>(words[k >> 1] >> ((k & 1) * 16));
    }
    void SetSubRow(int k, std::uint16_t bits) noexcept {
        const int shift = (k & 1) * 16;
        words[k >> 1] = (words[k >> 1] & ~(0xFFFFu << shift)) | (std::uint32_t(bits) << shift);
    }

    // The dither counter is shared by every render of the process, so a render depends on the
    // renders before it; tests and reference images reset it first.
    static void ResetDitherIndex() noexcept;
    [[nodiscard]] static std::uint32_t LeftOfWord(int k) noexcept;
};
