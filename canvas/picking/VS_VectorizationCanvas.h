#pragma once
#include "canvas/picking/VS_PixelMapCanvas.h"

#include "bitmap/BM_PixelMap.h"

#include <array>
#include <cstdint>
#include <memory>

// A canvas that rasterises filled shapes (triangle fans) and line strips into an off-screen
// 1-bit pixel map, every drawn pixel set to 1 whatever its colour, for the tools that turn a
// drawing's regions back into contours. There is no viewport mapping: vertices go through
// projection times model-view straight into pixel coordinates (the caller sets the
// projection), truncated toward zero. Rows hold (width + 7) / 8 bytes rounded up to a multiple
// of 4; within a byte the leftmost pixel is the most significant bit. Primitives other than
// fans and line strips are ignored. The bitmap is the canvas's own and stays pinned in memory
// while the canvas holds it. Made and owned by its user.
class VS_VectorizationCanvas : public VS_PixelMapCanvas<BM_Pixel1> {
public:
    VS_VectorizationCanvas(std::int32_t width, std::int32_t height);

    // The target; null before a size was set or when its memory could not be had.
    [[nodiscard]] BM_PixelMap<BM_Pixel1>* GetBitmap() const noexcept { return m_target.get(); }

    // Only the vertex pointer is kept: colours are not used.
    void SetVertexColorArrays(const VS_Vec3* vertices, const CM_ColorRGBA* colors) override;
    void SetVertexArrayColor(const VS_Vec3* vertices, std::int32_t count, CM_ColorRGBA color) override;
    // Fans are filled, line strips drawn; every other code draws nothing.
    void DrawArrays(std::int32_t type, std::int32_t count, std::int32_t first, const VS_TexCoord* texCoords,
                    VS_CanvasTextureObj* texture) override;
    [[nodiscard]] bool IsDepthTestEnabled() const override { return false; }
    [[nodiscard]] bool IsDepthFuncEnabled() const override { return false; }

    // A new zero-filled bitmap of the size (the bits are not used); false when its memory
    // cannot be had, the canvas then having none.
    bool SetSize(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel) override;
    void SetViewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
    // (b, b, b, 255) with b = 1 for a set pixel, 0 otherwise; opaque black outside.
    void ReadPixel(CM_ColorRGBA& out, std::int32_t x, std::int32_t y) const override;
    void SaveFrontBuffer() override {}
    [[nodiscard]] bool RestoreFrontBuffer() override { return false; }
    void SetLogicOp(std::int32_t code) override { static_cast<void>(code); }

    // The byte with the bits of pixel positions first to last (0 the most significant) set;
    // 0 when first > last.
    [[nodiscard]] std::uint8_t GetSpanMask(std::int32_t first, std::int32_t last) const noexcept {
        return m_spanMasks[static_cast<std::size_t>(first)][static_cast<std::size_t>(last)];
    }

private:
    [[nodiscard]] Point Transform(const VS_Vec3& vertex);
    void FillTriangle(Point a, Point b, Point c);
    void FillSpan(std::int32_t y, std::int32_t x1, std::int32_t x2);
    void DrawLine(Point a, Point b);
    void Plot(std::int32_t x, std::int32_t y);

    std::array<std::array<std::uint8_t, 8>, 8> m_spanMasks{};
};
