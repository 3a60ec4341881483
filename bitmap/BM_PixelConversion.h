#pragma once
#include "bitmap/BM_PixelTypes.h"

#include <algorithm>
#include <cstdint>

// Per-pixel conversions between the pixel formats: pure integer functions of one source pixel,
// inlined by the row converters of the format conversion. A colour is carried as the
// canonical BM_PixelBgra32 value. None of them rounds: narrowing keeps a channel's top bits,
// widening shifts it left and leaves the low bits zero (a 5-bit 31 widens to 248, not 255).
//
// Bit layouts (bit 0 least significant; 16-bit pixels are native little-endian words):
//   Bgra16: red 0-4, green 5-9, blue 10-14, alpha flag 15
//   Argb16: alpha flag 0, red 1-5, green 6-10, blue 11-15
//   Pixel8: red 0-1, green 2-4, blue 5-7 (2-3-3 colour, no alpha)
//   Pixel4 / Pixel2 / Pixel1: 2, 4 or 8 pixels a byte, the first in the most significant bits

inline constexpr std::uint8_t kBM_Opaque = 255;
// An 8-bit alpha of this or more sets the one-bit alpha flag of the 16-bit formats.
inline constexpr std::uint8_t kBM_OneBitAlphaThreshold = 16;

[[nodiscard]] constexpr BM_PixelBgra32 BM_MakeColor(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                                    std::uint8_t a = kBM_Opaque) noexcept {
    BM_PixelBgra32 c;
    c.b = b;
    c.g = g;
    c.r = r;
    c.a = a;
    return c;
}

// 16-bit colour.

namespace bm_pixel_detail {
constexpr std::uint16_t kField5 = 0x1F;
constexpr int kField5Shift = 3;  // 8-bit channel to 5-bit field: keep the top five bits
[[nodiscard]] constexpr std::uint8_t widen5(unsigned field) noexcept {
    return static_cast<std::uint8_t>((field & kField5) << kField5Shift);
}
[[nodiscard]] constexpr unsigned narrow5(std::uint8_t channel) noexcept { return channel >> kField5Shift; }
[[nodiscard]] constexpr bool alphaFlag(std::uint8_t alpha) noexcept { return alpha >= kBM_OneBitAlphaThreshold; }
}  // namespace bm_pixel_detail

[[nodiscard]] constexpr BM_PixelBgra32 BM_ColorFromBgra16(std::uint16_t word) noexcept {
    using namespace bm_pixel_detail;
    return BM_MakeColor(widen5(word), widen5(word >> 5), widen5(word >> 10), (word & 0x8000) ? kBM_Opaque : 0);
}

[[nodiscard]] constexpr BM_PixelBgra32 BM_ColorFromArgb16(std::uint16_t word) noexcept {
    using namespace bm_pixel_detail;
    return BM_MakeColor(widen5(word >> 1), widen5(word >> 6), widen5(word >> 11), (word & 1) ? kBM_Opaque : 0);
}

// The alpha flag is set for an alpha of 16 or more; callers with no alpha pass 255.
[[nodiscard]] constexpr std::uint16_t BM_Bgra16FromColor(BM_PixelBgra32 c) noexcept {
    using namespace bm_pixel_detail;
    return static_cast<std::uint16_t>(narrow5(c.r) | (narrow5(c.g) << 5) | (narrow5(c.b) << 10) |
                                      (alphaFlag(c.a) ? 0x8000u : 0u));
}

[[nodiscard]] constexpr std::uint16_t BM_Argb16FromColor(BM_PixelBgra32 c) noexcept {
    using namespace bm_pixel_detail;
    return static_cast<std::uint16_t>((alphaFlag(c.a) ? 1u : 0u) | (narrow5(c.r) << 1) | (narrow5(c.g) << 6) |
                                      (narrow5(c.b) << 11));
}

// Moves the three fields and the flag between the two 16-bit layouts unchanged.
[[nodiscard]] constexpr std::uint16_t BM_Bgra16FromArgb16(std::uint16_t word) noexcept {
    return static_cast<std::uint16_t>(((word >> 1) & 0x7FFF) | ((word & 1u) << 15));
}
[[nodiscard]] constexpr std::uint16_t BM_Argb16FromBgra16(std::uint16_t word) noexcept {
    return static_cast<std::uint16_t>(((word << 1) & 0xFFFE) | ((word >> 15) & 1u));
}

// 2-3-3 colour byte.

[[nodiscard]] constexpr BM_PixelBgra32 BM_ColorFromPixel8(std::uint8_t v) noexcept {
    return BM_MakeColor(static_cast<std::uint8_t>((v & 0x03) << 6), static_cast<std::uint8_t>(((v >> 2) & 0x07) << 5),
                        static_cast<std::uint8_t>(v & 0xE0));
}

// Alpha is dropped.
[[nodiscard]] constexpr std::uint8_t BM_Pixel8FromColor(BM_PixelBgra32 c) noexcept {
    return static_cast<std::uint8_t>((c.b & 0xE0) | ((c.g >> 3) & 0x1C) | (c.r >> 6));
}

// Grey levels. The grey of a colour is BM_GreyOf (the largest of red, green and blue).

[[nodiscard]] constexpr BM_PixelBgra32 BM_ColorFromGrey(std::uint8_t level) noexcept {
    return BM_MakeColor(level, level, level);
}

// Sub-byte pixels: pixel i (0 = leftmost) of a byte, as a raw value and widened to 8 bits.
template <int Bits>
[[nodiscard]] constexpr std::uint8_t BM_SubBytePixel(std::uint8_t byte, int i) noexcept {
    static_assert(Bits == 1 || Bits == 2 || Bits == 4);
    return static_cast<std::uint8_t>((byte >> (8 - Bits - Bits * i)) & ((1 << Bits) - 1));
}

[[nodiscard]] constexpr std::uint8_t BM_GreyFromPixel4(std::uint8_t p) noexcept {
    return static_cast<std::uint8_t>((p & 0x0F) << 4);
}
[[nodiscard]] constexpr std::uint8_t BM_GreyFromPixel2(std::uint8_t p) noexcept {
    return static_cast<std::uint8_t>((p & 0x03) << 6);
}
[[nodiscard]] constexpr std::uint8_t BM_GreyFromPixel1(std::uint8_t p) noexcept { return (p & 1) ? 255 : 0; }

// Byte with 1-bit pixel i (0 = bit 7) replaced by the low bit of value.
[[nodiscard]] constexpr std::uint8_t BM_SetPixel1(std::uint8_t byte, int i, std::uint8_t value) noexcept {
    const auto mask = static_cast<std::uint8_t>(0x80u >> i);
    return static_cast<std::uint8_t>((byte & ~mask) | ((value & 1) ? mask : 0));
}

// HSV. The hue circle has 256 units in six sectors of 128/3 units: red at 0, green at 85 1/3,
// blue at 170 2/3 (85 and 170 rounded down).

// Hue, saturation and value of a colour. V is the largest channel; S is delta * 255 / max
// (truncated); a grey or black gives H = S = 0.
[[nodiscard]] constexpr BM_Hsv BM_RgbToHsv(std::uint8_t r, std::uint8_t g, std::uint8_t b) noexcept {
    constexpr int kSectorOffset[3] = {0, 85, 170};  // red, green, blue: centres rounded down
    constexpr int kSectorThirds[3] = {0, 1, 2};     // the thirds those offsets dropped
    constexpr int kHalfSector = 128;                // half a sector is kHalfSector / 3 hue units
    const int maxC = std::max({r, g, b});
    const int minC = std::min({r, g, b});
    BM_Hsv hsv;
    hsv.v = static_cast<std::uint8_t>(maxC);
    if (maxC == 0 || maxC == minC) return hsv;
    const int delta = maxC - minC;
    hsv.s = static_cast<std::uint8_t>(delta * 255 / maxC);
    int sector = 2;
    int difference = r - g;
    if (r == maxC) {
        sector = 0;
        difference = g - b;
    } else if (g == maxC) {
        sector = 1;
        difference = b - r;
    }
    // The exact hue within the sector, difference * 128 / (3 * delta) plus the third that
    // the offset dropped, rounded to the nearest unit: colour -> HSV -> colour then comes
    // back as closely as 256 hue units allow. floor((2n + d) / 2d) for either sign of n.
    const int numerator = 2 * (difference * kHalfSector + kSectorThirds[sector] * delta) + 3 * delta;
    const int denominator = 2 * 3 * delta;
    const int term = numerator >= 0 ? numerator / denominator : -((-numerator + denominator - 1) / denominator);
    hsv.h = static_cast<std::uint8_t>((kSectorOffset[sector] + term) & 0xFF);
    return hsv;
}

// The colour of an HSV value with the given alpha. Integer divisions truncate, in exactly
// this grouping; S = 0 gives the grey V whatever H is.
[[nodiscard]] constexpr BM_PixelBgra32 BM_HsvToRgb(BM_Hsv hsv, std::uint8_t a = kBM_Opaque) noexcept {
    const unsigned v = hsv.v;
    const unsigned s = hsv.s;
    if (s == 0) return BM_MakeColor(hsv.v, hsv.v, hsv.v, a);
    const unsigned sector = (3u * hsv.h) >> 7;            // 0 to 5
    const unsigned f = ((3u * hsv.h) & 127u) * 2u;        // 0 to 254
    const auto p = static_cast<std::uint8_t>((255u - s) * v / 255u);
    const auto q = static_cast<std::uint8_t>((255u - s * f / 255u) * v / 255u);
    const auto t = static_cast<std::uint8_t>((255u - (255u - f) * s / 255u) * v / 255u);
    const auto vv = hsv.v;
    switch (sector) {
    case 0: return BM_MakeColor(vv, t, p, a);
    case 1: return BM_MakeColor(q, vv, p, a);
    case 2: return BM_MakeColor(p, vv, t, a);
    case 3: return BM_MakeColor(p, q, vv, a);
    case 4: return BM_MakeColor(t, p, vv, a);
    default: return BM_MakeColor(vv, p, q, a);
    }
}
