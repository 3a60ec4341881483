#pragma once
#include <cstdint>

// Colour conversions between packed 8-bit RGB values and the hue-based models.
// A packed RGB value holds red in the low byte, then green, then blue; the top byte is 0 in
// every value made here and ignored on input (UT_BlendColors reads the top colour's alpha
// there). Hue is in degrees (0 up to 360); saturation, value and lightness run from 0 to 1.

// Black for a hue below -60 or at 420 and above (and for a hue that is not a number).
[[nodiscard]] std::uint32_t UT_HSVToRGB(float h, float s, float v) noexcept;
// Greys give hue 0 and saturation 0.
void UT_RGBToHSV(std::uint32_t rgb, float& h, float& s, float& v) noexcept;
void UT_RGBToHSL(std::uint32_t rgb, float& h, float& s, float& l) noexcept;
[[nodiscard]] std::uint32_t UT_HSLToRGB(float h, float s, float l) noexcept;
// One channel of the HSL conversion: m1 and m2 are the lower and upper levels, hue in
// degrees, brought into 0..360 by one turn at most.
[[nodiscard]] float UT_HSLChannel(float m1, float m2, float hue) noexcept;

// The top colour laid over the base colour with the top's alpha (bits 24 to 31 of top);
// the base's top byte is ignored and the result's is 0.
[[nodiscard]] std::uint32_t UT_BlendColors(std::uint32_t base, std::uint32_t top) noexcept;

// Two greys that stand out against a colour, for marks drawn over it.
struct UT_ContrastGreys {
    std::uint32_t first = 0;
    std::uint32_t second = 0;

    bool operator==(const UT_ContrastGreys&) const = default;
};
[[nodiscard]] UT_ContrastGreys UT_GetContrastGreys(std::uint32_t rgb) noexcept;
