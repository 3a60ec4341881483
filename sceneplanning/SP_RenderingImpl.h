#pragma once
#include "scene/AS_DopeSheetRenderer.h"

// The scene renderer's scene-planning hook as the scene views install it: a level drawn in a
// picking pass becomes the pickable of its kind (an element, an effect or a camera; other
// levels, pegs among them, register nothing and answer opaque black). One instance for the
// process, installed with the scene tools. Pegs and cameras are drawn only for the renderer a
// scene view's canvas adapter is drawing with (renders for pictures and movies show none),
// with the peg options that renderer carries: show frames, pivot path, peg ghosts and the
// control points of a tool that edits motion paths.
class SP_RenderingImpl : public AS_DopeSheetRenderer::SPRendering {
public:
    // Registers the level's pickable with the context's picking transform and gives its
    // picking colour; the transform's current colour is left as it was.
    void GetPickingColor(CM_ColorRGBA& out, GR_GraphicOps& context, AS_DopeSheetLevelObj* level) override;
    void DrawPeg(AS_DopeSheetRenderer& renderer, const AS_RenderEntry& entry) override;
    void DrawCamera(AS_DopeSheetRenderer& renderer, const AS_RenderEntry& entry) override;

    // The renderer of the scene view drawing now (null: none).
    void SetSceneViewRenderer(const AS_DopeSheetRenderer* renderer) noexcept { m_sceneViewRenderer = renderer; }
    void SetDefaultCamera(AS_DopeSheetLevelObj* camera) noexcept { m_defaultCamera = camera; }

    [[nodiscard]] static SP_RenderingImpl& Instance();

private:
    const AS_DopeSheetRenderer* m_sceneViewRenderer = nullptr;
    AS_DopeSheetLevelObj* m_defaultCamera = nullptr;
};
