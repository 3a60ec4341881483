/*
 * Draws a camera into a scene view and turns a pointer position back into a field of view. Draw
 * sets the colour and picks the drawing by view type: the eye point or the field rectangle in the
 * camera view, two lines spreading from the camera in the side and top views. Measure gives the
 * drawing methods the camera's place and half-angle tangent at a frame. GetFovHandleOffset and
 * GetFovFromPointer are the two directions of one mapping, so they must change together or the
 * handle leaves the pointer during a drag.
 */
#include "scene/SP_CameraDrawingObj.h"

#include "sceneplanning/SP_PickableHandle.h"

#include "render/views/VS_OverlayShapes.h"

#include "scene/AS_CameraLevelObj.h"

#include "drawing/render/GR_GraphicOps.h"

#include "canvas/VS_Canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace sp_camera_drawing {

constexpr double kFieldDistance = 4000.0;
constexpr double kBodyHalfWidth = 400.0;
// The handle travels over nine tenths of the field's half width to each side, so it stays inside
// the outline even at 10 and 150 degrees.
constexpr double kHandleSpan = 0.9;
constexpr double kMinFov = 10.0;
constexpr double kMaxFov = 150.0;
constexpr double kFovRange = kMaxFov - kMinFov;
constexpr double kSideReach = 100000.0;

// The camera's place and shape at a frame.
struct CameraGeometry {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double aspect = 1.0;
    double fov = 30.0;
    double t = 0.0;  // tan of half the field of view
};

CameraGeometry Measure(const AS_CameraLevelObj& camera, double frame) {
    CameraGeometry g;
    g.x = camera.GetEastWest();
    g.y = camera.GetNorthSouth();
    g.z = camera.GetFrontBack();
    // A camera without height counts as square, which avoids a division by zero here.
    g.aspect = camera.GetHeight() != 0.0 ? camera.GetWidth() / camera.GetHeight() : 1.0;
    g.fov = camera.GetFieldOfView(frame);
    // Dividing by 360 instead of 180 converts to radians and halves the angle in one step: 90
    // degrees gives tan 45 = 1.
    g.t = std::tan(g.fov * std::numbers::pi / 360.0);
    return g;
}

VS_Vec3 Vertex(double x, double y, double z) {
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

// The four corners of a rectangle centred on (x, y), in closed-outline order.
std::array<VS_Vec3, 4> Corners(double x, double y, double halfWidth, double halfHeight, double z) {
    // DrawFace and DrawBody pick corners by index and rely on this order: 0 and 1 share the low x,
    // 2 and 3 the high x, and 1 and 2 have the high y.
    return {Vertex(x - halfWidth, y - halfHeight, z), Vertex(x - halfWidth, y + halfHeight, z),
            Vertex(x + halfWidth, y + halfHeight, z), Vertex(x + halfWidth, y - halfHeight, z)};
}

void DrawClosed(VS_Canvas& canvas, const std::array<VS_Vec3, 4>& corners) {
    canvas.BeginLineStrip();
    for (const VS_Vec3& corner : corners) canvas.AddVertex(corner);
    // A line strip does not close itself, so the first corner is added again.
    canvas.AddVertex(corners[0]);
    canvas.EndPrimitive();
}

void DrawFace(VS_Canvas& canvas, const std::array<VS_Vec3, 4>& corners) {
    canvas.BeginTriangleStrip();
    // A triangle strip needs the last two corners swapped. In outline order its two triangles
    // would overlap and leave part of the rectangle empty.
    for (const int i : {0, 1, 3, 2}) canvas.AddVertex(corners[static_cast<std::size_t>(i)]);
    canvas.EndPrimitive();
}

// Red through the colour transform, nearly transparent.
void SetFaceColor(VS_Canvas& canvas, const GR_GraphicOps& context) {
    // The alpha is set after the transform, so the face keeps 32 of 255, about an eighth, whatever
    // the transform answers.
    CM_ColorRGBA color = context.TransformRgba(CM_ColorRGBA(255, 0, 0, 0));
    color.a = 32;
    canvas.AddColor(color);
}

}  // namespace sp_camera_drawing

using sp_camera_drawing::CameraGeometry;

double SP_CameraDrawingObj::GetFovHandleOffset(double fovDegrees) {
    // Half the field's width at the drawing distance. The line below spreads 10 to 150 degrees
    // evenly over it: 10 gives -0.9 w, 80 gives 0 and 150 gives 0.9 w.
    const double w = sp_camera_drawing::kFieldDistance * std::tan(fovDegrees * std::numbers::pi / 360.0);
    return ((fovDegrees - sp_camera_drawing::kMinFov) * 2.0 * w / sp_camera_drawing::kFovRange - w) *
           sp_camera_drawing::kHandleSpan;
}

double SP_CameraDrawingObj::GetFovFromPointer(const GR_GraphicOps& context, double frame, double pointerX) const {
    const CameraGeometry g = sp_camera_drawing::Measure(*m_camera, frame);
    // Both ends of the handle's travel are projected to the screen, and the pointer's share of the
    // way between them gives the angle. With the ends at 100 and 500, a pointer at 300 gives 0.5 *
    // 140 + 10 = 80 degrees.
    const double reach = sp_camera_drawing::kHandleSpan * sp_camera_drawing::kFieldDistance * g.t;
    const double depth = g.z - sp_camera_drawing::kFieldDistance;
    const double left = context.WorldToScreen3d(sp_camera_drawing::Vertex(g.x - reach, g.y, depth)).x;
    const double right = context.WorldToScreen3d(sp_camera_drawing::Vertex(g.x + reach, g.y, depth)).x;
    // Written as a negated comparison so that a NaN also ends here. The present angle is kept
    // instead of dividing by almost nothing.
    if (!(std::abs(right - left) > 1e-9)) return g.fov;  // seen edge-on
    const double fov = (pointerX - left) / (right - left) * sp_camera_drawing::kFovRange + sp_camera_drawing::kMinFov;
    return std::clamp(fov, sp_camera_drawing::kMinFov, sp_camera_drawing::kMaxFov);
}

void SP_CameraDrawingObj::Draw(GR_GraphicOps& context, double frame, bool selected, bool isViewCamera,
                               bool isDefaultCamera, bool fillFace) {
    VS_Canvas* canvas = context.GetCanvas();
    if (canvas == nullptr || m_camera == nullptr) return;
    SetDrawColor(*canvas, context);
    // The default camera's grey goes before the selection's red, so selecting it does not change
    // its colour.
    const CM_ColorRGBA color = isDefaultCamera ? CM_ColorRGBA(192, 192, 192, 0)
                               : selected      ? CM_ColorRGBA(255, 0, 0, 0)
                                               : CM_ColorRGBA(64, 0, 0, 0);
    SetTransformedColor(*canvas, context, color);
    switch (context.GetViewType()) {
    case 1: DrawInCameraView(context, frame, selected, isViewCamera, fillFace); break;
    case 2: DrawInSideOrTopView(context, frame, true); break;
    case 3: DrawInSideOrTopView(context, frame, false); break;
    default: break;
    }
}

void SP_CameraDrawingObj::DrawInCameraView(GR_GraphicOps& context, double frame, bool selected, bool isViewCamera,
                                           bool fillFace) {
    // The view's own camera is never in front of itself. Another one counts as in front when its z
    // is more than one unit lower: against a view camera at 100, a camera at 98 shows its body and
    // one at 99 its field.
    const bool inFront = m_camera != m_viewCamera &&
                         (m_viewCamera == nullptr || m_camera->GetFrontBack() + 1.0 < m_viewCamera->GetFrontBack());
    if (inFront) {
        DrawBody(context, frame, selected, fillFace);
    } else {
        DrawField(context, frame, selected, isViewCamera, fillFace);
    }
}

void SP_CameraDrawingObj::DrawBody(GR_GraphicOps& context, double frame, bool selected, bool fillFace) const {
    using namespace sp_camera_drawing;
    VS_Canvas& canvas = *context.GetCanvas();
    const CameraGeometry g = Measure(*m_camera, frame);
    const VS_Vec3 eye = Vertex(g.x, g.y, g.z);
    canvas.SetPointSizeRecordable(10.0F);
    canvas.BeginPoints();
    canvas.AddVertex(eye);
    canvas.EndPrimitive();
    canvas.SetPointSizeRecordable(1.0F);
    if (!selected) return;
    const double h = kBodyHalfWidth / g.aspect;
    // The front rectangle has a fixed half width of 400, and its distance follows from the angle:
    // 400 units at 90 degrees, farther for a narrower field.
    const auto corners = Corners(g.x, g.y, kBodyHalfWidth, h, g.z - kBodyHalfWidth / g.t);
    canvas.SetLineWidth(3.0F);
    DrawClosed(canvas, corners);
    canvas.SetLineWidth(1.0F);
    // Each strip runs corner, eye, corner, so two strips draw all four edges that meet at the eye.
    for (const auto& [a, b] : {std::pair{corners[2], corners[3]}, std::pair{corners[1], corners[0]}}) {
        canvas.BeginLineStrip();
        canvas.AddVertex(a);
        canvas.AddVertex(eye);
        canvas.AddVertex(b);
        canvas.EndPrimitive();
    }
    if (!fillFace) return;
    SetFaceColor(canvas, context);
    DrawFace(canvas, corners);
}

void SP_CameraDrawingObj::DrawField(GR_GraphicOps& context, double frame, bool selected, bool isViewCamera,
                                    bool fillFace) {
    using namespace sp_camera_drawing;
    VS_Canvas& canvas = *context.GetCanvas();
    const CameraGeometry g = Measure(*m_camera, frame);
    const double w = kFieldDistance * g.t;
    // At 90 degrees the half width is 4000, and an aspect of 2 makes the half height 2000. The
    // outline lies one unit closer to the camera than the field distance, and DrawFovHandle uses
    // the same depth.
    const auto corners = Corners(g.x, g.y, w, w / g.aspect, g.z - kFieldDistance + 1.0);
    canvas.SetLineWidth(4.0F);
    DrawClosed(canvas, corners);
    canvas.SetLineWidth(1.0F);
    if (!selected) return;
    if (fillFace) {
        // In pick mode the colour already set is left alone, while the face is still drawn and can
        // be hit.
        if (!IsPickMode()) SetFaceColor(canvas, context);
        DrawFace(canvas, corners);
    }
    if (isViewCamera) DrawFovHandle(context, frame);
}

void SP_CameraDrawingObj::DrawFovHandle(GR_GraphicOps& context, double frame) {
    // An animated field of view has its handle within the camera's own frames, 5 to 14 for start 5
    // and length 10. A static one has it at any frame.
    if (!m_camera->IsFieldOfViewStatic()) {
        const double start = m_camera->GetStartFrame();
        if (frame < start || frame > start + m_camera->GetLength() - 1) return;
    }
    const CameraGeometry g = sp_camera_drawing::Measure(*m_camera, frame);
    // The pickable object exists in pick mode alone; otherwise null is passed. EndPick must follow
    // once the handle has been drawn.
    BeginPick(context, IsPickMode() ? std::make_unique<SP_PickableHandle>(kFovHandleId, 0.0) : nullptr);
    const CM_ColorRGBA black = context.TransformRgba(CM_ColorRGBA(0, 0, 0, 0));
    const VS_Vec3 at = sp_camera_drawing::Vertex(g.x + GetFovHandleOffset(g.fov), g.y - 8.0,
                                                 g.z - sp_camera_drawing::kFieldDistance + 1.0);
    VS_DrawRotatedHandle(context, at, 0.0, black, black, 8);
    EndPick(context);
}

void SP_CameraDrawingObj::DrawInSideOrTopView(GR_GraphicOps& context, double frame, bool sideView) const {
    using namespace sp_camera_drawing;
    VS_Canvas& canvas = *context.GetCanvas();
    const CameraGeometry g = Measure(*m_camera, frame);
    // The half angle as the view shows it.
    const double a = g.fov * std::numbers::pi / 360.0;
    VS_Matrix4 modelView;
    canvas.GetModelViewMatrix(modelView);
    // Two points far out on either side go through the view's transform, and their distance tells
    // how wide the angle looks there.
    const VS_Vec3 p = modelView.TransformPoint(Vertex(g.x - kSideReach * std::sin(a), g.y + kSideReach * std::sin(a / g.aspect), 0.0));
    const VS_Vec3 q = modelView.TransformPoint(Vertex(g.x + kSideReach * std::sin(a), g.y - kSideReach * std::sin(a / g.aspect), 0.0));
    const double extent = sideView ? std::abs(p.y - q.y) : std::abs(p.x - q.x);
    // Half that distance over the reach is the sine of the shown half angle. The clamp keeps it
    // within what asin accepts and above zero, so the division by sin(e) stays finite.
    const double e = std::asin(std::clamp(extent / 2.0 / kSideReach, 1e-9, 1.0));
    // Cotangent of the shown half angle, the way along the view axis for each pixel sideways: 1 at
    // 45 degrees, about 1.73 at 30.
    const double k = std::cos(e) / std::sin(e);
    const VS_Vec3 s = context.WorldToScreen3d(Vertex(g.x, g.y, g.z));
    const auto viewport = context.GetViewport();
    const double sx = s.x;
    const double sy = s.y;
    std::array<VS_Vec3, 3> screen{};
    if (sideView) {
        const double hgt = viewport[3] - viewport[1];
        // The lines end at the top and bottom edges of the viewport. With k = 1 and the camera at
        // (300, 200), the upper end is at 200 + 10 + 300 = 510. The top view does the same towards
        // the left and right edges.
        screen = {Vertex(k * sy + 10.0 + sx, 0.0, 0.5), Vertex(sx, sy, 0.5), Vertex((hgt - sy) * k + 10.0 + sx, hgt, 0.5)};
    } else {
        const double wid = viewport[2] - viewport[0];
        screen = {Vertex(0.0, sy - (k * sx + 10.0), 0.5), Vertex(sx, sy, 0.5), Vertex(wid, sy - ((wid - sx) * k + 10.0), 0.5)};
    }
    // The camera's screen position was taken above under the old model matrix. The identity holds
    // while the points are converted back and drawn, and the saved matrix returns at the end for
    // whatever is drawn next.
    const VS_Matrix4 model = context.GetModelMatrix();
    context.SetModelMatrix(VS_Matrix4::MakeIdentity());
    // Thicker lines in pick mode give the pointer more to hit.
    if (IsPickMode()) canvas.SetLineWidth(4.0F);
    canvas.BeginLineStrip();
    for (const VS_Vec3& point : screen) canvas.AddVertex(context.ScreenToWorld3d(point));
    canvas.EndPrimitive();
    if (IsPickMode()) canvas.SetLineWidth(1.0F);
    context.SetModelMatrix(model);
}
