#pragma once
#include <QtGui/QImage>

#include <cstdint>

// Pixel operations that recolour the program's grey icons. Each changes a 32-bit image in
// place, keeps every pixel's alpha and does nothing to a null image or one of another depth.
// Colours are 0xAARRGGBB words; their alpha is ignored.

// Maps each pixel's grey level L (the smallest of red, green, blue) through the curve
// (0, 0), (64, dark), (191, light), (255, 255), channel by channel, and adds each channel's
// excess over L back, scaled into the room left above the mapped value.
void GUT_TintThreeTone(QImage& image, std::uint32_t darkColor, std::uint32_t lightColor);
// The same with the straight line from colour a at level 0 to colour b at level 255.
void GUT_TintTwoTone(QImage& image, std::uint32_t colorA, std::uint32_t colorB);

// Moves the colour of pixel (0, 0) towards the target, keeping black and white where they are.
// The mapping divides by the levels of reference and target and by the reference's channels:
// a reference or target of level 0 or 255 leaves the image unchanged, and a reference
// channel of 0 or 255 leaves that channel unchanged in every pixel.
void GUT_ColorizeToReference(QImage& image, std::uint32_t targetColor);

// Hard-light blend of one channel (base) with a blend byte: darkens below 128, lightens above.
[[nodiscard]] std::uint8_t GUT_HardLightChannel(std::uint8_t base, std::uint8_t blend);

// Blends an 8-bit mask (its raw bytes) over the red, green and blue of a 32-bit image of the
// same size with GUT_HardLightChannel; nothing happens when the sizes or depths differ.
void GUT_ApplyShadowMask(QImage& image, const QImage& mask);
