#pragma once
#include "render/software/SR_TextureBitMap.h"
#include "render/software/detail/pixelReaders.h"
#include "render/software/detail/tiledRows.h"

#include "bitmap/BM_CacheableBitmapBuffer.h"
#include "bitmap/BM_PixelMap.h"
#include "bitmap/BM_PixelTypes.h"

#include "platform/UT_CacheablePtrRef.h"

#include <memory>

class BM_UncompressedBitmap;

// Nearest-pixel texture. Reads the source bitmap itself, or a grey copy of its own when the
// source is run-length coded or carries grey levels other than 0..255 (the levels are then
// stretched onto 0..255 in the copy). The copy counts against the cache's budget and is
// rebuilt on demand after ReleaseMemory. Samples are opaque black when there is nothing to
// read: no bitmap, pixels that cannot be had, or a format without a reader.
class SR_TextureUnfiltered : public SR_TextureBitMap {
public:
    SR_TextureUnfiltered(SR_TextureCache* cache, const SR_TextureKey& key, const BM_Bitmap* bitmap, bool tiled);
    ~SR_TextureUnfiltered() override;

    std::int64_t ReleaseMemory() override;
    void Unlock() override;
    [[nodiscard]] std::int64_t GetMemorySize() const override;
    void Sample(float u, float v, SR_Color& out) override;
    void SampleSpan(const float* u, const float* v, std::int32_t count, SR_Color* out) override;
    [[nodiscard]] bool SampleTiledRow(const srDetail::TexelStep& step, std::int32_t count, bool premultiply, SR_Color* out,
                                      srDetail::TexelScratch& scratch) override;
    [[nodiscard]] bool SampleTiledRowStored(const srDetail::TexelStep& step, std::int32_t count, std::uint32_t* out,
                                            srDetail::TexelScratch& scratch) override;
    void SetBitmap(const BM_Bitmap* bitmap) override;

    // The pixel map read (prepared when none is held), or null when there is none.
    [[nodiscard]] const BM_UncompressedBitmap* GetPixelMap();
    [[nodiscard]] bool HasReader() const noexcept { return m_reader != nullptr; }

protected:
    // Pins the pixel map's memory once; false when there is nothing to read.
    [[nodiscard]] bool EnsurePixels();
    // Pixel (x, y) of the pinned map, 0 <= x < width and 0 <= y < height.
    void ReadPixel(std::int32_t x, std::int32_t y, SR_Color& out) const {
        m_reader(m_data + static_cast<std::ptrdiff_t>(y) * m_bytesPerRow + static_cast<std::ptrdiff_t>(x) * m_pixelBytes,
                 out);
    }
    // The pinned map for the row samplers (EnsurePixels answered true).
    [[nodiscard]] srDetail::TexelRows PinnedRows() const noexcept {
        return {m_data, m_width, m_height, m_bytesPerRow, m_pixelBytes, m_reader, m_bgra};
    }
    [[nodiscard]] std::int32_t MapWidth() const noexcept { return m_width; }
    [[nodiscard]] std::int32_t MapHeight() const noexcept { return m_height; }

private:
    void PreparePixelMap();
    void DropPin();

    SR_PixelReader m_reader = nullptr;
    const BM_UncompressedBitmap* m_pixelMap = nullptr;  // the source or m_ownedMap
    std::unique_ptr<BM_PixelMap<BM_PixelGray8>> m_ownedMap;
    UT_CacheablePtrRef<BM_CacheableBitmapBuffer> m_pin;
    // Pinned pixel rows: valid while m_pin holds them.
    const std::uint8_t* m_data = nullptr;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    std::int32_t m_bytesPerRow = 0;
    std::int32_t m_pixelBytes = 0;
    bool m_bgra = false;  // the pinned map holds BGRA bytes
};
