#include "bitmap/detail/byteColourRows.h"

#include "bitmap/BM_PixelFormatConversion.h"
#include "bitmap/BM_PixelMap.h"
#include "bitmap/detail/visitPixelType.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace bitmap_detail {
namespace {

using BufferPin = UT_CacheablePtrRef<BM_CacheableBitmapBuffer>;

// Rows converted at a time: a strip costs little memory next to any image, yet amortises
// the set-up of each conversion.
constexpr std::int32_t kStripRows = 64;

struct Shape {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int64_t bytesPerRow = 0;
    std::int64_t size = 0;  // bytes at the map's data
    std::uint16_t format = 0;
};

// Whether every pixel of every row lies inside the map's memory.
bool rowsInside(const Shape& shape) {
    const std::int64_t rowBytes = (static_cast<std::int64_t>(shape.width) * BM_BitsPerPixel(shape.format) + 7) / 8;
    return shape.bytesPerRow >= rowBytes && shape.bytesPerRow * (shape.height - 1) + rowBytes <= shape.size;
}

Shape shapeOf(const BM_UncompressedBitmap& map) {
    return Shape{map.GetWidth(), map.GetHeight(), map.GetBytesPerRow(), map.GetDataSize(), map.GetFormat()};
}

// A map of the shape's format over count rows from row first, which it does not own.
std::unique_ptr<BM_UncompressedBitmap> wrapRows(const Shape& shape, std::uint8_t* data, std::int32_t first,
                                                std::int32_t count) {
    const std::int64_t offset = shape.bytesPerRow * first;
    const auto size = static_cast<std::int32_t>(std::min(shape.bytesPerRow * count, shape.size - offset));
    std::unique_ptr<BM_UncompressedBitmap> rows;
    (void)visitPixelType(shape.format, [&](auto tag) {
        using P = typename decltype(tag)::type;
        rows = std::make_unique<BM_PixelMap<P>>(data + offset, shape.width, count,
                                                static_cast<std::int32_t>(shape.bytesPerRow), size, false);
        return true;
    });
    return rows;
}

const std::uint8_t* stripData(const BM_UncompressedBitmap& strip, BufferPin& pin) {
    if (!strip.LockPixels(pin, false)) return nullptr;
    const BM_CacheableBitmapBuffer* buffer = pin.GetConst();
    return buffer ? buffer->GetData() : nullptr;
}

// RGBA 64 to byte colour: each channel's top byte.
void narrowRgba64Row(const std::uint8_t* from, std::uint8_t* to, std::int32_t width, int toBytes) {
    for (std::int32_t x = 0; x < width; ++x, from += 8, to += toBytes) {
        to[0] = from[5];  // blue: high byte of the third word
        to[1] = from[3];
        to[2] = from[1];
        if (toBytes == 4) to[3] = from[7];
    }
}

template <class C>
bool forEachRowAs(const Shape& shape, const std::uint8_t* data, bool bottomUp,
                  const std::function<bool(const std::uint8_t*, std::int32_t)>& row) {
    const std::int32_t height = shape.height;
    auto rowAt = [&](std::int32_t i) { return bottomUp ? height - 1 - i : i; };
    if (shape.format == C::kFormat) {
        for (std::int32_t i = 0; i < height; ++i)
            if (!row(data + shape.bytesPerRow * rowAt(i), rowAt(i))) return false;
        return true;
    }
    if (shape.format == BM_PixelRgba64::kFormat) {
        std::vector<std::uint8_t> converted(static_cast<std::size_t>(shape.width) * sizeof(C));
        for (std::int32_t i = 0; i < height; ++i) {
            narrowRgba64Row(data + shape.bytesPerRow * rowAt(i), converted.data(), shape.width, sizeof(C));
            if (!row(converted.data(), rowAt(i))) return false;
        }
        return true;
    }
    BM_PixelMap<C> strip(true, true);
    const std::int32_t strips = (height + kStripRows - 1) / kStripRows;
    for (std::int32_t s = 0; s < strips; ++s) {
        const std::int32_t index = bottomUp ? strips - 1 - s : s;
        const std::int32_t first = index * kStripRows;
        const std::int32_t count = std::min(kStripRows, height - first);
        const auto source = wrapRows(shape, const_cast<std::uint8_t*>(data), first, count);
        if (!source || !BM_ConvertBitmap(strip, *source)) return false;
        BufferPin pin;
        const std::uint8_t* rows = stripData(strip, pin);
        if (!rows) return false;
        for (std::int32_t i = 0; i < count; ++i) {
            const std::int32_t r = bottomUp ? count - 1 - i : i;
            if (!row(rows + static_cast<std::ptrdiff_t>(strip.GetBytesPerRow()) * r, first + r)) return false;
        }
    }
    return true;
}

template <class C>
bool fillFromRowsAs(const Shape& shape, std::uint8_t* data, const std::function<bool(std::uint8_t*, std::int32_t)>& fill) {
    if (shape.format == C::kFormat) {
        for (std::int32_t y = 0; y < shape.height; ++y)
            if (!fill(data + shape.bytesPerRow * y, y)) return false;
        return true;
    }
    BM_PixelMap<C> strip(true, true);
    for (std::int32_t first = 0; first < shape.height; first += kStripRows) {
        const std::int32_t count = std::min(kStripRows, shape.height - first);
        if (strip.GetHeight() != count) strip.Resize(shape.width, count);
        BufferPin pin;
        std::uint8_t* rows = strip.LockPixels(pin, false) ? strip.GetPixelAddress(0, 0) : nullptr;
        if (!rows) return false;
        for (std::int32_t i = 0; i < count; ++i)
            if (!fill(rows + static_cast<std::ptrdiff_t>(strip.GetBytesPerRow()) * i, first + i)) return false;
        const auto target = wrapRows(shape, data, first, count);
        if (!target || !BM_ConvertBitmap(*target, strip)) return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<BM_UncompressedBitmap> wrapLike(const BM_UncompressedBitmap& map, std::uint8_t* data) {
    return wrapRows(shapeOf(map), data, 0, map.GetHeight());
}

bool forEachColourRow(const BM_UncompressedBitmap& map, const std::uint8_t* data, ByteColour colour, bool bottomUp,
                      const std::function<bool(const std::uint8_t*, std::int32_t)>& row) {
    const Shape shape = shapeOf(map);
    if (shape.width <= 0 || shape.height <= 0) return true;
    if (!data || !rowsInside(shape)) return false;
    return colour == ByteColour::Bgr24 ? forEachRowAs<BM_PixelBgr24>(shape, data, bottomUp, row)
                                       : forEachRowAs<BM_PixelBgra32>(shape, data, bottomUp, row);
}

bool fillFromColourRows(const BM_UncompressedBitmap& map, std::uint8_t* data, ByteColour colour,
                        const std::function<bool(std::uint8_t*, std::int32_t)>& fill) {
    const Shape shape = shapeOf(map);
    if (shape.width <= 0 || shape.height <= 0) return true;
    if (!data || !rowsInside(shape)) return false;
    return colour == ByteColour::Bgr24 ? fillFromRowsAs<BM_PixelBgr24>(shape, data, fill)
                                       : fillFromRowsAs<BM_PixelBgra32>(shape, data, fill);
}

}  // namespace bitmap_detail
