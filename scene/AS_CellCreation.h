#pragma once
#include <memory>

class AS_CellIterator;
class CAnimationSetObj;
class UT_Command;

// The scene's way to the undoable cell creation of the command layer, which sits above it:
// that layer installs the function when it is linked in. The function inserts one cell with
// a new drawing at the iterator's current cell and returns the undo; without one installed a
// paste cannot create cells.
using AS_CreateCellsFunction = std::unique_ptr<UT_Command> (*)(CAnimationSetObj* project, const AS_CellIterator& cell);

void AS_SetCreateCellsFunction(AS_CreateCellsFunction function) noexcept;
[[nodiscard]] AS_CreateCellsFunction AS_GetCreateCellsFunction() noexcept;
