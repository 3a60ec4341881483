#pragma once
#include "scene/AS_NamedCell.h"

#include <cstdint>
#include <memory>
#include <vector>

class AS_CellIterator;
class CAnimationSetObj;
class UT_Command;

// Fills the cells of the cell's current drawing element from its current frame with drawings
// chosen by name: it walks the name groups (each an ordered list of drawing names) from the
// from position to the to position, one name after the other (after a group's last name
// comes the next group's first), holding each name for exposeEach frames and the to
// position's name for exposeLast, and loops, restarting at from or, forward-backward,
// walking back to from and out again, until frameCount frames are filled. With insert the
// frames are inserted (later cells move down), otherwise the cells there are overwritten.
// The change is made at once; the result is its undo command. Null, with nothing changed,
// when the current level has no named cells, a count or hold is below 1, or a position on
// the walk (from and to included) names no name of its group.
[[nodiscard]] std::unique_ptr<UT_Command> DC_AdvancedColumnate(CAnimationSetObj* project, const AS_CellIterator& cell,
                                                               const std::vector<AS_NamedCell>& groups,
                                                               std::int32_t fromGroup, std::int32_t fromIndex,
                                                               std::int32_t toGroup, std::int32_t toIndex,
                                                               std::int32_t exposeEach, std::int32_t exposeLast,
                                                               std::int32_t frameCount, bool forwardBackward,
                                                               bool insert, std::int32_t sceneNumber);
