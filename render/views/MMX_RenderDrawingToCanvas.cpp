#include "render/views/MMX_RenderDrawingToCanvas.h"

#include "render/views/Kwy_BaseDrawingView.h"
#include "render/views/VL_Views.h"

#include "scene/AS_CameraLevelObj.h"
#include "scene/CDopeSheetObj.h"

#include "drawing/GR_DrawingObj.h"
#include "drawing/render/GR_CanvasBinding.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_RendererAdaptor.h"
#include "drawing/render/GR_RendererAdaptorObj.h"

#include "render/canvas/VS_Canvas.h"

#include <cmath>

namespace {

std::int32_t drawingFieldOf(const CDopeSheetObj* scene, bool cameraFraming, bool margin) {
    double field = Kwy_BaseDrawingView::kDrawingFieldSize;
    const AS_CameraLevelObj* camera = nullptr;
    if (cameraFraming && scene != nullptr)
        camera = scene->GetCurrentCamera() != nullptr ? scene->GetCurrentCamera() : scene->GetDefaultCamera();
    if (camera != nullptr && camera->GetWidth() > 0.0) field = camera->GetWidth();
    if (margin) field *= 1.1;
    return static_cast<std::int32_t>(std::lround(field));
}

}  // namespace

bool MMX_RenderDrawingToCanvas(const GR_DrawingObj* drawing, const CDopeSheetObj* scene, VS_Canvas& canvas,
                               CM_ColorRGBA background, GR_RendererAdaptor* renderer, bool cameraFraming,
                               bool margin) {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    canvas.GetViewport(x, y, width, height);
    canvas.SetBackgroundColor(background);

    VL_DrawingView view;
    view.SetFieldSize(drawingFieldOf(scene, cameraFraming, margin));
    view.SetAspectRatio(height > 0 ? static_cast<double>(width) / height : 1.0);
    GR_GraphicOps context(renderer != nullptr ? renderer : GR_GetDefaultRendererAdaptor());
    context.SetViewport(x, y, width, height);
    context.SetView(&view);
    if (scene != nullptr) context.SetPaletteList(scene->GetPaletteList(), scene->GetNumber());
    VS_Matrix4 projection;
    view.GetProjectionMatrix(projection, 0.0);
    context.SetProjectionMatrix(projection);
    VS_Matrix4 identity;
    identity.SetIdentity();
    context.SetCameraMatrix(identity);

    GR_CanvasBinding binding(context, &canvas);
    if (!canvas.BeginFrame(true, true, false)) return false;
    GR_RendererAdaptor* adaptor = context.GetRendererAdaptor();
    if (adaptor != nullptr) adaptor->BeginRender();
    if (drawing != nullptr) drawing->Render(context);
    if (adaptor != nullptr) adaptor->EndRender();
    canvas.EndFrame(true);
    return true;
}
