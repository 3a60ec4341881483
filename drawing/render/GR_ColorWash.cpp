/*
 * Washes a colour out or highlights it by converting its packed channels to hue, saturation and
 * value, shifting the last two and converting back; the hue is passed on unchanged.
 */
#include "drawing/render/GR_ColorWash.h"

#include "platform/UT_ColorConversion.h"

#include <algorithm>
#include <cstdint>

namespace {

// A wash never brightens beyond this value.
constexpr float kWashValueCap = 0.9f;
// Greys (saturation below this) keep their saturation when highlighted.
constexpr float kHighlightGreySaturation = 0.1f;
// From this value on a highlight darkens by kHighlightDarken instead of brightening.
constexpr float kHighlightBrightValue = 0.85f;
constexpr float kHighlightDarken = 0.15f;

// Red goes into the lowest byte and alpha is dropped, so unpack needs the alpha passed in.
std::uint32_t pack(CM_ColorRGBA c) noexcept {
    return static_cast<std::uint32_t>(c.r) | (static_cast<std::uint32_t>(c.g) << 8) |
           (static_cast<std::uint32_t>(c.b) << 16);
}

CM_ColorRGBA unpack(std::uint32_t rgb, std::uint8_t alpha) noexcept {
    return {static_cast<std::uint8_t>(rgb & 0xFFu), static_cast<std::uint8_t>((rgb >> 8) & 0xFFu),
            static_cast<std::uint8_t>((rgb >> 16) & 0xFFu), alpha};
}

float unit(float v) noexcept { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

CM_ColorRGBA GR_WashColor(CM_ColorRGBA color, float amount) noexcept {
    float h = 0.0f;
    float s = 0.0f;
    float v = 0.0f;
    UT_RGBToHSV(pack(color), h, s, v);
    s = (1.0f - amount) * s;
    v = v + amount;
    // With amount 0.25 a value of 0.8 becomes 1.05 and is capped to 0.9.
    if (v > kWashValueCap) v = kWashValueCap;
    return unpack(UT_HSVToRGB(h, unit(s), unit(v)), color.a);
}

CM_ColorRGBA GR_HighlightColor(CM_ColorRGBA color, float amount) noexcept {
    float h = 0.0f;
    float s = 0.0f;
    float v = 0.0f;
    UT_RGBToHSV(pack(color), h, s, v);
    if (s >= kHighlightGreySaturation) s = s + (1.0f - s) * amount;
    // With amount 0.5 a value of 0.6 rises to 0.8, while 0.9 drops to 0.75, so bright colours
    // change visibly too.
    if (v < kHighlightBrightValue)
        v = v + (1.0f - v) * amount;
    else
        v = v - kHighlightDarken;
    const float a = static_cast<float>(color.a);
    // An alpha of 100 becomes 177.5, cut to 177.
    const auto alpha = static_cast<std::uint8_t>(a + (255.0f - a) * 0.5f);
    return unpack(UT_HSVToRGB(h, unit(s), unit(v)), alpha);
}
