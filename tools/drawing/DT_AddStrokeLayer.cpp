/*
 * Commits finished strokes as one layer and one undo step. It saves the tool state, clears the
 * selection, opens a history group, gets or makes the drawing and adds the layer, then closes the
 * group or, if no layer came out, discards it.
 */
#include "tools/drawing/DT_AddStrokeLayer.h"

#include "tools/framework/CDrawTool.h"
#include "tools/framework/DT_DrawingToolManager.h"
#include "tools/framework/DT_ToolContext.h"
#include "tools/framework/DT_UndoRecorder.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/access/GR_DrawingAccess.h"

#include "persistence/DB_MemFile.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"

#include <memory>

namespace {

// Deletes the paths still in the list when the commit ends, whichever way it ends.
class StrokeLayerPathGuard {
public:
    explicit StrokeLayerPathGuard(std::vector<GR_ColoredBezierPath2d*>& paths) : m_paths(paths) {}
    StrokeLayerPathGuard(const StrokeLayerPathGuard&) = delete;
    StrokeLayerPathGuard& operator=(const StrokeLayerPathGuard&) = delete;
    ~StrokeLayerPathGuard() {
        for (GR_ColoredBezierPath2d* path : m_paths) delete path;
        m_paths.clear();
    }

private:
    std::vector<GR_ColoredBezierPath2d*>& m_paths;
};

}  // namespace

DT_StrokeLayerResult DT_AddStrokeLayer(CDrawTool& tool, std::vector<GR_ColoredBezierPath2d*>& paths,
                                       std::int16_t layerCode, const UT_String& label) {
    // Declared before the first return, so that the early exits delete the paths too.
    StrokeLayerPathGuard guard(paths);
    DT_StrokeLayerResult result;
    auto* context = dynamic_cast<DT_VectorToolContext*>(tool.GetToolContext());
    if (context == nullptr || paths.empty()) return result;
    DT_DrawingToolManager* manager = context->GetManager();
    // The undo step brings back the selection as it was before the commit cleared it.
    std::unique_ptr<DB_MemFile> toolState = DT_SaveToolState(manager);
    if (manager != nullptr && !manager->GetSelection().IsEmpty()) {
        manager->DiscardSelection();
        result.selectionCleared = true;
    }
    UT_CommandHistory* history = context->GetCommandHistory();
    // Opened before the drawing is fetched, so that anything recorded while making one falls into
    // the same group.
    if (history != nullptr) history->BeginGroup();

    bool existed = false;
    if (dynamic_cast<GR_VectorDrawingObj*>(context->GetOrCreateDrawing(existed)) != nullptr) {
        GR_DrawingAccess& access = tool.GetDrawingAccess();
        // Only a drawing that already existed gets a layer record with the tool state. For a new
        // one the group is labelled as the creation of the drawing.
        DT_UndoRecorder* recorder = existed ? context->GetUndoRecorder() : nullptr;
        if (recorder != nullptr) recorder->Begin(label, std::move(toolState));
        result.layer = access.AddLayerWithStrokes(paths, layerCode, nullptr);
        tool.ShowNewLayer(result.layer);
        if (recorder != nullptr) recorder->End();
    }

    // On failure a drawing that did not exist before is removed again. selectionCleared keeps its
    // value, so the caller still learns that it has to redraw.
    if (result.layer == nullptr) {
        if (history != nullptr) history->DiscardGroup();
        if (!existed && manager != nullptr) manager->RemoveCurrentDrawing(false);
        return result;
    }
    if (history != nullptr)
        history->EndGroup(existed ? label : UT_GetLocalizedString("IDS_DT_CREATE_DRAWING", "DT_Strings"));
    return result;
}
