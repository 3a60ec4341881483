/*
 * Frames a single drawing and renders it into a canvas. MMX_FrameDrawing picks the box and the
 * field, the first MMX_RenderDrawingToCanvas turns them into a drawing view, and the drawing is
 * rendered between the canvas's BeginFrame and EndFrame. The overload for a cell looks up its
 * drawing and hands on to the first. The canvas needs its viewport beforehand, since the picture's
 * size and aspect are read from it.
 */
#include "render/views/MMX_RenderDrawingToCanvas.h"

#include "render/views/VL_Views.h"

#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/CDopeSheetObj.h"

#include "drawing/GR_DrawingObj.h"
#include "drawing/render/GR_CanvasBinding.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_RendererAdaptor.h"
#include "drawing/render/GR_RendererAdaptorObj.h"

#include "canvas/VS_Canvas.h"

#include "platform/UT_Config.h"

#include <algorithm>
#include <cmath>

namespace {

// The configuration flag that lets pictures be framed on the camera; on unless an edition
// turns it off.
constexpr std::int32_t kCameraFramingFlag = 23;
// Half the side of the camera's framing square, in scene units.
constexpr double kHalfField = 2500.0;
// What the margin adds on every side of a drawing's bounds, in scene units.
constexpr double kMargin = 100.0;

}  // namespace

MMX_DrawingFraming MMX_FrameDrawing(const GR_DrawingObj* drawing, const CDopeSheetObj* scene, bool cameraFraming,
                                    bool margin) {
    MMX_DrawingFraming framing;
    double size = 0.0;
    if (cameraFraming && UT_Config::FlagOr(kCameraFramingFlag, true)) {
        const AS_CameraLevelObj* camera = nullptr;
        if (scene != nullptr)
            camera = scene->GetCurrentCamera() != nullptr ? scene->GetCurrentCamera() : scene->GetDefaultCamera();
        double halfWidth = kHalfField;
        double halfHeight = kHalfField;
        // A camera without a positive width and height keeps the square, which also keeps the
        // division sound. A 1600 x 800 camera has ratio 2, so the half height becomes 1250 and the
        // field 2500; an 800 x 1600 one has ratio 0.5, a half width of 1250 and a field of 5000.
        if (camera != nullptr && camera->GetWidth() > 0.0 && camera->GetHeight() > 0.0) {
            const double ratio = camera->GetWidth() / camera->GetHeight();
            if (ratio > 1.0) halfHeight = kHalfField / ratio;
            else halfWidth = kHalfField * ratio;
        }
        framing.box = GR_BoundingBox(-halfWidth, -halfHeight, halfWidth, halfHeight);
        size = framing.box.GetHeight();
    } else {
        if (drawing != nullptr) framing.box = drawing->GetBoundingBox();
        if (margin) framing.box.Inflate(kMargin);
        // Bounds of 300 x 200 with the margin become 500 x 400, which gives a field of 500.
        if (!framing.box.IsEmpty()) size = std::max(framing.box.GetWidth(), framing.box.GetHeight());
    }
    // Rounding up keeps the whole-number field from falling short of the box: 412.3 becomes 413.
    framing.field = static_cast<std::int32_t>(std::ceil(size));
    return framing;
}

bool MMX_RenderDrawingToCanvas(const GR_DrawingObj* drawing, const CDopeSheetObj* scene, VS_Canvas& canvas,
                               CM_ColorRGBA background, GR_RendererAdaptor* renderer, bool cameraFraming,
                               bool margin) {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    canvas.GetViewport(x, y, width, height);
    canvas.SetBackgroundColor(background);

    const MMX_DrawingFraming framing = MMX_FrameDrawing(drawing, scene, cameraFraming, margin);
    VL_DrawingView view;
    view.SetFieldSize(framing.field);
    const GR_Point2d centre = framing.box.GetCenter();
    view.SetDrawingOffset(centre.x, centre.y);
    // The cast avoids integer division, which would turn 640 x 480 into 1 instead of 1.33.
    view.SetAspectRatio(height > 0 ? static_cast<double>(width) / height : 1.0);
    GR_GraphicOps context(renderer != nullptr ? renderer : GR_GetDefaultRendererAdaptor());
    context.SetViewport(x, y, width, height);
    if (scene != nullptr) context.SetPaletteList(scene->GetPaletteList(), scene->GetNumber());
    view.SetupRenderContext(context, 0.0);
    VS_Matrix4 identity;
    identity.SetIdentity();
    context.SetCameraMatrix(identity);

    // Bound before the frame begins and released on return, before the context it refers to is
    // destroyed.
    GR_CanvasBinding binding(context, &canvas);
    const bool begun = canvas.BeginFrame(true, true, false);
    // A null drawing still runs through begin and end, so that the background reaches the canvas.
    if (begun) {
        GR_RendererAdaptor* adaptor = context.GetRendererAdaptor();
        if (adaptor != nullptr) adaptor->BeginRender();
        if (drawing != nullptr) drawing->Render(context);
        if (adaptor != nullptr) adaptor->EndRender();
        canvas.EndFrame(true);
    }
    return begun;
}

bool MMX_RenderDrawingToCanvas(AS_DopeSheetDrawingObj* drawing, const CDopeSheetObj* scene, VS_Canvas& canvas,
                               CM_ColorRGBA background, GR_RendererAdaptor* renderer, bool cameraFraming,
                               bool margin) {
    const GR_DrawingObj* picture = drawing != nullptr ? drawing->GetDrawing() : nullptr;
    // Overwrites the local copy with the canvas's present colour, so the SetBackgroundColor in the
    // call below changes nothing.
    if (picture == nullptr) canvas.GetBackgroundColor(background);
    return MMX_RenderDrawingToCanvas(picture, scene, canvas, background, renderer, cameraFraming, margin);
}
