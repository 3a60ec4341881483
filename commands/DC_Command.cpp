/*
 * Resolves a command's project and scene number into the live scene and the broadcaster, passing
 * null on when a link is missing. It also hooks the cell command into the scene's pastes during
 * static initialization, and offers a free function that broadcasts transform changes from a bare
 * project pointer.
 */
#include "commands/DC_Command.h"

#include "commands/DC_CreateCellsCommand.h"

#include "scene/AS_CellCreation.h"
#include "scene/AS_CellIterator.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

DC_Command::DC_Command(CAnimationSetObj* project, bool notify, std::int32_t sceneNumber) noexcept
    : m_project(project), m_notify(notify), m_sceneNumber(sceneNumber) {}

DC_Command::~DC_Command() = default;

void DC_Command::RestoreContext() { ActivateCommandScene(m_sceneNumber); }

bool DC_Command::BindCellIterator(AS_CellIterator& iterator) const {
    CDopeSheetObj* scene = FindScene();
    // Scene and order are set together, so the iterator never pairs one scene with the order of
    // another.
    iterator.SetScene(scene, scene != nullptr ? scene->GetCompositionOrder() : nullptr);
    return scene != nullptr;
}

CDopeSheetObj* DC_Command::FindScene() const { return m_project != nullptr ? m_project->GetScene(m_sceneNumber) : nullptr; }

AS_DopeSheetNotifProxy* DC_Command::GetNotifProxy() const {
    return m_project != nullptr ? m_project->GetNotifProxy() : nullptr;
}

namespace {

// The scene's pastes create cells through the cell command once this library is linked in.
[[maybe_unused]] const bool kCellCreationInstalled = [] {
    // Only the side effect matters: initializing the constant is what runs this registration, and
    // its value is not read.
    AS_SetCreateCellsFunction(&DC_CreateCellsCommand::CreateCellForPaste);
    return true;
}();

}  // namespace

void DC_BroadcastTransformChange(CAnimationSetObj* project, std::int32_t code, CPersistentObjBase* level) {
    AS_DopeSheetNotifProxy* broadcaster = project != nullptr ? project->GetNotifProxy() : nullptr;
    if (broadcaster == nullptr) return;
    AS_DopeSheetUpdateData data;
    data.kind = AS_DopeSheetUpdateData::kTransformChanged;
    data.code = code;
    data.object = level;
    broadcaster->NotifyObservers(nullptr, data);
}
