/*
 * Zooms the view by a click or by a dragged rectangle. The press starts a recorder, drags hand it
 * the rectangle once the pointer has left the slop square, and the release picks the kind of zoom
 * and repaints. An Alt press runs the release at once, and a double click is replayed as a press
 * and a release.
 */
#include "tools/framework/DT_CanvasZoomTool.h"

#include "tools/framework/DT_ToolContext.h"

#include "canvas/VL_View.h"

#include "drawing/render/GR_CanvasObjList.h"
#include "drawing/render/GR_GraphicOps.h"

#include <algorithm>
#include <cstdlib>

DT_CanvasZoomTool::DT_CanvasZoomTool(DT_ToolContext* context) : DT_CanvasTool(context) {}

DT_CanvasZoomTool::~DT_CanvasZoomTool() = default;

void DT_CanvasZoomTool::OnPointerPress(PL_KeyModifiers modifiers, UT_Point point, float /*pressure*/) {
    m_pressed = true;
    m_pressPoint = point;
    m_moved = false;
    if (GR_CanvasObjList* list = GetToolContext()->GetCanvasObjList()) (void)list->SaveBackBuffer();
    m_recorder.reset();
    // The zoom happens at the press here. The release clears m_pressed, so the real pointer
    // release that follows returns at its first test.
    if (modifiers.IsAltDown()) {
        OnPointerRelease(modifiers, point);
        m_pressed = false;
        return;
    }
    m_recorder = std::make_unique<DT_RectRecorder>();
    m_recorder->Begin(point);
}

void DT_CanvasZoomTool::OnPointerDrag(PL_KeyModifiers /*modifiers*/, const UT_Point* points,
                                      const float* /*pressures*/, std::int32_t count) {
    if (points == nullptr || count <= 0) return;
    const UT_Point q = points[count - 1];
    // Once the pointer has left the square, m_moved stays set until the next press, so the
    // rectangle may shrink again below the slop.
    if (!m_moved) {
        if (std::abs(q.x - m_pressPoint.x) < kClickSlop && std::abs(q.y - m_pressPoint.y) < kClickSlop) return;
        m_moved = true;
    }
    if (!m_pressed || m_recorder == nullptr) return;
    m_recorder->SetRectangle(UT_Point{std::min(m_pressPoint.x, q.x), std::min(m_pressPoint.y, q.y)},
                             UT_Point{std::max(m_pressPoint.x, q.x), std::max(m_pressPoint.y, q.y)});
    if (DT_OverlayWindow* overlay = GetFeedbackOverlay()) m_recorder->DrawFeedback(GetCanvasContext(), overlay);
}

void DT_CanvasZoomTool::OnPointerRelease(PL_KeyModifiers modifiers, UT_Point point) {
    if (!m_pressed) return;
    if (GR_CanvasObjList* list = GetToolContext()->GetCanvasObjList()) (void)list->InvalidateBackBuffer();
    m_pressed = false;
    // Moved into a local so that the recorder is gone on every way out, also without a view.
    const std::unique_ptr<DT_RectRecorder> recorder = std::move(m_recorder);
    VL_View* view = GetActiveView();
    if (view == nullptr) return;
    const UT_Point p = m_pressPoint;
    const std::int32_t dx = std::abs(p.x - point.x);
    const std::int32_t dy = std::abs(p.y - point.y);
    // A rectangle without width or height has no zoom that fits it: such a drag is a click.
    const bool rectangle = (dx > kMinimumRectSide || dy > kMinimumRectSide) && dx != 0 && dy != 0;
    GR_GraphicOps& ops = GetCanvasContext();
    // A drag of 4 by 1 pixels can zoom to its rectangle, while 3 by 3 and 40 by 0 are clicks; the
    // pointer must also have left the slop square at some time before.
    if (rectangle && m_moved && recorder != nullptr)
        view->ZoomToRect(ops, std::min(p.x, point.x), std::min(p.y, point.y), std::max(p.x, point.x),
                         std::max(p.y, point.y));
    else
        view->ZoomAtPoint(ops, point.x, point.y, !modifiers.IsAltDown(), 0.0);
    Repaint();
}

void DT_CanvasZoomTool::OnPointerDoubleClick(PL_KeyModifiers modifiers, const UT_Point* points) {
    if (points == nullptr) return;
    OnPointerPress(modifiers, points[0], 1.0F);
    OnPointerRelease(modifiers, points[0]);
}

void DT_CanvasZoomTool::Reset() {
    DT_CanvasTool::Reset();
    m_recorder.reset();
}

std::int32_t DT_CanvasZoomTool::GetCursorId(UT_Point /*point*/) {
    if (!m_pressed) return PL_KeyModifiers(true).IsAltDown() ? kZoomOutCursor : kZoomInCursor;
    return m_recorder != nullptr ? kZoomInCursor : kZoomOutCursor;
}
