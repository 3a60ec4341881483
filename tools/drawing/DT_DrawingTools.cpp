#include "tools/drawing/DT_DrawingTools.h"

#include "tools/drawing/CFreehandTool.h"
#include "tools/drawing/DT_VectorDrawingCommand.h"
#include "tools/framework/DT_DrawingToolManager.h"

#include "persistence/DB_MemFile.h"

namespace {

std::unique_ptr<CDrawTool> makeTool(std::int32_t id, DT_ToolContext* context) {
    if (id == DT_DrawingToolManager::kBrushTool) return std::make_unique<CFreehandTool>(context);
    return nullptr;
}

std::unique_ptr<DT_VectorDrawingCommandInterface> makeCommand(std::unique_ptr<DB_MemFile> toolState,
                                                              std::int32_t sceneNumber, bool withToolState) {
    if (sceneNumber < 0 && toolState == nullptr && !withToolState) return std::make_unique<DT_VectorDrawingCommand>();
    if (sceneNumber < 0) {
        auto command = std::make_unique<DT_VectorDrawingCommand>();
        sceneNumber = command->GetSceneNumber();
    }
    return std::make_unique<DT_VectorDrawingCommand>(std::move(toolState), sceneNumber, withToolState);
}

}  // namespace

void DT_InstallDrawingTools() {
    DT_DrawingToolManager::InstallToolMaker(&makeTool);
    DT_VectorDrawingCommandInterface::InstallMaker(&makeCommand);
}

void DT_UninstallDrawingTools() {
    DT_DrawingToolManager::InstallToolMaker(nullptr);
    DT_VectorDrawingCommandInterface::InstallMaker(nullptr);
}
