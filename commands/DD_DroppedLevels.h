#pragma once
#include "scene/AS_CellRef.h"
#include "scene/DS_PasteOptions.h"

#include "platform/UT_String.h"

#include <cstdint>
#include <memory>
#include <vector>

class AS_CompositionOrder;
class AS_DopeSheetLevelObj;
class CAnimationSetObj;
class CDopeSheetObj;
class DD_SharedCellsBankList;
class UT_ComplexCommand;
struct AS_PasteCellsArgs;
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

// Pastes each dragged level with a target (level id not -1) into it at the drop frame: a run
// starting at s lands at s + frame - the drag's first frame. With create the target first
// takes the dragged level's own settings. The dragged levels' data must stand right after
// their headers, as DD_InsertDroppedLevels leaves them. A drawing mode of 2 becomes 1 when the
// drag comes from this scene and the target holds the dragged level's content, else 0. first
// and last receive the corners of the pasted cells in view 1 (frame -1 when nothing was
// pasted); the pastes put the inverses of the commands they run into group. False on damaged
// data, with what was pasted before it left in place.
[[nodiscard]] bool DD_PasteDroppedLevels(const DD_DragLevelList& levels, const DD_DragLevelDescriptorList& descriptors,
                                         const DS_PasteOptions& options, CDopeSheetObj& scene,
                                         CAnimationSetObj* project, AS_CompositionOrder& order, std::int32_t frame,
                                         const std::vector<DD_DropTarget>& targets, bool create, AS_CellRef& first,
                                         AS_CellRef& last, DD_SharedCellsBankList& banks, UT_ComplexCommand& group);

// The runs of one dragged level pasted into the target, shifted by shift frames; common gives
// everything but the frames and the data. The pasted-cell corners widen over column (the
// target's composition index) for every run, pasted or absent. Throws DB_Exception on damage.
void DD_PasteDroppedRuns(AS_DopeSheetLevelObj& target, const DD_DragLevel& dragged,
                         const DD_DragLevelDescriptor& descriptor, std::int32_t shift, std::int32_t column,
                         const AS_PasteCellsArgs& common, AS_CellRef& first, AS_CellRef& last);

// With auto-extend-exposure and drawing timing set, a paste mode other than 3 and a drop
// frame above 0: every target drawing level whose exposure ends before frame - 1 is extended
// to end there, at once. The undo of the extensions; null when nothing was extended.
[[nodiscard]] std::unique_ptr<UT_ComplexCommand> DD_ExtendTargetLevels(const DS_PasteOptions& options,
                                                                      const std::vector<DD_DropTarget>& targets,
                                                                      std::int32_t frame, CDopeSheetObj& scene,
                                                                      AS_CompositionOrder& order,
                                                                      CAnimationSetObj* project);
