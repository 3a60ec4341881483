#include "bitmap/BM_UncompressedBitmap.h"

#include <cstring>
#include <memory>

bool BM_UncompressedBitmap::CopyFrom(const BM_UncompressedBitmap& other) {
    if (&other == this) return true;
    UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
    if (!other.LockPixels(pin)) return false;
    const std::int32_t size = other.GetDataSize() > 0 ? other.GetDataSize() : 0;
    std::unique_ptr<std::uint8_t[]> copy;
    if (size > 0) {
        copy = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(size));  // zeroed
        if (const std::int32_t held = other.UsableDataSize(); held > 0)
            std::memcpy(copy.get(), other.ConstData(), static_cast<std::size_t>(held));
    }
    // Memory the map made itself is always its own to free.
    SetBuffer(copy.release(), size, other.GetWidth(), other.GetHeight(), true, IsNoStore());
    m_bytesPerRow = other.m_bytesPerRow;
    return true;
}

void BM_UncompressedBitmap::SetBuffer(std::uint8_t* data, std::int32_t size, std::int32_t width,
                                      std::int32_t height, bool owns, bool noStore) {
    InstallBuffer(data, size, width, height, owns, noStore);
    SetPixelDataSize(GetDataSize());
}
