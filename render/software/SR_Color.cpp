/*
 * Builds blue-first float colours from red-first input and blends premultiplied colours
 * source-over, without clamping.
 */
#include "render/software/SR_Color.h"

namespace {

constexpr float kByteScale = 1.0f / 255.0f;

}  // namespace

SR_Color SR_Color::FromBytes(const std::uint8_t* rgba) {
    // Only alpha is rescaled: bytes 255, 0, 0, 51 give red 255 and alpha 0.2.
    return {static_cast<float>(rgba[2]), static_cast<float>(rgba[1]), static_cast<float>(rgba[0]),
            static_cast<float>(rgba[3]) * kByteScale};
}

SR_Color SR_Color::FromBytesPremultiplied(const std::uint8_t* rgba) { return FromBytes(rgba).Premultiplied(); }

SR_Color SR_Color::FromFloatsPremultiplied(float red, float green, float blue, float alpha) {
    return {blue * alpha, green * alpha, red * alpha, alpha};
}

SR_Color SR_Color::Over(const SR_Color& below) const {
    // The share of the lower colour that shows through: red 100 at alpha 0.5 over opaque red 80
    // gives 100 + 0.5 * 80 = 140.
    const float rest = 1.0f - alpha;
    return {blue + rest * below.blue, green + rest * below.green, red + rest * below.red, alpha + rest * below.alpha};
}

SR_Color SR_Color::OverBackground(float backBlue, float backGreen, float backRed) const {
    const float rest = 1.0f - alpha;
    return {blue + rest * backBlue, green + rest * backGreen, red + rest * backRed, 1.0f};
}
