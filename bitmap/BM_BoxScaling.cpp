// Box reduction of colour pixel maps.
//
// Each factor f is split into its integer part n and a fraction in 1/512 units, and block k
// ends at B(k + 1) = ((n * 512 + frac) * (k + 1)) >> 9; a whole factor gives B(k) = k * f.
// Borders are held back to at most source size - (blocks left), so that every destination
// column and row receives at least one source pixel however the factor was rounded, and the
// last block ends at the source's edge, taking the remainder (640 columns by 6 give 107
// blocks, the last 4 wide).
//
// One pass over the source: each pixel's channels are added to the 32-bit sums of its block
// column (red, green, blue, and alpha unless the source has none) and the column's count is
// raised; when the source row crosses into the next block row, BM_WriteAveragedRow writes the
// destination row as sums / counts (truncated) and clears the accumulators. Block sizes whose
// sums could pass 32 bits (more than 2^32 / 255 pixels in one block) are resampled instead.
#include "bitmap/BM_BoxScaling.h"
#include "bitmap/BM_CopyRect.h"
#include "bitmap/BM_PixelFormatConversion.h"
#include "bitmap/BM_Resample.h"

#include "bitmap/detail/convertPixels.h"
#include "bitmap/detail/isMapOf.h"
#include "bitmap/detail/pixelRows.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <typeinfo>
#include <vector>

namespace {

using bitmap_detail::BufferPin;

constexpr int kFixedShift = 9;  // block borders in 1/512 units
constexpr double kFixedOne = 1 << kFixedShift;
constexpr std::int64_t kMaxBlockPixels = std::numeric_limits<std::uint32_t>::max() / 255;
constexpr double kUnitTolerance = 0.00001;  // a reduction factor this close to 1 is 1

// Blocks along one axis: the block of every source index, and the largest block.
struct Blocks {
    std::vector<std::uint32_t> of;
    std::int64_t largest = 0;
};

Blocks axisBlocks(double factor, std::int32_t srcSize, std::int32_t dstSize) {
    factor = std::clamp(std::isnan(factor) ? 1.0 : factor, 1.0, static_cast<double>(srcSize));
    const double whole = std::floor(factor);
    const auto step = static_cast<std::uint64_t>(whole) * static_cast<std::uint64_t>(kFixedOne) +
                      static_cast<std::uint64_t>((factor - whole) * kFixedOne + 0.5);
    // Past this product a border lies beyond the source, where the hold-back takes over.
    const std::uint64_t limit = (static_cast<std::uint64_t>(srcSize) + 1) << kFixedShift;

    Blocks blocks;
    blocks.of.resize(static_cast<std::size_t>(srcSize));
    std::int64_t start = 0;
    for (std::int32_t k = 0; k < dstSize; ++k) {
        const std::uint64_t count = static_cast<std::uint64_t>(k) + 1;
        std::int64_t end = srcSize;
        if (count < static_cast<std::uint64_t>(dstSize)) {
            const std::uint64_t product = count > limit / step ? limit : step * count;
            const auto border = static_cast<std::int64_t>(product >> kFixedShift);
            end = std::min(border, std::int64_t{srcSize} - (dstSize - static_cast<std::int64_t>(count)));
        }
        std::fill(blocks.of.begin() + start, blocks.of.begin() + end, static_cast<std::uint32_t>(k));
        blocks.largest = std::max(blocks.largest, end - start);
        start = end;
    }
    return blocks;
}

// Row accumulators: per destination column a count and the channel sums.
struct Accumulators {
    std::vector<std::uint32_t> weights;
    std::vector<std::uint32_t> sums;
};
Accumulators& accumulators() {
    thread_local Accumulators shared;
    return shared;
}

using bitmap_detail::isMapOf;

template <class P>
const BM_PixelMap<P>& asMap(const BM_Bitmap& bitmap) {
    return static_cast<const BM_PixelMap<P>&>(bitmap);
}

// Calls reduce(map) with src as its pixel map type when it is a box source (or ARGB 32 when
// allowed); false without calling when it is not.
template <class F>
bool visitBoxSource(const BM_Bitmap& src, bool allowArgb, bool& handled, F&& reduce) {
    handled = true;
    if (isMapOf<BM_PixelRgba32>(src)) return reduce(asMap<BM_PixelRgba32>(src));
    if (isMapOf<BM_PixelBgra32>(src)) return reduce(asMap<BM_PixelBgra32>(src));
    if (isMapOf<BM_PixelRgb24>(src)) return reduce(asMap<BM_PixelRgb24>(src));
    if (isMapOf<BM_PixelBgr24>(src)) return reduce(asMap<BM_PixelBgr24>(src));
    if (allowArgb && isMapOf<BM_PixelArgb32>(src)) return reduce(asMap<BM_PixelArgb32>(src));
    handled = false;
    return false;
}

// Box-reduces src into dst at width x height: straight into an RGBA 32 map (not from ARGB 32)
// or a BGRA 32 map, otherwise through a temporary BGRA 32 map; sources that are not box
// sources are resampled.
bool reduceInto(const BM_Bitmap& src, double fx, double fy, std::int32_t width, std::int32_t height, BM_Bitmap& dst,
                bool allowArgb) {
    bool handled = false;
    const bool result = visitBoxSource(src, allowArgb, handled, [&](const auto& map) {
        using S = typename std::remove_cvref_t<decltype(map)>::Pixel;
        if constexpr (kBM_IsBoxReducePair<BM_PixelRgba32, S>) {
            if (isMapOf<BM_PixelRgba32>(dst))
                return BM_BoxReduce(map, fx, fy, static_cast<BM_PixelMap<BM_PixelRgba32>&>(dst), width, height);
        }
        if (isMapOf<BM_PixelBgra32>(dst))
            return BM_BoxReduce(map, fx, fy, static_cast<BM_PixelMap<BM_PixelBgra32>&>(dst), width, height);
        BM_PixelMap<BM_PixelBgra32> reduced(true, false);
        return BM_BoxReduce(map, fx, fy, reduced, width, height) && BM_ConvertBitmap(dst, reduced);
    });
    return handled ? result : BM_ResizeBitmap(src, width, height, dst);
}

// Source size / r, rounded up.
std::int32_t reducedSize(std::int32_t size, double r) {
    return static_cast<std::int32_t>(std::ceil(static_cast<double>(size) / r));
}

}  // namespace

template <class D, class S>
    requires kBM_IsBoxReducePair<D, S>
bool BM_BoxReduce(const BM_PixelMap<S>& src, double fx, double fy, BM_PixelMap<D>& dst, std::int32_t width,
                  std::int32_t height) {
    constexpr bool kOpaque = BM_PixelMap<S>::kBitsPerPixel == 24;
    constexpr std::size_t kSumsPerPixel = kOpaque ? 3 : 4;
    const std::int32_t srcWidth = src.GetWidth();
    const std::int32_t srcHeight = src.GetHeight();
    if (width <= 0 || height <= 0 || width > srcWidth || height > srcHeight) return false;
    if constexpr (std::is_same_v<D, S>) {
        if (static_cast<const BM_Bitmap*>(&src) == &dst) {
            BM_PixelMap<S> held(true, true);  // resizing dst would drop the source
            return held.CopyFrom(src) && BM_BoxReduce(held, fx, fy, dst, width, height);
        }
    }

    const Blocks columns = axisBlocks(fx, srcWidth, width);
    const Blocks rows = axisBlocks(fy, srcHeight, height);
    if (columns.largest * rows.largest > kMaxBlockPixels) return BM_ResizeBitmap(src, width, height, dst);

    BufferPin srcPin;
    if (!src.LockPixels(srcPin)) return false;
    const BM_CacheableBitmapBuffer* from = srcPin.GetConst();
    if (!from || !from->GetData() ||
        !bitmap_detail::rowsFit(src.GetBytesPerRow(), srcHeight, BM_PixelMap<S>::BytesForWidth(srcWidth),
                                from->GetDataSize()))
        return false;
    const std::int64_t dstRowBytes = BM_PixelMap<D>::BytesForWidth(width);
    if (dst.GetWidth() == width && dst.GetHeight() == height) {
        if (!bitmap_detail::rowsFit(dst.GetBytesPerRow(), height, dstRowBytes, dst.GetDataSize())) return false;
    } else {
        dst.Resize(width, height);
    }
    BufferPin dstPin;
    if (!dst.LockPixels(dstPin)) return false;
    const BM_CacheableBitmapBuffer* to = dstPin.GetConst();
    if (!to || !to->GetData() || !bitmap_detail::rowsFit(dst.GetBytesPerRow(), height, dstRowBytes, to->GetDataSize()))
        return false;

    Accumulators& acc = accumulators();
    acc.weights.assign(static_cast<std::size_t>(width), 0);
    acc.sums.assign(static_cast<std::size_t>(width) * kSumsPerPixel, 0);
    const auto count = static_cast<unsigned>(width);
    std::uint32_t blockRow = 0;
    for (std::int32_t y = 0; y < srcHeight; ++y) {
        if (rows.of[static_cast<std::size_t>(y)] != blockRow) {
            BM_WriteAveragedRow(dst, blockRow, count, acc.weights.data(), acc.sums.data(), kOpaque);
            blockRow = rows.of[static_cast<std::size_t>(y)];
        }
        const std::uint8_t* row = from->GetData() + static_cast<std::ptrdiff_t>(y) * src.GetBytesPerRow();
        for (std::int32_t x = 0; x < srcWidth; ++x) {
            const BM_PixelBgra32 colour = bitmap_detail::PixelIo<S>::Read(row, x);
            const std::uint32_t column = columns.of[static_cast<std::size_t>(x)];
            std::uint32_t* sum = acc.sums.data() + column * kSumsPerPixel;
            sum[0] += colour.r;
            sum[1] += colour.g;
            sum[2] += colour.b;
            if constexpr (!kOpaque) sum[3] += colour.a;
            ++acc.weights[column];
        }
    }
    BM_WriteAveragedRow(dst, blockRow, count, acc.weights.data(), acc.sums.data(), kOpaque);
    return true;
}

bool BM_ShrinkBitmap(const BM_Bitmap& src, std::int32_t width, std::int32_t height, BM_Bitmap& dst) {
    if (&src == &dst) {
        const std::unique_ptr<BM_Bitmap> held = src.Clone();
        return held && BM_ShrinkBitmap(*held, width, height, dst);
    }
    const std::int32_t srcWidth = src.GetWidth();
    const std::int32_t srcHeight = src.GetHeight();
    if (width == srcWidth && height == srcHeight) return BM_ConvertBitmap(dst, src);
    if (width <= 0 || height <= 0 || srcWidth < width || srcHeight < height)
        return BM_ResizeBitmap(src, width, height, dst);
    const float fx = static_cast<float>(static_cast<double>(srcWidth) / width);
    const float fy = static_cast<float>(static_cast<double>(srcHeight) / height);
    return reduceInto(src, fx, fy, width, height, dst, false);
}

bool BM_ScaleBitmapByFactor(const BM_Bitmap& src, double r, BM_Bitmap& dst) {
    if (!(r > 0.0)) return false;
    if (&src == &dst) {
        const std::unique_ptr<BM_Bitmap> held = src.Clone();
        return held && BM_ScaleBitmapByFactor(*held, r, dst);
    }
    if (r <= 1.0) {
        return BM_ResizeBitmap(src, static_cast<std::int32_t>(src.GetWidth() * r),
                               static_cast<std::int32_t>(src.GetHeight() * r), dst);
    }
    const std::int32_t width = reducedSize(src.GetWidth(), r);
    const std::int32_t height = reducedSize(src.GetHeight(), r);
    if (width <= 0 || height <= 0) return BM_ResizeBitmap(src, width, height, dst);
    return reduceInto(src, r, r, width, height, dst, true);
}

bool BM_ReduceBitmap(const BM_Bitmap& src, float factor, BM_Bitmap& dst) {
    double f = factor;
    if (std::fabs(f - 1.0) <= kUnitTolerance) return BM_ConvertBitmap(dst, src);
    const double bytes = std::max(src.GetPixelDataSize(), 0);
    if (f <= kUnitTolerance || bytes / f < static_cast<double>(kBM_MinReducedBytes))
        f = bytes / static_cast<double>(kBM_MinReducedBytes);
    f = std::floor(f + 0.5);
    if (f > 1.0) return BM_ScaleBitmapByFactor(src, f, dst);
    return BM_ConvertBitmap(dst, src);
}

template bool BM_BoxReduce(const BM_PixelMap<BM_PixelRgba32>&, double, double, BM_PixelMap<BM_PixelRgba32>&,
                           std::int32_t, std::int32_t);
template bool BM_BoxReduce(const BM_PixelMap<BM_PixelBgra32>&, double, double, BM_PixelMap<BM_PixelRgba32>&,
                           std::int32_t, std::int32_t);
template bool BM_BoxReduce(const BM_PixelMap<BM_PixelRgb24>&, double, double, BM_PixelMap<BM_PixelRgba32>&,
                           std::int32_t, std::int32_t);
template bool BM_BoxReduce(const BM_PixelMap<BM_PixelBgr24>&, double, double, BM_PixelMap<BM_PixelRgba32>&,
                           std::int32_t, std::int32_t);
template bool BM_BoxReduce(const BM_PixelMap<BM_PixelRgba32>&, double, double, BM_PixelMap<BM_PixelBgra32>&,
                           std::int32_t, std::int32_t);
template bool BM_BoxReduce(const BM_PixelMap<BM_PixelBgra32>&, double, double, BM_PixelMap<BM_PixelBgra32>&,
                           std::int32_t, std::int32_t);
template bool BM_BoxReduce(const BM_PixelMap<BM_PixelRgb24>&, double, double, BM_PixelMap<BM_PixelBgra32>&,
                           std::int32_t, std::int32_t);
template bool BM_BoxReduce(const BM_PixelMap<BM_PixelBgr24>&, double, double, BM_PixelMap<BM_PixelBgra32>&,
                           std::int32_t, std::int32_t);
template bool BM_BoxReduce(const BM_PixelMap<BM_PixelArgb32>&, double, double, BM_PixelMap<BM_PixelBgra32>&,
                           std::int32_t, std::int32_t);
