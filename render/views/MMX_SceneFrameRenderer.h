#pragma once
#include "drawing/render/GR_GraphicOps.h"

#include <cstdint>
#include <functional>
#include <memory>

class AS_CameraLevelObj;
class C3DBoundingBox;
class AS_CellIterator;
class AS_CompositionOrder;
class AS_SPCompositionOrder;
class CDopeSheetObj;
class GR_RendererAdaptor;
class VL_View;
class VS_Canvas;

// Renders frames of a scene into a canvas without a window (thumbnails, previews, exported
// frames). In camera mode the scene shows through its current camera, from a private copy of
// its composition order in which every entry is rendered, so that only the visibility flags
// decide what shows; in drawing mode the drawings of the exposure columns are drawn as they
// are, through a drawing view. The mode is the rendering context's quality flag (on: drawing
// mode). The canvas, the scene and a view given to it are not owned; a view it made is.
class MMX_SceneFrameRenderer {
public:
    MMX_SceneFrameRenderer();
    MMX_SceneFrameRenderer(const MMX_SceneFrameRenderer&) = delete;
    MMX_SceneFrameRenderer& operator=(const MMX_SceneFrameRenderer&) = delete;
    ~MMX_SceneFrameRenderer();

    // The field of the drawing view that Setup makes in drawing mode, in scene units.
    static constexpr std::int32_t kDrawingField = 5000;

    // Binds the renderer to the canvas, set to width x height pixels of the depth (bits per
    // pixel). Without a view it makes its own: a camera view in camera mode, a drawing view of
    // kDrawingField in drawing mode. The context is made over the adaptor (the process-wide
    // default one without) and made anew when a later Setup brings another adaptor. Answers
    // the canvas's size result.
    bool Setup(bool cameraMode, std::int32_t width, std::int32_t height, VS_Canvas* canvas, VL_View* view,
               GR_RendererAdaptor* adaptor, std::int32_t depth);
    // Takes the scene (none: no scene), its background colour with alpha 0 for the canvas and,
    // in camera mode, a private copy of its composition order.
    void SetScene(CDopeSheetObj* scene);
    // Renders the scene at the frame (from 0) into the canvas; nothing without a scene or a
    // canvas, or when the canvas frame cannot begin.
    void RenderFrame(std::int32_t frame);
    // Camera mode: RenderFrame at the iterator's current frame. Drawing mode: the levels of the
    // selected columns at that frame, the first column drawn last (on top).
    void RenderCells(const AS_CellIterator& cells);
    // A copy of the composition order in which every entry is rendered, so that only the
    // visibility flags decide what shows: the order an exported movie is composed from.
    [[nodiscard]] static std::unique_ptr<AS_SPCompositionOrder> MakeMovieOrder(const AS_CompositionOrder& order);
    // Draws the frame (from 0) of a movie order through the camera as an exported movie shows
    // it: every element through its pegs, effects and camera, and none of the marks the views
    // draw (pegs, cameras, paths). Between composing and drawing, setup (when given) gets the
    // bounds of what was composed (empty for an empty frame) to set the context's matrices;
    // without it they are the caller's. The Camera view plays the scene through this.
    static void DrawMovieFrame(GR_GraphicOps& context, const AS_CompositionOrder& movieOrder, std::int32_t frame,
                               AS_CameraLevelObj* camera,
                               const std::function<void(const C3DBoundingBox&)>& setup = {});
    // The canvas's picture size; (0, 0) without a canvas.
    void GetCanvasSize(std::int32_t& width, std::int32_t& height) const;

    [[nodiscard]] bool IsCameraMode() const noexcept { return !m_context || !m_context->IsHighQuality(); }
    [[nodiscard]] VL_View* GetView() const noexcept { return m_view; }
    [[nodiscard]] VS_Canvas* GetCanvas() const noexcept { return m_canvas; }

    [[nodiscard]] GR_GraphicOps* GetContext() const noexcept { return m_context.get(); }
    [[nodiscard]] CDopeSheetObj* GetScene() const noexcept { return m_scene; }
    [[nodiscard]] const AS_SPCompositionOrder* GetCompositionOrder() const noexcept { return m_order.get(); }

private:
    // The camera's perspective at the frame, looking down -z from the camera's position, with
    // near and far planes around the scene's bounds.
    void SetupCamera(std::int32_t frame, double minZ, double maxZ, bool boundsEmpty);
    // Clears the canvas and runs the drawing between the renderer's begin and end, the canvas
    // bound to the context; nothing when the canvas frame cannot begin.
    template <class Draw>
    void RenderInto(Draw&& draw);

    VL_View* m_view = nullptr;
    std::unique_ptr<VL_View> m_ownedView;
    std::unique_ptr<GR_GraphicOps> m_context;
    VS_Canvas* m_canvas = nullptr;
    CDopeSheetObj* m_scene = nullptr;
    std::unique_ptr<AS_SPCompositionOrder> m_order;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
};
