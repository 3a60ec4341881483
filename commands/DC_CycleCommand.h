#pragma once
#include "commands/DC_Command.h"

#include "scene/AS_CellIterator.h"

#include <cstdint>
#include <memory>

// Repeats a block of exposures right after it so that it shows count times in all, every
// repetition exposing the same drawings (not copies). The block is the selection's frames in
// its last selected column. The notify flag is always set. The inverse removes the added
// cells.
class DC_CycleCommand : public DC_Command {
public:
    DC_CycleCommand(CAnimationSetObj* project, const AS_CellIterator& selection, std::int32_t sceneNumber,
                    std::int32_t count);
    ~DC_CycleCommand() override;

    void RestoreContext() override;
    // Broadcasts kind 3, code 24. Fails (null) when the scene is gone or nothing could be
    // repeated.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;

private:
    std::int32_t m_repetitions = 0;  // count - 1
    AS_CellIterator m_selection;
};
