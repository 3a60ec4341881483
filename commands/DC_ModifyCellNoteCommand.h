#pragma once
#include "commands/DC_Command.h"

#include "scene/AS_CellIterator.h"

#include "platform/UT_String.h"

#include <memory>

// Sets the note of one cell of a drawing level: the cell's current column names the level,
// its current frame the cell. Always announces its change (kind 3, code 26).
class DC_ModifyCellNoteCommand : public DC_Command {
public:
    DC_ModifyCellNoteCommand(CAnimationSetObj* project, UT_String note, const AS_CellIterator& cell,
                             std::int32_t sceneNumber);
    ~DC_ModifyCellNoteCommand() override;

    void RestoreContext() override;
    // The inverse holds the previous note (possibly empty). On a level that is no drawing
    // level nothing changes and an inverse with an empty note is returned. A frame outside
    // the level's exposure records is refused (null), never written.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;

private:
    UT_String m_note;
    AS_CellIterator m_cell;
};
