/*
 * Builds the projection and model-view matrices of the drawing, camera, side and top views.
 * SetupRenderContext hands both to a context, and the zoom operations convert screen points
 * through that context to work out a new pan. Projections refresh the zoom first and apply the
 * view matrix last, on top of the view's own mapping. The scene bounds set the depth range of the
 * scene views and where the side and top eyes stand.
 */
#include "render/views/VL_Views.h"

#include "drawing/render/GR_GraphicOps.h"
#include "platform/PR_Preferences.h"
#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_SPCompositionOrder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Packed like PackColor with red lowest: 255, 255, 224 gives 0x00E0FFFF, a pale yellow whose alpha
// byte is 0.
constexpr std::uint32_t kScenePlanningBackground = 255U | (255U << 8) | (224U << 16);

// Red goes into the lowest byte and alpha into the highest, so 1, 2, 3, 4 becomes 0x04030201.
std::uint32_t PackColor(const CM_ColorRGBA& c) {
    return static_cast<std::uint32_t>(c.r) | (static_cast<std::uint32_t>(c.g) << 8) |
           (static_cast<std::uint32_t>(c.b) << 16) | (static_cast<std::uint32_t>(c.a) << 24);
}

std::uint32_t DrawingBackground() {
    return PackColor(PR_Preferences::Instance().GetUIColor(PR_Preferences::UIColor::DrawingViewBG));
}

// out = a then b.
void Then(VS_Matrix4& a, const VS_Matrix4& b) { a.SetProduct(a, b); }

void LookAt(VS_Matrix4& out, VS_Vec3 eye, VS_Vec3 target, VS_Vec3 up) { out.SetLookAt(eye, target, up, 0.0f); }

}  // namespace

// ---- Drawing view.

VL_DrawingView::VL_DrawingView() {
    State& state = GetState();
    state.minZoomStep = -7;
    state.maxZoomStep = 17;
    state.baseFactor = 0.94;
}

std::uint32_t VL_DrawingView::GetBackgroundColor() const { return DrawingBackground(); }

void VL_DrawingView::GetProjectionMatrix(VS_Matrix4& out, double /*frame*/) {
    UpdateZoom();
    out.SetIdentity();
    out.Translate3(static_cast<float>(-m_offsetX), static_cast<float>(-m_offsetY), 0.0f);
    // Scales a field to a width of 2: a size of 1000 gives 0.002, which takes 500 to 1. A size of
    // 0 keeps the scale at 1 and avoids the division.
    const float scale = m_fieldSize != 0 ? 2.0f / static_cast<float>(m_fieldSize) : 1.0f;
    out.Scale(scale, scale, scale);
    VS_Matrix4 view;
    GetViewMatrix(view);
    Then(out, view);
}

void VL_DrawingView::GetModelViewMatrix(VS_Matrix4& out, double /*frame*/) { out.SetIdentity(); }

// ---- Camera view.

VL_CameraView::VL_CameraView(double baseFactor) {
    GetState().baseFactor = baseFactor;
    GetSecondState().baseFactor = baseFactor;
}

std::uint32_t VL_CameraView::GetBackgroundColor() const { return DrawingBackground(); }

// The camera looks along minus z, so a negated z is a distance. With high.z -2000 and low.z -6000,
// near is 1750 and far 6750. Near stays within 1 to 3500 and far is at least 4500, so for finite
// bounds they can't meet, even with the scene behind the camera.
VL_CameraFrustum VL_ComputeCameraFrustum(const VS_Matrix4& modelView, const C3DBoundingBox& bounds, double angle,
                                         double minAngle, double maxAngle) {
    const VS_Vec3 high = modelView.TransformPoint(bounds.GetMax());
    const VS_Vec3 low = modelView.TransformPoint(bounds.GetMin());
    VL_CameraFrustum frustum;
    frustum.nearZ = std::max(1.0, std::min(-0.875 * high.z, 3500.0));
    frustum.farZ = std::max(-1.125 * low.z, 4500.0);
    const double clamped = std::clamp(angle, minAngle, maxAngle);
    // Dividing by 360 halves the angle and turns degrees into radians: 60 degrees with near 1750
    // gives 1750 * tan(30 degrees), about 1010.
    frustum.halfWidth = frustum.nearZ * std::tan(clamped * std::numbers::pi / 360.0);
    return frustum;
}

void VL_CameraView::GetProjectionMatrix(VS_Matrix4& out, double frame) {
    UpdateZoom();
    AS_CameraLevelObj* camera = GetCameraElement();
    // With no camera there is no perspective; only the view matrix is left.
    if (camera == nullptr) {
        GetViewMatrix(out);
        return;
    }
    VS_Matrix4 modelView;
    GetModelViewMatrix(modelView, frame);
    const VL_CameraFrustum f = VL_ComputeCameraFrustum(modelView, GetSceneBounds(), camera->GetFieldOfView(frame),
                                                       GetState().minAngle, GetState().maxAngle);
    // One half extent serves both axes, so the frustum is square and the aspect ratio plays no
    // part here.
    const auto t = static_cast<float>(f.halfWidth);
    out.SetFrustum(-t, t, t, -t, static_cast<float>(f.nearZ), static_cast<float>(f.farZ));
    VS_Matrix4 view;
    GetViewMatrix(view);
    Then(out, view);
}

void VL_CameraView::GetModelViewMatrix(VS_Matrix4& out, double frame) {
    AS_CameraLevelObj* camera = GetCameraElement();
    if (camera == nullptr) {
        out.SetIdentity();
        return;
    }
    const VS_Vec3 eye{static_cast<float>(camera->GetEastWest()), static_cast<float>(camera->GetNorthSouth()),
                      static_cast<float>(camera->GetFrontBack())};
    VS_Matrix4 lookAt;
    // The target lies one unit along minus z with y up, so the look-at brings in the position but
    // no turn.
    LookAt(lookAt, eye, VS_Vec3{eye.x, eye.y, eye.z - 1.0f}, VS_Vec3{0.0f, 1.0f, 0.0f});
    // The cast gives null both for a missing order and for one of another kind; the look-at alone
    // then places the camera.
    auto* order = dynamic_cast<AS_SPCompositionOrder*>(GetCompositionOrder());
    if (order == nullptr) {
        out = lookAt;
        return;
    }
    out.SetIdentity();
    // The frame loses its fraction here: 12.7 takes the level matrix of frame 12, while the field
    // of view is asked for at 12.7.
    AS_ComputeLevelMatrix(order, static_cast<std::int32_t>(frame), camera->GetId(), kLevelMatrixWhole, out, -1);
    Then(out, lookAt);
}

// ---- Side and top views.

std::uint32_t VL_SideView::GetBackgroundColor() const { return kScenePlanningBackground; }
std::uint32_t VL_TopView::GetBackgroundColor() const { return kScenePlanningBackground; }

// The eye stands 1000 beyond the highest x, so the far side is 1000 plus the extent away. For x
// from -200 to 300 that is 1500, and the plane lies at 2 * 1501 = 3002. The outer max keeps it at
// 2002 or more if the extent comes out negative.
double VL_SideView::GetFarPlane() const {
    const C3DBoundingBox& b = GetSceneBounds();
    return 2.0 * std::max(1001.0 + (static_cast<double>(b.GetMax().x) - b.GetMin().x), 1001.0);
}

double VL_TopView::GetFarPlane() const {
    const C3DBoundingBox& b = GetSceneBounds();
    return 2.0 * std::max(1001.0 + (static_cast<double>(b.GetMax().y) - b.GetMin().y), 1001.0);
}

void VL_SideView::GetProjectionMatrix(VS_Matrix4& out, double /*frame*/) {
    UpdateZoom();
    // The height is fixed here and the width follows the aspect ratio; at ratio 2 the view is
    // twice as wide as high.
    const auto w = static_cast<float>(kHalfExtent * GetAspectRatio());
    const auto h = static_cast<float>(kHalfExtent);
    out.SetOrtho(-w, w, h, -h, 1.0f, static_cast<float>(GetFarPlane()));
    VS_Matrix4 view;
    GetViewMatrix(view);
    Then(out, view);
}

void VL_TopView::GetProjectionMatrix(VS_Matrix4& out, double /*frame*/) {
    UpdateZoom();
    const auto w = static_cast<float>(kHalfExtent);
    // Here the width is fixed and the height shrinks with the ratio, so the ratio must not be
    // zero.
    const auto h = static_cast<float>(kHalfExtent / GetAspectRatio());
    out.SetOrtho(-w, w, h, -h, 1.0f, static_cast<float>(GetFarPlane()));
    VS_Matrix4 view;
    GetViewMatrix(view);
    Then(out, view);
}

void VL_SideView::GetModelViewMatrix(VS_Matrix4& out, double /*frame*/) {
    if (GetCameraElement() == nullptr) {
        out.SetIdentity();
        return;
    }
    const float x = GetSceneBounds().GetMax().x;
    // The target is one unit nearer the scene, so the view runs along minus x, and the highest x
    // lies well past the near plane at 1.
    LookAt(out, VS_Vec3{x + 1000.0f, 0.0f, 0.0f}, VS_Vec3{x + 999.0f, 0.0f, 0.0f}, VS_Vec3{0.0f, 1.0f, 0.0f});
}

void VL_TopView::GetModelViewMatrix(VS_Matrix4& out, double /*frame*/) {
    if (GetCameraElement() == nullptr) {
        out.SetIdentity();
        return;
    }
    const float y = GetSceneBounds().GetMax().y;
    // The view runs straight down y, so up has to be another axis: a y up would be parallel to it
    // and leave the look-at undefined.
    LookAt(out, VS_Vec3{0.0f, y + 1000.0f, 0.0f}, VS_Vec3{0.0f, y + 999.0f, 0.0f}, VS_Vec3{0.0f, 0.0f, -1.0f});
}

// ---- The base's operations on a rendering context.

void VL_View::SetupRenderContext(GR_GraphicOps& context, double frame) {
    // The zoom must be current before the matrices are read, and both are read for the same frame
    // so that they match.
    UpdateZoom();
    context.SetView(this);
    VS_Matrix4 projection;
    GetProjectionMatrix(projection, frame);
    context.SetProjectionMatrix(projection);
    VS_Matrix4 modelView;
    GetModelViewMatrix(modelView, frame);
    context.SetCameraMatrix(modelView);
}

void VL_View::ZoomToRect(GR_GraphicOps& context, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    const std::int32_t width = x2 - x1;
    const std::int32_t height = y2 - y1;
    // A rectangle without area has no zoom that fits it.
    if (width == 0 || height == 0) return;
    // The context must still hold this view's matrices, and the centre is converted before the
    // zoom changes. The halves are whole numbers: 10 and 21 give 15.
    const GR_Point2d centre = context.ScreenToCamera(GR_Point2d((x1 + x2) / 2, (y1 + y2) / 2));
    SetPan(-centre.x, -centre.y);
    const auto viewport = context.GetViewport();
    const double zoomX = static_cast<double>(viewport[2] - viewport[0]) / width;
    const double zoomY = static_cast<double>(viewport[3] - viewport[1]) / height;
    // The smaller factor keeps the whole rectangle visible: 200 by 100 in an 800 by 600 viewport
    // gives 4 and 6, and 4 is used.
    ZoomBy(std::min(zoomX, zoomY));
}

void VL_View::ZoomAtPoint(GR_GraphicOps& context, double x, double y, bool in, double frame) {
    const GR_Point2d before = context.ScreenToCamera(GR_Point2d(x, y));
    if (in)
        ZoomIn();
    else
        ZoomOut();
    // The context needs the new zoom before the second conversion, otherwise both points would be
    // equal and the pan would not move.
    SetupRenderContext(context, frame);
    const GR_Point2d after = context.ScreenToCamera(GR_Point2d(x, y));
    // Shifts the pan by the drift so that the point stays under the pointer: from 100 to 50 adds
    // -50. The matrices just set do not contain this shift; the next SetupRenderContext brings it
    // in.
    GetState().panX += after.x - before.x;
    GetState().panY += after.y - before.y;
}
