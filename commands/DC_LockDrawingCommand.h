#pragma once
#include "commands/DC_Command.h"

#include "scene/AS_CellIterator.h"

#include <cstdint>
#include <memory>
#include <vector>

// Locks or unlocks every distinct drawing shown in a cell selection. The inverse puts back
// each drawing's own flag from before, so a selection that was partly locked comes back as it
// was, drawing by drawing.
class DC_LockDrawingCommand : public DC_Command {
public:
    DC_LockDrawingCommand(CAnimationSetObj* project, bool notify, bool lock, const AS_CellIterator& selection,
                          std::int32_t sceneNumber);
    ~DC_LockDrawingCommand() override;

    void RestoreContext() override;
    // Broadcasts kind 2, code 22 once, for the first drawing, when notifying and anything
    // changed. Drawings whose scene or level went are skipped; the inverse is always returned.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;

private:
    AS_CellIterator m_selection;
    bool m_lock = true;
    // Per drawing of the selection in visiting order, the flag to set instead of m_lock; empty
    // for a command built by a caller. Filled in the inverse only.
    std::vector<bool> m_flags;
};
