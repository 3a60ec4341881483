#pragma once
#include "render/software/SR_TextureBitMap.h"

#include "bitmap/BM_CacheableBitmapBuffer.h"
#include "bitmap/BM_PixelMap.h"
#include "bitmap/BM_PixelTypes.h"

#include "platform/UT_CacheablePtrRef.h"

#include <memory>

class SR_TextureUnfiltered;

// Bilinear texture over a reduced BGRA copy of its base texture's pixel map, sized so that
// one texel of the copy is about one device pixel. The copy is built on the first sample,
// counts against the cache's budget and is rebuilt after ReleaseMemory. Holds one reference
// to its base. Samples are opaque red when the copy cannot be built.
class SR_TextureFiltered : public SR_TextureBitMap {
public:
    // base belongs to the same cache; copyWidth and copyHeight are at least 1.
    SR_TextureFiltered(SR_TextureCache* cache, const SR_TextureKey& key, const BM_Bitmap* bitmap, bool tiled,
                       SR_TextureUnfiltered& base, std::int32_t copyWidth, std::int32_t copyHeight);
    ~SR_TextureFiltered() override;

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

    [[nodiscard]] std::int32_t GetCopyWidth() const noexcept { return m_copyWidth; }
    [[nodiscard]] std::int32_t GetCopyHeight() const noexcept { return m_copyHeight; }
    [[nodiscard]] SR_TextureUnfiltered& GetBase() const noexcept { return *m_base; }
    [[nodiscard]] bool HasCopy() const noexcept { return m_copy != nullptr; }

private:
    // Bilinear sample of the pinned copy (EnsureCopy answered true).
    [[nodiscard]] SR_Color CopySample(float u, float v) const;
    [[nodiscard]] bool EnsureCopy();
    // The pinned copy for the row samplers (EnsureCopy answered true).
    [[nodiscard]] srDetail::TexelRows CopyRows() const noexcept;
    [[nodiscard]] std::int64_t CopyBytes() const;

    SR_TextureUnfiltered* m_base = nullptr;  // referenced, owned by the cache
    std::unique_ptr<BM_PixelMap<BM_PixelBgra32>> m_copy;
    UT_CacheablePtrRef<BM_CacheableBitmapBuffer> m_pin;
    const std::uint8_t* m_data = nullptr;  // pinned rows of m_copy
    std::int32_t m_bytesPerRow = 0;
    std::int32_t m_copyWidth = 1;
    std::int32_t m_copyHeight = 1;
};
