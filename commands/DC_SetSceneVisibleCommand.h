#pragma once
#include "commands/DC_Command.h"

#include <cstdint>
#include <memory>

class AS_CellIterator;

// Switches whether one element is rendered in the scene (the visible flag of its entry in
// the composition order). The command keeps the entry index and its scene number, not the
// caller's iterator, so a recorded command never reaches an iterator that is gone; it works
// on the order of the scene of its number. The inverse carries the flag it replaced.
class DC_SetSceneVisibleCommand : public DC_Command {
public:
    // The iterator names the caller's position; only the entry index and the scene number
    // are kept.
    DC_SetSceneVisibleCommand(CAnimationSetObj* project, bool notify, const AS_CellIterator& iterator,
                              std::int32_t entryIndex, bool visible, std::int32_t sceneNumber);
    DC_SetSceneVisibleCommand(CAnimationSetObj* project, bool notify, std::int32_t entryIndex, bool visible,
                              std::int32_t sceneNumber);
    ~DC_SetSceneVisibleCommand() override;

    // Broadcasts kind 1, code 10 with the entry's level when notifying. Fails, changing
    // nothing, when the scene is gone or the index is not an entry of its order.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;

private:
    std::int32_t m_entryIndex = -1;
    bool m_visible = true;
};
