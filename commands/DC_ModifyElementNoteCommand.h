#pragma once
#include "commands/DC_Command.h"

#include "platform/UT_String.h"

#include <cstdint>
#include <memory>

// Sets the note of a level; always announces it (kind 1, code 12). The inverse holds the old note.
class DC_ModifyElementNoteCommand : public DC_Command {
public:
    DC_ModifyElementNoteCommand(CAnimationSetObj* project, UT_String note, std::int32_t levelId,
                                std::int32_t sceneNumber);
    ~DC_ModifyElementNoteCommand() override;

    // Fails (null), changing nothing, when the scene is gone or the id names no live level.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;

private:
    UT_String m_note;
    std::int32_t m_levelId = -1;
};
