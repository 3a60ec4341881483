/*
 * Performs a drop whose target is looked up only on execution, so it follows the current cell as
 * it stands then, not as it stood when the command was built. The drag is split into its parts
 * first, and these choose the route: a template file goes through the file adapter, anything else
 * through the general cell drop. Either route returns the undo.
 */
#include "commands/DD_DropAtCurrentCellCommand.h"

#include "commands/DD_DragFileDescriptor.h"
#include "commands/DD_DragObject.h"
#include "commands/DD_DropCommands.h"
#include "commands/DD_ExtractDragContents.h"
#include "commands/DD_FileDragAdapter.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/CDopeSheetObj.h"

#include "persistence/DB_Exception.h"

#include <algorithm>

DD_DropAtCurrentCellCommand::DD_DropAtCurrentCellCommand(CAnimationSetObj* project, CDopeSheetObj* scene,
                                                         std::unique_ptr<DD_DragObject> drag,
                                                         const DS_PasteOptions& options)
    : m_project(project), m_scene(scene), m_drag(std::move(drag)), m_options(options) {}

// Defined here because the header only forward-declares the drag object, and the owning pointer
// needs the complete type to delete it.
DD_DropAtCurrentCellCommand::~DD_DropAtCurrentCellCommand() = default;

std::unique_ptr<UT_Command> DD_DropAtCurrentCellCommand::Execute() {
    // The composition order stays null for a null scene, so the check below covers the scene too.
    AS_CompositionOrder* order = m_scene != nullptr ? m_scene->GetCompositionOrder() : nullptr;
    if (m_project == nullptr || order == nullptr || m_drag == nullptr) return nullptr;
    const AS_CellIteratorObservable& current = AS_CellIteratorObservable::GetGlobal();
    const bool here = current.GetScene() == m_scene;
    const std::int32_t kind = here ? current.GetCurrentViewKind() : AS_CellIterator::kGlobalViewKind;
    // A current cell in this scene may have a negative column or frame; each is raised to 0 by
    // itself, so column -1 at frame 12 becomes column 0 at frame 12. The view kind is taken as it
    // is.
    const std::int32_t column = here ? std::max(current.GetCurrentColumn(), 0) : 0;
    const std::int32_t frame = here ? std::max(current.GetCurrentFrame(), 0) : 0;
    // Both the splitting of the drag and the drop itself are covered, so a read failure in either
    // ends in null.
    try {
        const DD_DragContents parts = DD_ExtractDragContents(*m_drag);
        // A library template goes into the elements from the target on whatever their kinds:
        // merged into their drawings in paste mode 4, its cells pasted there otherwise.
        if (parts.file != nullptr && dynamic_cast<const DD_DragTemplateFileDescriptor*>(parts.fileDescriptor) != nullptr) {
            // This route is tested first, so a template never reaches the element kind matching
            // below. A null descriptor fails the cast and takes the general route.
            DD_FileDragAdapter file(parts.file, parts.fileDescriptor, parts.dataObject, nullptr);
            return file.CreateDropCommands(m_scene, order, m_options, false, kind, column, frame, false, m_project,
                                           true);
        }
        // Files from outside that do not fill the target bitmap element come in as new elements.
        const bool newElements =
            parts.externalFiles != nullptr &&
            !DD_MatchFileKind(m_options, parts.externalFiles->GetTag(),
                              DD_GetLevelKindTag(order->GetViewLevel(AS_ViewPosition{kind, column})), 0)
                 .IsTargetSet();
        // Filled by the call but not read here; the caller gets only the undo.
        DD_DropOutcome outcome;
        return DD_DropOnCell(*m_drag, m_options, m_project, m_scene, order, kind, column, frame, newElements, false,
                             true, outcome);
    } catch (const DB_Exception&) {
        // A drag whose content cannot be read drops nothing.
        return nullptr;
    }
}
