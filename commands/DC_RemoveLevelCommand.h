#pragma once
#include "commands/DC_Command.h"

#include <cstdint>
#include <memory>
#include <vector>

// Removes levels (elements) from a scene: their entries are marked removed, the levels stay
// reachable by id, and their composition entries go with their sub-trees. The inverse is a
// DC_AddLevelCommand holding a snapshot of the levels and of the composition order taken
// before the change. Fails, changing nothing, when the scene is gone or an id names no live
// level of it (or comes twice).
class DC_RemoveLevelCommand : public DC_Command {
public:
    DC_RemoveLevelCommand(CAnimationSetObj* project, bool notify, std::int32_t sceneNumber,
                          std::vector<std::int32_t> ids);
    ~DC_RemoveLevelCommand() override;

    // Broadcasts code 16 (ids, and the content ids that no other live level keeps) before
    // the removal and code 9 after it, when notifying.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;

    [[nodiscard]] const std::vector<std::int32_t>& GetIds() const noexcept { return m_ids; }

private:
    std::vector<std::int32_t> m_ids;  // in the caller's order
};
