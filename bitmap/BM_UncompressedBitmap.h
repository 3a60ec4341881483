#pragma once
#include "bitmap/BM_Bitmap.h"
#include "bitmap/BM_PixelTypes.h"

#include <cstdint>

// A bitmap stored as rows of pixels: row 0 is the top row and comes first, rows are
// bytesPerRow apart, and pixel (x, y) starts at byte y * bytesPerRow + x * bitsPerPixel / 8.
class BM_UncompressedBitmap : public BM_Bitmap {
public:
    // Stores the canonical colour in this map's format at (x, y), 0 <= x < width and
    // 0 <= y < height (not checked). Nothing when the pixels cannot be had in memory.
    virtual void SetPixel(std::int32_t x, std::int32_t y, const BM_PixelBgra32* colour) = 0;

    [[nodiscard]] std::int32_t GetBytesPerRow() const noexcept { return m_bytesPerRow; }

    // Copies the other map's data (pixels and records; the copy shows no records), its
    // width, height and row length. Nothing when other is this map. False, with this map
    // unchanged, when the other's pixels were stored out and cannot be read back.
    [[nodiscard]] bool CopyFrom(const BM_UncompressedBitmap& other);
    // Installs data (size bytes, owned when owns; never stored out when noStore) as the
    // pixel memory of a width x height map. The row length is the caller's to set.
    void SetBuffer(std::uint8_t* data, std::int32_t size, std::int32_t width, std::int32_t height, bool owns,
                   bool noStore);
    // Sets dataSize; a non-zero size registers the buffer with the memory budget.
    void SetDataSize(std::int32_t size) { SetDataSizeField(size); }

protected:
    BM_UncompressedBitmap(bool ownsBuffer, bool excludeFromCache) : BM_Bitmap(ownsBuffer, excludeFromCache) {}
    BM_UncompressedBitmap(std::uint8_t* data, std::int32_t size, bool ownsData, bool ownsBuffer,
                          bool excludeFromCache)
        : BM_Bitmap(data, size, ownsData, ownsBuffer, excludeFromCache) {}

    void SetBytesPerRow(std::int32_t bytesPerRow) noexcept { m_bytesPerRow = bytesPerRow; }
    // The flags with which memory the map allocates itself is installed.
    [[nodiscard]] bool IsNoStore() const noexcept { return !GetBuffer().IsCacheable(); }

private:
    std::int32_t m_bytesPerRow = 0;
};
