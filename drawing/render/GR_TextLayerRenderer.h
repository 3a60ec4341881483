#pragma once
#include "drawing/render/ColorTransform.h"
#include "drawing/render/GR_LayerRenderer.h"

#include <memory>

class GR_GraphicOps;
class GR_TextLayer;
class GR_VectorDrawingObj;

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
    // The selection as the text tool shows it: a black box per line of selected characters,
    // one screen pixel larger all round, under the selected outlines drawn in white. The
    // context's colour transform is given back.
    static void DrawSelection(GR_GraphicOps& ops, const GR_TextLayer& text);
    // The text's outlines as a new drawing, normalised through a context of its own whose
    // model transform is the placement.
    [[nodiscard]] static std::unique_ptr<GR_VectorDrawingObj> MakeDrawing(const GR_TextLayer& text);
};
