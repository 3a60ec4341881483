#pragma once
#include "commands/DD_CellItrDragAdapter.h"
#include "commands/DC_TemplateDrawingUpdate.h"

#include <memory>

class AS_DopeSheetDrawingObj;
class AS_DrawingLevelObj;
class CDopeSheetObj;
class TB_Node;

// The drag of a drawing level's drawings (all of its content, or one drawing): one dragged
// level, the level's own settings and one frame per drawing in the content's order, each
// with its drawing data and an empty cell name, over the single run (0, n). The drag list is
// named after the level's content and numbered with the scene's number; there is no data
// object.
class DD_DrawingDragAdapter : public DD_CellItrDragAdapter {
public:
    DD_DrawingDragAdapter(CDopeSheetObj& scene, AS_DrawingLevelObj& level);
    DD_DrawingDragAdapter(CDopeSheetObj& scene, AS_DrawingLevelObj& level, AS_DopeSheetDrawingObj& drawing);

private:
    void Build(CDopeSheetObj& scene, AS_DrawingLevelObj& level, AS_DopeSheetDrawingObj* drawing);
};

// A stored template's three parts handed back into a scene as a drag (it owns them).
class DD_TemplateUpdateDragAdapter : public DD_CellItrDragAdapter {
public:
    DD_TemplateUpdateDragAdapter(std::unique_ptr<DD_DragLevelList> levels,
                                 std::unique_ptr<DD_DragLevelDescriptorList> descriptors,
                                 std::unique_ptr<DD_DragBmpList> files);

    // Adds the level's drawings made from the template (their template id is the node's),
    // checked for update; drawings listed already keep their entries.
    void AddValidationEntries(AS_DrawingLevelObj& level, const TB_Node& node,
                              DC_TemplateDrawingList& validation) const;
    // The update of the level's drawings from the template, applied, when the validation
    // list keeps one of them checked; its undo, null when nothing changed.
    [[nodiscard]] std::unique_ptr<UT_Command> BuildUpdateCommand(CAnimationSetObj* project, CDopeSheetObj& scene,
                                                                 const AS_CellIterator& cell,
                                                                 const DS_PasteOptions& options,
                                                                 AS_DrawingLevelObj& level, const TB_Node& node,
                                                                 const DC_TemplateDrawingList& validation);
};
