#include "render/views/MMX_SceneFrameRenderer.h"

#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_CellIterator.h"
#include "scene/AS_ComposedFrame.h"
#include "scene/AS_DopeSheetCompositor.h"
#include "scene/AS_DopeSheetRenderer.h"
#include "scene/AS_SPCompositionOrder.h"
#include "scene/CDopeSheetObj.h"

#include "drawing/render/GR_CanvasBinding.h"
#include "drawing/render/GR_RendererAdaptor.h"
#include "drawing/render/GR_RendererAdaptorObj.h"

#include "render/canvas/VS_Canvas.h"
#include "render/views/VL_Views.h"

#include <algorithm>
#include <cmath>

MMX_SceneFrameRenderer::MMX_SceneFrameRenderer() = default;
MMX_SceneFrameRenderer::~MMX_SceneFrameRenderer() = default;

bool MMX_SceneFrameRenderer::Setup(bool cameraMode, std::int32_t width, std::int32_t height, VS_Canvas* canvas,
                                   VL_View* view, GR_RendererAdaptor* adaptor, std::int32_t depth) {
    m_canvas = canvas;
    m_width = width;
    m_height = height;
    m_cameraMode = cameraMode;
    bool sized = false;
    if (canvas != nullptr) {
        sized = canvas->SetSize(width, height, depth);
        canvas->SetViewport(0, 0, width, height);
    }
    if (!m_context) m_context = std::make_unique<GR_GraphicOps>(adaptor != nullptr ? adaptor : GR_GetDefaultRendererAdaptor());
    m_view = view;
    m_context->SetHighQuality(!cameraMode);
    m_context->SetViewport(0, 0, width, height);
    m_context->SetView(view);
    return sized;
}

void MMX_SceneFrameRenderer::SetScene(CDopeSheetObj* scene) {
    if (scene == m_scene) return;
    m_order.reset();
    m_scene = scene;
    if (scene == nullptr) return;
    if (m_canvas != nullptr) {
        const std::uint32_t color = scene->GetBackgroundColor();
        m_canvas->SetBackgroundColor(CM_ColorRGBA(static_cast<std::uint8_t>(color), static_cast<std::uint8_t>(color >> 8),
                                                  static_cast<std::uint8_t>(color >> 16), 0));
    }
    if (!m_cameraMode || scene->GetCompositionOrder() == nullptr) return;
    m_order = std::make_unique<AS_SPCompositionOrder>();
    static_cast<AS_CompositionOrder&>(*m_order) = *scene->GetCompositionOrder();
    for (std::int32_t i = 0; i < m_order->GetCount(); ++i) m_order->SetRenderedAt(i, true);
}

void MMX_SceneFrameRenderer::SetupCamera(std::int32_t frame, double minZ, double maxZ, bool boundsEmpty) {
    AS_CameraLevelObj* camera = m_scene->GetCurrentCamera();
    if (camera == nullptr) camera = m_scene->GetDefaultCamera();
    if (camera == nullptr) return;
    // The camera view at zoom step 0 without pan or rotation, sized to the camera's frame.
    VL_CameraView view;
    view.SetCameraElement(camera);
    view.SetCompositionOrder(m_order.get());
    C3DBoundingBox bounds;
    if (!boundsEmpty)
        bounds.AddPoints(VS_Vec3{0.0f, 0.0f, static_cast<float>(minZ)}, VS_Vec3{0.0f, 0.0f, static_cast<float>(maxZ)});
    view.SetSceneBounds(bounds);
    view.SetAspectRatio(camera->GetHeight() > 0.0 ? camera->GetWidth() / camera->GetHeight() : 1.0);
    view.SetReferenceAspect(1.0);
    view.UpdateZoom();
    VS_Matrix4 projection;
    view.GetProjectionMatrix(projection, frame);
    VS_Matrix4 modelView;
    view.GetModelViewMatrix(modelView, frame);
    m_context->SetProjectionMatrix(projection);
    m_context->SetCameraMatrix(modelView);
}

void MMX_SceneFrameRenderer::RenderFrame(std::int32_t frame) {
    if (m_scene == nullptr || m_canvas == nullptr || !m_context) return;
    m_context->SetPaletteList(m_scene->GetPaletteList(), m_scene->GetNumber());
    GR_CanvasBinding binding(*m_context, m_canvas);
    if (!m_canvas->BeginFrame(true, true, false)) return;
    GR_RendererAdaptor* adaptor = m_context->GetRendererAdaptor();
    if (adaptor != nullptr) adaptor->BeginRender();
    if (m_cameraMode && m_order) {
        AS_CameraLevelObj* camera = m_scene->GetCurrentCamera();
        AS_DopeSheetCompositor compositor;
        AS_ComposedFrame composed;
        compositor.ComposeFrame(composed, m_order.get(), frame, nullptr, camera, false, false, false, 1);
        const C3DBoundingBox& bounds = composed.GetBounds();
        SetupCamera(frame, bounds.GetMin().z, bounds.GetMax().z, bounds.IsEmpty());
        AS_DopeSheetRenderer renderer;
        renderer.RenderFrame(*m_context, composed, nullptr);
    }
    if (adaptor != nullptr) adaptor->EndRender();
    m_canvas->EndFrame(true);
}

void MMX_SceneFrameRenderer::RenderCells(const AS_CellIterator& cells) { RenderFrame(cells.GetCurrentFrame()); }
