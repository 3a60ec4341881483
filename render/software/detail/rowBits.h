#pragma once
// One bit per pixel of a row in 64-bit words: bit i & 63 of word i >> 6 is pixel i. Ranges are
// inclusive pixel indices inside the row; searches read one word per 64 pixels.
#include <bit>
#include <cstdint>
#include <vector>

namespace srDetail {

using RowBits = std::vector<std::uint64_t>;

inline std::size_t rowBitWords(std::int32_t width) { return (static_cast<std::size_t>(width) + 63) / 64; }

// Bits lo .. hi of the word holding both (lo and hi counted within the row).
inline std::uint64_t bitRange(std::int32_t lo, std::int32_t hi) noexcept {
    return (~0ull >> (63 - (hi & 63))) & (~0ull << (lo & 63));
}

inline bool testBit(const std::uint64_t* words, std::int32_t i) noexcept { return (words[i >> 6] >> (i & 63)) & 1u; }

inline void setBit(std::uint64_t* words, std::int32_t i) noexcept { words[i >> 6] |= 1ull << (i & 63); }

// Sets bit i where on holds, without a branch (for conditions as likely as not).
inline void setBitIf(std::uint64_t* words, std::int32_t i, bool on) noexcept {
    words[i >> 6] |= static_cast<std::uint64_t>(on) << (i & 63);
}

template <bool kSet>
void writeRange(std::uint64_t* words, std::int32_t lo, std::int32_t hi) noexcept {
    if (lo > hi) return;
    const std::int32_t first = lo >> 6;
    const std::int32_t last = hi >> 6;
    if (first == last) {
        if constexpr (kSet) words[first] |= bitRange(lo, hi);
        else words[first] &= ~bitRange(lo, hi);
        return;
    }
    if constexpr (kSet) words[first] |= bitRange(lo, 63);
    else words[first] &= ~bitRange(lo, 63);
    for (std::int32_t w = first + 1; w < last; ++w) words[w] = kSet ? ~0ull : 0ull;
    if constexpr (kSet) words[last] |= bitRange(0, hi);
    else words[last] &= ~bitRange(0, hi);
}

inline void setRange(std::uint64_t* words, std::int32_t lo, std::int32_t hi) noexcept { writeRange<true>(words, lo, hi); }
inline void clearRange(std::uint64_t* words, std::int32_t lo, std::int32_t hi) noexcept { writeRange<false>(words, lo, hi); }

// The first pixel in lo .. hi whose bit equals kValue, or -1.
template <bool kValue>
std::int32_t findBit(const std::uint64_t* words, std::int32_t lo, std::int32_t hi) noexcept {
    if (lo > hi) return -1;
    const std::int32_t last = hi >> 6;
    std::int32_t w = lo >> 6;
    std::uint64_t word = (kValue ? words[w] : ~words[w]) & (~0ull << (lo & 63));
    for (;;) {
        if (w == last) word &= bitRange(0, hi);
        if (word != 0) return (w << 6) + std::countr_zero(word);
        if (w == last) return -1;
        ++w;
        word = kValue ? words[w] : ~words[w];
    }
}

}  // namespace srDetail
