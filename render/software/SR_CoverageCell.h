#pragma once
#include <cstdint>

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

    [[nodiscard]] int CountBits() const noexcept;
    // 1 full, 0 empty, set bits / 256 partial.
    [[nodiscard]] float Coverage() const noexcept;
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
