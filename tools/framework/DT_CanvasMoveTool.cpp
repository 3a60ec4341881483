/*
 * Turns a hand drag into a view pan in two stages. The press only stores its point; a drag pans
 * the view just long enough to draw one frame and then puts the old pan back, and the release
 * applies the pan for good and repaints. Both stages measure from the press point, so a skipped
 * drag batch loses nothing.
 */
#include "tools/framework/DT_CanvasMoveTool.h"

#include "tools/framework/DT_ToolContext.h"

#include "canvas/VL_View.h"

#include "drawing/render/GR_GraphicOps.h"

namespace {

// The camera-plane move that takes the press point to the point under the given context.
GR_Point2d handPanDelta(const GR_GraphicOps& ops, UT_Point press, UT_Point point) {
    const GR_Point2d a = ops.ScreenToCamera(GR_Point2d(press.x, press.y));
    const GR_Point2d b = ops.ScreenToCamera(GR_Point2d(point.x, point.y));
    return GR_Point2d(b.x - a.x, b.y - a.y);
}

}  // namespace

void DT_CanvasMoveTool::OnPointerPress(PL_KeyModifiers /*modifiers*/, UT_Point point, float /*pressure*/) {
    m_pressed = true;
    m_pressPoint = point;
}

void DT_CanvasMoveTool::OnPointerDrag(PL_KeyModifiers /*modifiers*/, const UT_Point* points,
                                      const float* /*pressures*/, std::int32_t count) {
    VL_View* view = GetActiveView();
    if (!m_pressed || view == nullptr || points == nullptr || count <= 0) return;
    GR_GraphicOps preview = GetCanvasContext();
    const GR_Point2d delta = handPanDelta(preview, m_pressPoint, points[count - 1]);
    double panX = 0.0;
    double panY = 0.0;
    // Pan adds to the current pan, so the old values are kept and set back after the frame;
    // otherwise every drag batch would add the whole distance from the press again.
    view->GetPan(panX, panY);
    view->Pan(delta.x, delta.y);
    view->SetupRenderContext(preview, 0.0);
    DrawView(preview);
    view->SetPan(panX, panY);
    view->SetupRenderContext(preview, 0.0);
}

void DT_CanvasMoveTool::OnPointerRelease(PL_KeyModifiers /*modifiers*/, UT_Point point) {
    const bool pressed = m_pressed;
    m_pressed = false;
    VL_View* view = GetActiveView();
    if (!pressed || view == nullptr) return;
    const GR_Point2d delta = handPanDelta(GetCanvasContext(), m_pressPoint, point);
    view->Pan(delta.x, delta.y);
    Repaint();
}

std::int32_t DT_CanvasMoveTool::GetCursorId(UT_Point /*point*/) {
    return m_pressed ? kClosedHandCursor : kOpenHandCursor;
}
