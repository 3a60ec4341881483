/*
 * Brings drawings made from library templates up to date in two passes over the same walk: one
 * fills a validation list, the other applies the update to what that list keeps checked. Walk
 * gathers an entry per drawing level and template, each owning an adapter that holds the
 * template's drag contents. No entry outlives its pass, so the second pass fetches the contents
 * anew, and the list held by the caller is what links the two. DC_RunTemplateUpdate records the
 * resulting undo group.
 */
#include "commands/DD_TemplateUpdater.h"

#include "commands/DD_DrawingDragAdapter.h"
#include "commands/DD_DragObject.h"

#include "scene/AS_CommonDrawingLevel.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_MediaManager.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DS_PasteOptions.h"
#include "scene/TB_Node.h"

#include "persistence/DB_Exception.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_ComplexCommand.h"
#include "platform/UT_LocalizedString.h"

#include <algorithm>
#include <utility>

// One template found on one drawing level. The level and the node are borrowed; the adapter is
// owned, which makes an entry movable but not copyable.
struct DC_TemplateDrawingUpdater::Found {
    AS_DrawingLevelObj* level = nullptr;
    TB_Node* node = nullptr;
    DS_PasteOptions options;
    std::unique_ptr<DD_TemplateUpdateDragAdapter> adapter;
};

DC_TemplateDrawingUpdater::DC_TemplateDrawingUpdater(CAnimationSetObj* project, const AS_CellIterator& cell,
                                                     std::vector<AS_ViewPosition> columns)
    : m_project(project), m_cell(cell), m_columns(std::move(columns)) {}

std::vector<UT_UniqueId> DC_TemplateDrawingUpdater::CollectTemplateIds(const AS_DrawingLevelObj& level) {
    std::vector<UT_UniqueId> ids;
    const AS_CommonDrawingLevel* bank = level.GetBank();
    if (bank == nullptr) return ids;
    for (auto it = bank->Begin(); it != bank->End(); ++it)
        if (!it->second.GetSourceId().IsZero()) ids.push_back(it->second.GetSourceId());
    // Sorting comes first because std::unique drops only adjacent repeats: ids 7, 3, 7 become 3,
    // 7, 7 and then 3, 7.
    std::ranges::sort(ids);
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

std::vector<DC_TemplateDrawingUpdater::Found> DC_TemplateDrawingUpdater::Walk() const {
    std::vector<Found> found;
    const AS_CompositionOrder* order = m_cell.GetCompositionOrder();
    AS_MediaManager* media = m_project != nullptr ? m_project->GetMediaManager() : nullptr;
    if (order == nullptr || media == nullptr) return found;
    for (const AS_ViewPosition& column : m_columns) {
        auto* level = dynamic_cast<AS_DrawingLevelObj*>(order->GetViewLevel2(column.kind, column.index));
        if (level == nullptr) continue;
        for (const UT_UniqueId& id : CollectTemplateIds(*level)) {
            TB_Node* node = media->FindTemplateNode(id);
            if (node == nullptr || !node->IsTemplate()) continue;
            // Declared inside the loop so that each id starts with empty holders, and whatever
            // they own is freed when a check below skips the template.
            std::unique_ptr<CPersistentObjBase> levels;
            std::unique_ptr<CPersistentObjBase> descriptors;
            std::unique_ptr<CPersistentObjBase> files;
            try {
                (void)node->GetDragContents(levels, descriptors, files);
            } catch (const DB_Exception&) {
                continue;
            }
            auto* levelList = dynamic_cast<DD_DragLevelList*>(levels.get());
            auto* descriptorList = dynamic_cast<DD_DragLevelDescriptorList*>(descriptors.get());
            if (levelList == nullptr || descriptorList == nullptr) continue;
            // The file list is optional: the adapter gets null when there is none or it has
            // another type, and in the latter case the holder keeps the object and frees it.
            auto* fileList = dynamic_cast<DD_DragBmpList*>(files.get());
            (void)levels.release();
            (void)descriptors.release();
            if (fileList != nullptr) (void)files.release();
            Found entry;
            entry.level = level;
            entry.node = node;
            entry.options.SetTemplateSource(node->GetId(), node->GetUniqueId());
            entry.adapter = std::make_unique<DD_TemplateUpdateDragAdapter>(
                std::unique_ptr<DD_DragLevelList>(levelList), std::unique_ptr<DD_DragLevelDescriptorList>(descriptorList),
                std::unique_ptr<DD_DragBmpList>(fileList));
            found.push_back(std::move(entry));
        }
    }
    return found;
}

void DC_TemplateDrawingUpdater::PrepareValidation(DC_TemplateDrawingList& validation) const {
    for (const Found& found : Walk()) found.adapter->AddValidationEntries(*found.level, *found.node, validation);
}

// The update is applied while the loop runs; what is collected are undo commands, so the group is
// to be recorded, not executed.
std::unique_ptr<UT_ComplexCommand> DC_TemplateDrawingUpdater::BuildUpdateCommand(
    const DC_TemplateDrawingList& validation, bool updateColors) const {
    auto group = std::make_unique<UT_ComplexCommand>();
    CDopeSheetObj* scene = m_cell.GetScene();
    if (scene != nullptr) {
        for (Found& found : Walk()) {
            found.options.updateColors = updateColors;
            std::unique_ptr<UT_Command> undo;
            // A database failure skips this one template; undos already collected stay in the
            // group, since their changes are done.
            try {
                undo = found.adapter->BuildUpdateCommand(m_project, *scene, m_cell, found.options, *found.level,
                                                         *found.node, validation);
            } catch (const DB_Exception&) {
                continue;
            }
            if (undo != nullptr) group->Add(std::move(undo));
        }
    }
    // An empty group becomes null so that no empty step reaches the history.
    if (group->IsEmpty()) return nullptr;
    return group;
}

bool DC_RunTemplateUpdate(const DC_TemplateDrawingUpdater& updater, const DC_TemplateDrawingList& validation,
                          bool updateColors, UT_CommandHistory& history) {
    std::unique_ptr<UT_ComplexCommand> update = updater.BuildUpdateCommand(validation, updateColors);
    if (update == nullptr) return false;
    history.Record(std::move(update), UT_GetLocalizedString("IDS_DS_UPDATE_DRAWING_CMD", "DS_Strings"));
    return true;
}
