#include "tools/drawing/CFreehandTool.h"

#include "tools/framework/DT_DrawingToolManager.h"
#include "tools/framework/DT_ToolContext.h"
#include "tools/framework/DT_UndoRecorder.h"
#include "tools/framework/RM_CursorManager.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/render/GR_CanvasObjList.h"
#include "drawing/render/GR_GraphicOps.h"

#include "persistence/DB_MemFile.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"

#include <memory>

namespace {

// Deletes the outline paths still in the list when the commit ends, whichever way it ends.
class FreehandOutlineList {
public:
    FreehandOutlineList() = default;
    FreehandOutlineList(const FreehandOutlineList&) = delete;
    FreehandOutlineList& operator=(const FreehandOutlineList&) = delete;
    ~FreehandOutlineList() {
        for (GR_ColoredBezierPath2d* path : paths) delete path;
    }

    std::vector<GR_ColoredBezierPath2d*> paths;
};

}  // namespace

void CFreehandTool::OnPointerPress(PL_KeyModifiers modifiers, UT_Point point, float pressure) {
    const CM_ColorRGBA color = GetCanvasContext().GetDrawColor(GetPenStyle().GetLineColorId());
    SetFeedbackColor(color.r, color.g, color.b, color.a);
    DT_BrushTool::OnPointerPress(modifiers, point, pressure);
}

void CFreehandTool::OnPointerRelease(PL_KeyModifiers modifiers, UT_Point point) {
    const bool pressed = IsDrawing();
    DT_BrushTool::OnPointerRelease(modifiers, point);
    if (pressed) Commit();
}

std::int32_t CFreehandTool::GetCursorId(UT_Point /*point*/) { return RM_CursorManager::kCross; }

void CFreehandTool::Commit() {
    auto* context = dynamic_cast<DT_VectorToolContext*>(GetToolContext());
    if (context == nullptr) return;
    FreehandOutlineList outlines;
    bool redraw = true;
    if (BuildOutlinePaths(outlines.paths, GetPenStyle().GetSmoothing(), true) && !outlines.paths.empty())
        redraw = AddOutlineLayer(*context, outlines.paths);
    if (!redraw) return;
    if (GR_CanvasObjList* list = context->GetCanvasObjList()) list->Redraw(GetCanvasContext());
}

bool CFreehandTool::AddOutlineLayer(DT_VectorToolContext& context, std::vector<GR_ColoredBezierPath2d*>& outlines) {
    DT_DrawingToolManager* manager = context.GetManager();
    // The undo step brings back the selection as it was before the stroke cleared it.
    std::unique_ptr<DB_MemFile> toolState = DT_SaveToolState(manager);
    bool selectionCleared = false;
    if (manager != nullptr && !manager->GetSelection().IsEmpty()) {
        manager->DiscardSelection();
        selectionCleared = true;
    }
    UT_CommandHistory* history = context.GetCommandHistory();
    if (history != nullptr) history->BeginGroup();

    bool existed = false;
    GR_Layer* layer = nullptr;
    if (dynamic_cast<GR_VectorDrawingObj*>(context.GetOrCreateDrawing(existed)) != nullptr) {
        GR_DrawingAccess& access = GetDrawingAccess();
        DT_UndoRecorder* recorder = existed ? context.GetUndoRecorder() : nullptr;
        if (recorder != nullptr)
            recorder->Begin(UT_GetLocalizedString("IDS_DT_BRUSH_TOOL", "DT_Strings"), std::move(toolState));
        layer = access.AddLayerWithStrokes(outlines, kBrushLayerKind, nullptr);
        ShowNewLayer(layer);
        if (recorder != nullptr) recorder->End();
    }

    if (layer == nullptr) {
        if (history != nullptr) history->DiscardGroup();
        if (!existed && manager != nullptr) manager->RemoveCurrentDrawing(false);
        return true;
    }
    if (history != nullptr)
        history->EndGroup(UT_GetLocalizedString(existed ? "IDS_DT_BRUSH_TOOL" : "IDS_DT_CREATE_DRAWING", "DT_Strings"));
    return selectionCleared;
}
