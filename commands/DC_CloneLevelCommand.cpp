/*
 * Adds a level made from an existing one, either sharing its content or with content of its own.
 * Both commands take the same path: find the scene by number, check that the source is live, let
 * the scene make the level, broadcast, and return a removal of the new id. Each run looks the
 * source up again and builds its inverse from the id it has just received. The two free functions
 * work on a scene directly, without commands or broadcasts.
 */
#include "commands/DC_CloneLevelCommand.h"

#include "commands/DC_RemoveLevelCommand.h"
#include "commands/detail/sceneLevels.h"

#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/CDopeSheetObj.h"

#include <algorithm>

namespace {

// The option the scene's clone and duplicate operations receive from the commands.
constexpr std::int32_t kCommandCopyOption = 1;

}  // namespace

// ---- DC_CloneLevelCommand

DC_CloneLevelCommand::DC_CloneLevelCommand(CAnimationSetObj* project, bool notify, std::int32_t sceneNumber,
                                           std::int32_t sourceId)
    : DC_Command(project, notify, sceneNumber), m_sourceId(sourceId) {}

DC_CloneLevelCommand::~DC_CloneLevelCommand() = default;

std::unique_ptr<UT_Command> DC_CloneLevelCommand::Execute() {
    CDopeSheetObj* scene = FindScene();
    // A removed level stays reachable by id, but is no source for a new level.
    if (scene == nullptr || !isLiveLevel(*scene, m_sourceId)) return nullptr;
    const std::int32_t id = scene->CloneLevel(m_sourceId, -1, kCommandCopyOption);
    // Leaving before the broadcast means that observers are not told of a level that was never
    // added.
    if (id == -1) return nullptr;
    const std::vector<std::int32_t> ids{id};
    if (AS_DopeSheetNotifProxy* broadcaster = GetNotifyTarget())
        broadcaster->NotifyLevelsChange(nullptr, AS_DopeSheetUpdateData::kCodeLevelsAdded, scene, ids, {});
    if (GetProject() == nullptr) return nullptr;
    return std::make_unique<DC_RemoveLevelCommand>(GetProject(), GetNotify(), GetSceneNumber(), ids);
}

// ---- DC_DuplicateLevelCommand

DC_DuplicateLevelCommand::DC_DuplicateLevelCommand(CAnimationSetObj* project, bool notify, std::int32_t sceneNumber,
                                                   std::int32_t sourceId)
    : DC_Command(project, notify, sceneNumber), m_sourceId(sourceId) {}

DC_DuplicateLevelCommand::~DC_DuplicateLevelCommand() = default;

std::unique_ptr<UT_Command> DC_DuplicateLevelCommand::Execute() {
    CDopeSheetObj* scene = FindScene();
    if (scene == nullptr || !isLiveLevel(*scene, m_sourceId)) return nullptr;
    const std::int32_t id = scene->DuplicateLevel(m_sourceId, -1, kCommandCopyOption);
    if (id == -1) return nullptr;
    const std::vector<std::int32_t> ids{id};
    // A copy has content of its own, so its content id is announced too, where the clone passes an
    // empty list.
    if (AS_DopeSheetNotifProxy* broadcaster = GetNotifyTarget())
        broadcaster->NotifyLevelsChange(nullptr, AS_DopeSheetUpdateData::kCodeLevelsAdded, scene, ids,
                                        {scene->GetLevel(id)->GetCommonId()});
    if (GetProject() == nullptr) return nullptr;
    return std::make_unique<DC_RemoveLevelCommand>(GetProject(), GetNotify(), GetSceneNumber(), ids);
}

// ---- Level functions of the movie import

bool DC_CloneLevelById(CDopeSheetObj& scene, std::int32_t sourceId, std::int32_t& newId, std::int32_t option) {
    // newId is written on failure too, so a value the caller had there is replaced by -1. Whether
    // the source is still live is not tested here, unlike in the commands.
    newId = scene.CloneLevel(sourceId, -1, option);
    return newId != -1;
}

void DC_CollectSharedContentIds(const CDopeSheetObj& scene, const std::vector<std::int32_t>& levelIds,
                                std::vector<std::int32_t>& contentIds) {
    for (const std::int32_t id : levelIds) {
        const AS_DopeSheetLevelObj* level = scene.GetLevel(id);
        if (level == nullptr) continue;
        const std::int32_t contentId = level->GetCommonId();
        // Content ids keep the order of their first appearance: with 7 already in the output,
        // levels whose contents are 9, 7 and 9 add a single 9.
        if (std::ranges::find(contentIds, contentId) == contentIds.end()) contentIds.push_back(contentId);
    }
}
