#pragma once
#include "bitmap/BM_Bitmap.h"
#include "bitmap/BM_PixelMap.h"
#include "bitmap/BM_PixelTypes.h"
#include "bitmap/BM_UncompressedBitmap.h"

#include <array>
#include <cstdint>
#include <optional>

class BM_RLECompressedGray8Bitmap;

// Whole-image operations on grey and one-bit pixel maps for scanned drawings and textures:
// the one-bit ink mask of a grey scan (with optional thickening and thinning of its lines),
// inverting and flipping pixel memory, stretching grey levels, and expanding a run-length
// grey bitmap. One-bit masks are BM_PixelMap<BM_Pixel1>: pixel (x, y) is bit 7 - x % 8 of
// byte x / 8 of row y. Kernels are (2r + 1) x (2r + 1) grey maps whose non-zero pixels form
// the stamp. Each operation pins the memory it uses for its run; a map whose pixels cannot be
// reloaded, or whose rows do not fit its memory, makes it change nothing (and return false).

using BM_MaskMap = BM_PixelMap<BM_Pixel1>;
using BM_GrayMap = BM_PixelMap<BM_PixelGray8>;

// Largest kernel radius: stamps are at most 31 x 31 pixels.
inline constexpr int kBM_MaxKernelRadius = 15;

// Complements every byte of the pixel rows (pixelDataSize bytes; attached records stay).
[[nodiscard]] bool BM_InvertBitmap(BM_UncompressedBitmap& map);
// Exchanges row k with row height - 1 - k, whole rows of the row stride.
[[nodiscard]] bool BM_FlipVertically(BM_UncompressedBitmap& map);

// The table of BM_StretchGrayLevels: 0 below low, a ramp from outLow towards outHigh between
// low and high (a value outside 0 ... 255 becomes 255), 255 from high on (from low on when
// high <= low); every entry 0 when low is 255.
[[nodiscard]] std::array<std::uint8_t, 256> BM_GrayLevelTable(std::uint8_t low, std::uint8_t high,
                                                              std::uint8_t outLow, std::uint8_t outHigh);
// Maps every pixel of every row through BM_GrayLevelTable.
[[nodiscard]] bool BM_StretchGrayLevels(BM_GrayMap& map, std::uint8_t low, std::uint8_t high, std::uint8_t outLow,
                                        std::uint8_t outHigh);

// Makes kernel (2r + 1) x (2r + 1): 255 where (i - r)^2 + (j - r)^2 <= r^2, else 0. False,
// kernel unchanged, for r outside 0 ... kBM_MaxKernelRadius.
[[nodiscard]] bool BM_MakeDiscKernel(int r, BM_GrayMap& kernel);
// Sets mask pixel (x - r + kx, y - r + ky) for every non-zero kernel pixel (kx, ky); pixels
// outside the mask are skipped.
void BM_StampKernel(std::int32_t x, std::int32_t y, BM_MaskMap& mask, const BM_GrayMap& kernel, int r);
// Sets mask pixel (x, y); nothing outside the mask.
void BM_SetMaskBit(std::int32_t x, std::int32_t y, BM_MaskMap& mask);
// Erodes the mask by steps pixels in city-block distance; row 0 and column 0 count as
// background, the right and bottom edges do not. Nothing for steps of 0 or below.
[[nodiscard]] bool BM_ErodeMask(BM_MaskMap& mask, int steps);

// Builds the ink mask of a grey scan in mask (resized to the scan's size): a pixel is ink when
// its grey is at most threshold; with thickening radius b each ink pixel stamps a disc of
// radius b, and the result is then eroded by b - c pixels, c the thinning (both at most 15; b
// is raised to c when c is larger). In the mask ink is 0 and background 1. The grey map is
// left inverted, and with b > 1 and c <= b - 2 its pixels outside the thickened mask are also
// set to 0. Gives whether the scan holds at most two distinct grey values; nothing, with both
// maps unchanged, when a map's pixels cannot be had.
[[nodiscard]] std::optional<bool> BM_ThresholdToMask(BM_GrayMap& grey, BM_MaskMap& mask, int threshold,
                                                     int thickening, int thinning);
// Makes dst a one-bit copy of src (any readable format, at src's size): 1 where the grey
// level is at least threshold.
[[nodiscard]] bool BM_ThresholdToBits(BM_MaskMap& dst, const BM_Bitmap& src, int threshold);
// Writes the image of a run-length grey bitmap into dst (BM_RLECompressedGray8Bitmap::DecodeInto).
[[nodiscard]] bool BM_ExpandRunLengthGray8(BM_GrayMap& dst, const BM_RLECompressedGray8Bitmap& src);
