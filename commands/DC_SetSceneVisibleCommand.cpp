/*
 * Switches one entry's visible flag and returns a command of the same class holding the former
 * flag, so undo and redo both run through Execute. Nothing found in one run is kept for the next:
 * the scene and its order are looked up again and the index is checked against the present count.
 */
#include "commands/DC_SetSceneVisibleCommand.h"

#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/CDopeSheetObj.h"

DC_SetSceneVisibleCommand::DC_SetSceneVisibleCommand(CAnimationSetObj* project, bool notify,
                                                     const AS_CellIterator& iterator, std::int32_t entryIndex,
                                                     bool visible, std::int32_t sceneNumber)
    : DC_SetSceneVisibleCommand(project, notify, entryIndex, visible, sceneNumber) {
    (void)iterator;
}

DC_SetSceneVisibleCommand::DC_SetSceneVisibleCommand(CAnimationSetObj* project, bool notify, std::int32_t entryIndex,
                                                     bool visible, std::int32_t sceneNumber)
    : DC_Command(project, notify, sceneNumber), m_entryIndex(entryIndex), m_visible(visible) {}

DC_SetSceneVisibleCommand::~DC_SetSceneVisibleCommand() = default;

std::unique_ptr<UT_Command> DC_SetSceneVisibleCommand::Execute() {
    CDopeSheetObj* scene = FindScene();
    AS_CompositionOrder* order = scene != nullptr ? scene->GetCompositionOrder() : nullptr;
    if (order == nullptr || m_entryIndex < 0 || m_entryIndex >= order->GetCount()) return nullptr;
    // Built before SetVisibleAt, because it reads the flag which that call overwrites. Hiding an
    // entry that is hidden already gives an inverse that hides it too, so undoing leaves it
    // hidden.
    auto inverse = std::make_unique<DC_SetSceneVisibleCommand>(GetProject(), GetNotify(), m_entryIndex,
                                                               order->IsVisibleAt(m_entryIndex), GetSceneNumber());
    order->SetVisibleAt(m_entryIndex, m_visible);
    if (AS_DopeSheetNotifProxy* broadcaster = GetNotifyTarget())
        broadcaster->NotifyLevelChange(nullptr, AS_DopeSheetUpdateData::kCodeSceneVisibility, scene,
                                       order->GetLevelAt(m_entryIndex));
    return inverse;
}
