#pragma once
#include "drawing/render/GR_GraphicOps.h"

#include <cstdint>
#include <memory>

class AS_CellIterator;
class AS_SPCompositionOrder;
class CDopeSheetObj;
class GR_RendererAdaptor;
class VL_View;
class VS_Canvas;

// Renders frames of a scene into a canvas without a window (thumbnails, previews, exported
// frames), through the scene's current camera. It keeps a rendering context over the
// renderer adaptor it is set up with and a private copy of the scene's composition order in
// which every entry is rendered, so that only the visibility flags decide what shows. The
// canvas, the scene and a view given to it are not owned.
class MMX_SceneFrameRenderer {
public:
    MMX_SceneFrameRenderer();
    MMX_SceneFrameRenderer(const MMX_SceneFrameRenderer&) = delete;
    MMX_SceneFrameRenderer& operator=(const MMX_SceneFrameRenderer&) = delete;
    ~MMX_SceneFrameRenderer();

    // Binds the renderer to the canvas, set to width x height pixels of the depth (bits per
    // pixel). Only camera mode (cameraMode true) is drawn; without an adaptor the process-wide
    // default one is used. Answers the canvas's size result.
    bool Setup(bool cameraMode, std::int32_t width, std::int32_t height, VS_Canvas* canvas, VL_View* view,
               GR_RendererAdaptor* adaptor, std::int32_t depth);
    // Takes the scene (none: no scene), its background colour with alpha 0 for the canvas and,
    // in camera mode, a private copy of its composition order.
    void SetScene(CDopeSheetObj* scene);
    // Renders the scene at the frame (from 0) into the canvas; nothing without a scene or a
    // canvas, or when the canvas frame cannot begin.
    void RenderFrame(std::int32_t frame);
    // Renders at the iterator's current frame.
    void RenderCells(const AS_CellIterator& cells);

    [[nodiscard]] GR_GraphicOps* GetContext() const noexcept { return m_context.get(); }
    [[nodiscard]] CDopeSheetObj* GetScene() const noexcept { return m_scene; }
    [[nodiscard]] const AS_SPCompositionOrder* GetCompositionOrder() const noexcept { return m_order.get(); }

private:
    // The camera's perspective at the frame, looking down -z from the camera's position, with
    // near and far planes around the scene's bounds.
    void SetupCamera(std::int32_t frame, double minZ, double maxZ, bool boundsEmpty);

    VL_View* m_view = nullptr;
    std::unique_ptr<GR_GraphicOps> m_context;
    VS_Canvas* m_canvas = nullptr;
    CDopeSheetObj* m_scene = nullptr;
    std::unique_ptr<AS_SPCompositionOrder> m_order;
    bool m_cameraMode = true;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
};
