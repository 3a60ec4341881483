#pragma once
#include "platform/CM_ColorRGBA.h"

class BM_KwyBitmap;
class GR_GraphicOps;
class GR_Layer;
class GR_TextLayer;
class VS_Canvas;

// What the rendering context hands layers, bitmap drawings and text layers to, and through
// which it brackets stencil masks on the canvas. The context binds its canvas here whenever
// it gets one; the mask brackets act on the canvas bound at the moment of the call and do
// nothing without one. The canvas is not owned.
class GR_RendererAdaptor {
public:
    GR_RendererAdaptor() = default;
    GR_RendererAdaptor(const GR_RendererAdaptor&) = delete;
    GR_RendererAdaptor& operator=(const GR_RendererAdaptor&) = delete;
    virtual ~GR_RendererAdaptor() = default;

    virtual void BeginRender() {}
    virtual void EndRender() {}
    virtual void RenderLayer(GR_GraphicOps& ops, GR_Layer* layer) = 0;
    virtual void RenderBitmap(GR_GraphicOps& ops, BM_KwyBitmap* bitmap) = 0;
    // The outline of the bitmap drawing's rectangle in the colour.
    virtual void RenderBitmapFrame(GR_GraphicOps& ops, BM_KwyBitmap* bitmap, CM_ColorRGBA rgba) = 0;
    virtual void RenderTextLayer(GR_GraphicOps& ops, GR_TextLayer* layer) = 0;
    // A mask level without bounds; invert is the canvas's mask-only flag.
    virtual void BeginMask(bool invert);
    virtual void EndMaskDefinition();
    virtual void PopMask();
    // The canvas's object mask needs the rendering context it sets its mask mode on.
    virtual void BeginObjectMask(GR_GraphicOps& ops);
    virtual void EndObjectMask(GR_GraphicOps& ops);

    // Returns the canvas it was given.
    VS_Canvas* SetCanvas(VS_Canvas* canvas) noexcept {
        m_canvas = canvas;
        return canvas;
    }
    [[nodiscard]] VS_Canvas* GetCanvas() const noexcept { return m_canvas; }

private:
    VS_Canvas* m_canvas = nullptr;
};
