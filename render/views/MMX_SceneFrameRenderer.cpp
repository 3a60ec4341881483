/*
 * Draws scene frames offscreen in one of two modes, both through RenderInto, which wraps the
 * drawing in the canvas's and adaptor's begin and end. Setup comes first, as it fixes the canvas,
 * context, view and mode that SetScene reads; then SetScene, then RenderFrame or RenderCells as
 * often as needed. In camera mode a frame is composed from the private order, its bounds set the
 * camera matrices, and only then is it drawn. In drawing mode the columns draw themselves through
 * the view. The scene, canvas and any view passed in must outlive their use here.
 */
#include "render/views/MMX_SceneFrameRenderer.h"

#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_CellIterator.h"
#include "scene/AS_ComposedFrame.h"
#include "scene/AS_DopeSheetCompositor.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_DopeSheetRenderer.h"
#include "scene/AS_SPCompositionOrder.h"
#include "scene/CDopeSheetObj.h"

#include "drawing/render/GR_CanvasBinding.h"
#include "drawing/render/GR_RendererAdaptor.h"
#include "drawing/render/GR_RendererAdaptorObj.h"

#include "canvas/VS_Canvas.h"
#include "render/views/VL_Views.h"

#include <algorithm>
#include <cmath>
#include <vector>

MMX_SceneFrameRenderer::MMX_SceneFrameRenderer() = default;
MMX_SceneFrameRenderer::~MMX_SceneFrameRenderer() = default;

bool MMX_SceneFrameRenderer::Setup(bool cameraMode, std::int32_t width, std::int32_t height, VS_Canvas* canvas,
                                   VL_View* view, GR_RendererAdaptor* adaptor, std::int32_t depth) {
    m_canvas = canvas;
    m_width = width;
    m_height = height;
    bool sized = false;
    if (canvas != nullptr) {
        sized = canvas->SetSize(width, height, depth);
        canvas->SetViewport(0, 0, width, height);
    }
    // A later set-up with another adaptor renders through that one.
    GR_RendererAdaptor* wanted = adaptor != nullptr ? adaptor : GR_GetDefaultRendererAdaptor();
    // The context survives a repeated Setup with the same adaptor; a null adaptor is resolved
    // first, so that the comparison is between real choices.
    if (!m_context || m_context->GetRendererAdaptor() != wanted) m_context = std::make_unique<GR_GraphicOps>(wanted);
    m_ownedView.reset();
    m_view = view;
    if (m_view == nullptr) {
        if (cameraMode) {
            m_ownedView = std::make_unique<VL_CameraView>();
        } else {
            auto drawingView = std::make_unique<VL_DrawingView>();
            drawingView->SetFieldSize(kDrawingField);
            m_ownedView = std::move(drawingView);
        }
        m_view = m_ownedView.get();
    }
    // This flag is the mode itself: IsCameraMode reads it back, and counts a renderer without a
    // context as being in camera mode.
    m_context->SetHighQuality(!cameraMode);
    m_context->SetViewport(0, 0, width, height);
    m_context->SetView(m_view);
    m_view->SetAspectRatio(height > 0 ? static_cast<double>(width) / height : 1.0);
    return sized;
}

void MMX_SceneFrameRenderer::SetScene(CDopeSheetObj* scene) {
    // Setting the scene already held does nothing, so a changed background colour or composition
    // order is taken up only after SetScene(nullptr) in between.
    if (scene == m_scene) return;
    m_order.reset();
    m_scene = scene;
    if (scene == nullptr) return;
    if (m_canvas != nullptr) {
        // The lowest byte is the first colour component: 0x00332211 gives 0x11, 0x22 and 0x33. The
        // top byte is ignored and alpha is 0.
        const std::uint32_t color = scene->GetBackgroundColor();
        m_canvas->SetBackgroundColor(CM_ColorRGBA(static_cast<std::uint8_t>(color), static_cast<std::uint8_t>(color >> 8),
                                                  static_cast<std::uint8_t>(color >> 16), 0));
    }
    // Drawing mode needs no copy, as RenderFrame reads the scene's own order then.
    if (!IsCameraMode() || scene->GetCompositionOrder() == nullptr) return;
    m_order = MakeMovieOrder(*scene->GetCompositionOrder());
}

std::unique_ptr<AS_SPCompositionOrder> MMX_SceneFrameRenderer::MakeMovieOrder(const AS_CompositionOrder& order) {
    auto copy = std::make_unique<AS_SPCompositionOrder>();
    // The cast selects the base class's assignment, because the source is known only as the base
    // type. The flags are then set on the copy, leaving the scene's order untouched.
    static_cast<AS_CompositionOrder&>(*copy) = order;
    for (std::int32_t i = 0; i < copy->GetCount(); ++i) copy->SetRenderedAt(i, true);
    return copy;
}

void MMX_SceneFrameRenderer::DrawMovieFrame(GR_GraphicOps& context, const AS_CompositionOrder& movieOrder,
                                            std::int32_t frame, AS_CameraLevelObj* camera,
                                            const std::function<void(const C3DBoundingBox&)>& setup) {
    AS_DopeSheetCompositor compositor;
    AS_ComposedFrame composed;
    compositor.ComposeFrame(composed, &movieOrder, frame, nullptr, camera, false, false, false, 1);
    // The bounds exist only after composing and the matrices must be set before drawing, so the
    // callback has its place exactly here.
    if (setup) setup(composed.GetBounds());
    AS_DopeSheetRenderer renderer;
    renderer.RenderFrame(context, composed, nullptr);
}

void MMX_SceneFrameRenderer::GetCanvasSize(std::int32_t& width, std::int32_t& height) const {
    width = 0;
    height = 0;
    if (m_canvas == nullptr) return;
    std::int32_t x = 0;
    std::int32_t y = 0;
    m_canvas->GetViewport(x, y, width, height);
}

// Loads the context's projection and camera matrices for one frame. It prefers the scene's current
// camera over the default one and, with neither, leaves the matrices as they are. Called from
// within RenderFrame, which has already checked the scene and context used here.
void MMX_SceneFrameRenderer::SetupCamera(std::int32_t frame, double minZ, double maxZ, bool boundsEmpty) {
    AS_CameraLevelObj* camera = m_scene->GetCurrentCamera();
    if (camera == nullptr) camera = m_scene->GetDefaultCamera();
    if (camera == nullptr) return;
    // The camera view at zoom step 0 without pan or rotation, sized to the camera's frame.
    VL_CameraView view;
    view.SetCameraElement(camera);
    view.SetCompositionOrder(m_order.get());
    // Only the depth range is passed on: z from -300 to 100 becomes a box from (0, 0, -300) to (0,
    // 0, 100). An empty frame leaves the box empty, since its minimum and maximum mean nothing.
    C3DBoundingBox bounds;
    if (!boundsEmpty)
        bounds.AddPoints(VS_Vec3{0.0f, 0.0f, static_cast<float>(minZ)}, VS_Vec3{0.0f, 0.0f, static_cast<float>(maxZ)});
    view.SetSceneBounds(bounds);
    // The camera's frame is the frame that must stay in view, as in the Camera view: with a
    // reference of 1.0 a frame wider than tall would be shrunk by its aspect, showing more than
    // the camera sees.
    const double aspect = camera->GetHeight() > 0.0 ? camera->GetWidth() / camera->GetHeight() : 1.0;
    view.SetAspectRatio(aspect);
    view.SetReferenceAspect(aspect);
    // Comes after the camera, bounds and both aspects are set, and before the matrices are read
    // from the view.
    view.UpdateZoom();
    VS_Matrix4 projection;
    view.GetProjectionMatrix(projection, frame);
    VS_Matrix4 modelView;
    view.GetModelViewMatrix(modelView, frame);
    m_context->SetProjectionMatrix(projection);
    m_context->SetCameraMatrix(modelView);
}

// Callers must have checked the scene, canvas and context, which are used here without a test. An
// early return inside the passed drawing leaves only that callable, so EndRender and EndFrame
// still run.
template <class Draw>
void MMX_SceneFrameRenderer::RenderInto(Draw&& draw) {
    m_context->SetPaletteList(m_scene->GetPaletteList(), m_scene->GetNumber());
    GR_CanvasBinding binding(*m_context, m_canvas);
    if (!m_canvas->BeginFrame(true, true, false)) return;
    GR_RendererAdaptor* adaptor = m_context->GetRendererAdaptor();
    if (adaptor != nullptr) adaptor->BeginRender();
    draw();
    if (adaptor != nullptr) adaptor->EndRender();
    m_canvas->EndFrame(true);
}

void MMX_SceneFrameRenderer::RenderFrame(std::int32_t frame) {
    if (m_scene == nullptr || m_canvas == nullptr || !m_context) return;
    RenderInto([&] {
        if (!IsCameraMode()) {
            // The exposure columns in their view order, each drawing its cell at the frame.
            m_view->SetupRenderContext(*m_context, frame);
            const AS_CompositionOrder* order = m_scene->GetCompositionOrder();
            if (order == nullptr) return;
            for (std::int32_t i = 0; i < order->GetViewCount(AS_CellIterator::kDopeSheetViewKind); ++i)
                if (AS_DopeSheetLevelObj* level = order->GetViewLevel2(AS_CellIterator::kDopeSheetViewKind, i))
                    level->DrawAtFrame(*m_context, frame);
            return;
        }
        // Without an order the frame has already begun, so the canvas shows just the background.
        if (!m_order) return;
        DrawMovieFrame(*m_context, *m_order, frame, m_scene->GetCurrentCamera(), [&](const C3DBoundingBox& bounds) {
            SetupCamera(frame, bounds.GetMin().z, bounds.GetMax().z, bounds.IsEmpty());
        });
    });
}

void MMX_SceneFrameRenderer::RenderCells(const AS_CellIterator& cells) {
    // The selection plays no part in camera mode; the whole scene is rendered at the iterator's
    // frame.
    if (IsCameraMode()) {
        RenderFrame(cells.GetCurrentFrame());
        return;
    }
    if (m_scene == nullptr || m_canvas == nullptr || !m_context) return;
    const std::int32_t frame = cells.GetCurrentFrame();
    RenderInto([&] {
        m_view->SetupRenderContext(*m_context, frame);
        // Columns are gathered first because the walk goes forward while the drawing goes
        // backward: selected columns 1, 2, 3 are drawn as 3, 2, 1.
        std::vector<AS_DopeSheetLevelObj*> levels;
        // A copy does the walking, so the caller's iterator keeps its position.
        AS_CellIterator walk(cells);
        for (bool more = walk.FirstSelectedColumn(); more; more = walk.NextSelectedColumn())
            if (AS_DopeSheetLevelObj* level = walk.GetCurrentLevel()) levels.push_back(level);
        // The first column ends up on top.
        for (auto level = levels.rbegin(); level != levels.rend(); ++level) (*level)->DrawAtFrame(*m_context, frame);
    });
}
