/*
 * Runs a brush stroke on top of the base brush: the press sets the feedback colour, the base class
 * gathers the points, and the release traces them into outlines and hands these to
 * DT_AddStrokeLayer.
 */
#include "tools/drawing/CFreehandTool.h"

#include "tools/drawing/DT_AddStrokeLayer.h"

#include "tools/framework/DT_ToolContext.h"
#include "editing/RM_CursorManager.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/render/GR_CanvasObjList.h"
#include "drawing/render/GR_GraphicOps.h"

#include "platform/UT_LocalizedString.h"

#include <vector>

void CFreehandTool::OnPointerPress(PL_KeyModifiers modifiers, UT_Point point, float pressure) {
    const CM_ColorRGBA color = GetCanvasContext().GetDrawColor(GetPenStyle().GetLineColorId());
    SetFeedbackColor(color.r, color.g, color.b, color.a);
    DT_BrushTool::OnPointerPress(modifiers, point, pressure);
}

void CFreehandTool::OnPointerRelease(PL_KeyModifiers modifiers, UT_Point point) {
    // Read before the base class handles the release, which may itself end the drawing state.
    const bool pressed = IsDrawing();
    DT_BrushTool::OnPointerRelease(modifiers, point);
    if (pressed) Commit();
}

std::int32_t CFreehandTool::GetCursorId(UT_Point /*point*/) { return RM_CursorManager::kCross; }

void CFreehandTool::Commit() {
    auto* context = dynamic_cast<DT_VectorToolContext*>(GetToolContext());
    if (context == nullptr) return;
    std::vector<GR_ColoredBezierPath2d*> outlines;
    bool redraw = true;
    if (BuildOutlinePaths(outlines, GetPenStyle().GetSmoothing(), true) && !outlines.empty()) {
        const DT_StrokeLayerResult result = DT_AddStrokeLayer(
            *this, outlines, kBrushLayerKind, UT_GetLocalizedString("IDS_DT_BRUSH_TOOL", "DT_Strings"));
        // A layer added without clearing a selection has already been shown, so only the other
        // outcomes, a failed trace included, redraw the list.
        redraw = result.layer == nullptr || result.selectionCleared;
    }
    // DT_AddStrokeLayer empties the list, so this deletes only outlines left over when it was not
    // called.
    for (GR_ColoredBezierPath2d* path : outlines) delete path;
    if (!redraw) return;
    if (GR_CanvasObjList* list = context->GetCanvasObjList()) list->Redraw(GetCanvasContext());
}
