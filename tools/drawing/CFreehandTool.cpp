#include "tools/drawing/CFreehandTool.h"

#include "tools/framework/DT_ToolContext.h"
#include "tools/framework/RM_CursorManager.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_LineStyle.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/render/GR_GraphicOps.h"

#include "platform/UT_LocalizedString.h"

void CFreehandTool::OnPointerPress(PL_KeyModifiers /*modifiers*/, UT_Point point, float /*pressure*/) {
    m_points.assign(1, point);
    SetLastPoint(point);
}

void CFreehandTool::OnPointerDrag(PL_KeyModifiers /*modifiers*/, const UT_Point* points, const float* /*pressures*/,
                                  std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i)
        if (m_points.empty() || !(m_points.back() == points[i])) m_points.push_back(points[i]);
    if (count > 0) SetLastPoint(points[count - 1]);
}

void CFreehandTool::OnPointerRelease(PL_KeyModifiers /*modifiers*/, UT_Point point) {
    if (!m_points.empty() && !(m_points.back() == point)) m_points.push_back(point);
    Commit();
    m_points.clear();
}

std::int32_t CFreehandTool::GetCursorId(UT_Point /*point*/) { return RM_CursorManager::kCross; }

void CFreehandTool::Commit() {
    auto* context = dynamic_cast<DT_VectorToolContext*>(GetToolContext());
    if (context == nullptr || context->GetManager() == nullptr || m_points.size() < 2) return;
    bool existed = false;
    if (dynamic_cast<GR_VectorDrawingObj*>(context->GetOrCreateDrawing(existed)) == nullptr) return;

    const GR_GraphicOps& ops = GetCanvasContext();
    GR_ColoredBezierPath2d path;
    for (std::size_t i = 1; i < m_points.size(); ++i) {
        const GR_Point2d a = ops.ScreenToModel(GR_Point2d{static_cast<double>(m_points[i - 1].x),
                                                          static_cast<double>(m_points[i - 1].y)});
        const GR_Point2d b =
            ops.ScreenToModel(GR_Point2d{static_cast<double>(m_points[i].x), static_cast<double>(m_points[i].y)});
        path.AppendLine(a, b);
    }
    const CPenStyle& pen = GetPenStyle();
    path.SetLineStyle(GR_LineStyle(kLineKind, pen.GetLineColorId(), static_cast<float>(pen.GetMaximumSize())));

    GR_DrawingAccess& access = context->GetDrawingAccess();
    context->BeginUndoRecording(UT_GetLocalizedString("IDS_DT_BRUSH_TOOL", "DT_Strings"));
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    GR_Layer* layer = access.InsertLayerAfter(kBrushLayerKind, nullptr);
    if (layer != nullptr) (void)access.CreateStroke(&path, layer);
    access.EndChange();
    ShowNewLayer(layer);
    context->EndUndoRecording();
}
