// The stroke tool and the cutting line: a recorded free-hand gesture, fitted without being
// closed, committed as an invisible stroke or as a cutting line.
#include "tools/drawing/DT_StrokeTool.h"

#include "tools/framework/DT_DrawingToolManager.h"
#include "tools/framework/DT_OverlayWindow.h"
#include "tools/framework/DT_ToolContext.h"
#include "tools/framework/DT_UndoRecorder.h"

#include "render/views/CCanvasView.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/render/GR_CanvasObjList.h"
#include "drawing/render/GR_GraphicOps.h"

#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"

#include <vector>

namespace {

// The message key and its string table, as the silenceable message takes them.
constexpr char kStrokeHiddenMessage[] = "IDS_DT_ADDED_STROKE_NOT_VISIBLE_WITHOUT_SHOW_STROKE\0DT_Strings";

}  // namespace

void DT_StrokeTool::OnPointerPress(PL_KeyModifiers /*modifiers*/, UT_Point point, float /*pressure*/) {
    m_recorder = std::make_unique<DT_LassoRecorder>();
    m_recorder->Begin(point);
}

void DT_StrokeTool::OnPointerDrag(PL_KeyModifiers /*modifiers*/, const UT_Point* points, const float* /*pressures*/,
                                  std::int32_t count) {
    if (m_recorder == nullptr || points == nullptr || count <= 0) return;
    m_recorder->Add(points, count);
    if (DT_OverlayWindow* overlay = GetFeedbackOverlay()) m_recorder->DrawFeedback(GetCanvasContext(), overlay);
}

void DT_StrokeTool::OnPointerRelease(PL_KeyModifiers /*modifiers*/, UT_Point /*point*/) {
    if (m_recorder == nullptr) return;
    // The recording is not ended: the start point is not appended, so the curve stays open.
    auto curve = std::make_unique<GR_ColoredBezierPath2d>();
    m_recorder->ToFittedPath(GetCanvasContext(), DT_LassoRecorder::kStrokeTolerance, *curve);
    if (curve->GetPointCount() >= 2) {
        DT_DrawingToolManager* manager = GetToolContext()->GetManager();
        if (manager != nullptr && !manager->GetSelection().IsEmpty()) manager->ClearSelection(false);
        const std::uint8_t kind = m_mode == kCuttingLineMode ? kCuttingLineKind : kInvisibleLineKind;
        curve->SetLineStyle(GR_LineStyle(kind, UT_UniqueId(0), 1.0F));
        if (m_mode == kCuttingLineMode)
            CommitCuttingLine(std::move(curve));
        else
            CommitStroke(std::move(curve));
    }
    if (GR_CanvasObjList* list = GetToolContext()->GetCanvasObjList()) list->UpdateWidget();
    Reset();
}

void DT_StrokeTool::CommitStroke(std::unique_ptr<GR_ColoredBezierPath2d> curve) {
    auto* context = dynamic_cast<DT_VectorToolContext*>(GetToolContext());
    if (context == nullptr) return;
    bool existed = false;
    (void)context->GetOrCreateDrawing(existed);
    if (context->GetVectorDrawing() == nullptr) return;
    DT_UndoRecorder* recorder = existed ? context->GetUndoRecorder() : nullptr;
    if (recorder != nullptr) recorder->Begin(UT_GetLocalizedString("IDS_DT_STROKE_TOOL", "DT_Strings"));
    std::vector<GR_ColoredBezierPath2d*> paths{curve.release()};
    GR_Layer* layer = GetDrawingAccess().AddLayerWithStrokes(paths, kStrokeLayerCode, nullptr);
    if (recorder != nullptr) recorder->End();
    ShowNewLayer(layer);
    DT_DrawingToolManager* manager = context->GetManager();
    if (layer != nullptr && manager != nullptr && !manager->IsShowStrokesOn())
        UT_ShowSilenceableNotice(kStrokeHiddenMessage);
}

void DT_StrokeTool::CommitCuttingLine(std::unique_ptr<GR_ColoredBezierPath2d> curve) {
    auto* context = dynamic_cast<DT_VectorToolContext*>(GetToolContext());
    // The cutting line needs a drawing to cut: none is created for it.
    if (context == nullptr || context->GetCurrentVectorDrawing() == nullptr) return;
    DT_UndoRecorder* recorder = context->GetUndoRecorder();
    if (recorder != nullptr) recorder->Begin(UT_GetLocalizedString("IDS_DT_CUTTER_TOOL", "DT_Strings"));
    std::vector<GR_ColoredBezierPath2d*> paths{curve.release()};
    GetDrawingAccess().Erase(paths);
    if (recorder != nullptr) recorder->End();
}
