#pragma once
#include "scene/AS_DopeSheetRenderer.h"

// The scene renderer's scene-planning hook as the scene views install it: a level drawn in a
// picking pass becomes the pickable of its kind (an element, an effect or a camera; other
// levels, pegs among them, register nothing and answer opaque black). One instance for the
// process, installed with the scene tools. The drawing of pegs and cameras through it keeps the
// renderer's default (nothing) until the views' scene drawing gives it its settings.
class SP_RenderingImpl : public AS_DopeSheetRenderer::SPRendering {
public:
    // Registers the level's pickable with the context's picking transform and gives its
    // picking colour; the transform's current colour is left as it was.
    void GetPickingColor(CM_ColorRGBA& out, GR_GraphicOps& context, AS_DopeSheetLevelObj* level) override;

    [[nodiscard]] static SP_RenderingImpl& Instance();
};
