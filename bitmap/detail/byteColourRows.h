#pragma once
#include "bitmap/BM_UncompressedBitmap.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

// Rows of a pixel map of any format seen as rows of byte colour (B, G, R, A or B, G, R, the
// memory order of a TGA file), and back, a strip of rows at a time so that no second copy of
// a whole image is ever made. The conversions are those of the format conversion; RGBA 64
// is narrowed here by keeping each channel's top byte.
namespace bitmap_detail {

enum class ByteColour { Bgr24, Bgra32 };

[[nodiscard]] constexpr int bytesOf(ByteColour colour) noexcept { return colour == ByteColour::Bgr24 ? 3 : 4; }

// Calls row(bytes, y) for every row y of the map whose pixel memory is data, from the bottom
// row up when bottomUp is set, with the row converted to colour. False when the map's format
// cannot be read, a conversion fails or row returns false.
[[nodiscard]] bool forEachColourRow(const BM_UncompressedBitmap& map, const std::uint8_t* data, ByteColour colour,
                                    bool bottomUp, const std::function<bool(const std::uint8_t*, std::int32_t)>& row);

// Fills the pixel memory data of the map (its format, size and row length) from rows of
// colour: fill(bytes, y) writes row y, top row first, into bytes. False when the map's format
// cannot be written, a conversion fails or fill returns false.
[[nodiscard]] bool fillFromColourRows(const BM_UncompressedBitmap& map, std::uint8_t* data, ByteColour colour,
                                      const std::function<bool(std::uint8_t*, std::int32_t)>& fill);

// A map of the format, size and row length of map over memory it does not own (data must hold
// map's dataSize bytes); null for a format that names no pixel type.
[[nodiscard]] std::unique_ptr<BM_UncompressedBitmap> wrapLike(const BM_UncompressedBitmap& map, std::uint8_t* data);

}  // namespace bitmap_detail
