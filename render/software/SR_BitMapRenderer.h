#pragma once
#include "render/software/SR_LayerContainer.h"
#include "render/software/SR_Matrix4d.h"
#include "render/software/SR_TextureCache.h"

#include "drawing/render/GR_RendererAdaptor.h"

#include "geometry/GR_FlattenParams.h"
#include "geometry/GR_Point2d.h"

#include <cstdint>
#include <memory>
#include <vector>

class GR_Color;
class SR_BitMapCanvas;
class SR_DrawingLayer;
class SR_FragmentPool;
class SR_ScanlineContext;
class SR_ScreenImage;
class SR_Shader;

// Renders drawings and scene frames into pictures without a window. The rendering context
// calls it as it calls the interactive adaptor; instead of drawing through the canvas it
// turns each drawing layer into filled polygons with shaders and poly-lines in device pixels,
// collects them in a tree of layers (mask and object-mask brackets open sub-trees), and when
// the render ends rasterises the picture row by row, front to back, into the bound bitmap
// canvas. Reused from picture to picture; its texture cache keeps textures between renders.
// GUI thread only, one render at a time.
class SR_BitMapRenderer : public GR_RendererAdaptor {
public:
    // Width of a bitmap drawing in drawing units, whatever its pixel size.
    static constexpr double kBitmapDrawingWidth = 5000.0;

    // The two unnamed flags have no effect. Thumbnails of the dope sheet use
    // (0, 0, -, -, 1, 1, 0), library previews and exports (1, 1, -, -, 1, 1, 0).
    SR_BitMapRenderer(bool useTextureBudget, bool fragmentsEnabled, bool unused1, bool unused2, bool antialias,
                      bool edgeSpans, bool straightAlpha);
    ~SR_BitMapRenderer() override;

    // Sets the texture budget when asked to, then opens a new root of layers.
    void BeginRender() override;
    // Rasterises the collected layers into the bound bitmap canvas (nothing without one),
    // drops every layer and purges the texture cache.
    void EndRender() override;
    void RenderLayer(GR_GraphicOps& ops, GR_Layer* layer) override;
    // A rectangle 5000 units wide, as high as the picture's proportions give, centred on the
    // drawing's origin and textured with the picture.
    void RenderBitmap(GR_GraphicOps& ops, BM_KwyBitmap* bitmap) override;
    void RenderBitmapFrame(GR_GraphicOps& /*ops*/, BM_KwyBitmap* /*bitmap*/, CM_ColorRGBA /*rgba*/) override {}
    // The glyph outlines of the text, placed by the text layer's matrix, as a drawing layer.
    void RenderTextLayer(GR_GraphicOps& ops, GR_TextLayer* layer) override;
    // A picture already in device pixels, in front of what this render collected so far
    // (nothing outside a render or with a null picture). The picture is shared until EndRender;
    // before anything is collected it is composited into the canvas at once.
    void RenderScreenImage(std::shared_ptr<const SR_ScreenImage> image);
    // Filled polygons and lines already in device pixels, in front of what this render
    // collected so far (nothing outside a render or with a null layer).
    void RenderDeviceLayer(std::unique_ptr<SR_DrawingLayer> layer);
    // Mask definitions never paint, whatever the argument asks.
    void BeginMask(bool invert) override;
    void EndMaskDefinition() override;
    void PopMask() override;
    void BeginObjectMask(GR_GraphicOps& ops) override;
    void EndObjectMask(GR_GraphicOps& ops) override;

    // Destroys every texture of the cache.
    void FlushTextures();
    void SetStraightAlpha(bool on) noexcept { m_straightAlpha = on; }
    // Whether covered runs of opaque shaders go to a canvas that takes them as 8-bit pixels
    // (on by default); off, every pixel goes through the float compositor. Both store the same
    // pixels.
    void SetShadedSpans(bool on) noexcept { m_shadedSpans = on; }
    // Whether a row that comes out as the row above is copied from it in the canvas instead of
    // painted (on by default): every layer paints it alike (no edge starts, ends or slants
    // there and every shader is the same on every row), the row above was wholly covered, and
    // the canvas can copy it (SR_BitMapCanvas::CopyRowAbove). Both store the same pixels.
    void SetSameRows(bool on) noexcept { m_sameRows = on; }
    // Whether the pixels a horizontal edge passes whole are folded alike instead of walked (on
    // by default, SR_ScanlineContext::SetEvenSpans). Both give the same coverage.
    void SetEvenSpans(bool on) noexcept { m_evenSpans = on; }

    [[nodiscard]] SR_TextureCache& GetTextureCache() noexcept { return *m_cache; }
    [[nodiscard]] std::size_t GetStackDepth() const noexcept { return m_stack.size(); }
    [[nodiscard]] bool IsFragmentsEnabled() const noexcept { return m_fragmentsEnabled; }
    [[nodiscard]] bool IsAntialiased() const noexcept { return m_antialias; }

    // The affine map from drawing units to device pixels that agrees with the context's
    // projection at the drawing's origin, with its inverse. Absent when the origin projects
    // beyond depth 1 or the map cannot be formed.
    struct DeviceMatrix {
        SR_Matrix4d toDevice;
        SR_Matrix4d toDrawing;
        bool reversed = false;
        double pixelScale = 0.0;  // device pixels per drawing unit

        [[nodiscard]] GR_Point2d Map(GR_Point2d p) const { return toDevice.Project2d(p); }
    };
    [[nodiscard]] static bool ComputeDeviceMatrix(const GR_GraphicOps& ops, const SR_BitMapCanvas& canvas,
                                                  DeviceMatrix& out);

private:
    [[nodiscard]] SR_BitMapCanvas* GetBitMapCanvas() const;
    [[nodiscard]] std::unique_ptr<SR_Shader> MakeFillShader(GR_GraphicOps& ops, const GR_Color& fill,
                                                            const DeviceMatrix& device);
    static void ApplyColorTransform(const GR_GraphicOps& ops, SR_Shader& shader);

    std::vector<std::unique_ptr<SR_LayerContainer>> m_stack;
    bool m_fragmentsEnabled = false;
    bool m_useTextureBudget = false;
    bool m_edgeSpans = true;
    bool m_antialias = true;
    bool m_straightAlpha = false;
    bool m_shadedSpans = true;
    bool m_sameRows = true;
    bool m_evenSpans = true;
    std::unique_ptr<SR_TextureCache> m_cache;
    // The fragment pool and row context of the last render, kept for the next one as wide: a
    // frame-wide context costs more to build than to paint a plain row (the pool is declared
    // first, as the context points into it).
    std::unique_ptr<SR_FragmentPool> m_pool;
    std::unique_ptr<SR_ScanlineContext> m_context;
    // The flattened points of the layer being converted.
    GR_FlattenParams m_flatten{1.0};
    std::vector<GR_Point2d> m_points;
};
