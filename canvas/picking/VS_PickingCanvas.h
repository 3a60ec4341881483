#pragma once
#include "canvas/picking/VS_PixelMapCanvas.h"

#include "bitmap/BM_PixelMap.h"

#include "platform/CM_ColorRGBA.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// The canvas of the picking pass: a small software rasteriser that fills triangles, lines and
// square points in one flat colour each into an off-screen RGBA pixel map of the view's size,
// without antialiasing, blending, depth or textures, so that the colour under the pointer can
// be read back exactly. Clip and fill masks live in an 8-bit mask store, one bit per open
// level (at most 8). Rows run from the top: a normalised y of 1 is row 0. A blue-first canvas
// receives colours as B, G, R, A (its builder exchanges them) and gives them back red first.
// Owned by its view, through the framework that made it.
class VS_PickingCanvas : public VS_PixelMapCanvas<BM_PixelRgba32> {
public:
    // Mask modes.
    static constexpr std::uint8_t kNoMask = 0;
    static constexpr std::uint8_t kDefiningMask = 1;
    static constexpr std::uint8_t kMasksActive = 3;
    // The mask store has one bit per level.
    static constexpr std::int32_t kMaxMaskLevels = 8;

    VS_PickingCanvas(std::int32_t width, std::int32_t height, bool blueFirst);
    ~VS_PickingCanvas() override;

    // The maker the frameworks call (installed by InstallMaker).
    [[nodiscard]] static VS_Canvas* Make(std::int32_t width, std::int32_t height, bool blueFirst);
    // Lets every framework make picking canvases of this kind.
    static void InstallMaker() noexcept;

    void SetVertexColorArrays(const VS_Vec3* vertices, const CM_ColorRGBA* colors) override;
    void SetVertexArrayColor(const VS_Vec3* vertices, std::int32_t count, CM_ColorRGBA color) override;
    void SetColor(CM_ColorRGBA color) override;
    void DrawArrays(std::int32_t type, std::int32_t count, std::int32_t first, const VS_TexCoord* texCoords,
                    VS_CanvasTextureObj* texture) override;
    void DrawElements(std::int32_t type, std::int32_t count, const std::int32_t* indices) override;
    // Squares of the point size (nothing below 2), filled under the triangle rules.
    void DrawPoints(std::int32_t count, std::int32_t colorCount, const VS_Vec3* points,
                    const CM_ColorRGBA* colors) override;

    // A new zero-filled target of the size (the bits are not used); false when its memory
    // cannot be had (the canvas is then empty).
    bool SetSize(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel) override;
    void GetViewport(std::int32_t& x, std::int32_t& y, std::int32_t& width, std::int32_t& height) const override;
    // The stored pixel, red first; opaque black outside the target. Row 0 is the top.
    void ReadPixel(CM_ColorRGBA& out, std::int32_t x, std::int32_t y) const override;
    // Opens a mask level; the bounds are not used: bit c of the level is cleared everywhere.
    void BeginMask(bool maskOnly, const VS_Shader* bounds, const VS_Vec3& boundsMin,
                   const VS_Vec3& boundsMax) override;
    void EndMaskDefinition() override;
    void PopMask() override;

    [[nodiscard]] std::uint8_t GetMaskMode() const noexcept { return m_maskMode; }
    [[nodiscard]] std::int32_t GetMaskLevels() const noexcept { return m_maskLevels; }
    // The mask byte at (x, y); 0 outside or before the first mask.
    [[nodiscard]] std::uint8_t GetMaskByte(std::int32_t x, std::int32_t y) const;

protected:
    // Keeps the vertex-to-pixel matrix in step.
    void MatricesChanged() override;

private:
    [[nodiscard]] Point Transform(const VS_Vec3& vertex) const;
    // One primitive of the drawing codes over vertex positions given by at(i), i < count.
    template <class VertexAt>
    void FillPrimitive(std::int32_t code, std::int32_t count, VertexAt at);
    void FillTriangle(Point a, Point b, Point c);
    void FillSpan(std::int32_t y, std::int32_t x1, std::int32_t x2);
    void DrawLine(Point a, Point b);
    void Plot(std::int32_t x, std::int32_t y);
    void ReleaseMask() noexcept;

    const CM_ColorRGBA* m_colorArray = nullptr;
    CM_ColorRGBA m_currentColor{0, 0, 0, 255};
    VS_Matrix4 m_screen;
    VS_Matrix4 m_viewport;
    std::unique_ptr<BM_PixelMap<BM_PixelGray8>> m_maskMap;
    UT_CacheablePtrRef<BM_CacheableBitmapBuffer> m_maskPin;
    std::uint8_t* m_mask = nullptr;  // row 0 of the pinned mask store
    std::int32_t m_maskRowBytes = 0;
    bool m_maskOnly = false;
    std::uint8_t m_lowerBits = 0;
    std::uint8_t m_levelBits = 0;
    std::uint8_t m_maskMode = kNoMask;
    std::vector<std::uint8_t> m_savedModes;
};
