/*
 * Removes a set of levels from one scene as a single step. All ids are checked and the inverse has
 * its snapshot before the first level goes, so a refusal leaves the scene as it was.
 */
#include "commands/DC_RemoveLevelCommand.h"

#include "commands/DC_AddLevelCommand.h"
#include "commands/detail/sceneLevels.h"

#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/CDopeSheetObj.h"

DC_RemoveLevelCommand::DC_RemoveLevelCommand(CAnimationSetObj* project, bool notify, std::int32_t sceneNumber,
                                             std::vector<std::int32_t> ids)
    : DC_Command(project, notify, sceneNumber), m_ids(std::move(ids)) {}

DC_RemoveLevelCommand::~DC_RemoveLevelCommand() = default;

std::unique_ptr<UT_Command> DC_RemoveLevelCommand::Execute() {
    CDopeSheetObj* scene = FindScene();
    if (scene == nullptr || !areDistinctLiveLevels(*scene, m_ids)) return nullptr;
    auto inverse = std::make_unique<DC_AddLevelCommand>(GetProject(), GetNotify(), GetSceneNumber(), m_ids);
    // Without a snapshot the levels could not be brought back, so nothing is removed.
    if (!inverse->HasSnapshot()) return nullptr;

    // The contents that leave the scene with these levels: those no other live level keeps.
    std::vector<std::int32_t> contentIds;
    // Runs before the removal, while the levels still count as live. If levels 3 and 5 share
    // content and only 3 goes, 5 is found and the content is not listed.
    for (const std::int32_t id : m_ids)
        if (scene->FindContentSharer(id, m_ids) == nullptr) contentIds.push_back(scene->GetLevel(id)->GetCommonId());

    AS_DopeSheetNotifProxy* broadcaster = GetNotifyTarget();
    if (broadcaster != nullptr)
        broadcaster->NotifyLevelsChange(nullptr, AS_DopeSheetUpdateData::kCodeLevelsRemoved, scene, m_ids, contentIds);
    for (const std::int32_t id : m_ids) scene->RemoveLevel(id, true);
    if (broadcaster != nullptr)
        broadcaster->NotifyLevelChange(nullptr, AS_DopeSheetUpdateData::kCodeLevelRemoved, scene, nullptr);
    return inverse;
}
