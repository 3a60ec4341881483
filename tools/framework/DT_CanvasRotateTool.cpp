/*
 * Turns the view by the angle the pointer sweeps around the viewport centre and draws an indicator
 * that follows the view's rotation. The press fixes the start point and the centre, AngleTo
 * derives the turn from both, a drag shows it in a temporary frame and the release adds it to the
 * view. The indicator is drawn through DrawViewOverlay, which reads the view's current rotation
 * and so shows the temporary turn during a drag.
 */
#include "tools/framework/DT_CanvasRotateTool.h"

#include "tools/framework/DT_ToolContext.h"

#include "canvas/VL_View.h"
#include "render/views/VS_OverlayShapes.h"

#include "drawing/render/GR_GraphicOps.h"
#include "canvas/VS_Canvas.h"

#include <cmath>

namespace {

// The angle's conversion works in single precision, with pi as a float.
constexpr float kRotatePiFloat = 3.1415927410125732F;
constexpr double kRotatePi = 3.141592653589793;
constexpr double kFullTurnDegrees = 360.0;

// The indicator, in its own space of -1 .. 1: a large ring, a small ring below its centre, a
// frame with a bar above it, and three ticks on the bar.
const CM_ColorRGBA kIndicatorColor(183, 49, 49, 255);
constexpr float kIndicatorLineWidth = 0.02F;
constexpr float kIndicatorRingRadius = 0.8F;
constexpr std::int32_t kIndicatorRingExponent = 3;  // 32 segments
constexpr float kIndicatorDotRadius = 0.08F;
constexpr float kIndicatorDotY = -0.64F;
constexpr std::int32_t kIndicatorDotExponent = 1;  // 8 segments
constexpr float kIndicatorFrameWidth = 1.056F;
constexpr float kIndicatorFrameHeight = 0.8F;
constexpr float kIndicatorBarWidth = 1.76F;
constexpr float kIndicatorBarHeight = 0.16F;
constexpr float kIndicatorBarY = 0.52F;
constexpr float kIndicatorTickX = 0.5F;
constexpr float kIndicatorTickWidth = 0.08F;
constexpr float kIndicatorCentreTickWidth = 0.032F;
constexpr float kIndicatorTickHeight = 0.016F;

// The projection of the indicator's space: -1 .. 1 on every axis, turned against the view and
// scaled so that its circles stay round in the viewport.
VS_Matrix4 indicatorProjection(const GR_GraphicOps& ops, double rotation) {
    const auto viewport = ops.GetViewport();
    const double width = viewport[2] - viewport[0];
    const double height = viewport[3] - viewport[1];
    VS_Matrix4 projection;
    projection.SetOrtho(-1.0F, 1.0F, 1.0F, -1.0F, -1.0F, 1.0F);
    // The remainder is taken in double before the narrowing to float, so many accumulated turns
    // cost the float no precision: 725 degrees become 5, and the matrix turns by about -0.087
    // radians.
    projection.RotateZ(static_cast<float>(-std::fmod(rotation, kFullTurnDegrees) * kRotatePi / 180.0));
    // The longer side is shrunk. A viewport of 800 by 400 scales x by 0.5, so a radius of 1 covers
    // 0.5 * 400 = 200 pixels across and 1 * 200 down. Each division is guarded by a test that its
    // divisor is positive.
    if (width > height && width > 0.0)
        projection.Scale(static_cast<float>(height / width), 1.0F, 1.0F);
    else if (height > 0.0)
        projection.Scale(1.0F, static_cast<float>(width / height), 1.0F);
    return projection;
}

}  // namespace

void DT_CanvasRotateTool::OnPointerPress(PL_KeyModifiers /*modifiers*/, UT_Point point, float /*pressure*/) {
    m_pressed = true;
    m_pressPoint = point;
    const auto viewport = GetCanvasContext().GetViewport();
    // Taken once per gesture, so AngleTo measures the press and every later point from the same
    // centre even if the viewport changes.
    m_centre = UT_Point{(viewport[0] + viewport[2]) / 2, (viewport[1] + viewport[3]) / 2};
}

std::optional<double> DT_CanvasRotateTool::AngleTo(UT_Point point) const {
    if (m_pressPoint == m_centre || point == m_centre) return std::nullopt;
    // The result is not wrapped: a press direction of 170 degrees and a pointer direction of -170
    // give 340, which is the same turn as -20.
    const float a = std::atan2(static_cast<float>(m_pressPoint.y - m_centre.y),
                               static_cast<float>(m_pressPoint.x - m_centre.x)) -
                    std::atan2(static_cast<float>(point.y - m_centre.y), static_cast<float>(point.x - m_centre.x));
    return static_cast<double>(a * 180.0F / kRotatePiFloat);
}

void DT_CanvasRotateTool::OnPointerDrag(PL_KeyModifiers /*modifiers*/, const UT_Point* points,
                                        const float* /*pressures*/, std::int32_t count) {
    VL_View* view = GetActiveView();
    if (!m_pressed || view == nullptr || points == nullptr || count <= 0) return;
    const std::optional<double> angle = AngleTo(points[count - 1]);
    if (!angle) return;
    GR_GraphicOps preview = GetCanvasContext();
    const double rotation = view->GetRotation();
    // The turn is measured from the press, so it is added to the untouched rotation and taken back
    // after the frame; left in place, it would add up with each batch.
    view->SetRotation(rotation + *angle);
    view->SetupRenderContext(preview, 0.0);
    DrawView(preview);
    view->SetRotation(rotation);
}

void DT_CanvasRotateTool::OnPointerRelease(PL_KeyModifiers /*modifiers*/, UT_Point point) {
    if (!m_pressed) return;
    // Cleared before the other tests, so the gesture ends even when there is no view or no angle.
    m_pressed = false;
    VL_View* view = GetActiveView();
    const std::optional<double> angle = AngleTo(point);
    if (view == nullptr || !angle) return;
    view->SetRotation(view->GetRotation() + *angle);
    Repaint();
}

void DT_CanvasRotateTool::DrawViewOverlay(GR_GraphicOps& ops) {
    VS_Canvas* canvas = ops.GetCanvas();
    const VL_View* view = GetActiveView();
    if (canvas == nullptr) return;
    // The indicator replaces both matrices, so the old ones are pushed first and popped again
    // below; nothing may return between the pushes and the pops.
    canvas->PushState();
    canvas->PushMatrices();
    canvas->SetProjectionMatrix(indicatorProjection(ops, view != nullptr ? view->GetRotation() : 0.0));
    canvas->SetModelViewMatrix(VS_Matrix4::MakeIdentity());
    canvas->AddColor(ops.TransformRgba(kIndicatorColor));
    const VS_Vec3 axis{0.0F, 0.0F, 1.0F};
    VS_DrawCircleHandle(*canvas, VS_Vec3{0.0F, 0.0F, 0.0F}, axis, kIndicatorRingRadius, kIndicatorRingExponent,
                        kIndicatorLineWidth);
    VS_DrawCircleHandle(*canvas, VS_Vec3{0.0F, kIndicatorDotY, 0.0F}, axis, kIndicatorDotRadius,
                        kIndicatorDotExponent, kIndicatorLineWidth);
    VS_DrawRectFrame(*canvas, VS_Vec3{0.0F, 0.0F, 0.0F}, kIndicatorFrameWidth, kIndicatorFrameHeight,
                     kIndicatorLineWidth);
    VS_DrawRectFrame(*canvas, VS_Vec3{0.0F, kIndicatorBarY, 0.0F}, kIndicatorBarWidth, kIndicatorBarHeight,
                     kIndicatorLineWidth);
    VS_DrawFilledRect(*canvas, VS_Vec3{kIndicatorTickX, kIndicatorBarY, 0.0F}, kIndicatorTickWidth,
                      kIndicatorTickHeight);
    VS_DrawFilledRect(*canvas, VS_Vec3{-kIndicatorTickX, kIndicatorBarY, 0.0F}, kIndicatorTickWidth,
                      kIndicatorTickHeight);
    VS_DrawFilledRect(*canvas, VS_Vec3{0.0F, kIndicatorBarY, 0.0F}, kIndicatorCentreTickWidth, kIndicatorTickHeight);
    canvas->PopMatrices();
    canvas->PopState();
}
