/*
 * Connects the scene-planning tool manager, the dope sheet renderer and the scene canvas to their
 * implementations through installed hooks. The manager calls back makeTool with a tool id and
 * showCursor with a cursor id, so it needs no knowledge of the concrete classes. Installing and
 * uninstalling cover the same five hooks and must be kept in step: a hook added to one belongs in
 * the other.
 */
#include "sceneplanning/SP_SceneTools.h"

#include "sceneplanning/SP_CanvasControlPointTool.h"
#include "sceneplanning/SP_CanvasGrabberTool.h"
#include "sceneplanning/SP_CanvasRotateTool.h"
#include "sceneplanning/SP_CanvasScaleTool.h"
#include "sceneplanning/SP_CanvasSelectTool.h"
#include "sceneplanning/SP_CanvasShadowTool.h"
#include "sceneplanning/SP_CanvasSkewTool.h"
#include "sceneplanning/SP_CanvasTransformTool.h"
#include "sceneplanning/SP_CanvasZoomTool.h"
#include "sceneplanning/SP_RenderingImpl.h"
#include "sceneplanning/SP_SceneCanvasAdapter.h"
#include "sceneplanning/SP_SceneCellClipboard.h"

#include "sceneplanning/SP_ScenePlanningToolManager.h"
#include "editing/RM_CursorManagerInterface.h"

namespace {

// Makes a new tool for each call and passes its ownership to the caller; an id without a case
// gives null.
std::unique_ptr<SP_SceneToolInterface> makeTool(std::int32_t id) {
    using M = SP_ScenePlanningToolManager;
    switch (id) {
    case M::kSelectTool: return std::make_unique<SP_CanvasSelectTool>();
    case M::kSceneHandTool: return std::make_unique<SP_CanvasGrabberTool>();
    case M::kSceneZoomTool: return std::make_unique<SP_CanvasZoomTool>();
    // The two transform tools share one class, and the flag alone tells them apart: false here,
    // true for kStaticTransformTool.
    case M::kTransformTool: return std::make_unique<SP_CanvasTransformTool>(false);
    case M::kStaticTransformTool: return std::make_unique<SP_CanvasTransformTool>(true);
    case M::kRotateTool: return std::make_unique<SP_CanvasRotateTool>();
    case M::kScaleTool: return std::make_unique<SP_CanvasScaleTool>();
    case M::kMotionTool: return std::make_unique<SP_CanvasControlPointTool>();
    case M::kSkewTool: return std::make_unique<SP_CanvasSkewTool>();
    case M::kShadowTool: return std::make_unique<SP_CanvasShadowTool>();
    default: return nullptr;
    }
}

// Does nothing while there is no cursor manager.
void showCursor(std::int32_t id, CCanvasViewInterface* view) {
    if (RM_CursorManagerInterface* cursors = RM_CursorManagerInterface::Get()) cursors->SetCursorForView(id, view);
}

}  // namespace

void SP_InstallSceneTools() {
    SP_ScenePlanningToolManager::InstallToolMaker(&makeTool);
    SP_ScenePlanningToolManager::InstallCursorSetter(&showCursor);
    // The lambda converts the concrete clipboard to the interface pointer, so each call yields a
    // clipboard of its own.
    SP_ScenePlanningToolManager::InstallCellClipboardMaker(
        []() -> std::unique_ptr<SP_CellClipboardInterface> { return std::make_unique<SP_SceneCellClipboard>(); });
    AS_DopeSheetRenderer::SetSPRendering(&SP_RenderingImpl::Instance());
    SP_InstallSceneCanvasMaker(&SP_SceneCanvasAdapter::Make);
}

// Clears the hooks only; tools already made belong to their managers and are not touched.
void SP_UninstallSceneTools() {
    SP_ScenePlanningToolManager::InstallToolMaker(nullptr);
    SP_ScenePlanningToolManager::InstallCursorSetter(nullptr);
    SP_ScenePlanningToolManager::InstallCellClipboardMaker(nullptr);
    AS_DopeSheetRenderer::SetSPRendering(nullptr);
    SP_InstallSceneCanvasMaker(nullptr);
}
