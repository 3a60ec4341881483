/*
 * Takes a selection through the whole template update: its columns are gathered, the list of their
 * drawings is filled, the user marks entries in the dialog, and the marked list is performed and
 * recorded. One list object passes through FillList, the dialog and Perform, so these steps must
 * keep their order.
 */
#include "editing/DS_TemplateDrawingsUpdate.h"

#include "editing/DS_ValidateDrawingsDlg.h"

#include "commands/DC_TemplateDrawingUpdate.h"
#include "scene/AS_CellIterator.h"
#include "scene/CAnimationSetObj.h"

#include "platform/UT_Command.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"

#include <memory>
#include <utility>

std::vector<AS_ViewPosition> DS_TemplateDrawingsUpdate::SelectedColumns(const AS_CellIterator& cells) {
    std::vector<AS_ViewPosition> columns;
    if (cells.IsSelectionEmpty()) return columns;
    // Walking moves the iterator, so it is done on a copy and the caller's cells keep their
    // position.
    AS_CellIterator walk(cells);
    for (bool more = walk.FirstSelectedColumn(); more; more = walk.NextSelectedColumn())
        columns.push_back({walk.GetCurrentViewKind(), walk.GetCurrentColumn()});
    return columns;
}

bool DS_TemplateDrawingsUpdate::Run(CAnimationSetObj* project, const AS_CellIterator& cells,
                                    std::vector<AS_ViewPosition> columns, QWidget* parent) {
    UT_CommandHistory* history = project != nullptr ? project->GetCommandHistory() : nullptr;
    if (history == nullptr) return false;
    DC_TemplateDrawingUpdate update(project, cells, std::move(columns));
    DC_TemplateDrawingList list;
    update.FillList(list);
    DS_ValidateDrawingsDlg dialog(list, project->GetMediaManager(), parent);
    if (dialog.Exec() != UI_DialogController::kResultAccepted) return false;
    std::unique_ptr<UT_Command> undo = update.Perform(list, dialog.IsUpdateColors());
    if (undo == nullptr) return false;
    // Perform has already run, so the history only takes over its command. A null command returned
    // above, which keeps empty steps out of the history.
    history->Record(std::move(undo), UT_GetLocalizedString("IDS_DS_UPDATE_DRAWING_CMD", "DS_Strings"));
    return true;
}
