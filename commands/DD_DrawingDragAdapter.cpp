/*
 * Packs a drawing level for dragging and merges dragged levels back into an existing drawing
 * level. Descriptors and levels are parallel lists: entry i of one describes entry i of the other,
 * and run k of a descriptor belongs to item k of its level. A template update first collects the
 * affected drawings as validation entries, then checks whether one of them is still wanted, and
 * only then merges. The full merge inserts temporary levels into the scene, pastes, discards those
 * levels again and returns a command for the drawings that fell out of use.
 */
#include "commands/DD_DrawingDragAdapter.h"

#include "commands/DC_DrawingRefList.h"
#include "commands/DC_RemoveDrawingCommand.h"
#include "commands/DD_DroppedLevels.h"
#include "scene/AS_CellIterator.h"
#include "scene/AS_CommonDrawingLevel.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/TB_Node.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DrawingLevelDrag.h"
#include "scene/AS_PasteCellsArgs.h"
#include "scene/DD_SharedCellsBankList.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DD_DragDataStore.h"
#include "scene/DD_DragObjectTable.h"
#include "scene/DD_DragSequence.h"

#include "persistence/DB_Exception.h"

#include "platform/UT_Command.h"

#include <algorithm>

namespace {

constexpr std::int32_t kDraggedDepth = 1;

[[nodiscard]] std::unique_ptr<DD_DragLevelDescriptor> drawingDescriptorFor(const AS_DrawingLevelObj& level) {
    // The descriptor's class carries the level's kind, which the merge functions later test with
    // IsKindOf; every kind but bitmap counts as vector.
    if (level.GetKind() == AS_DopeSheetLevelObj::kBitmapDrawing)
        return std::make_unique<DD_DragBitmapLevelDescriptor>(kDraggedDepth);
    return std::make_unique<DD_DragVectorLevelDescriptor>(kDraggedDepth);
}

}  // namespace

DD_DrawingDragAdapter::DD_DrawingDragAdapter(CDopeSheetObj& scene, AS_DrawingLevelObj& level) {
    Build(scene, level, nullptr);
}

DD_DrawingDragAdapter::DD_DrawingDragAdapter(CDopeSheetObj& scene, AS_DrawingLevelObj& level,
                                             AS_DopeSheetDrawingObj& drawing) {
    Build(scene, level, &drawing);
}

// Serves both constructors; drawing is null when only a level was given. Exactly one descriptor
// and one level are built, so the two lists match at index 0.
void DD_DrawingDragAdapter::Build(CDopeSheetObj& scene, AS_DrawingLevelObj& level, AS_DopeSheetDrawingObj* drawing) {
    auto descriptors = std::make_unique<DD_DragLevelDescriptorList>();
    auto levels = std::make_unique<DD_DragLevelList>(level.GetName(), scene.GetNumber());
    std::unique_ptr<DD_DragLevelDescriptor> descriptor = drawingDescriptorFor(level);
    auto dragged = std::make_unique<DD_DragLevel>();
    dragged->SetLevelData(level.CreateDragData());
    DD_DragObjectTable table;
    std::int32_t count = 0;
    std::unique_ptr<DD_DragSequence> sequence =
        AS_DrawingLevelDrag::MakeDragSequence(level, drawing, table, count, scene.GetNumber(), nullptr);
    // The count is handed to MakeDragSequence above, so the run can be added only after that call.
    // This single run pairs with the single sequence added next.
    descriptor->AddRun(0, count);
    dragged->Add(std::move(sequence));
    descriptors->Add(std::move(descriptor));
    descriptors->AddGroup(0, 1);
    levels->Add(std::move(dragged));
    Set(std::move(levels), std::move(descriptors), nullptr);
}

DD_TemplateUpdateDragAdapter::DD_TemplateUpdateDragAdapter(std::unique_ptr<DD_DragLevelList> levels,
                                                           std::unique_ptr<DD_DragLevelDescriptorList> descriptors,
                                                           std::unique_ptr<DD_DragBmpList> files)
    : DD_CellItrDragAdapter(std::move(levels), std::move(descriptors), std::move(files)) {}

void DD_TemplateUpdateDragAdapter::AddValidationEntries(AS_DrawingLevelObj& level, const TB_Node& node,
                                                        DC_TemplateDrawingList& validation) const {
    AS_CommonDrawingLevel* bank = level.GetBank();
    // A level without a bank has no drawings to offer and adds no entries.
    if (bank == nullptr) return;
    for (auto it = bank->Begin(); it != bank->End(); ++it) {
        AS_DopeSheetDrawingObj& drawing = it->second;
        // Only drawings that carry this node's id as their source belong to the template.
        if (drawing.GetSourceId() != node.GetId()) continue;
        const auto key = std::make_pair(level.GetId(), drawing.GetId());
        // An entry already in the list is kept as it is, so calling this again for the same level
        // does not reset an update flag that was changed in between.
        if (validation.contains(key)) continue;
        DC_TemplateDrawingEntry entry;
        entry.templateId = drawing.GetSourceId();
        entry.templateVersion = drawing.GetOriginId();
        entry.drawingName = drawing.GetName();
        entry.elementName = level.GetName();
        entry.levelId = level.GetId();
        entry.drawingId = drawing.GetId();
        entry.modified = drawing.IsModified();
        // A drawing with a zero origin id has no template version recorded and counts as new.
        entry.isNew = drawing.GetOriginId().IsZero();
        // Entries start out wanted; BuildUpdateCommand skips a level only when no matching entry
        // still has this flag.
        entry.update = true;
        validation.emplace(key, std::move(entry));
    }
}

std::unique_ptr<UT_Command> DD_TemplateUpdateDragAdapter::BuildUpdateCommand(
    CAnimationSetObj* project, CDopeSheetObj& scene, const AS_CellIterator& cell, const DS_PasteOptions& options,
    AS_DrawingLevelObj& level, const TB_Node& node, const DC_TemplateDrawingList& validation) {
    // The list only decides whether the merge runs. One entry with this level, this template and
    // the update flag set is enough, and the entries are not passed on to the merge: with three
    // entries of which one is wanted, the whole level is still processed.
    const bool wanted = std::ranges::any_of(validation, [&](const auto& item) {
        const DC_TemplateDrawingEntry& entry = item.second;
        return entry.levelId == level.GetId() && entry.templateId == node.GetId() && entry.update;
    });
    if (!wanted) return nullptr;
    return ApplyToTemplateLevel(project, scene, cell, options, level, nullptr);
}

namespace {

// The level descriptor of the target's kind, depth 0: what dragged levels are compared with.
[[nodiscard]] std::unique_ptr<DD_DragLevelDescriptor> comparisonKindOf(const AS_DrawingLevelObj& level) {
    // The depth is 0 here while dragged descriptors are built with depth 1; this object exists
    // only for the IsKindOf test.
    if (level.GetKind() == AS_DopeSheetLevelObj::kBitmapDrawing) return std::make_unique<DD_DragBitmapLevelDescriptor>(0);
    return std::make_unique<DD_DragVectorLevelDescriptor>(0);
}

// Each run's item pasted into the level at frame 0 with no cells.
void pasteItems(AS_DopeSheetLevelObj& level, const DD_DragLevel& dragged, const DD_DragLevelDescriptor& descriptor,
                const AS_PasteCellsArgs& common) {
    // Stops at the shorter of the two lists: three runs with two items paste two items.
    for (std::int32_t k = 0; k < descriptor.RunCount() && k < dragged.ItemCount(); ++k) {
        CPersistentObjBase* item = dragged.GetItem(k);
        if (item == nullptr) continue;
        // Copied for each item so that common stays unchanged, while the drag table and banks it
        // points to are shared by all the pastes.
        AS_PasteCellsArgs args = common;
        args.firstFrame = 0;
        args.count = 0;
        args.dragData = item;
        (void)level.PasteCells(args);
    }
}

}  // namespace

bool DD_CellItrDragAdapter::MergeIntoDrawingLevel(const DS_PasteOptions& options, AS_DrawingLevelObj& target,
                                                  DD_TemplateMergeRecord& record) {
    const DD_DragLevelList* levels = GetDragLevels();
    const DD_DragLevelDescriptorList* descriptors = GetLevelDescriptors();
    // Having nothing to merge counts as success.
    if (levels == nullptr || descriptors == nullptr) return true;
    const std::unique_ptr<DD_DragLevelDescriptor> kind = comparisonKindOf(target);
    // A copy, so that forcing the paste mode does not reach the caller's options.
    DS_PasteOptions merge = options;
    merge.pasteMode = DS_PasteOptions::kDrawingsOnly;
    DD_DragObjectTable table;
    DD_SharedCellsBankList banks;
    AS_PasteCellsArgs common;
    common.options = &merge;
    common.dragTable = &table;
    common.banks = &banks;
    for (std::int32_t i = 0; i < descriptors->Count() && i < levels->Count(); ++i) {
        const DD_DragLevelDescriptor* descriptor = descriptors->LevelAt(i);
        const DD_DragLevel* dragged = levels->At(i);
        // Levels of another kind are passed over here, unlike in ApplyToTemplateLevel, which
        // pastes them into temporary levels.
        if (descriptor == nullptr || dragged == nullptr || !descriptor->IsKindOf(*kind)) continue;
        // Each matching level overwrites the name, so the record ends with that of the last one
        // and keeps its old name when none matches.
        record.name = DD_MatchDraggedLevel(*dragged).name;
        pasteItems(target, *dragged, *descriptor, common);
    }
    return true;
}

std::unique_ptr<UT_Command> DD_CellItrDragAdapter::ApplyToTemplateLevel(CAnimationSetObj* project, CDopeSheetObj& scene,
                                                                        const AS_CellIterator& cell,
                                                                        const DS_PasteOptions& options,
                                                                        AS_DrawingLevelObj& target,
                                                                        DD_TemplateMergeRecord* record) {
    const DD_DragLevelList* levels = GetDragLevels();
    const DD_DragLevelDescriptorList* descriptors = GetLevelDescriptors();
    AS_CompositionOrder* order = scene.GetCompositionOrder();
    // Tested before the scene is touched, so this return needs no cleanup.
    if (levels == nullptr || descriptors == nullptr || order == nullptr) return nullptr;
    DS_PasteOptions update = options;
    update.pasteMode = DS_PasteOptions::kDrawingsOnly;
    update.subMode = DS_PasteOptions::kSubModeCellsUnchanged;
    const std::unique_ptr<DD_DragLevelDescriptor> kind = comparisonKindOf(target);

    // Every dragged level gets a level of its own for the while: the others paste into them.
    const std::int32_t counterBefore = scene.GetLevelIdCounter();
    std::vector<DD_DropTarget> inserted;
    (void)DD_InsertDroppedLevels(*levels, *descriptors, scene, *order, true, 1, 0, false, inserted);
    // Entries with a negative id stand for dragged levels that got no scene level, so they are
    // left out of the cleanup list. They stay in inserted, which is looked up below by the dragged
    // level's index.
    std::vector<std::int32_t> insertedIds;
    for (const DD_DropTarget& made : inserted)
        if (made.levelId >= 0) insertedIds.push_back(made.levelId);

    // Two bank lists keep the pastes apart. Only the one used for the target is later asked for
    // unused drawings, so what happens in the temporary levels does not add to the removal
    // command.
    DD_SharedCellsBankList updated;
    DD_SharedCellsBankList others;
    DD_DragObjectTable table;
    // Needed for the calls to DD_PasteDroppedRuns; nothing here reads them afterwards.
    AS_CellRef first(-1, 1, -1);
    AS_CellRef last(-1, 1, -1);
    try {
        for (std::int32_t i = 0; i < descriptors->Count() && i < levels->Count(); ++i) {
            const DD_DragLevelDescriptor* descriptor = descriptors->LevelAt(i);
            const DD_DragLevel* dragged = levels->At(i);
            if (descriptor == nullptr || dragged == nullptr) continue;
            if (descriptor->IsKindOf(*kind)) {
                const DD_DraggedLevelHeader header = DD_MatchDraggedLevel(*dragged);
                // A fresh copy for each level, so a drawing mode settled for one does not carry
                // over to the next.
                DS_PasteOptions levelOptions = update;
                // Mode 2 is settled per level. A level dragged within scene 3 whose content id
                // equals the target's common id gets mode 1; the same level coming from scene 4,
                // or with another content id, gets 0. Other modes pass unchanged.
                if (levelOptions.drawingMode == 2)
                    levelOptions.drawingMode =
                        scene.GetNumber() == levels->GetSceneNumber() && target.GetCommonId() == header.contentId ? 1 : 0;
                // BuildUpdateCommand passes no record, so the name is reported only to callers
                // that ask for it.
                if (record != nullptr) record->name = header.name;
                AS_PasteCellsArgs common;
                common.options = &levelOptions;
                common.dragTable = &table;
                common.banks = &updated;
                common.contextValue = scene.GetNumber();
                common.compositionOrder = order;
                common.project = project;
                pasteItems(target, *dragged, *descriptor, common);
            } else if (static_cast<std::size_t>(i) < inserted.size() && inserted[static_cast<std::size_t>(i)].levelId >= 0) {
                // Entry i of inserted belongs to dragged level i, which is why the index is used
                // directly once its range and id have been checked.
                AS_DopeSheetLevelObj* own = scene.GetLevel(inserted[static_cast<std::size_t>(i)].levelId);
                if (own == nullptr) continue;
                (void)DD_MatchDraggedLevel(*dragged);
                // Starts from the caller's options and not from update, so the drawings-only mode
                // forced for the target does not apply to the temporary levels.
                DS_PasteOptions plain = options;
                plain.drawingMode = 0;
                AS_PasteCellsArgs common;
                common.options = &plain;
                common.dragTable = &table;
                common.banks = &others;
                common.contextValue = scene.GetNumber();
                common.compositionOrder = order;
                common.project = project;
                DD_PasteDroppedRuns(*own, *dragged, *descriptor, 0, order->FindLevelIndex(own->GetId()), common, first,
                                    last);
            }
        }
    } catch (const DB_Exception&) {
        // The temporary levels must leave the scene on the failure path too, before the exception
        // goes on to the caller.
        scene.DiscardAddedLevels(insertedIds, counterBefore);
        throw;
    }
    // Done before the unused drawings are collected, so the temporary levels are no longer in the
    // scene by then.
    scene.DiscardAddedLevels(insertedIds, counterBefore);

    std::vector<DD_ReplacedDrawing> replaced;
    updated.CollectUnusedDrawings(scene.GetNumber(), replaced);
    // Null here means only that no drawing has to be removed; the pastes into the target have
    // already taken place.
    if (replaced.empty()) return nullptr;
    DC_DrawingRefList refs;
    for (DD_ReplacedDrawing& drawing : replaced)
        refs.AddRefWithData(DC_DrawingRef(drawing.sceneNumber, drawing.contentId, drawing.drawingId),
                            std::move(drawing.data));
    // The cell's own scene gives the number when it has one; otherwise the scene being updated
    // stands in.
    const std::int32_t cellScene = cell.GetScene() != nullptr ? cell.GetScene()->GetNumber() : scene.GetNumber();
    // The command is only built here; running it is left to the caller.
    return std::make_unique<DC_RemoveDrawingCommand>(project, refs, true, cell, cellScene);
}
