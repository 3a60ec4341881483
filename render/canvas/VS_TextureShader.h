#pragma once
#include "render/canvas/VS_Shader.h"

#include <cstdint>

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

    // Nothing to draw or count until the device canvases give shaders their drawing.
    void Draw(VS_RenderContext& context, VS_ColorTransform* transform, bool cull, const VS_Vec3& cullMin,
              const VS_Vec3& cullMax, std::int32_t mask) override {
        static_cast<void>(context);
        static_cast<void>(transform);
        static_cast<void>(cull);
        static_cast<void>(cullMin);
        static_cast<void>(cullMax);
        static_cast<void>(mask);
    }
    [[nodiscard]] std::int32_t ComputeSize() const override { return 0; }

private:
    const BM_UncompressedBitmap* m_pixelMap = nullptr;
    bool m_tiled = false;
};
