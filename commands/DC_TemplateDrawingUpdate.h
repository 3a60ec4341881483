#pragma once
#include "scene/AS_CellIterator.h"
#include "scene/AS_ViewPosition.h"

#include "platform/UT_String.h"
#include "platform/UT_UniqueId.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class CAnimationSetObj;
class UT_Command;

// One selected drawing that came from a library template, as the update from the library
// shows it to the user.
struct DC_TemplateDrawingEntry {
    UT_UniqueId templateId;       // the library node the drawing was taken from
    UT_UniqueId templateVersion;  // the node's unique id when the drawing was taken
    UT_String drawingName;
    UT_String elementName;
    std::int32_t levelId = -1;
    std::int32_t drawingId = -1;
    bool modified = false;  // changed in the scene since it was taken
    bool isNew = false;     // taken without a recorded template version
    bool update = false;    // the user's choice
};

// The entries by (level id, drawing id).
using DC_TemplateDrawingList = std::map<std::pair<std::int32_t, std::int32_t>, DC_TemplateDrawingEntry>;

// Updates the selected drawings that came from library templates. FillList collects the
// drawings exposed in the selected frames of the given columns whose source is a template;
// Perform updates the entries the user checked from the templates the project's media
// manager knows (DC_TemplateDrawingUpdater) and returns the undo, or null when nothing was
// updated.
class DC_TemplateDrawingUpdate {
public:
    DC_TemplateDrawingUpdate(CAnimationSetObj* project, const AS_CellIterator& cells,
                             std::vector<AS_ViewPosition> columns);

    void FillList(DC_TemplateDrawingList& list) const;
    [[nodiscard]] std::unique_ptr<UT_Command> Perform(const DC_TemplateDrawingList& list, bool updateColors);

private:
    CAnimationSetObj* m_project = nullptr;  // not owned
    AS_CellIterator m_cells;
    std::vector<AS_ViewPosition> m_columns;
};
