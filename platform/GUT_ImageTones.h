#pragma once
#include <QtGui/QImage>

#include <cstdint>

// Pixel operations that recolour the program's grey icons. Both change a 32-bit image in
// place, keep every pixel's alpha and do nothing to a null image or one of another depth.

// Maps each pixel's grey level L (the smallest of red, green, blue) through the curve
// (0, 0), (64, shadow), (191, highlight), (255, 255), channel by channel, and adds each
// channel's excess over L back, scaled into the room left above the mapped value. Colours
// are 0xAARRGGBB; their alpha is ignored.
void GUT_ColorizeImage(QImage& image, std::uint32_t shadowColor, std::uint32_t highlightColor);

// Hard-light blend of one channel (base) with a blend byte: darkens below 128, lightens above.
[[nodiscard]] std::uint8_t GUT_HardLightChannel(std::uint8_t base, std::uint8_t blend);

// Blends an 8-bit mask (its raw bytes) over the red, green and blue of a 32-bit image of the
// same size with GUT_HardLightChannel; nothing happens when the sizes or depths differ.
void GUT_ApplyShadowMask(QImage& image, const QImage& mask);
