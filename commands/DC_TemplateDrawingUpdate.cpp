/*
 * Collects the template drawings shown in a selection into a list and hands that list, with the
 * same cells and columns, to the updater that builds the command. The caller runs FillList first,
 * marks the entries to update, then passes the list to Perform.
 */
#include "commands/DC_TemplateDrawingUpdate.h"

#include "commands/DD_TemplateUpdater.h"

#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/CDopeSheetObj.h"

#include "platform/UT_Command.h"
#include "platform/UT_ComplexCommand.h"

#include <algorithm>

DC_TemplateDrawingUpdate::DC_TemplateDrawingUpdate(CAnimationSetObj* project, const AS_CellIterator& cells,
                                                   std::vector<AS_ViewPosition> columns)
    : m_project(project), m_cells(cells), m_columns(std::move(columns)) {}

void DC_TemplateDrawingUpdate::FillList(DC_TemplateDrawingList& list) const {
    const AS_CompositionOrder* order = m_cells.GetCompositionOrder();
    if (order == nullptr || m_cells.IsSelectionEmpty()) return;
    // The selection may start before frame 0; those frames are left out. The last frame is
    // included.
    const std::int32_t first = std::max(m_cells.GetSelectionFirstFrame(), 0);
    const std::int32_t last = m_cells.GetSelectionLastFrame();
    for (const AS_ViewPosition& column : m_columns) {
        auto* level = dynamic_cast<AS_DrawingLevelObj*>(order->GetViewLevel2(column.kind, column.index));
        if (level == nullptr) continue;
        for (std::int32_t frame = first; frame <= last; ++frame) {
            AS_DopeSheetDrawingObj* drawing = level->GetDrawingAtFrame(frame);
            // A zero source id marks a drawing that was not taken from a template.
            if (drawing == nullptr || drawing->GetSourceId().IsZero()) continue;
            const auto key = std::make_pair(level->GetId(), drawing->GetId());
            // A drawing held over several frames is met once per frame but entered once. An entry
            // already in the list stays as it is, including the user's choice in `update`.
            if (list.contains(key)) continue;
            DC_TemplateDrawingEntry entry;
            entry.templateId = drawing->GetSourceId();
            entry.templateVersion = drawing->GetOriginId();
            entry.drawingName = drawing->GetName();
            entry.elementName = level->GetName();
            entry.levelId = level->GetId();
            entry.drawingId = drawing->GetId();
            entry.modified = drawing->IsModified();
            entry.isNew = drawing->GetOriginId().IsZero();
            list.emplace(key, std::move(entry));
        }
    }
}

std::unique_ptr<UT_Command> DC_TemplateDrawingUpdate::Perform(const DC_TemplateDrawingList& list,
                                                              bool updateColors) {
    return DC_TemplateDrawingUpdater(m_project, m_cells, m_columns).BuildUpdateCommand(list, updateColors);
}
