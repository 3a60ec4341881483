/*
 * Builds the ellipse outline for the rectangle that the inherited gesture spans, as a closed path
 * of four cubic arcs in model coordinates, and leaves the path as it was when there is none to
 * build.
 */
#include "tools/drawing/CEllipseTool.h"

#include "platform/UT_LocalizedString.h"

void CEllipseTool::BuildShapePath(UT_Point a, UT_Point b, float offset) {
    GR_BezierPath2d* path = GetShapePathToBuild();
    if (path == nullptr) return;
    const UT_Point centre{(a.x + b.x) / 2, (a.y + b.y) / 2};
    GR_Point2d e1 = ToModel({centre.x, b.y});
    GR_Point2d e2 = ToModel({a.x, centre.y});
    GR_Point2d e3 = ToModel({centre.x, a.y});
    GR_Point2d e4 = ToModel({b.x, centre.y});
    if (offset != 0.0F) {
        // Opposite anchors shift by equal and opposite amounts, so the offset changes both axes
        // but not the centre.
        const GR_Point2d across = ScaledTo(e2 - e4, offset);
        const GR_Point2d along = ScaledTo(e1 - e3, offset);
        e2 += across;
        e4 -= across;
        e1 += along;
        e3 -= along;
    }
    // Each control point lies the quarter-circle handle times the semi-axis from its anchor.
    const GR_Point2d h = (e2 - e4) * kQuarterCircleHalfHandle;
    // The differences span whole axes, hence the half-handle factor; taken after the offset, they
    // fit the shifted anchors.
    const GR_Point2d w = (e1 - e3) * kQuarterCircleHalfHandle;
    path->Clear();
    const GR_Point2d points[] = {e1, e1 + h, e2 + w, e2, e2 - w, e3 + h, e3, e3 - h, e4 - w, e4, e4 + w, e1 - h, e1};
    for (int i = 0; i < 13; ++i) (void)path->AddPoint(points[i], i % 3 == 0);
}

UT_String CEllipseTool::GetUndoLabel() const { return UT_GetLocalizedString("IDS_DT_ELLIPSE_TOOL", "DT_Strings"); }
