/*
 * Copies clipped pixel rectangles between maps, moves single alpha bytes between 32-bit and 8-bit
 * maps, and turns weighted channel sums into finished pixels. The public overloads only fix the
 * pixel types and byte positions, then hand over to one shared routine per task. Both rectangle
 * routines clip first, leave early on an empty result, and touch raw bytes only inside the
 * callback of withPinnedPair, while both pins are held. The row writer pins its destination alone
 * and does no clipping, so its caller must keep the row and count in range.
 */
#include "bitmap/BM_CopyRect.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {
using BufferPin = UT_CacheablePtrRef<BM_CacheableBitmapBuffer>;
constexpr std::uint8_t kOpaque = 255;
constexpr std::ptrdiff_t kAlphaByte = 3;  // alpha of the 32-bit formats that carry it last

// Signed 64-bit sides let a start beyond the edge of a map show up as a negative size, which
// IsEmpty treats like zero.
struct ClippedRect {
    std::int64_t width = 0;
    std::int64_t height = 0;
    [[nodiscard]] bool IsEmpty() const noexcept { return width <= 0 || height <= 0; }
};

ClippedRect clip(const BM_Bitmap& dst, unsigned dstX, unsigned dstY, unsigned width, unsigned height,
                 const BM_Bitmap& src, unsigned srcX, unsigned srcY) {
    ClippedRect rect;
    // Widening comes before the subtraction because an unsigned difference would wrap to a huge
    // width. With a source 100 wide and a request for 20, srcX 90 leaves 10 columns, while srcX
    // 120 gives -20 and so an empty rectangle.
    rect.width = std::min({std::int64_t{width}, std::int64_t{src.GetWidth()} - srcX,
                           std::int64_t{dst.GetWidth()} - dstX});
    rect.height = std::min({std::int64_t{height}, std::int64_t{src.GetHeight()} - srcY,
                            std::int64_t{dst.GetHeight()} - dstY});
    return rect;
}

std::ptrdiff_t byteOffset(const BM_UncompressedBitmap& map, std::int64_t x, std::int64_t y) {
    // The multiplication by bits comes before the division by 8: x = 5 at 24 bits per pixel gives
    // 120 / 8 = byte 15 of the row.
    return static_cast<std::ptrdiff_t>(y * map.GetBytesPerRow() + x * map.GetBitsPerPixel() / 8);
}

// Pins the source, then the destination, and hands their pixel memory to visit; nothing when
// either has no pixels in memory. The destination's pin goes first.
template <class Visit>
void withPinnedPair(const BM_UncompressedBitmap& src, BM_UncompressedBitmap& dst, Visit&& visit) {
    // Both pins are locals of this function, so the pointers given to visit must not be kept after
    // it returns.
    BufferPin srcPin;
    BufferPin dstPin;
    if (!src.LockPixels(srcPin) || !dst.LockPixels(dstPin)) return;
    const BM_CacheableBitmapBuffer* from = srcPin.GetConst();
    BM_CacheableBitmapBuffer* to = dstPin.Get();
    if (!from || !to || !from->GetData() || !to->GetData()) return;
    visit(from->GetData(), to->GetData());
}

void copyRect(BM_UncompressedBitmap& dst, unsigned dstX, unsigned dstY, unsigned width, unsigned height,
              const BM_UncompressedBitmap& src, unsigned srcX, unsigned srcY) {
    const ClippedRect rect = clip(dst, dstX, dstY, width, height, src, srcX, srcY);
    if (rect.IsEmpty()) return;
    // Counts only the visible pixels, so bytes past the rectangle in each row stay untouched: 10
    // pixels of 24 bits make 30 bytes. The source's pixel size serves both maps, which holds
    // because each BM_CopyRect overload takes two maps of one pixel type.
    const auto rowBytes = static_cast<std::size_t>(rect.width * (src.GetBitsPerPixel() / 8));
    withPinnedPair(src, dst, [&](const std::uint8_t* from, std::uint8_t* to) {
        // Within one map, rows moving down are copied bottom first so none is overwritten
        // before it is read.
        const bool bottomFirst = from == to && dstY > srcY;
        for (std::int64_t i = 0; i < rect.height; ++i) {
            // Moving 3 rows from srcY 0 to dstY 1 runs 2, 1, 0; going top first, row 0 would land
            // on row 1 before that was read.
            const std::int64_t row = bottomFirst ? rect.height - 1 - i : i;
            // memmove rather than memcpy, since a sideways shift within one map makes the source
            // and target of a single row overlap.
            std::memmove(to + byteOffset(dst, dstX, dstY + row), from + byteOffset(src, srcX, srcY + row), rowBytes);
        }
    });
}

// Moves one byte per pixel; srcByte and dstByte pick its place within the source and destination
// pixel, so the same loop serves extraction and insertion.
void moveAlpha(BM_UncompressedBitmap& dst, unsigned dstX, unsigned dstY, unsigned width, unsigned height,
               const BM_UncompressedBitmap& src, unsigned srcX, unsigned srcY, std::ptrdiff_t srcByte,
               std::ptrdiff_t dstByte) {
    const ClippedRect rect = clip(dst, dstX, dstY, width, height, src, srcX, srcY);
    if (rect.IsEmpty()) return;
    withPinnedPair(src, dst, [&](const std::uint8_t* from, std::uint8_t* to) {
        for (std::int64_t row = 0; row < rect.height; ++row) {
            for (std::int64_t column = 0; column < rect.width; ++column) {
                // Each map needs its own offset because the pixel sizes differ: when extracting,
                // column 2 is read at 8 + 3 = 11 and written at 2, counted from the row start.
                to[byteOffset(dst, dstX + column, dstY + row) + dstByte] =
                    from[byteOffset(src, srcX + column, srcY + row) + srcByte];
            }
        }
    });
}

// Positions of the colour bytes within a 32-bit pixel; alpha is not listed because both supported
// orders keep it at kAlphaByte.
struct ChannelBytes {
    std::ptrdiff_t red;
    std::ptrdiff_t green;
    std::ptrdiff_t blue;
};

void writeAveragedRow(BM_UncompressedBitmap& dst, unsigned row, unsigned count, std::uint32_t* weights,
                      std::uint32_t* sums, bool opaque, ChannelBytes channels) {
    BufferPin pin;
    if (!dst.LockPixels(pin)) return;
    BM_CacheableBitmapBuffer* buffer = pin.Get();
    if (!buffer || !buffer->GetData()) return;
    std::uint8_t* pixel = buffer->GetData() + byteOffset(dst, 0, row);
    // Also the stride through sums, so the caller must pack them to match opaque: pixel 2 starts
    // at sums[6] when opaque, at sums[8] otherwise.
    const int sumsPerPixel = opaque ? 3 : 4;
    for (unsigned i = 0; i < count; ++i, pixel += 4) {
        // Taken before the reset on the next line, as the divisions below still need it.
        const std::uint32_t weight = weights[i];
        weights[i] = 0;
        std::uint32_t* sum = sums + static_cast<std::size_t>(i) * sumsPerPixel;
        // The sums run red, green, blue whatever the pixel order; only the target byte varies. A
        // sum of 1000 with weight 4 stores 250. The quotient fits a byte as long as the sum is at
        // most 255 times the weight.
        pixel[channels.red] = static_cast<std::uint8_t>(sum[0] / weight);
        pixel[channels.green] = static_cast<std::uint8_t>(sum[1] / weight);
        pixel[channels.blue] = static_cast<std::uint8_t>(sum[2] / weight);
        pixel[kAlphaByte] = opaque ? kOpaque : static_cast<std::uint8_t>(sum[3] / weight);
        // Clears just this pixel's sums, leaving entries past count as they were.
        std::fill(sum, sum + sumsPerPixel, 0u);
    }
}
}  // namespace

void BM_CopyRect(BM_PixelMap<BM_PixelRgba32>& dst, unsigned dstX, unsigned dstY, unsigned width, unsigned height,
                 const BM_PixelMap<BM_PixelRgba32>& src, unsigned srcX, unsigned srcY) {
    copyRect(dst, dstX, dstY, width, height, src, srcX, srcY);
}
void BM_CopyRect(BM_PixelMap<BM_PixelBgra32>& dst, unsigned dstX, unsigned dstY, unsigned width, unsigned height,
                 const BM_PixelMap<BM_PixelBgra32>& src, unsigned srcX, unsigned srcY) {
    copyRect(dst, dstX, dstY, width, height, src, srcX, srcY);
}
void BM_CopyRect(BM_PixelMap<BM_PixelRgb24>& dst, unsigned dstX, unsigned dstY, unsigned width, unsigned height,
                 const BM_PixelMap<BM_PixelRgb24>& src, unsigned srcX, unsigned srcY) {
    copyRect(dst, dstX, dstY, width, height, src, srcX, srcY);
}
void BM_CopyRect(BM_PixelMap<BM_PixelBgr24>& dst, unsigned dstX, unsigned dstY, unsigned width, unsigned height,
                 const BM_PixelMap<BM_PixelBgr24>& src, unsigned srcX, unsigned srcY) {
    copyRect(dst, dstX, dstY, width, height, src, srcX, srcY);
}
void BM_CopyRect(BM_PixelMap<BM_PixelGray8>& dst, unsigned dstX, unsigned dstY, unsigned width, unsigned height,
                 const BM_PixelMap<BM_PixelGray8>& src, unsigned srcX, unsigned srcY) {
    copyRect(dst, dstX, dstY, width, height, src, srcX, srcY);
}

void BM_ExtractAlpha(BM_PixelMap<BM_Pixel8>& dst, unsigned dstX, unsigned dstY, unsigned width, unsigned height,
                     const BM_PixelMap<BM_PixelBgra32>& src, unsigned srcX, unsigned srcY) {
    moveAlpha(dst, dstX, dstY, width, height, src, srcX, srcY, kAlphaByte, 0);
}
void BM_ExtractAlpha(BM_PixelMap<BM_Pixel8>& dst, unsigned dstX, unsigned dstY, unsigned width, unsigned height,
                     const BM_PixelMap<BM_PixelRgba32>& src, unsigned srcX, unsigned srcY) {
    moveAlpha(dst, dstX, dstY, width, height, src, srcX, srcY, kAlphaByte, 0);
}

void BM_InsertAlpha(BM_PixelMap<BM_PixelBgra32>& dst, unsigned dstX, unsigned dstY, unsigned width, unsigned height,
                    const BM_PixelMap<BM_Pixel8>& src, unsigned srcX, unsigned srcY) {
    moveAlpha(dst, dstX, dstY, width, height, src, srcX, srcY, 0, kAlphaByte);
}
void BM_InsertAlpha(BM_PixelMap<BM_PixelRgba32>& dst, unsigned dstX, unsigned dstY, unsigned width, unsigned height,
                    const BM_PixelMap<BM_Pixel8>& src, unsigned srcX, unsigned srcY) {
    moveAlpha(dst, dstX, dstY, width, height, src, srcX, srcY, 0, kAlphaByte);
}

void BM_WriteAveragedRow(BM_PixelMap<BM_PixelRgba32>& dst, unsigned row, unsigned count, std::uint32_t* weights,
                         std::uint32_t* sums, bool opaque) {
    // The sums' own order, so red goes to byte 0.
    writeAveragedRow(dst, row, count, weights, sums, opaque, ChannelBytes{0, 1, 2});
}
void BM_WriteAveragedRow(BM_PixelMap<BM_PixelBgra32>& dst, unsigned row, unsigned count, std::uint32_t* weights,
                         std::uint32_t* sums, bool opaque) {
    // Red and blue trade places: the first sum goes to byte 2, the third to byte 0.
    writeAveragedRow(dst, row, count, weights, sums, opaque, ChannelBytes{2, 1, 0});
}
