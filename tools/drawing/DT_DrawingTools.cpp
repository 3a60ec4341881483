/*
 * Connects the tool framework to the concrete drawing tools through three hooks: a maker of tools
 * by id, a maker of undo commands and a pointer to the operations object. Installing sets all
 * three and uninstalling sets them back to null, so the framework reaches the concrete classes
 * only through these hooks. The two makers hand ownership to their caller, while the operations
 * object stays owned here.
 */
#include "tools/drawing/DT_DrawingTools.h"

#include "tools/drawing/CEllipseTool.h"
#include "tools/drawing/CFreehandTool.h"
#include "tools/drawing/CLineTool.h"
#include "tools/drawing/DT_BrushSelectionTool.h"
#include "tools/drawing/DT_CloseGapTool.h"
#include "tools/drawing/DT_CutterTool.h"
#include "tools/drawing/DT_DrawingOperations.h"
#include "tools/drawing/DT_PaintTool.h"
#include "tools/drawing/DT_PaintUnpaintedTool.h"
#include "tools/drawing/DT_PenTool.h"
#include "tools/drawing/DT_PolylineTool.h"
#include "tools/drawing/DT_RectTool.h"
#include "tools/drawing/DT_StrokeTool.h"
#include "tools/drawing/DT_UnpaintTool.h"
#include "tools/drawing/DT_VectorDrawingCommand.h"
#include "tools/framework/DT_DrawingToolManager.h"
#include "tools/framework/DT_ToolId.h"

#include "persistence/DB_MemFile.h"

namespace {

// Some classes serve two ids and differ only in the mode passed in: the eraser and the brush
// selection share one, the stroke and the cutting line another. The rectangle and lasso cutter is
// made for kScissor, not for kCutter. An id without a case gives null.
std::unique_ptr<CDrawTool> makeTool(std::int32_t id, DT_ToolContext* context) {
    switch (static_cast<DT_ToolId>(id)) {
    case DT_ToolId::kBrush: return std::make_unique<CFreehandTool>(context);
    case DT_ToolId::kPencil: return std::make_unique<DT_PenTool>(context);
    case DT_ToolId::kLine: return std::make_unique<CLineTool>(context);
    case DT_ToolId::kPolyline: return std::make_unique<DT_PolylineTool>(context);
    case DT_ToolId::kCloseGap: return std::make_unique<DT_CloseGapTool>(context);
    case DT_ToolId::kRectangle: return std::make_unique<DT_RectTool>(context);
    case DT_ToolId::kEllipse: return std::make_unique<CEllipseTool>(context);
    case DT_ToolId::kPaint: return std::make_unique<DT_PaintTool>(context);
    case DT_ToolId::kUnpaint: return std::make_unique<DT_UnpaintTool>(context);
    case DT_ToolId::kEraser:
        return std::make_unique<DT_BrushSelectionTool>(DT_BrushSelectionTool::kEraserMode, context);
    case DT_ToolId::kPaintUnpainted: return std::make_unique<DT_PaintUnpaintedTool>(context);
    case DT_ToolId::kStroke: return std::make_unique<DT_StrokeTool>(DT_StrokeTool::kStrokeMode, context);
    case DT_ToolId::kCutter: return std::make_unique<DT_StrokeTool>(DT_StrokeTool::kCuttingLineMode, context);
    case DT_ToolId::kScissor: return std::make_unique<DT_CutterTool>(context);
    case DT_ToolId::kBrushSelection:
        return std::make_unique<DT_BrushSelectionTool>(DT_BrushSelectionTool::kFeedbackMode, context);
    default: return nullptr;
    }
}

std::unique_ptr<DT_VectorDrawingCommandInterface> makeCommand(std::unique_ptr<DB_MemFile> toolState,
                                                              std::int32_t sceneNumber, bool withToolState) {
    // With no scene, no tool state and no request for one, the default constructor is enough.
    if (sceneNumber < 0 && toolState == nullptr && !withToolState) return std::make_unique<DT_VectorDrawingCommand>();
    if (sceneNumber < 0) {
        // A negative scene number means none was given. A short-lived default command supplies the
        // number, so -1 with withToolState set ends in the three-argument constructor with that
        // command's scene, while a given 5 goes there unchanged.
        auto command = std::make_unique<DT_VectorDrawingCommand>();
        sceneNumber = command->GetSceneNumber();
    }
    return std::make_unique<DT_VectorDrawingCommand>(std::move(toolState), sceneNumber, withToolState);
}

DT_DrawingOperations& drawingOperations() {
    // Made at the first call and kept until the program ends, so the pointer installed in the
    // context stays valid.
    static DT_DrawingOperations operations;
    return operations;
}

}  // namespace

void DT_InstallDrawingTools() {
    DT_DrawingToolManager::InstallToolMaker(&makeTool);
    DT_VectorDrawingCommandInterface::InstallMaker(&makeCommand);
    DT_VectorToolContext::InstallOperations(&drawingOperations());
}

void DT_UninstallDrawingTools() {
    DT_DrawingToolManager::InstallToolMaker(nullptr);
    DT_VectorDrawingCommandInterface::InstallMaker(nullptr);
    DT_VectorToolContext::InstallOperations(nullptr);
}
