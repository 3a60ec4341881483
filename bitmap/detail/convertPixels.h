#pragma once
#include "bitmap/BM_PixelFormatConversion.h"
#include "bitmap/detail/pixelRows.h"

#include <cstddef>
#include <cstdint>

// The body of BM_ConvertPixels, shared by the files that instantiate it for every pair.
namespace bitmap_detail {

using BufferPin = UT_CacheablePtrRef<BM_CacheableBitmapBuffer>;

// Whether height rows of rowBytes bytes, bytesPerRow apart, lie inside size bytes.
[[nodiscard]] inline bool rowsFit(std::int64_t bytesPerRow, std::int64_t height, std::int64_t rowBytes,
                                  std::int64_t size) noexcept {
    if (height <= 0 || rowBytes <= 0) return true;
    if (bytesPerRow < rowBytes) return false;
    return (height - 1) * bytesPerRow + rowBytes <= size;
}

template <class P>
[[nodiscard]] constexpr std::int64_t pixelRowBytes(std::int32_t width) noexcept {
    return BM_PixelMap<P>::BytesForWidth(width);
}

}  // namespace bitmap_detail

template <class D, class S>
    requires(kBM_IsWritablePixel<D> && kBM_IsReadablePixel<S> && !std::is_same_v<D, S>)
bool BM_ConvertPixels(BM_PixelMap<D>& dst, const BM_PixelMap<S>& src) {
    using namespace bitmap_detail;
    const std::int32_t width = src.GetWidth();
    const std::int32_t height = src.GetHeight();
    if (width < 0 || height < 0) return false;
    const bool empty = width == 0 || height == 0;

    // The source is checked before the destination is touched, so a refusal changes nothing.
    BufferPin srcPin;
    const std::uint8_t* from = nullptr;
    if (!empty) {
        if (!src.LockPixels(srcPin)) return false;
        const BM_CacheableBitmapBuffer* buffer = srcPin.GetConst();
        from = buffer ? buffer->GetData() : nullptr;
        if (!from || !rowsFit(src.GetBytesPerRow(), height, pixelRowBytes<S>(width), buffer->GetDataSize()))
            return false;
    }
    if (dst.GetWidth() == width && dst.GetHeight() == height && !empty) {
        if (!rowsFit(dst.GetBytesPerRow(), height, pixelRowBytes<D>(width), dst.GetDataSize())) return false;
    } else if (dst.GetWidth() != width || dst.GetHeight() != height) {
        dst.Resize(width, height);
    }
    if (empty) return true;

    BufferPin dstPin;
    if (!dst.LockPixels(dstPin)) return false;
    BM_CacheableBitmapBuffer* buffer = dstPin.Get();
    std::uint8_t* to = buffer ? buffer->GetData() : nullptr;
    if (!to || !rowsFit(dst.GetBytesPerRow(), height, pixelRowBytes<D>(width), buffer->GetDataSize())) return false;

    const std::ptrdiff_t srcStride = src.GetBytesPerRow();
    const std::ptrdiff_t dstStride = dst.GetBytesPerRow();
    for (std::int32_t y = 0; y < height; ++y) {
        convertRow<D, S>(to, from, width);
        to += dstStride;
        from += srcStride;
    }
    return true;
}
