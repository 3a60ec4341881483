#pragma once
#include "drawing/render/ColorTransform.h"
#include "drawing/render/GR_LayerRenderer.h"

class GR_GraphicOps;
class GR_TextLayer;

// The layer renderer used for text: a text layer is drawn as the display object of its
// converted outline drawing, one per level of detail, kept in the text layer's own cache.
class GR_TextLayerRenderer : public GR_LayerRenderer {
public:
    // Carries the context's colour transform into the canvas as the layer renderer's does.
    class TextColorTransform : public ColorTransform {
    public:
        using ColorTransform::ColorTransform;
    };

    GR_TextLayerRenderer() = default;
    ~GR_TextLayerRenderer() override;

    // The process-wide renderer, made on the first text drawn.
    [[nodiscard]] static GR_TextLayerRenderer& Instance();
    // Draws the text layer through the context, placed by its placement.
    static void RenderText(GR_GraphicOps& ops, GR_TextLayer& text);
    // Draws the converted drawing with its own render operation, placed by the placement.
    static void RenderTextDirect(GR_GraphicOps& ops, GR_TextLayer& text);
};
