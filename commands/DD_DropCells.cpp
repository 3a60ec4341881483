// Dropping dragged cells on a scene.
//
// A drop either makes the dragged levels new levels of the scene (inserted with their
// nesting, then given their runs) or pastes the runs into existing columns. Everything the
// drop can check is checked before the scene changes: the dragged levels and descriptors
// agree, every run lies inside the drag's bounds, the pasted block stays in range, the target
// columns exist and their kinds fit. The undo is then built from the state before the paste:
// for existing columns the cells the block covers (or the levels kept whole), the drawings the
// paste adds or overwrites and the drawing-id counters; for new levels the removal of the
// levels, which also takes back their ids. Damage that shows only while pasting runs that undo
// at once, so a refused drop leaves the scene as it was.
#include "commands/detail/dropCells.h"

#include "commands/DC_AddCellsCommand.h"
#include "commands/DC_DrawingRefList.h"
#include "commands/DC_RemoveCellsCommand.h"
#include "commands/DC_RemoveDrawingCommand.h"
#include "commands/DD_CellItrDragAdapter.h"
#include "commands/DD_CellSnapshot.h"
#include "commands/DD_DragObject.h"
#include "commands/DD_DroppedLevels.h"
#include "commands/DD_RemoveDroppedLevelsCommand.h"
#include "commands/detail/DrawingIdCounterCommand.h"
#include "commands/detail/selectedColumns.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DD_DragDataStore.h"
#include "scene/DD_DragFrame.h"
#include "scene/DD_DragSequence.h"
#include "scene/DD_SharedCellsBank.h"
#include "scene/DD_SharedCellsBankList.h"

#include "platform/UT_ComplexCommand.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"

#include <algorithm>
#include <climits>
#include <map>
#include <set>

namespace {

// The drawing ids of a drawing level's bank.
[[nodiscard]] std::set<std::int32_t> drawingIds(const AS_DrawingLevelObj& level) {
    std::set<std::int32_t> ids;
    if (level.GetBank() == nullptr) return ids;
    for (auto it = level.DrawingsBegin(); it != level.DrawingsEnd(); ++it) ids.insert(it->first);
    return ids;
}

[[nodiscard]] std::unique_ptr<DD_DragDataStore> copyOf(DD_DragDataStore& store) {
    auto copy = std::make_unique<DD_DragDataStore>();
    copy->GetMemFile().Append(store.GetMemFile().GetData(), static_cast<std::size_t>(store.GetSize()));
    copy->GetMemFile().Rewind();
    copy->GetArchive().SetVersion(store.GetArchive().GetVersion());
    return copy;
}

// One dragged level and the existing column it goes to.
struct PasteTarget {
    AS_DopeSheetLevelObj* level = nullptr;
    DD_DragLevel* dragged = nullptr;
    DD_DragLevelDescriptor* descriptor = nullptr;
    std::int32_t column = 0;  // in the plan's view kind
};

// The frames a drop covers, checked: the drag's first frame and the block's length.
struct DroppedFrames {
    std::int32_t firstFrame = 0;
    std::int32_t pasted = 0;
};

// The dragged frames when the lists agree, every run lies in the drag's bounds and the block
// stays in range at the frame; nothing otherwise.
[[nodiscard]] std::optional<DroppedFrames> checkFrames(const DD_DragLevelList& levels,
                                                       const DD_DragLevelDescriptorList& descriptors,
                                                       std::int32_t frame) {
    if (levels.Count() == 0 || levels.Count() != descriptors.Count() || frame < 0) return std::nullopt;
    std::int32_t firstColumn = 0;
    std::int32_t lastColumn = 0;
    std::int32_t endFrame = 0;
    DroppedFrames frames;
    descriptors.GetBounds(firstColumn, frames.firstFrame, lastColumn, endFrame);
    const std::int64_t length = static_cast<std::int64_t>(endFrame) - frames.firstFrame;
    if (length <= 0 || length > kMostPastedFrames) return std::nullopt;
    for (std::int32_t i = 0; i < levels.Count(); ++i) {
        const DD_DragLevelDescriptor* descriptor = descriptors.LevelAt(i);
        if (descriptor == nullptr || levels.At(i) == nullptr) return std::nullopt;
        for (std::int32_t k = 0; k < descriptor->RunCount(); ++k) {
            const auto [start, count] = descriptor->GetRun(k);
            if (count < 0 || start < frames.firstFrame || static_cast<std::int64_t>(start) + count > endFrame)
                return std::nullopt;
        }
    }
    frames.pasted = static_cast<std::int32_t>(length);
    if (static_cast<std::int64_t>(frame) + frames.pasted > INT32_MAX - kMostPastedFrames) return std::nullopt;
    return frames;
}

// A paste onto existing columns, checked against the scene before anything changes.
struct PastePlan {
    const DD_DragLevelList* levels = nullptr;
    const DD_DragLevelDescriptorList* descriptors = nullptr;
    DS_PasteOptions options;
    std::int32_t kind = 0;
    std::int32_t firstColumn = 0;  // lowest and highest target column
    std::int32_t lastColumn = 0;
    std::int32_t frame = 0;
    DroppedFrames frames;
    std::vector<PasteTarget> targets;
    std::vector<DD_DropTarget> records;
};

// The part of a paste's undo taken before it: the cells the paste covers put back as they
// were (over), or only the levels kept whole (insert: the inserted cells are removed later).
[[nodiscard]] std::unique_ptr<UT_ComplexCommand> undoOfCells(CAnimationSetObj* project, bool notify,
                                                            const AS_CellIterator& block, const PastePlan& plan,
                                                            std::int32_t sceneNumber) {
    auto cellsUndo = std::make_unique<UT_ComplexCommand>();
    DS_PasteOptions over = plan.options;
    over.pasteMode = DS_PasteOptions::kOverwrite;
    DS_CellCopyOptions copyOptions;
    copyOptions.fromCommand = true;
    if (plan.options.pasteMode != DS_PasteOptions::kInsert) {
        cellsUndo->Add(std::make_unique<DC_AddCellsCommand>(project, notify, block, over, copyOptions, sceneNumber));
        return cellsUndo;
    }
    // Levels kept whole (pegs, sounds, media) are put back whole; inserting into them moves
    // keys and clips that a removal would not move back exactly.
    const std::int32_t lastFrame = plan.frame + plan.frames.pasted - 1;
    for (const PasteTarget& target : plan.targets)
        if (isKeptWhole(*target.level))
            cellsUndo->Add(std::make_unique<DC_AddCellsCommand>(
                project, notify, selectColumnFrames(block, target.column, plan.frame, lastFrame), over, copyOptions,
                sceneNumber));
    return cellsUndo;
}

// What the drawing levels held before a paste, and the undo of the paste built from it: the
// drawings the paste added go again, drawings it overwrote get their content back, then the
// cells are put back and, last of all, the banks' id counters.
class PasteUndoBuilder {
public:
    PasteUndoBuilder(CAnimationSetObj* project, CDopeSheetObj& scene, bool notify, std::int32_t sceneNumber,
                     const AS_CellIterator& block, const PastePlan& plan)
        : m_project(project), m_scene(scene), m_notify(notify), m_sceneNumber(sceneNumber), m_block(block),
          m_plan(plan) {
        for (const PasteTarget& target : plan.targets) {
            auto* drawings = dynamic_cast<AS_DrawingLevelObj*>(target.level);
            m_exposuresBefore.push_back(drawings != nullptr ? drawings->GetExposureCount() : -1);
            if (drawings == nullptr) continue;
            m_drawingsBefore.emplace(drawings, drawingIds(*drawings));
            if (drawings->GetBank() != nullptr) m_countersBefore.emplace(drawings, drawings->GetBank()->GetNextDrawingId());
        }
    }

    // Called once: takes the pasting commands and the cells' undo into the result.
    [[nodiscard]] std::unique_ptr<UT_ComplexCommand> Make(const DD_SharedCellsBankList& banks,
                                                          std::unique_ptr<UT_ComplexCommand> group,
                                                          std::unique_ptr<UT_ComplexCommand> cellsUndo) const {
        DC_DrawingRefList refs = ChangedDrawings(banks);
        AddCellRemovals(*cellsUndo);
        auto undo = std::make_unique<UT_ComplexCommand>();
        for (const auto& [level, counter] : m_countersBefore)
            if (level->GetBank() != nullptr && level->GetBank()->GetNextDrawingId() != counter)
                undo->Add(std::make_unique<DrawingIdCounterCommand>(m_project, m_sceneNumber, level->GetCommonId(),
                                                                    counter));
        if (refs.GetCount() > 0)
            undo->Add(std::make_unique<DC_RemoveDrawingCommand>(m_project, refs, m_notify, m_block, m_sceneNumber));
        undo->Add(std::move(group));
        undo->Add(std::move(cellsUndo));
        return undo;
    }

private:
    // The drawings the paste added, and those it overwrote with the content they had.
    [[nodiscard]] DC_DrawingRefList ChangedDrawings(const DD_SharedCellsBankList& banks) const {
        DC_DrawingRefList refs;
        const std::int32_t sceneNumber = m_scene.GetNumber();
        const auto listed = [&](std::int32_t contentId, std::int32_t id) {
            for (std::size_t r = 0; r < refs.GetCount(); ++r)
                if (refs[r] == DC_DrawingRef(sceneNumber, contentId, id)) return true;
            return false;
        };
        for (const auto& [level, before] : m_drawingsBefore) {
            for (const std::int32_t id : drawingIds(*level))
                if (before.count(id) == 0) refs.AddRef(sceneNumber, level->GetCommonId(), id);
            DD_SharedCellsBank* bank = banks.Find(level->GetName());
            if (bank == nullptr) continue;
            for (const PasteTarget& target : m_plan.targets) {
                if (target.level != level || target.dragged == nullptr) continue;
                for (std::int32_t k = 0; k < target.dragged->ItemCount(); ++k) {
                    const auto* sequence = dynamic_cast<const DD_DragSequence*>(target.dragged->GetItem(k));
                    for (std::size_t f = 0; sequence != nullptr && f < sequence->Count(); ++f) {
                        const auto* draggedFrame = dynamic_cast<const DD_DragFrame*>(sequence->At(f));
                        if (draggedFrame == nullptr) continue;
                        DD_DragDataStore* replaced = bank->GetReplacedData(draggedFrame->GetDrawingName());
                        const std::int32_t id = bank->GetDrawingId(draggedFrame->GetDrawingName());
                        if (replaced == nullptr || id < 0 || before.count(id) == 0 || listed(level->GetCommonId(), id))
                            continue;
                        refs.AddRefWithData(DC_DrawingRef(sceneNumber, level->GetCommonId(), id), copyOf(*replaced));
                    }
                }
            }
        }
        return refs;
    }

    // Removals of the cells the paste added: a drawing level's new exposures (also the empty
    // cells before them), or the inserted frames of the other levels not kept whole.
    void AddCellRemovals(UT_ComplexCommand& cellsUndo) const {
        const DS_PasteOptions& options = m_plan.options;
        const bool inserting = options.pasteMode == DS_PasteOptions::kInsert;
        for (std::size_t i = 0; i < m_plan.targets.size(); ++i) {
            const PasteTarget& target = m_plan.targets[i];
            const auto* drawings = dynamic_cast<const AS_DrawingLevelObj*>(target.level);
            std::int32_t from = m_plan.frame;
            std::int32_t count = m_plan.frames.pasted;
            if (drawings != nullptr) {
                const std::int32_t before = m_exposuresBefore[i];
                const std::int32_t added = drawings->GetExposureCount() - before;
                from = inserting ? std::min(m_plan.frame, before) : before;
                count = added;
            } else if (!inserting || isKeptWhole(*target.level)) {
                count = 0;
            }
            if (count <= 0) continue;
            const DS_PasteOptions removal = inserting ? options.ConvertedModes() : closeUpOptions();
            cellsUndo.Add(std::make_unique<DC_RemoveCellsCommand>(
                m_project, m_notify, selectColumnFrames(m_block, target.column, from, from + count - 1), removal,
                m_sceneNumber, -1));
        }
    }

    CAnimationSetObj* m_project;
    CDopeSheetObj& m_scene;
    bool m_notify;
    std::int32_t m_sceneNumber;
    const AS_CellIterator& m_block;
    const PastePlan& m_plan;
    std::vector<std::int32_t> m_exposuresBefore;
    std::map<AS_DrawingLevelObj*, std::set<std::int32_t>> m_drawingsBefore;
    std::map<AS_DrawingLevelObj*, std::int32_t> m_countersBefore;
};

// Maps dragged level i onto columns[i] and checks the kinds, the frames and the headers.
[[nodiscard]] std::optional<PastePlan> planPaste(const DD_DragLevelList& levels,
                                                 const DD_DragLevelDescriptorList& descriptors,
                                                 const DropCellsTarget& target,
                                                 const std::vector<AS_ViewPosition>& columns) {
    if (columns.size() != static_cast<std::size_t>(levels.Count()) || columns.empty()) return std::nullopt;
    PastePlan plan;
    plan.levels = &levels;
    plan.descriptors = &descriptors;
    plan.options = target.options;
    plan.frame = target.frame;
    plan.kind = columns.front().kind;
    const std::optional<DroppedFrames> frames = checkFrames(levels, descriptors, target.frame);
    if (!frames) return std::nullopt;
    plan.frames = *frames;

    std::string targetTags;
    plan.firstColumn = INT32_MAX;
    plan.lastColumn = -1;
    for (std::int32_t i = 0; i < levels.Count(); ++i) {
        const AS_ViewPosition column = columns[static_cast<std::size_t>(i)];
        AS_DopeSheetLevelObj* level = column.kind == plan.kind ? target.order->GetViewLevel(column) : nullptr;
        // A list read from damaged bytes may hold an empty entry: nothing is pasted.
        if (level == nullptr || levels.At(i) == nullptr) return std::nullopt;
        targetTags += DD_GetLevelKindTag(level);
        plan.firstColumn = std::min(plan.firstColumn, column.index);
        plan.lastColumn = std::max(plan.lastColumn, column.index);
        plan.targets.push_back({level, levels.At(i), descriptors.LevelAt(i), column.index});
        DD_DraggedLevelHeader header;
        try {
            header = DD_MatchDraggedLevel(*levels.At(i));
        } catch (const DB_Exception&) {
            return std::nullopt;
        }
        plan.records.push_back({level->GetId(), level->GetCommonId(), header.contentId});
    }
    if (!DD_DropKindFits(descriptors.GetKindTags(), targetTags, 0)) return std::nullopt;
    return plan;
}

// Moves the application's current cell to the pasted cells (the block when nothing was
// pasted) and, when asked, tells the scene's observers that cells changed.
void showPastedCells(const DropCellsTarget& target, const AS_CellIterator& block, AS_CellRef first, AS_CellRef last,
                     std::int32_t kind, bool notifyCells) {
    AS_CellIterator pasted(block);
    if (first.frame >= 0) {
        // The corners count columns of the composition; the iterator shows them in the view.
        const AS_ViewPosition from = target.order->ToViewPosition(kind, first.column);
        const AS_ViewPosition to = target.order->ToViewPosition(kind, last.column);
        if (from.index >= 0 && to.index >= 0) {
            pasted.SetSelection(kind, first.frame, std::min(from.index, to.index), last.frame,
                                std::max(from.index, to.index));
            pasted.SetCurrentCell(first.frame, kind, from.index);
        }
    }
    AS_CellIteratorObservable::GetGlobal().AssignSelection(pasted);
    if (!notifyCells) return;
    if (AS_DopeSheetNotifProxy* broadcaster = target.project->GetNotifProxy())
        broadcaster->NotifyCellsChange(nullptr, AS_DopeSheetUpdateData::kCodeCellsChanged, pasted);
}

}  // namespace

void draggedCellBounds(const DD_DragLevelDescriptorList& descriptors, std::int32_t& columns, std::int32_t& frames) {
    std::int32_t firstColumn = 0;
    std::int32_t firstFrame = 0;
    std::int32_t lastColumn = 0;
    std::int32_t endFrame = 0;
    descriptors.GetBounds(firstColumn, firstFrame, lastColumn, endFrame);
    columns = descriptors.Count();
    frames = std::max(endFrame - firstFrame, 0);
}

std::unique_ptr<UT_Command> dropCellsOnColumns(const DD_DragLevelList& levels,
                                               const DD_DragLevelDescriptorList& descriptors,
                                               const DropCellsTarget& target,
                                               const std::vector<AS_ViewPosition>& columns, bool notifyCells) {
    if (target.project == nullptr || target.scene == nullptr || target.order == nullptr) return nullptr;
    const std::optional<PastePlan> plan = planPaste(levels, descriptors, target, columns);
    if (!plan) return nullptr;
    CDopeSheetObj& scene = *target.scene;
    const std::int32_t sceneNumber = scene.GetNumber();
    const bool notify = target.apply;

    // Targets that end before the drop are extended first; the cells' undo sees them extended.
    std::unique_ptr<UT_ComplexCommand> extension =
        DD_ExtendTargetLevels(plan->options, plan->records, plan->frame, scene, *target.order, target.project);

    AS_CellIterator block(&scene, target.order);
    block.SetSelection(plan->kind, plan->frame, plan->firstColumn, plan->frame + plan->frames.pasted - 1,
                       plan->lastColumn);
    block.SetCurrentCell(plan->frame, plan->kind, columns.front().index);
    std::unique_ptr<UT_ComplexCommand> cellsUndo = undoOfCells(target.project, notify, block, *plan, sceneNumber);
    const PasteUndoBuilder undoBuilder(target.project, scene, notify, sceneNumber, block, *plan);

    DD_SharedCellsBankList banks;
    auto group = std::make_unique<UT_ComplexCommand>();
    AS_CellRef first(-1, 1, -1);
    AS_CellRef last(-1, 1, -1);
    const bool pasted = DD_PasteDroppedLevels(levels, descriptors, plan->options, scene, target.project, *target.order,
                                              plan->frame, plan->records, false, first, last, banks, *group);
    auto undo = std::make_unique<UT_ComplexCommand>();
    undo->Add(std::move(extension));  // undone last
    undo->Add(undoBuilder.Make(banks, std::move(group), std::move(cellsUndo)));
    if (!pasted) {
        // Damage that shows only while pasting: what was pasted goes again.
        (void)undo->Execute();
        return nullptr;
    }
    if (target.apply) showPastedCells(target, block, first, last, plan->kind, notifyCells);
    return undo;
}

std::unique_ptr<UT_Command> dropCellsAsNewLevels(const DD_DragLevelList& levels,
                                                 const DD_DragLevelDescriptorList& descriptors,
                                                 const DropCellsTarget& target, std::int32_t kind, std::int32_t column,
                                                 bool asChildren) {
    if (target.project == nullptr || target.scene == nullptr || target.order == nullptr) return nullptr;
    if (!checkFrames(levels, descriptors, target.frame)) return nullptr;
    CDopeSheetObj& scene = *target.scene;
    const std::int32_t counterBefore = scene.GetLevelIdCounter();
    std::vector<DD_DropTarget> records;
    if (!DD_InsertDroppedLevels(levels, descriptors, scene, *target.order, true, kind, column, asChildren, records))
        return nullptr;
    std::vector<std::int32_t> ids;
    std::vector<std::int32_t> contentIds;
    for (const DD_DropTarget& record : records) {
        ids.push_back(record.levelId);
        contentIds.push_back(record.contentId);
    }
    std::sort(contentIds.begin(), contentIds.end());
    contentIds.erase(std::unique(contentIds.begin(), contentIds.end()), contentIds.end());

    DD_SharedCellsBankList banks;
    auto group = std::make_unique<UT_ComplexCommand>();
    AS_CellRef first(-1, 1, -1);
    AS_CellRef last(-1, 1, -1);
    if (!DD_PasteDroppedLevels(levels, descriptors, target.options, scene, target.project, *target.order,
                               target.frame, records, true, first, last, banks, *group)) {
        (void)group->Execute();
        scene.DiscardAddedLevels(ids, counterBefore);
        return nullptr;
    }
    std::unique_ptr<UT_Command> removal = std::make_unique<DD_RemoveDroppedLevelsCommand>(
        target.project, true, scene.GetNumber(), ids, counterBefore, scene.GetLevelIdCounter());
    if (target.apply && target.options.pasteMode != DS_PasteOptions::kMerge)
        if (AS_DopeSheetNotifProxy* broadcaster = target.project->GetNotifProxy())
            broadcaster->NotifyLevelsChange(nullptr, AS_DopeSheetUpdateData::kCodeLevelsAdded, &scene, ids, contentIds);
    if (group->IsEmpty()) return removal;
    auto undo = std::make_unique<UT_ComplexCommand>();
    undo->Add(std::move(group));  // undone after the levels went
    undo->Add(std::move(removal));
    return undo;
}
