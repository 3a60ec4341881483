#pragma once
#include "render/canvas/VS_Shader.h"

class BM_UncompressedBitmap;

// The shader of an image fill: the pixel map (not owned; its owner removes the registry
// entries before the pixels go) and whether it repeats across the filled area or is clamped
// at its edges.
class VS_TextureShader : public VS_Shader {
public:
    explicit VS_TextureShader(const BM_UncompressedBitmap* pixelMap) noexcept : m_pixelMap(pixelMap) {}

    void SetTiled(bool tiled) noexcept { m_tiled = tiled; }
    [[nodiscard]] bool IsTiled() const noexcept { return m_tiled; }
    [[nodiscard]] const BM_UncompressedBitmap* GetPixelMap() const noexcept { return m_pixelMap; }

private:
    const BM_UncompressedBitmap* m_pixelMap = nullptr;
    bool m_tiled = false;
};
