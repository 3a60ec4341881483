/*
 * Carries one straight line from press to commit. The press fixes the style and start and saves
 * the view's picture; each drag step, and a modifier key in between, goes through DragTo, which
 * draws the line as an overlay. The release adds the path through DT_AddStrokeLayer, and
 * EndGesture then drops the saved picture. The end point outlives the gesture so that the next
 * press can continue from it.
 */
#include "tools/drawing/CLineTool.h"

#include "tools/drawing/DT_AddStrokeLayer.h"
#include "tools/framework/DT_ToolContext.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/render/GR_CanvasObjList.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_LayerRenderer.h"
#include "canvas/VS_Canvas.h"

#include "platform/UT_LocalizedString.h"

#include <memory>
#include <vector>

namespace {

GR_Point2d lineToolModelPoint(const GR_GraphicOps& ops, UT_Point point) {
    return ops.ScreenToModel(GR_Point2d{static_cast<double>(point.x), static_cast<double>(point.y)});
}

}  // namespace

void CLineTool::LineCanvasObj::Draw(GR_GraphicOps& context) {
    if (m_start == m_end) return;
    GR_BezierPath2d path;
    path.AppendLine(lineToolModelPoint(context, m_start), lineToolModelPoint(context, m_end));
    GR_LayerRenderer renderer;
    renderer.DrawPathWithLineStyle(context, path, m_style, 1.0);
}

void CLineTool::OnPointerPress(PL_KeyModifiers modifiers, UT_Point point, float /*pressure*/) {
    m_lineStyle = GetToolContext()->GetPenStyle().ToLineStyle();
    // With Alt the old m_end becomes the start, so it has to be read before the next line
    // overwrites it.
    m_start = !m_firstLine && modifiers.IsAltDown() ? m_end : point;
    m_end = point;
    m_pointer = point;
    m_dragging = true;
    // Saved before the first feedback is drawn, so the picture does not contain the line itself.
    if (GR_CanvasObjList* list = GetToolContext()->GetCanvasObjList()) (void)list->SaveBackBuffer();
    // A continued line shows at once, from the previous end to the press point.
    if (m_start != m_end) DragTo(modifiers, point);
}

void CLineTool::OnPointerDrag(PL_KeyModifiers modifiers, const UT_Point* points, const float* /*pressures*/,
                              std::int32_t count) {
    if (!m_dragging || points == nullptr || count <= 0) return;
    // Only the last point counts, because a straight line has no use for the positions passed on
    // the way.
    DragTo(modifiers, points[count - 1]);
}

void CLineTool::DragTo(PL_KeyModifiers modifiers, UT_Point point) {
    m_pointer = point;
    m_end = point;
    if (m_end == m_start) return;
    if (modifiers.IsShiftDown()) m_end = SnapAngle(m_start, m_end);
    GR_CanvasObjList* list = GetToolContext()->GetCanvasObjList();
    VS_Canvas* canvas = list != nullptr ? list->GetCanvas() : nullptr;
    if (canvas == nullptr) return;
    LineCanvasObj feedback(m_start, m_end, m_lineStyle);
    GR_GraphicOps& ops = GetCanvasContext();
    canvas->PushState();
    list->DrawWithOverlay(ops, ops, &feedback, false);
    canvas->PopState();
}

void CLineTool::OnPointerRelease(PL_KeyModifiers modifiers, UT_Point point) {
    if (!m_dragging) {
        EndGesture();
        return;
    }
    DragTo(modifiers, point);
    // DragTo may have left a snapped end here. The raw release point is put back so that the
    // zero-length test sees the pointer's true position, and the Shift constraint is then applied
    // to it once.
    m_end = point;
    if (m_end != m_start) {
        if (modifiers.IsShiftDown()) m_end = SnapAngle(m_start, m_end);
        Commit();
    }
    EndGesture();
}

void CLineTool::Commit() {
    const GR_GraphicOps& ops = GetCanvasContext();
    auto path = std::make_unique<GR_ColoredBezierPath2d>();
    path->AppendLine(lineToolModelPoint(ops, m_start), lineToolModelPoint(ops, m_end));
    path->SetLineStyle(m_lineStyle);
    // From here the list owns the path, and DT_AddStrokeLayer sees to its deletion on every
    // outcome.
    std::vector<GR_ColoredBezierPath2d*> paths{path.release()};
    const DT_StrokeLayerResult result =
        DT_AddStrokeLayer(*this, paths, kLineLayerKind, UT_GetLocalizedString("IDS_DT_LINE_TOOL", "DT_Strings"));
    m_firstLine = false;
    if (!result.selectionCleared) return;
    if (GR_CanvasObjList* list = GetToolContext()->GetCanvasObjList()) list->Redraw(GetCanvasContext());
}

void CLineTool::EndGesture() {
    m_lineStyle = GR_LineStyle();
    m_dragging = false;
    if (GR_CanvasObjList* list = GetToolContext()->GetCanvasObjList()) (void)list->InvalidateBackBuffer();
}

void CLineTool::Reset() {
    // Also runs from the destructor, so it touches only the tool's own fields and not the context.
    m_lineStyle = GR_LineStyle();
    m_dragging = false;
    m_firstLine = true;
}

bool CLineTool::OnKeyDown(PL_KeyCode key, bool /*autoRepeat*/) { return RedrawForKey(key, true); }

bool CLineTool::OnKeyUp(PL_KeyCode key) { return RedrawForKey(key, false); }

bool CLineTool::RedrawForKey(PL_KeyCode key, bool shiftDown) {
    if (!m_dragging || !key.IsModifierKey()) return false;
    const PL_KeyModifiers modifiers = ReadModifiers();
    // A key event counts only if Shift is now in the matching state: letting go of Ctrl while
    // Shift is still held asks for Shift up, finds it down and is left unhandled.
    if (modifiers.IsShiftDown() != shiftDown) return false;
    // Redraws from the unconstrained pointer, since m_end may hold a snapped point.
    DragTo(modifiers, m_pointer);
    return true;
}
