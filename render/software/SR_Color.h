#pragma once
#include <cstdint>

// Colour of the software renderer: blue, green and red on a 0..255 scale, alpha on 0..1.
// Whether the channels are premultiplied by alpha is said wherever a colour is used; every
// shader answers premultiplied colours. No channel is ever clamped here: colour transforms
// may push channels outside their scale, and the row writers clamp when they store pixels.
struct SR_Color {
    float blue = 0.0f;
    float green = 0.0f;
    float red = 0.0f;
    float alpha = 0.0f;

    // Four bytes red, green, blue, alpha in memory order; alpha becomes byte / 255.
    [[nodiscard]] static SR_Color FromBytes(const std::uint8_t* rgba);
    [[nodiscard]] static SR_Color FromBytesPremultiplied(const std::uint8_t* rgba);
    // Unpremultiplied floats in, premultiplied colour out.
    [[nodiscard]] static SR_Color FromFloatsPremultiplied(float red, float green, float blue, float alpha);
    [[nodiscard]] static SR_Color Opaque(float red, float green, float blue) { return {blue, green, red, 1.0f}; }
    [[nodiscard]] static SR_Color Zero() { return {}; }

    [[nodiscard]] SR_Color Premultiplied() const { return {blue * alpha, green * alpha, red * alpha, alpha}; }
    // Premultiplied this over premultiplied below.
    [[nodiscard]] SR_Color Over(const SR_Color& below) const;
    // Premultiplied this over an opaque background; the result is opaque.
    [[nodiscard]] SR_Color OverBackground(float backBlue, float backGreen, float backRed) const;

    bool operator==(const SR_Color&) const = default;
};
