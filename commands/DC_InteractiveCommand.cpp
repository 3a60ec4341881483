/*
 * Holds the state that drag-time commands share: the active flag, the project and settings
 * pointers, and the parents' matrix with its inverse. The matrices are computed at construction
 * and stay as they are until RefreshLevelMatrix runs again. Begin here sets just the flag, so a
 * derived Begin has to call SetProject before Broadcast can pass a project on.
 */
#include "commands/DC_InteractiveCommand.h"

#include "commands/DC_Command.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "drawing/render/GR_GraphicOps.h"
#include "canvas/VS_Canvas.h"

DC_InteractiveCommand::DC_InteractiveCommand(SPO_SettingsMgr* settings) : m_settings(settings) { RefreshLevelMatrix(); }

DC_InteractiveCommand::~DC_InteractiveCommand() = default;

void DC_InteractiveCommand::Begin(CAnimationSetObj* /*project*/, AS_DopeSheetLevelObj* /*level*/) { m_active = true; }

void DC_InteractiveCommand::End(SP_ToolContext* /*context*/) { m_active = false; }

void DC_InteractiveCommand::SetPickedPart(std::int32_t /*part*/) {}

void DC_InteractiveCommand::RefreshLevelMatrix() {
    AS_ComputeCurrentLevelMatrix(m_levelMatrix, CurrentFrame(), nullptr);
    // A parent scaled to 0 has no inverse. The identity then keeps the inverse usable, though it
    // no longer undoes m_levelMatrix.
    if (!m_inverseLevelMatrix.Invert(m_levelMatrix)) m_inverseLevelMatrix.SetIdentity();
}

void DC_InteractiveCommand::SetFeedbackColor(VS_Canvas* canvas, GR_GraphicOps* ops) {
    if (canvas == nullptr) return;
    const CM_ColorRGBA black(0, 0, 0, 255);
    canvas->SetColor(ops != nullptr ? ops->TransformRgba(black) : black);
}

std::int32_t DC_InteractiveCommand::CurrentSceneNumber(const CAnimationSetObj* project) {
    const CDopeSheetObj* scene = project != nullptr ? project->GetCurrentScene() : nullptr;
    return scene != nullptr ? scene->GetNumber() : -1;
}

std::int32_t DC_InteractiveCommand::CurrentFrame() {
    const AS_CellIteratorObservable* cells = AS_CellIteratorObservable::FindGlobal();
    return cells != nullptr ? cells->GetCurrentFrame() : 0;
}

void DC_InteractiveCommand::Broadcast(std::int32_t code, CPersistentObjBase* level) const {
    DC_BroadcastTransformChange(m_project, code, level);
}
