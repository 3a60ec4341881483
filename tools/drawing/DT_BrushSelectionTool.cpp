/*
 * Runs the brush stroke of the base class as an eraser when the mode asks for it. A press picks
 * the live stroke's colour from the view or scene background, the base class collects the stroke,
 * and the release passes its outlines to the drawing access inside one undo step. Activation and
 * reset switch the shared pen style manager between the eraser's and the brush's style, so they
 * have to stay a pair.
 */
#include "tools/drawing/DT_BrushSelectionTool.h"

#include "tools/framework/DT_DrawingToolManager.h"
#include "tools/framework/DT_ToolContext.h"
#include "tools/framework/DT_UndoRecorder.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_PenStyleManager.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/render/GR_CanvasObjList.h"
#include "drawing/render/GR_GraphicOps.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "persistence/DB_MemFile.h"
#include "platform/PR_Preferences.h"
#include "platform/UT_LocalizedString.h"

#include <memory>
#include <vector>

CM_ColorRGBA DT_BrushSelectionTool::GetEraserFeedbackColor(const CAnimationSetObj* project) {
    const PR_Preferences& preferences = PR_Preferences::Instance();
    if (preferences.GetUseSceneBGColor()) {
        CM_ColorRGBA color = preferences.GetUIColor(PR_Preferences::UIColor::DrawingViewBG);
        // The preference's own alpha is replaced, so the live stroke fully covers what lies under
        // it.
        color.a = 255;
        return color;
    }
    const CDopeSheetObj* scene = project != nullptr ? project->GetCurrentScene() : nullptr;
    const std::uint32_t rgba = scene != nullptr ? scene->GetBackgroundColor() : 0xffffffffU;
    // Red is in the lowest byte: 0xFF3080C0 gives red 192, green 128, blue 48 and alpha 255.
    return {static_cast<std::uint8_t>(rgba), static_cast<std::uint8_t>(rgba >> 8),
            static_cast<std::uint8_t>(rgba >> 16), static_cast<std::uint8_t>(rgba >> 24)};
}

void DT_BrushSelectionTool::OnPointerPress(PL_KeyModifiers modifiers, UT_Point point, float pressure) {
    // The colour is set before the base class handles the press, so it is in place when the live
    // stroke starts.
    if (m_mode == kEraserMode) {
        const DT_DrawingToolManager* manager = GetToolContext() != nullptr ? GetToolContext()->GetManager() : nullptr;
        const CM_ColorRGBA color = GetEraserFeedbackColor(manager != nullptr ? manager->GetProject() : nullptr);
        SetFeedbackColor(color.r, color.g, color.b, color.a);
    }
    DT_BrushTool::OnPointerPress(modifiers, point, pressure);
}

void DT_BrushSelectionTool::OnPointerRelease(PL_KeyModifiers modifiers, UT_Point point) {
    // Read before the base class ends the stroke; a release without a stroke in progress must not
    // erase.
    const bool pressed = IsDrawing();
    DT_BrushTool::OnPointerRelease(modifiers, point);
    if (m_mode == kEraserMode && pressed) Erase();
}

void DT_BrushSelectionTool::Reset() {
    DT_BrushTool::Reset();
    if (m_mode == kEraserMode) GR_PenStyleManager::Instance().UseBrushStyle();
}

void DT_BrushSelectionTool::OnActivate() {
    if (m_mode == kEraserMode) GR_PenStyleManager::Instance().UseEraserStyle();
}

UT_UniqueId DT_BrushSelectionTool::GetOutlineColorId() const {
    return m_mode == kEraserMode ? UT_UniqueId(GR_DrawingAccess::kEraserColorId) : DT_BrushTool::GetOutlineColorId();
}

void DT_BrushSelectionTool::Erase() {
    auto* context = dynamic_cast<DT_VectorToolContext*>(GetToolContext());
    if (context == nullptr || context->GetCurrentVectorDrawing() == nullptr) return;
    std::vector<GR_ColoredBezierPath2d*> outlines;
    // The paths are allocated for the caller, so the loop at the end deletes them on success and
    // failure alike.
    if (BuildOutlinePaths(outlines, 0.0, true) && !outlines.empty()) {
        DT_DrawingToolManager* manager = context->GetManager();
        // Saved before the selection is discarded, so that the undo step holds the earlier tool
        // state.
        std::unique_ptr<DB_MemFile> toolState = DT_SaveToolState(manager);
        if (manager != nullptr && !manager->GetSelection().IsEmpty()) manager->DiscardSelection();
        DT_UndoRecorder* recorder = context->GetUndoRecorder();
        GR_DrawingAccess& access = GetDrawingAccess();
        if (recorder != nullptr)
            recorder->Begin(UT_GetLocalizedString("IDS_DT_ERASER_TOOL", "DT_Strings"), std::move(toolState));
        access.Erase(outlines);
        if (recorder != nullptr) recorder->End();
        // The live stroke was drawn over the picture on screen: the view draws the result.
        if (GR_CanvasObjList* list = context->GetCanvasObjList()) list->Redraw(GetCanvasContext());
    }
    // Runs after the erase and the redraw, which still need the outlines.
    for (GR_ColoredBezierPath2d* path : outlines) delete path;
}
