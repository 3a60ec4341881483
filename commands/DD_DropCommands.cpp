/*
 * Turns a drop into a performed undo command, or into null when the input cannot be used. The
 * matching step compares the dragged kind tags with those of the chosen elements and yields the
 * options a drop may use, which the caller passes on with the drop itself. Cells dragged inside
 * the program are spread over consecutive columns and handed to the shared column paste, while
 * outside files go through the file insertion command at one cell.
 */
#include "commands/DD_DropCommands.h"

#include "commands/DC_InsertFileCommand.h"
#include "commands/DD_CellItrDragAdapter.h"
#include "commands/DD_DragObject.h"
#include "commands/detail/dropCells.h"
#include "scene/AS_CellIterator.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"


#include <algorithm>

DS_PasteOptions DD_MatchDropElements(const DS_PasteOptions& options, const std::string& dragged,
                                     const AS_CompositionOrder& order, const std::vector<AS_ViewPosition>& elements) {
    if (elements.empty() || dragged.empty()) return {};
    return DD_MatchDropKind(options, dragged, DD_GetColumnKindTags(order, elements), 0);
}

std::unique_ptr<UT_Command> DD_CreateInternalDropCommand(CAnimationSetObj* project, CDopeSheetObj* scene,
                                                         const DD_DragObject& drag, const DS_PasteOptions& options,
                                                         const std::vector<AS_ViewPosition>& elements,
                                                         std::int32_t frame) {
    if (project == nullptr || scene == nullptr || elements.empty() || frame < 0) return nullptr;
    AS_CompositionOrder* order = scene->GetCompositionOrder();
    const DD_DragLevelList* levels = drag.GetDragLevels();
    const DD_DragLevelDescriptorList* descriptors = drag.GetLevelDescriptors();
    if (order == nullptr || levels == nullptr || descriptors == nullptr) return nullptr;
    std::vector<AS_ViewPosition> columns;
    // The columns count up from the front element, one per dragged level, and the other elements
    // are not consulted. Three levels with the front element at index 4 go to 4, 5 and 6, even if
    // fewer elements were passed.
    for (std::int32_t i = 0; i < levels->Count(); ++i)
        columns.push_back(AS_ViewPosition{elements.front().kind, elements.front().index + i});
    return dropCellsOnColumns(*levels, *descriptors, DropCellsTarget{project, scene, order, options, frame, true},
                              columns, true);
}

std::unique_ptr<UT_Command> DD_CreateExternalDropCommand(CAnimationSetObj* project, CDopeSheetObj* scene,
                                                         const std::vector<UT_String>& files, AS_ViewPosition target,
                                                         std::int32_t frame, UT_Progress* progress) {
    if (project == nullptr || scene == nullptr || files.empty() || frame < 0) return nullptr;
    AS_CellIterator cell(scene, scene->GetCompositionOrder());
    // A negative target index is raised to column 0, so such a drop still has a cell to insert at.
    cell.SetCurrentCell(frame, target.kind, std::max(target.index, 0));
    DC_InsertFileCommand command(project, true, cell, scene->GetNumber(), files, progress);
    return command.Execute();
}
