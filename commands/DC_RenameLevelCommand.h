#pragma once
#include "commands/DC_Command.h"

#include "platform/UT_String.h"

#include <cstdint>
#include <memory>

// Renames a level. The name belongs to the level's shared content, so every clone sharing it
// takes the new name too; the inverse carries the content's old name.
class DC_RenameLevelCommand : public DC_Command {
public:
    DC_RenameLevelCommand(CAnimationSetObj* project, bool notify, std::int32_t levelId, UT_String name,
                          std::int32_t sceneNumber);
    ~DC_RenameLevelCommand() override;

    // Broadcasts kind 1, code 11 with the level when notifying. Fails, changing nothing, when
    // the scene is gone or the id names no live level of it.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;

private:
    std::int32_t m_levelId = -1;
    UT_String m_name;
};
