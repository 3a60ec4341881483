#pragma once
#include "bitmap/BM_BitmapRecord.h"
#include "bitmap/BM_PixelMap.h"
#include "bitmap/BM_PixelTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

// Small pixel maps for the texture and shader tests.
namespace srTest {

// A width x height map of P whose pixel (x, y) holds the bytes pixel(x, y) gives.
template <class P, class Pixel>
std::unique_ptr<BM_PixelMap<P>> makeMap(std::int32_t width, std::int32_t height, Pixel pixel) {
    auto map = std::make_unique<BM_PixelMap<P>>(width, height);
    UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;  // one pin for all the writes
    if (!map->LockPixels(pin)) return map;
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            const std::vector<std::uint8_t> bytes = pixel(x, y);
            map->SetPixelBytes(x, y, bytes.data());
        }
    return map;
}

// A grey map whose pixel (x, y) is grey(x, y).
template <class Grey>
std::unique_ptr<BM_PixelMap<BM_PixelGray8>> makeGrey(std::int32_t width, std::int32_t height, Grey grey) {
    return makeMap<BM_PixelGray8>(width, height, [&](std::int32_t x, std::int32_t y) {
        return std::vector<std::uint8_t>{static_cast<std::uint8_t>(grey(x, y))};
    });
}

// Attaches the grey levels low..high as the bitmap's level records.
inline void attachLevels(BM_Bitmap& bitmap, std::int32_t low, std::int32_t high) {
    struct LevelRecord {
        BM_BitmapRecord header;
        std::int32_t value;
    };
    const LevelRecord lowRecord{{1, sizeof(LevelRecord)}, low};
    const LevelRecord highRecord{{2, sizeof(LevelRecord)}, high};
    bitmap.AppendRecord(&lowRecord.header);
    bitmap.AppendRecord(&highRecord.header);
}

}  // namespace srTest
