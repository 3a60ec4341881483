#pragma once
#include "drawing/render/GR_RendererAdaptor.h"
#include "drawing/render/GR_TextLayerRenderer.h"

// The default renderer adaptor: vector layers go to a layer renderer, bitmap drawings and
// their frames to an image renderer, text layers to the process-wide text layer renderer.
// The layer and image renderers are owned.
template <class LayerRenderer, class ImageRenderer>
class GR_RendererAdaptorObj : public GR_RendererAdaptor {
public:
    void RenderLayer(GR_GraphicOps& ops, GR_Layer* layer) override { m_layerRenderer.Render(ops, layer); }
    void RenderBitmap(GR_GraphicOps& ops, BM_KwyBitmap* bitmap) override { m_imageRenderer.Render(ops, bitmap); }
    void RenderBitmapFrame(GR_GraphicOps& ops, BM_KwyBitmap* bitmap, CM_ColorRGBA rgba) override {
        m_imageRenderer.RenderFrame(ops, bitmap, rgba);
    }
    void RenderTextLayer(GR_GraphicOps& ops, GR_TextLayer* layer) override {
        if (layer != nullptr) GR_TextLayerRenderer::RenderText(ops, *layer);
    }

    [[nodiscard]] LayerRenderer& GetLayerRenderer() noexcept { return m_layerRenderer; }
    [[nodiscard]] ImageRenderer& GetImageRenderer() noexcept { return m_imageRenderer; }

private:
    LayerRenderer m_layerRenderer;
    ImageRenderer m_imageRenderer;
};

// The process-wide default adaptor (over GR_LayerRenderer and GR_ImageRenderer), made on
// first use. GUI thread only.
[[nodiscard]] GR_RendererAdaptor* GR_GetDefaultRendererAdaptor();
