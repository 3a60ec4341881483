/*
 * Turns a pointer drag into one fitted stroke, with m_path and m_lineStyle as the state of the
 * gesture. The press starts the path and fixes the style, each drag appends points and paints just
 * the new stretch, and the release hands a path of two points or more to Commit. Commit fits
 * curves through the polyline, resets the gesture and passes the stroke to DT_AddStrokeLayer. A
 * drag or a feedback call outside a gesture finds the path empty and does nothing.
 */
#include "tools/drawing/DT_PenTool.h"

#include "tools/drawing/DT_AddStrokeLayer.h"
#include "tools/framework/DT_ToolContext.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/render/GR_CanvasObjList.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_LayerRenderer.h"
#include "geometry/GR_BezierPath2dFitter.h"
#include "canvas/VS_Canvas.h"

#include "platform/UT_LocalizedString.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The pencil's fitter settings: cubic, recursive splitting, chord-length parameters, corners
// found, input resampled, no second pass, three reparameterisation rounds, corners sharper
// than 100 degrees.
constexpr std::int32_t kPencilFitDegree = 3;
constexpr std::int32_t kPencilNewtonRounds = 3;
constexpr double kPencilCornerAngle = 100.0;

// The point as the path stores it, for the exact comparison of stored points.
GR_BezierPath2d::StoredPoint pencilStored(GR_Point2d p) {
    // Narrowing to float first makes two points equal when they would be stored alike, even if
    // their doubles differ slightly.
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

}  // namespace

void DT_PenTool::OnPointerPress(PL_KeyModifiers /*modifiers*/, UT_Point point, float /*pressure*/) {
    m_path.Clear();
    const GR_Point2d p =
        GetCanvasContext().ScreenToModel(GR_Point2d{static_cast<double>(point.x), static_cast<double>(point.y)});
    (void)m_path.AddPoint(p, true);
    // Taken once per gesture, so the painted pieces and the final stroke share one style even if
    // the pen changes meanwhile.
    m_lineStyle = GetToolContext()->GetPenStyle().ToLineStyle();
}

void DT_PenTool::OnPointerDrag(PL_KeyModifiers /*modifiers*/, const UT_Point* points, const float* /*pressures*/,
                               std::int32_t count) {
    if (m_path.GetPointCount() == 0 || points == nullptr || count <= 0) return;
    const GR_GraphicOps& ops = GetCanvasContext();
    // The piece begins at the last recorded point, so it joins what earlier drags have painted.
    GR_BezierPath2d piece;
    (void)piece.AddPoint(m_path.GetLastPoint(), true);
    for (std::int32_t i = 0; i < count; ++i) {
        const GR_Point2d p =
            ops.ScreenToModel(GR_Point2d{static_cast<double>(points[i].x), static_cast<double>(points[i].y)});
        // Skipping repeats keeps zero-length segments out of the polyline that is fitted later.
        if (pencilStored(p) == m_path.GetStoredPoints().back()) continue;
        if (!m_path.AddPoint(p, true)) break;  // the path is full: the rest of the gesture is dropped
        (void)piece.AddPoint(p, true);
    }
    // If every point was a repeat, the piece holds only its starting point and there is nothing to
    // paint.
    if (piece.GetPointCount() >= 2) DrawPiece(piece);
}

void DT_PenTool::DrawPiece(const GR_BezierPath2d& piece) {
    GR_GraphicOps& ops = GetCanvasContext();
    VS_Canvas* canvas = ops.GetCanvas();
    if (canvas == nullptr) return;
    canvas->PushState();
    // EndFrame belongs only to a frame that was begun, whereas the pushed state is popped either
    // way.
    if (canvas->BeginFrame(true, false, true)) {
        GR_LayerRenderer renderer;
        renderer.DrawPathWithLineStyle(ops, piece, m_lineStyle, 1.0);
        canvas->EndFrame(true);
    }
    canvas->PopState();
}

void DT_PenTool::OnPointerRelease(PL_KeyModifiers /*modifiers*/, UT_Point /*point*/) {
    if (m_path.GetPointCount() >= 2) Commit();
    Reset();
}

double DT_PenTool::FitTolerance(std::int32_t smoothing, const GR_GraphicOps& ops) {
    // With a scale of 10, smoothing 50 gives 5 units, while smoothing 5 gives 0.5 and is raised to
    // 1.
    return std::max(kMinimumTolerance, static_cast<double>(smoothing) / ops.GetTessellationScale());
}

void DT_PenTool::Commit() {
    auto path = std::make_unique<GR_ColoredBezierPath2d>();
    GR_BezierPath2dFitter fitter(FitTolerance(GetPenStyle().GetSmoothing(), GetCanvasContext()), kPencilFitDegree, 0,
                                 1, 1, 1, 0, kPencilNewtonRounds, kPencilCornerAngle);
    // The fit reads m_path and the next line reads m_lineStyle, so both must come before Reset
    // empties them.
    fitter.Fit(m_path, *path);
    path->SetLineStyle(m_lineStyle);
    // The gesture ends before the layer is added, so a redraw from here on does not draw the raw
    // polyline over the fitted stroke.
    Reset();
    // The unique_ptr gives up the path here; from now on it travels as a raw pointer in the list.
    std::vector<GR_ColoredBezierPath2d*> paths{path.release()};
    const DT_StrokeLayerResult result =
        DT_AddStrokeLayer(*this, paths, kPencilLayerKind, UT_GetLocalizedString("IDS_DT_PENCIL_TOOL", "DT_Strings"));
    if (!result.selectionCleared) return;
    if (GR_CanvasObjList* list = GetToolContext()->GetCanvasObjList()) list->Redraw(GetCanvasContext());
}

void DT_PenTool::Reset() {
    m_path.Clear();
    m_lineStyle = GR_LineStyle();
}

void DT_PenTool::DrawFeedback(GR_GraphicOps& ops) {
    // A full repaint needs the whole path again, since DrawPiece paints each stretch only once.
    if (m_path.GetPointCount() == 0) return;
    GR_LayerRenderer renderer;
    renderer.DrawPathWithLineStyle(ops, m_path, m_lineStyle, 1.0);
}
