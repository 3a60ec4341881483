#pragma once
#include "commands/DD_FileDragAdapter.h"
#include "scene/AS_ViewPosition.h"
#include "scene/DS_PasteOptions.h"

#include "platform/UT_Command.h"
#include "platform/UT_String.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AS_CompositionOrder;
class CAnimationSetObj;
class CDopeSheetObj;
class DD_DragObject;
class UT_Progress;

// The drop classification and drop commands of views that drop onto chosen elements (the
// timeline's tracks): which of the three target flags a drop may use, and the performed
// command of a drop. Tags are three letters per level, as DD_GetLevelKindTag gives them.

// The options when the dragged levels' tags are those of the elements, in order (a single
// bitmap level also fits one vector element); else default options that allow nothing. A
// link always gives the defaults.
[[nodiscard]] DS_PasteOptions DD_MatchDropElements(const DS_PasteOptions& options, const std::string& dragged,
                                                   const AS_CompositionOrder& order,
                                                   const std::vector<AS_ViewPosition>& elements);
// Pastes the dragged levels' cells onto the elements (the first element's column and the
// following ones) from the frame on; performed. The undo command, or null when the drag could
// not be pasted (damaged data, kinds that do not fit), with the scene unchanged.
[[nodiscard]] std::unique_ptr<UT_Command> DD_CreateInternalDropCommand(CAnimationSetObj* project, CDopeSheetObj* scene,
                                                                       const DD_DragObject& drag,
                                                                       const DS_PasteOptions& options,
                                                                       const std::vector<AS_ViewPosition>& elements,
                                                                       std::int32_t frame);
// Inserts files from outside at the target column and frame as new elements through the file
// insertion; performed. The undo command, or null when no file was inserted.
[[nodiscard]] std::unique_ptr<UT_Command> DD_CreateExternalDropCommand(CAnimationSetObj* project, CDopeSheetObj* scene,
                                                                       const std::vector<UT_String>& files,
                                                                       AS_ViewPosition target, std::int32_t frame,
                                                                       UT_Progress* progress);

class AS_CellIterator;
class DB_Archive;

// What a drop reports besides its command: the size of the dragged cell rectangle once cells
// were pasted (else 1 by 1), whether the dragged kinds fitted the target, and whether a
// command resulted.
struct DD_DropOutcome {
    std::int32_t columns = 1;
    std::int32_t frames = 1;
    bool accepted = false;
    bool commandMade = false;
};

// A received drag of cells dropped at (listKind, column) and frame: new levels there, or the
// cells pasted into the existing columns from column on when the dragged kinds fit them. A
// link is refused. Performed; the undo, or null when refused (scene unchanged).
[[nodiscard]] std::unique_ptr<UT_Command> DD_DropOnCell(const DD_DragObject& drag, const DS_PasteOptions& options,
                                                        CAnimationSetObj* project, CDopeSheetObj* scene,
                                                        AS_CompositionOrder* order, std::int32_t listKind,
                                                        std::int32_t column, std::int32_t frame, bool newLevels,
                                                        bool asChildren, bool apply, DD_DropOutcome& outcome);
// Dragged cells pasted into the given columns (dragged level i into columns[i]) when their
// kinds fit those columns in that order.
[[nodiscard]] std::unique_ptr<UT_Command> DD_DropOnColumns(const DD_DragObject& drag, const DS_PasteOptions& options,
                                                           CAnimationSetObj* project, CDopeSheetObj* scene,
                                                           AS_CompositionOrder* order,
                                                           const std::vector<AS_ViewPosition>& columns,
                                                           std::int32_t frame, bool apply, DD_DropOutcome& outcome);
// Dragged cells pasted into the selected columns of the target, at its first selected frame,
// when their kinds fit the view's columns from the first selected column on.
[[nodiscard]] std::unique_ptr<UT_Command> DD_DropOnSelection(const DD_DragObject& drag, const DS_PasteOptions& options,
                                                             CAnimationSetObj* project, const AS_CellIterator& target,
                                                             bool apply, DD_DropOutcome& outcome);
// Cells kept in the cell-data stream (cell commands, the clipboard) pasted into the target's
// selected columns (intoSelection) or at its first selected cell. Options that name no action
// paste as a copy. keepOptions as DD_ReadCellData. Performed; the undo, or null.
[[nodiscard]] std::unique_ptr<UT_Command> DD_PasteCellData(bool intoSelection, CAnimationSetObj* project,
                                                           const AS_CellIterator& target, DB_Archive& archive,
                                                           const DS_PasteOptions& options, bool apply,
                                                           bool keepOptions, std::int32_t& columns,
                                                           std::int32_t& frames);
