// The paint-unpainted tool: a rectangle or lasso gesture, the regions of a merged scratch copy
// it touches, and the paint bucket at one point inside each of them.
#include "tools/drawing/DT_PaintUnpaintedTool.h"

#include "tools/framework/DT_DrawingToolManager.h"
#include "tools/framework/DT_LassoRecorder.h"
#include "tools/framework/DT_OverlayWindow.h"
#include "tools/framework/DT_RectRecorder.h"
#include "tools/framework/DT_ToolContext.h"
#include "tools/framework/DT_UndoRecorder.h"
#include "editing/RM_CursorManagerInterface.h"

#include "render/views/CCanvasView.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Component.h"
#include "drawing/GR_Contour.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/render/GR_CanvasObjList.h"
#include "drawing/render/GR_GraphicOps.h"
#include "gui/GUT_WaitCursor.h"

#include "geometry/GR_BezierPathIntersection.h"
#include "geometry/GR_PathIntersection.h"
#include "geometry/GR_Segment2d.h"
#include "platform/UT_LocalizedString.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <span>

namespace {

// Grid positions are multiples of 1/1024, a power of two, so scaling by it adds no rounding error
// of its own.
constexpr double kUnpaintedGrid = 1024.0;

// Nearest grid position, halves going up: 0.3 gives floor(307.2 + 0.5) / 1024 = 307/1024.
double unpaintedRound(double v) { return std::floor(v * kUnpaintedGrid + 0.5) / kUnpaintedGrid; }

// Copies of every stroke of every layer of the drawing, with their sides and styles.
std::vector<GR_ColoredBezierPath2d*> copyAllStrokes(const GR_VectorDrawingObj& drawing) {
    // The copies are heap objects held by raw pointers; the caller passes them on to
    // AddLayerWithStrokes.
    std::vector<GR_ColoredBezierPath2d*> paths;
    for (GR_LayerNode* node = drawing.GetFirstLayerNode(); node != nullptr; node = node->GetNextLayerNode()) {
        const GR_Layer* layer = node->GetLayer();
        // A node without a layer adds no strokes, and the walk goes on to the next node.
        if (layer == nullptr) continue;
        for (int i = 0; i < layer->GetStrokeCount(); ++i)
            paths.push_back(new GR_ColoredBezierPath2d(layer->GetStroke(i)->MakeColoredPath()));
    }
    return paths;
}

}  // namespace

void DT_PaintUnpaintedTool::OnPointerPress(PL_KeyModifiers modifiers, UT_Point point, float /*pressure*/) {
    m_recorder.reset();
    // The kind of gesture is fixed here; pressing or releasing Alt later in the drag does not
    // change it.
    m_lasso = modifiers.IsAlt();
    if (m_lasso)
        m_recorder = std::make_unique<DT_LassoRecorder>();
    else
        m_recorder = std::make_unique<DT_RectRecorder>();
    m_recorder->Begin(point);
    // Pairs with InvalidateBackBuffer in the release.
    if (GR_CanvasObjList* list = GetToolContext()->GetCanvasObjList()) (void)list->SaveBackBuffer();
}

void DT_PaintUnpaintedTool::OnPointerDrag(PL_KeyModifiers /*modifiers*/, const UT_Point* points,
                                          const float* /*pressures*/, std::int32_t count) {
    // A drag can arrive with no recorder, for instance after Reset; it is ignored.
    if (m_recorder == nullptr || points == nullptr || count <= 0) return;
    m_recorder->Add(points, count);
    if (DT_OverlayWindow* overlay = GetFeedbackOverlay()) m_recorder->DrawFeedback(GetCanvasContext(), overlay);
}

void DT_PaintUnpaintedTool::OnPointerRelease(PL_KeyModifiers /*modifiers*/, UT_Point point) {
    GR_CanvasObjList* list = GetToolContext()->GetCanvasObjList();
    if (list != nullptr) (void)list->InvalidateBackBuffer();
    if (m_recorder != nullptr) {
        m_recorder->End(point);
        // The path is built from the recorder's points, so this must come before the recorder is
        // dropped. Dropping it before the painting means IsRecording is already false while
        // regions are filled.
        GR_BezierPath2d path;
        DT_LassoRecorder::ToModelPath(GetCanvasContext(), m_recorder->GetPoints(), path);
        m_recorder.reset();
        // An empty path leaves both the drawing and the selection as they were.
        if (path.GetPointCount() > 0) {
            DT_DrawingToolManager* manager = GetToolContext()->GetManager();
            if (manager != nullptr && !manager->GetSelection().IsEmpty()) manager->ClearSelection(false);
            PaintUnpaintedInPath(path);
        }
    }
    if (list != nullptr) list->UpdateWidget();
}

std::int32_t DT_PaintUnpaintedTool::GetCursorId(UT_Point /*point*/) {
    // A running gesture shows the kind chosen at the press; otherwise the cursor follows the live
    // Alt key.
    if (m_recorder != nullptr) return m_lasso ? kLassoCursor : kRectangleCursor;
    return ReadModifiers().IsAlt() ? kLassoCursor : kRectangleCursor;
}

// The scratch layer supplies only the regions and a point in each; the fills go through m_painter.
// Fill colours are therefore read from the copied state, not from what this call has painted.
void DT_PaintUnpaintedTool::PaintUnpaintedInPath(const GR_BezierPath2d& path) {
    auto* context = dynamic_cast<DT_VectorToolContext*>(GetToolContext());
    GR_VectorDrawingObj* drawing = context != nullptr ? context->GetCurrentVectorDrawing() : nullptr;
    if (drawing == nullptr || path.GetPointCount() == 0) return;
    std::unique_ptr<GUT_WaitCursorInterface> wait;
    if (RM_CursorManagerInterface* cursors = RM_CursorManagerInterface::Get()) cursors->CreateWaitCursor(wait);

    // The scratch copy: every stroke in one layer, so regions bounded by several layers show.
    GR_VectorDrawingObj scratch;
    GR_DrawingAccess scratchAccess(&GetCanvasContext());
    scratchAccess.SetColorLookup(GetDrawingAccess().GetColorLookup());
    scratchAccess.SetDrawing(&scratch);
    std::vector<GR_ColoredBezierPath2d*> copies = copyAllStrokes(*drawing);
    GR_Layer* merged = scratchAccess.AddLayerWithStrokes(copies, 0, nullptr);
    // Leaving here, before the undo step is begun, avoids an empty step.
    if (merged == nullptr) {
        scratchAccess.SetDrawing(nullptr);
        return;
    }

    DT_UndoRecorder* recorder = context->GetUndoRecorder();
    // Everything painted below falls into this one step. The loop only uses continue, so the
    // matching End is reached.
    if (recorder != nullptr) recorder->Begin(UT_GetLocalizedString("IDS_DT_PAINT_UNPAINT_TOOL", "DT_Strings"));
    // The painter is a tool object of its own, so its pen style is brought up to date before the
    // first region.
    m_painter.ReloadPenStyle();
    merged->UpdateTopology();
    const std::span<GR_Contour* const> listed = merged->GetContours();
    // The span is only a view of the layer's list and UpdateTopology runs again in the loop, so
    // the iteration goes over a copy of the pointers.
    const std::vector<GR_Contour*> contours(listed.begin(), listed.end());
    const GR_Point2d first = path.GetFirstPoint();
    for (const GR_Contour* contour : contours) {
        merged->UpdateTopology();
        // Only inner contours without a fill colour are candidates.
        if (contour->IsOuterContour() || contour->GetFillColor() != nullptr) continue;
        // True for a region that the gesture crosses or encloses. What remains is a region whose
        // outline the gesture does not meet, so the path's first point can stand for all of it in
        // the next test.
        bool paint = !contour->LiesOutsidePath(path, true);
        if (!paint && contour->ContainsPoint(first, true)) {
            // The region holding the whole gesture, unless the gesture lies in one of its holes.
            paint = true;
            // Example: for a ring with a small lasso drawn wholly in its hole, the hole's outer
            // contour contains the path, so the ring stays unpainted.
            for (const GR_Component* hole : contour->GetNestedComponents()) {
                const GR_Contour* outer = hole->GetOuterContour();
                if (outer != nullptr && outer->ContainsPath(path, true)) paint = false;
            }
        }
        if (!paint) continue;
        const GR_Point2d inside = InteriorPoint(*contour);
        // InteriorPoint can return (0, 0) or a point on the outline when it finds nothing better;
        // this test drops such a point unless it really lies in the region.
        if (contour->ContainsPoint(inside, true)) m_painter.PaintWithoutGapClosing(inside);
    }
    if (recorder != nullptr) recorder->End();
    // Detached while the scratch drawing still exists, as on the early exit above.
    scratchAccess.SetDrawing(nullptr);
}

GR_Point2d DT_PaintUnpaintedTool::InteriorPoint(const GR_Contour& contour) {
    const GR_BoundingBox& box = contour.GetBoundingBox();
    if (box.IsEmpty() || (box.GetWidth() == 0.0 && box.GetHeight() == 0.0)) {
        // A region without extent: its first stroke's first point, which the caller's inside
        // test judges.
        const GR_StrokeSide& side = contour.GetFirstSide();
        if (side.IsClear() || side.GetStroke()->GetPath().GetPointCount() == 0) return {0.0, 0.0};
        return side.GetStroke()->GetPath().GetFirstPoint();
    }
    // Half a grid step moves the probe between grid lines, so no point with grid coordinates can
    // lie exactly on it and make a crossing ambiguous.
    constexpr double kHalfStep = 1.0 / (2.0 * kUnpaintedGrid);
    GR_Point2d a;
    GR_Point2d b;
    // The probe runs across the shorter side, one unit past the box at both ends so that crossings
    // on the box edge count. A box 0 to 10 wide and 0 to 4 high gives x = 5 - 1/2048 and y from -1
    // to 5.
    if (box.GetWidth() > box.GetHeight()) {
        const double x = unpaintedRound((box.GetXMin() + box.GetXMax()) / 2.0) - kHalfStep;
        a = {x, unpaintedRound(box.GetYMin() - 1.0)};
        b = {x, unpaintedRound(box.GetYMax() + 1.0)};
    } else {
        const double y = unpaintedRound((box.GetYMin() + box.GetYMax()) / 2.0) - kHalfStep;
        a = {unpaintedRound(box.GetXMin() - 1.0), y};
        b = {unpaintedRound(box.GetXMax() + 1.0), y};
    }
    const GR_Segment2d probe(a, 1, b, 1);
    GR_PathIntersectionList records;
    (void)contour.CountProbeCrossings(probe, records);
    // Holes must be counted too. With the outline crossed at 0 and 4 and a hole at 1 and 3, the
    // first two crossings are 0 and 1 and the middle is 0.5; without the hole it would be 2,
    // inside the hole.
    for (const GR_Component* hole : contour.GetNestedComponents())
        if (const GR_Contour* outer = hole->GetOuterContour()) (void)outer->CountProbeCrossings(probe, records);
    if (records.size() < 2) return {0.0, 0.0};
    // The crossings come contour by contour, not in order along the probe. Their dot product with
    // the direction orders them; it needs no normalising because only the order matters.
    const GR_Point2d direction = b - a;
    std::vector<double> along;
    along.reserve(records.size());
    for (const GR_PathIntersection& record : records) {
        const GR_Point2d d = record.a.position - a;
        along.push_back(d.x * direction.x + d.y * direction.y);
    }
    std::vector<std::size_t> order(records.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t l, std::size_t r) { return along[l] < along[r]; });
    // The probe starts outside the box, so it enters the region at the first crossing and leaves
    // it at the second.
    const GR_Point2d p = records[order[0]].a.position;
    const GR_Point2d q = records[order[1]].a.position;
    return {(p.x + q.x) / 2.0, (p.y + q.y) / 2.0};
}
