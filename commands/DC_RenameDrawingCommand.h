#pragma once
#include "commands/DC_Command.h"

#include "scene/AS_CellIterator.h"

#include "platform/UT_String.h"

#include <cstdint>
#include <memory>

// Renames one drawing of a drawing level's bank; the inverse carries the old name.
class DC_RenameDrawingCommand : public DC_Command {
public:
    DC_RenameDrawingCommand(CAnimationSetObj* project, bool notify, std::int32_t drawingSceneNumber,
                            std::int32_t levelId, std::int32_t drawingId, UT_String name, const AS_CellIterator& cell,
                            std::int32_t sceneNumber);
    ~DC_RenameDrawingCommand() override;

    void RestoreContext() override;
    // Fails (null) when the scene, the level or the drawing is gone. When notifying, the
    // application's current cell takes the command's cell only when it walks the same scene;
    // kind 2, code 17 goes out either way.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;

private:
    std::int32_t m_drawingSceneNumber = -1;
    std::int32_t m_levelId = -1;
    std::int32_t m_drawingId = -1;
    UT_String m_name;
    AS_CellIterator m_cell;
};
