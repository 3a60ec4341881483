#pragma once
#include <cstdint>

// A colour of four bytes: red, green, blue and alpha (255 opaque), in that order.
struct CM_ColorRGBA {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    constexpr CM_ColorRGBA() = default;
    constexpr CM_ColorRGBA(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
        : r(red), g(green), b(blue), a(alpha) {}

    bool operator==(const CM_ColorRGBA&) const = default;
};
