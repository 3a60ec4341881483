#pragma once
#include "commands/DC_TemplateDrawingUpdate.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_ViewPosition.h"

#include "platform/UT_UniqueId.h"

#include <cstdint>
#include <memory>
#include <vector>

class AS_DrawingLevelObj;
class CAnimationSetObj;
class UT_CommandHistory;
class UT_ComplexCommand;

// Updates the drawings that were made from library templates with the templates' current
// content. The walk takes, for each drawing element of the given columns in order, the
// templates its drawings come from (one each, by id), looks each up in the project's media
// manager (ids no longer registered are skipped) and hands its drag contents to a
// DD_TemplateUpdateDragAdapter. The dope sheet shows the validation list to the user, then
// records the update under "IDS_DS_UPDATE_DRAWING_CMD" of "DS_Strings".
class DC_TemplateDrawingUpdater {
public:
    DC_TemplateDrawingUpdater(CAnimationSetObj* project, const AS_CellIterator& cell,
                              std::vector<AS_ViewPosition> columns);

    // The template ids of all drawings of the level's bank, ascending, each once.
    [[nodiscard]] static std::vector<UT_UniqueId> CollectTemplateIds(const AS_DrawingLevelObj& level);
    // Adds the drawings each template found would change, checked for update.
    void PrepareValidation(DC_TemplateDrawingList& validation) const;
    // Applies the update of every template found to its drawings that the validation list
    // keeps checked (updateColors passed along with the options); the group of their undo
    // commands, null when nothing was updated.
    [[nodiscard]] std::unique_ptr<UT_ComplexCommand> BuildUpdateCommand(const DC_TemplateDrawingList& validation,
                                                                        bool updateColors) const;

private:
    struct Found;
    // The templates found for each drawing element of the columns, in the walk's order.
    [[nodiscard]] std::vector<Found> Walk() const;

    CAnimationSetObj* m_project = nullptr;  // not owned
    AS_CellIterator m_cell;
    std::vector<AS_ViewPosition> m_columns;
};

// The dope sheet's update from the templates, once the user accepted the validation list:
// records the update as one step "IDS_DS_UPDATE_DRAWING_CMD"; false, recording nothing, when
// nothing was updated.
bool DC_RunTemplateUpdate(const DC_TemplateDrawingUpdater& updater, const DC_TemplateDrawingList& validation,
                          bool updateColors, UT_CommandHistory& history);
