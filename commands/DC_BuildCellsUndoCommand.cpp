/*
 * Builds the undo for added cells from a removal of those cells and, when drawings came with them,
 * a removal of the drawings.
 */
#include "commands/DC_BuildCellsUndoCommand.h"

#include "commands/DC_RemoveCellsCommand.h"
#include "commands/DC_RemoveDrawingCommand.h"

#include "platform/UT_ComplexCommand.h"

std::unique_ptr<UT_Command> DC_BuildCellsUndoCommand(CAnimationSetObj* project, bool notify,
                                                     const AS_CellIterator& cells, const DS_PasteOptions& options,
                                                     DC_DrawingRefList drawings, std::int32_t sceneNumber) {
    // Changed on a copy, so the caller's options keep their flags.
    DS_PasteOptions removal = options;
    removal.velocity = removal.motion = removal.scaling = removal.rotation = removal.skew = removal.pivotPath = false;
    removal.createKeyframe = true;
    auto removeCells = std::make_unique<DC_RemoveCellsCommand>(project, notify, cells, removal, sceneNumber, -1);
    // Tested before the list is moved into the drawing command below, after which its state could
    // not be relied on.
    if (drawings.IsEmpty()) return removeCells;
    // A group runs its members last to first: the cells go, then the drawings.
    auto group = std::make_unique<UT_ComplexCommand>();
    group->Add(std::make_unique<DC_RemoveDrawingCommand>(project, std::move(drawings), notify, cells, sceneNumber));
    group->Add(std::move(removeCells));
    return group;
}
