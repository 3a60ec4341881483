#pragma once
#include "render/software/SR_TextureKey.h"
#include "render/software/SR_TextureSpaceDependentShader.h"
#include "render/software/detail/tiledRows.h"

#include <cstdint>
#include <vector>

class BM_Bitmap;
class SR_Texture;
class SR_TextureCache;

// Paints a bitmap mapped onto texture space 0..1 x 0..1, with t growing upwards (the image is
// read at (s, 1 - t)). Untiled, the outside is transparent; tiled, the picture repeats. With
// smooth set the texture is bilinear, from a copy reduced to the footprint of one device
// pixel at the device origin; otherwise nearest-pixel. Holds one reference to its texture,
// which the cache owns; the cache must outlive the shader.
class SR_BitMapShader : public SR_TextureSpaceDependentShader {
public:
    SR_BitMapShader(const GR_Matrix2d& drawingToTexture, const SR_Matrix4d& deviceToDrawing,
                    const SR_TextureKey& key, const BM_Bitmap* bitmap, bool tiled, bool smooth,
                    SR_TextureCache& cache);
    ~SR_BitMapShader() override;

    void Shade(double x, double y, SR_Color& out) override;
    // Texture points stepped along the row, sampled in one call to the texture.
    void ShadeSpan(std::int32_t x, std::int32_t y, std::int32_t count, SR_Color* out) override;
    // A repeating picture without a colour transform is walked straight into stored pixels,
    // from the colours ShadeSpan's walk gives.
    [[nodiscard]] bool ShadeSpanStored(std::int32_t x, std::int32_t y, std::int32_t count, SR_Color* scratch,
                                       std::uint32_t* out) override;
    // Keep the texture's pixels loaded while a row is shaded.
    void Begin() override;
    void End() override;

    [[nodiscard]] SR_Texture& GetTexture() const noexcept { return *m_texture; }
    [[nodiscard]] float GetFootprintU() const noexcept { return m_footprintU; }
    [[nodiscard]] float GetFootprintV() const noexcept { return m_footprintV; }

private:
    float m_footprintU = 0.0f;
    float m_footprintV = 0.0f;
    SR_Texture* m_texture = nullptr;  // referenced, owned by the cache
    bool m_smooth = false;
    bool m_tiled = false;
    bool m_sameColumns = false;  // u at a device column is the same on every row
    // A span's texture coordinates (u, v on the picture) and which pixels lie outside it.
    std::vector<float> m_u;
    std::vector<float> m_v;
    std::vector<std::uint8_t> m_outside;
    // What the texture keeps between the rows of a tiled span.
    srDetail::TexelScratch m_rowScratch;
};
