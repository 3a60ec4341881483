#pragma once
#include "commands/DC_Command.h"

#include <cstdint>
#include <memory>
#include <vector>

// Adds a clone of a level: a new level sharing the source's content, so that a change through
// either shows in both; both then show their content name with their clone numbers. The
// inverse removes the clone. Fails (null) when the source is missing or cannot be cloned.
class DC_CloneLevelCommand : public DC_Command {
public:
    DC_CloneLevelCommand(CAnimationSetObj* project, bool notify, std::int32_t sceneNumber, std::int32_t sourceId);
    ~DC_CloneLevelCommand() override;

    // When notifying, broadcasts kind 1, code 14 with the new id and no shared-content id.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;

private:
    std::int32_t m_sourceId = -1;
};

// Adds an independent copy of a level, with content of its own, under the scene's unique
// form of the source's content name. The inverse removes the copy. Fails (null) when the
// source is missing or cannot be copied.
class DC_DuplicateLevelCommand : public DC_Command {
public:
    DC_DuplicateLevelCommand(CAnimationSetObj* project, bool notify, std::int32_t sceneNumber, std::int32_t sourceId);
    ~DC_DuplicateLevelCommand() override;

    // When notifying, broadcasts kind 1, code 14 with the new id and its new content's id.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;

private:
    std::int32_t m_sourceId = -1;
};

// Level functions of the movie import, which builds its levels outside the history.

// Adds a clone of the level to the scene (the id from the scene's counter); newId receives
// the clone's id, -1 when nothing was added. True when a clone was added.
bool DC_CloneLevelById(CDopeSheetObj& scene, std::int32_t sourceId, std::int32_t& newId, std::int32_t option);

// Appends the shared-content id of each listed level of the scene, in list order, unless the
// output holds it already; ids naming no level are skipped.
void DC_CollectSharedContentIds(const CDopeSheetObj& scene, const std::vector<std::int32_t>& levelIds,
                                std::vector<std::int32_t>& contentIds);
