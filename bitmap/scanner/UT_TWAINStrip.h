#pragma once
#include "bitmap/scanner/UT_TWAINTypes.h"

#include <cstdint>
#include <optional>
#include <span>

// The conversion of scanned strips into pixel-map rows. Destinations are 1-bit maps (a set
// bit is white), 8-bit grey maps and 24-bit RGB maps, named by their bits per pixel.
//
//   destination  source samples, bits per pixel   each destination pixel
//   8-bit grey   1, 1    255 where the pixel's bit is set (most significant bit first), else 0
//   8-bit grey   1, 8    the row's bytes copied
//   8-bit grey   1, 16   the high byte of the sample
//   8-bit grey   3, 24   the largest of the three samples
//   8-bit grey   3, 48   the high byte of the largest of the three samples
//   1-bit        1, 1    the row's bytes copied
//   24-bit RGB   3, 24   the row's bytes copied
//   24-bit RGB   3, 48   the high byte of each of the three samples, in order
//
// A copied row takes the source's bytes per row, at most the destination's. 16-bit samples
// are in the host's byte order.

// The map an image of this layout is delivered in: 1, 8 or 24 bits per pixel; always 8 when
// grey is wanted. None for a layout the table does not convert (4 samples, for instance).
[[nodiscard]] std::optional<int> UT_TWAINDestinationBits(int samplesPerPixel, int bitsPerPixel, bool wantsGrey) noexcept;

// Whether a strip the source claims to have written lies inside a destination of
// destinationWidth x destinationHeight pixels and inside the bytes handed to the source:
// its rows from yOffset on fit the height, each source row holds at least the image's width
// in pixels, the image is no wider than the destination, and rows x bytesPerRow fit in
// bufferBytes. A strip that does not is refused whole.
[[nodiscard]] bool UT_TWAINStripFits(const UT_TWAINImageInfo& info, const UT_TWAINImageMemXfer& strip,
                                     std::int32_t destinationWidth, std::int32_t destinationHeight,
                                     std::uint64_t bufferBytes) noexcept;

// Converts one row of info.imageWidth pixels into a destination row by the table. False,
// with the row untouched, for a combination the table does not hold or for rows too short
// for the width.
[[nodiscard]] bool UT_TWAINConvertRow(int destinationBits, const UT_TWAINImageInfo& info,
                                      std::span<const std::uint8_t> source, std::span<std::uint8_t> destination) noexcept;
