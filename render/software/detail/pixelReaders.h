#pragma once
#include "render/software/SR_Color.h"

#include <cstdint>

// Reads the pixel that starts at pixel into an unpremultiplied colour.
using SR_PixelReader = void (*)(const std::uint8_t* pixel, SR_Color& out);

// The reader of a pixel-map format code; null for formats the textures cannot read (64-bit
// RGBA, the HSV formats, the palette and sub-byte formats).
[[nodiscard]] SR_PixelReader pixelReaderFor(std::uint16_t format);
