#pragma once
#include "scene/AS_ViewPosition.h"
#include "scene/DS_PasteOptions.h"

#include <cstdint>
#include <memory>
#include <vector>

class AS_CompositionOrder;
class CAnimationSetObj;
class CDopeSheetObj;
class DD_DragLevelDescriptorList;
class DD_DragLevelList;
class UT_Command;

// Where dragged cells go and what the drop may do: the scene, the frame of the drop and, with
// apply, the current cell moves to the pasted cells and the scene's observers hear of it.
struct DropCellsTarget {
    CAnimationSetObj* project = nullptr;
    CDopeSheetObj* scene = nullptr;
    AS_CompositionOrder* order = nullptr;
    DS_PasteOptions options;
    std::int32_t frame = 0;
    bool apply = true;
};

// The dragged levels as new levels at (kind, column) of the view (as children of the
// column's level with asChildren); performed, the undo returned. Null, with the scene as it
// was, when the drop is refused or fails part-way.
[[nodiscard]] std::unique_ptr<UT_Command> dropCellsAsNewLevels(const DD_DragLevelList& levels,
                                                               const DD_DragLevelDescriptorList& descriptors,
                                                               const DropCellsTarget& target, std::int32_t kind,
                                                               std::int32_t column, bool asChildren);

// The dragged levels' cells pasted into the existing columns, dragged level i into columns[i]
// (all of one view kind); performed, the undo returned. notifyCells tells the observers of
// the cells with apply. Null, with the scene as it was, when a column is missing, the kinds
// do not fit, or the data is damaged or out of range.
[[nodiscard]] std::unique_ptr<UT_Command> dropCellsOnColumns(const DD_DragLevelList& levels,
                                                             const DD_DragLevelDescriptorList& descriptors,
                                                             const DropCellsTarget& target,
                                                             const std::vector<AS_ViewPosition>& columns,
                                                             bool notifyCells);

// The size of the dragged cell rectangle: columns and frames.
void draggedCellBounds(const DD_DragLevelDescriptorList& descriptors, std::int32_t& columns, std::int32_t& frames);
