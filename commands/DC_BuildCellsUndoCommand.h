#pragma once
#include "commands/DC_DrawingRefList.h"

#include "scene/AS_CellIterator.h"
#include "scene/DS_PasteOptions.h"

#include <cstdint>
#include <memory>

class CAnimationSetObj;
class UT_Command;

// The undo of cells (and drawings) that a command added: a DC_RemoveCellsCommand over the
// cells when no drawing was added, otherwise a group that removes the cells and then the
// drawings. The removal keeps the transformation keys and makes a key frame: the options
// lose velocity, motion, scaling, rotation, skew and pivot path and gain create-keyframe.
[[nodiscard]] std::unique_ptr<UT_Command> DC_BuildCellsUndoCommand(CAnimationSetObj* project, bool notify,
                                                                   const AS_CellIterator& cells,
                                                                   const DS_PasteOptions& options,
                                                                   DC_DrawingRefList drawings,
                                                                   std::int32_t sceneNumber);
