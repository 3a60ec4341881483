#pragma once
#include "bitmap/BM_CacheableBitmapBuffer.h"
#include "bitmap/BM_UncompressedBitmap.h"
#include "platform/UT_CacheablePtrRef.h"

#include <cstdint>
#include <vector>

// The stored bytes of a bitmap's pixels, row padding included; empty when they cannot be pinned.
inline std::vector<std::uint8_t> pixelBytes(const BM_UncompressedBitmap& map) {
    UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
    if (!map.LockPixels(pin, false)) return {};
    const std::uint8_t* data = pin.GetConst()->GetData();
    return {data, data + map.GetDataSize()};
}
