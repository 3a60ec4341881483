/*
 * Swaps the name of one level, found by id on each run so that no level pointer is held between
 * undo and redo. A missing scene or refused id returns null before anything is written.
 */
#include "commands/DC_RenameLevelCommand.h"

#include "commands/detail/sceneLevels.h"

#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/CDopeSheetObj.h"

DC_RenameLevelCommand::DC_RenameLevelCommand(CAnimationSetObj* project, bool notify, std::int32_t levelId,
                                             UT_String name, std::int32_t sceneNumber)
    : DC_Command(project, notify, sceneNumber), m_levelId(levelId), m_name(std::move(name)) {}

DC_RenameLevelCommand::~DC_RenameLevelCommand() = default;

std::unique_ptr<UT_Command> DC_RenameLevelCommand::Execute() {
    CDopeSheetObj* scene = FindScene();
    if (scene == nullptr || !isLiveLevel(*scene, m_levelId)) return nullptr;
    AS_DopeSheetLevelObj* level = scene->GetLevel(m_levelId);
    // Must precede SetName, since it reads the old name: renaming A to B returns a command that
    // sets A, whose own inverse sets B.
    auto inverse =
        std::make_unique<DC_RenameLevelCommand>(GetProject(), GetNotify(), m_levelId, level->GetName(), GetSceneNumber());
    level->SetName(m_name);
    if (AS_DopeSheetNotifProxy* broadcaster = GetNotifyTarget())
        broadcaster->NotifyLevelChange(nullptr, AS_DopeSheetUpdateData::kCodeLevelRenamed, scene, level);
    return inverse;
}
