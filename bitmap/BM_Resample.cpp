// Area-averaging resampler of RGBA 32 pixel maps.
//
// Method: separable, two passes. The row pass turns every source row into a row of the
// destination width (an intermediate image of destination width x source height, transparent
// black where the row pass writes nothing); the column pass turns every column of that into a column of the destination
// height. Along one axis, destination position j covers the source interval
// [L, K) = [(j - cd) * ix + cs, (j + 1 - cd) * ix + cs), i.e. [j * ix, (j + 1) * ix), clipped to
// the source, where ix = source length / destination length and cs, cd are the two centres.
// The weights of each position are computed once per axis, in doubles:
//   - magnification (ix <= 1): at most two source pixels, weighted by their overlap; a
//     position inside one source pixel copies it exactly;
//   - minification (ix > 1): ceil(1 + ix) taps, every source pixel weighted by its overlap
//     scaled by ix / (K - L), so that clipped intervals at the edges still average to a colour.
// Each channel is (sum of source channel x weight, in tap order) / ix plus a per-channel
// rounding offset, truncated. An axis whose length does not change is not resampled: the row
// pass then reads the source in place, the column pass copies rows.
//
// Layout: both maps are walked by their own bytesPerRow (a wrapped map may have any row
// length); the intermediate image has rows of exactly 4 x destination width bytes, and the
// columns that the row pass does not write are cleared to transparent black.
// Limits: the intermediate image may hold at most INT32_MAX bytes; beyond that, and when
// memory runs out, std::bad_alloc is thrown, and every block allocated here is freed.

#include "bitmap/BM_Resample.h"

#include "bitmap/BM_PixelFormatConversion.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <typeinfo>
#include <vector>

namespace {

using BufferPin = UT_CacheablePtrRef<BM_CacheableBitmapBuffer>;
using RgbaMap = BM_PixelMap<BM_PixelRgba32>;

constexpr int kChannels = 4;
constexpr std::ptrdiff_t kPixelBytes = 4;
// Added before truncation, per byte of an RGBA 32 pixel (red, green, blue, alpha): the
// resampler's results are kept exactly as they have always been.
constexpr double kRoundingOffset[kChannels] = {0.49, 0.52, 0.49, 0.5};
constexpr int kMagnifyTaps = 2;

// Weights of one axis, for destination positions [first, end).
struct AxisWeights {
    int taps = 0;
    double inverseScale = 1.0;  // ix: source length / destination length
    std::int32_t first = 0;
    std::int32_t end = 0;
    std::vector<std::int32_t> index;  // per position: the first source pixel it reads
    std::vector<std::int32_t> count;  // per position: the taps it uses; 0 copies source[index]
    std::vector<double> weights;      // per position: taps weights
};

void magnifyingPosition(AxisWeights& axis, std::size_t at, double L, double K, std::int32_t srcLength) {
    const double floorL = std::floor(L);
    const double floorK = std::floor(K);
    double first = K - L;
    double second = 0.0;
    if (floorK != floorL && floorK < srcLength) {
        first = std::floor(L + 1.0) - L;
        second = K - floorK;
    }
    axis.index[at] = static_cast<std::int32_t>(L);
    axis.weights[at * kMagnifyTaps] = first;
    axis.weights[at * kMagnifyTaps + 1] = second;
    axis.count[at] = second == 0.0 ? 0 : kMagnifyTaps;
}

void minifyingPosition(AxisWeights& axis, std::size_t at, double L, double K) {
    const double ix = axis.inverseScale;
    const double w = ix / (K - L);
    double* weights = &axis.weights[at * static_cast<std::size_t>(axis.taps)];
    const double next = std::floor(L + 1.0);
    double pos = K;
    if (K > next) {
        weights[0] = (next - L) * w;
        pos = next;
    } else {
        weights[0] = ix;  // the whole interval lies in one source pixel
    }
    int used = 1;
    for (int t = 1; t < axis.taps; ++t) {
        if (pos + 1.0 <= K) {
            weights[t] = w;
            pos += 1.0;
        } else if (pos < K) {
            weights[t] = (K - pos) * w;
            pos = K;
        } else {
            weights[t] = 0.0;
            continue;
        }
        used = t + 1;
    }
    axis.index[at] = static_cast<std::int32_t>(std::floor(L));
    axis.count[at] = used;
}

AxisWeights axisWeights(std::int32_t srcLength, std::int32_t dstLength) {
    AxisWeights axis;
    const double scale = static_cast<double>(dstLength) / srcLength;
    const double ix = 1.0 / scale;
    const double srcCentre = srcLength * 0.5;
    const double dstCentre = dstLength * 0.5;
    const bool magnify = scale >= 1.0;
    axis.inverseScale = ix;
    axis.taps = magnify ? kMagnifyTaps : static_cast<int>(std::ceil(1.0 + ix));
    axis.first = static_cast<std::int32_t>(std::max(0.0, std::floor((0.0 - srcCentre) * scale + dstCentre)));
    axis.end = static_cast<std::int32_t>(
        std::min<double>(dstLength, std::ceil((srcLength - srcCentre) * scale + dstCentre)));
    if (axis.end < axis.first) axis.end = axis.first;

    const auto positions = static_cast<std::size_t>(axis.end - axis.first);
    axis.index.resize(positions);
    axis.count.resize(positions);
    axis.weights.resize(positions * static_cast<std::size_t>(axis.taps));
    for (std::size_t at = 0; at < positions; ++at) {
        const double j = static_cast<double>(axis.first) + static_cast<double>(at);
        const double L = std::max(0.0, (j - dstCentre) * ix + srcCentre);
        const double K = std::min<double>(srcLength, (j + 1.0 - dstCentre) * ix + srcCentre);
        if (magnify) magnifyingPosition(axis, at, L, K, srcLength);
        else minifyingPosition(axis, at, L, K);
        // Guard against rounding at the far edge: never read past the source.
        axis.index[at] = std::clamp(axis.index[at], 0, srcLength - 1);
        axis.count[at] = std::min(axis.count[at], srcLength - axis.index[at]);
    }
    return axis;
}

[[nodiscard]] inline std::uint8_t finish(double sum, double ix, int channel) noexcept {
    const double value = sum / ix + kRoundingOffset[channel];
    return value >= 255.0 ? 255 : static_cast<std::uint8_t>(value);
}

// A plane of pixels: rows of width pixels, stride bytes apart.
struct ConstPlane {
    const std::uint8_t* data = nullptr;
    std::ptrdiff_t stride = 0;
};
struct Plane {
    std::uint8_t* data = nullptr;
    std::ptrdiff_t stride = 0;
};

// Resamples every one of rows rows of src along the row into dst.
void rowPass(const AxisWeights& axis, ConstPlane src, Plane dst, std::int32_t rows) {
    const double ix = axis.inverseScale;
    for (std::int32_t y = 0; y < rows; ++y) {
        const std::uint8_t* from = src.data + y * src.stride;
        std::uint8_t* to = dst.data + y * dst.stride + axis.first * kPixelBytes;
        for (std::size_t at = 0; at < axis.index.size(); ++at, to += kPixelBytes) {
            const std::uint8_t* pixel = from + axis.index[at] * kPixelBytes;
            const std::int32_t count = axis.count[at];
            if (count == 0) {
                std::memcpy(to, pixel, kPixelBytes);
                continue;
            }
            const double* weights = &axis.weights[at * static_cast<std::size_t>(axis.taps)];
            double sum[kChannels] = {0.0, 0.0, 0.0, 0.0};
            for (std::int32_t t = 0; t < count; ++t, pixel += kPixelBytes) {
                const double w = weights[t];
                if (w == 0.0) continue;
                for (int c = 0; c < kChannels; ++c) sum[c] += pixel[c] * w;
            }
            for (int c = 0; c < kChannels; ++c) to[c] = finish(sum[c], ix, c);
        }
    }
}

// Resamples the columns of src (width pixels wide) into dst, one destination row at a time:
// the source rows of each are weighted and summed across the whole row.
void columnPass(const AxisWeights& axis, ConstPlane src, Plane dst, std::int32_t width) {
    const double ix = axis.inverseScale;
    const auto rowBytes = static_cast<std::size_t>(width) * kPixelBytes;
    std::vector<double> sums(rowBytes);
    for (std::size_t at = 0; at < axis.index.size(); ++at) {
        std::uint8_t* to = dst.data + (axis.first + static_cast<std::ptrdiff_t>(at)) * dst.stride;
        const std::uint8_t* firstRow = src.data + axis.index[at] * src.stride;
        const std::int32_t count = axis.count[at];
        if (count == 0) {
            std::memcpy(to, firstRow, rowBytes);
            continue;
        }
        const double* weights = &axis.weights[at * static_cast<std::size_t>(axis.taps)];
        std::fill(sums.begin(), sums.end(), 0.0);
        for (std::int32_t t = 0; t < count; ++t) {
            const double w = weights[t];
            if (w == 0.0) continue;
            const std::uint8_t* row = firstRow + t * src.stride;
            for (std::size_t k = 0; k < rowBytes; ++k) sums[k] += row[k] * w;
        }
        for (std::size_t k = 0; k < rowBytes; ++k) to[k] = finish(sums[k], ix, static_cast<int>(k % kChannels));
    }
}

// Columns of the intermediate image that the row pass does not write are transparent black.
void clearUnwrittenColumns(Plane rows, std::int32_t width, std::int32_t height, std::int32_t first, std::int32_t end) {
    if (first == 0 && end == width) return;
    for (std::int32_t y = 0; y < height; ++y) {
        std::uint8_t* row = rows.data + y * rows.stride;
        std::memset(row, 0, static_cast<std::size_t>(first) * kPixelBytes);
        std::memset(row + end * kPixelBytes, 0, static_cast<std::size_t>(width - end) * kPixelBytes);
    }
}

void copyRows(ConstPlane src, Plane dst, std::int32_t width, std::int32_t rows) {
    const auto rowBytes = static_cast<std::size_t>(width) * kPixelBytes;
    for (std::int32_t y = 0; y < rows; ++y) std::memcpy(dst.data + y * dst.stride, src.data + y * src.stride, rowBytes);
}

[[nodiscard]] bool planeRowsFit(std::int64_t stride, std::int64_t width, std::int64_t height, std::int64_t size) {
    const std::int64_t rowBytes = width * kPixelBytes;
    return stride >= rowBytes && (height - 1) * stride + rowBytes <= size;
}

// Source and destination pixels, pinned and checked.
void resample(ConstPlane src, std::int32_t srcWidth, std::int32_t srcHeight, Plane dst, std::int32_t width,
              std::int32_t height) {
    const bool sameWidth = width == srcWidth;
    const bool sameHeight = height == srcHeight;
    ConstPlane across = src;
    std::unique_ptr<std::uint8_t[]> intermediate;
    if (!sameWidth) {
        const std::int64_t bytes = std::int64_t{width} * srcHeight * kPixelBytes;
        if (bytes > std::numeric_limits<std::int32_t>::max()) throw std::bad_alloc();
        intermediate = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(bytes));
        const Plane rows{intermediate.get(), std::ptrdiff_t{width} * kPixelBytes};
        const AxisWeights axis = axisWeights(srcWidth, width);
        clearUnwrittenColumns(rows, width, srcHeight, axis.first, axis.end);
        rowPass(axis, src, rows, srcHeight);
        across = ConstPlane{rows.data, rows.stride};
    }
    if (sameHeight) copyRows(across, dst, width, height);
    else columnPass(axisWeights(srcHeight, height), across, dst, width);
}

}  // namespace

bool BM_ResampleRgba32(const RgbaMap& src, std::int32_t width, std::int32_t height, RgbaMap& dst) {
    if (width < 0 || height < 0) return false;
    if (&src == &dst) {
        if (width == src.GetWidth() && height == src.GetHeight()) return true;
        RgbaMap held(true, true);  // the source, since resizing dst drops its pixels
        if (!held.CopyFrom(src)) return false;
        return BM_ResampleRgba32(held, width, height, dst);
    }

    const std::int32_t srcWidth = src.GetWidth();
    const std::int32_t srcHeight = src.GetHeight();
    const bool srcEmpty = srcWidth <= 0 || srcHeight <= 0;
    BufferPin srcPin;
    ConstPlane from;
    if (!srcEmpty) {
        if (!src.LockPixels(srcPin)) return false;
        const BM_CacheableBitmapBuffer* buffer = srcPin.GetConst();
        from = ConstPlane{buffer ? buffer->GetData() : nullptr, src.GetBytesPerRow()};
        if (!from.data || !planeRowsFit(from.stride, srcWidth, srcHeight, buffer->GetDataSize())) return false;
    }

    if (dst.GetWidth() != width || dst.GetHeight() != height) dst.Resize(width, height);
    if (width == 0 || height == 0) return true;
    if (srcEmpty) return false;  // nothing to average: dst stays transparent black

    BufferPin dstPin;
    if (!dst.LockPixels(dstPin)) return false;
    BM_CacheableBitmapBuffer* buffer = dstPin.Get();
    const Plane to{buffer ? buffer->GetData() : nullptr, dst.GetBytesPerRow()};
    if (!to.data || !planeRowsFit(to.stride, width, height, buffer->GetDataSize())) return false;

    resample(from, srcWidth, srcHeight, to, width, height);
    return true;
}

bool BM_ResizeBitmap(const BM_Bitmap& src, std::int32_t width, std::int32_t height, BM_Bitmap& dst) {
    if (width == src.GetWidth() && height == src.GetHeight()) return BM_ConvertBitmap(dst, src);

    std::unique_ptr<RgbaMap> converted;
    const RgbaMap* from = nullptr;
    if (typeid(src) == typeid(RgbaMap)) {
        from = static_cast<const RgbaMap*>(&src);
    } else {
        converted = std::make_unique<RgbaMap>(true, true);
        if (!BM_ConvertInto(*converted, src)) return false;
        from = converted.get();
    }

    if (typeid(dst) == typeid(RgbaMap)) return BM_ResampleRgba32(*from, width, height, static_cast<RgbaMap&>(dst));

    RgbaMap resampled(true, true);
    const bool done = BM_ResampleRgba32(*from, width, height, resampled);
    // A refused source still leaves an empty map of the asked size to hand on; any other
    // refusal leaves dst as it was.
    if (resampled.GetWidth() != width || resampled.GetHeight() != height) return false;
    return BM_ConvertBitmap(dst, resampled) && done;
}
