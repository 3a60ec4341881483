#pragma once
#include "platform/UT_String.h"

#include <cstdint>
#include <memory>
#include <vector>

class AS_CompositionOrder;
class AS_DopeSheetLevelObj;
class CDopeSheetObj;
class DD_DragLevel;
class DD_DragLevelDescriptor;
class DD_DragLevelDescriptorList;
class DD_DragLevelList;

// Where one dragged level goes: the target level (-1: none, the paste skips it), the target's
// shared-content id, and the shared-content id the dragged level had in its own scene.
struct DD_DropTarget {
    std::int32_t levelId = -1;
    std::int32_t contentId = -1;
    std::int32_t draggedContentId = -1;
};

// The start of a dragged level's data: its content name and its content id (-1 when the data
// says nothing). The level's data is left standing right after it, for the paste to go on.
struct DD_DraggedLevelHeader {
    UT_String name;
    std::int32_t contentId = -1;
};

// A new level of the descriptor's class, named name, with a new id taken from the scene; not
// yet added to the scene. Null for a plain level descriptor or when the level cannot be made.
[[nodiscard]] std::unique_ptr<AS_DopeSheetLevelObj> DD_CreateLevelForDescriptor(const DD_DragLevelDescriptor& descriptor,
                                                                               CDopeSheetObj& scene,
                                                                               const UT_String& name);

// Rewinds the dragged level's data and reads its header; throws DB_Exception on damage.
[[nodiscard]] DD_DraggedLevelHeader DD_MatchDraggedLevel(const DD_DragLevel& level);

// Makes the dragged levels new levels of the scene (create), inserted at the column of the
// view with their nesting restored (as children of the column's level with asChildren), or
// maps them onto the existing columns from column on. Fills targets, one per dragged level.
// Depths are checked before anything changes (each at least 1 and at most one more than the
// level's before it, the first 1), and so are the target columns of a mapping; a drop that
// fails part-way removes the levels it inserted again. False when nothing was inserted.
[[nodiscard]] bool DD_InsertDroppedLevels(const DD_DragLevelList& levels, const DD_DragLevelDescriptorList& descriptors,
                                          CDopeSheetObj& scene, AS_CompositionOrder& order, bool create,
                                          std::int32_t viewKind, std::int32_t column, bool asChildren,
                                          std::vector<DD_DropTarget>& targets);
