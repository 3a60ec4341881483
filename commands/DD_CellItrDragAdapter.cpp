#include "commands/DD_CellItrDragAdapter.h"

#include "commands/DC_AddCellsCommand.h"
#include "commands/DC_DrawingRefList.h"
#include "commands/DC_RemoveCellsCommand.h"
#include "commands/DC_RemoveDrawingCommand.h"
#include "commands/DD_CellSnapshot.h"
#include "commands/detail/DrawingIdCounterCommand.h"
#include "commands/detail/selectedColumns.h"

#include "scene/AS_BaseLevelElement.h"
#include "scene/AS_CellIterator.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_CopyCellsArgs.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_PasteCellsArgs.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DD_DragDataStore.h"
#include "scene/DD_DragFrame.h"
#include "scene/DD_DragObjectTable.h"
#include "scene/DD_DragSequence.h"
#include "scene/DD_SharedCellsBank.h"
#include "scene/DD_SharedCellsBankList.h"
#include "scene/MMX_SoundData.h"

#include "platform/UT_ComplexCommand.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include <algorithm>
#include <climits>
#include <map>
#include <optional>
#include <set>

namespace {

// The first version whose dragged level header carries the content id.
constexpr std::int32_t kContentIdVersion = 41;

[[nodiscard]] std::unique_ptr<DD_DragLevelDescriptor> descriptorFor(const AS_DopeSheetLevelObj& level,
                                                                    std::int32_t depth) {
    switch (level.GetKind()) {
        case AS_DopeSheetLevelObj::kVectorDrawing: return std::make_unique<DD_DragVectorLevelDescriptor>(depth);
        case AS_DopeSheetLevelObj::kBitmapDrawing: return std::make_unique<DD_DragBitmapLevelDescriptor>(depth);
        case AS_DopeSheetLevelObj::kMediaLink: return std::make_unique<DD_DragMediaLinkLevelDescriptor>(depth);
        case AS_DopeSheetLevelObj::kSound: return std::make_unique<DD_DragSoundLevelDescriptor>(depth);
        case AS_DopeSheetLevelObj::kCamera: return std::make_unique<DD_DragCameraLevelDescriptor>(depth);
        case AS_DopeSheetLevelObj::kPeg: return std::make_unique<DD_DragPegLevelDescriptor>(depth);
        case AS_DopeSheetLevelObj::kEffect: return std::make_unique<DD_DragEffectLevelDescriptor>(depth);
        case AS_DopeSheetLevelObj::kParamGroup: return std::make_unique<DD_DragParamGroupLevelDescriptor>(depth);
        default: return nullptr;
    }
}

// The selected columns, or the current column alone without a selection.
[[nodiscard]] std::vector<std::int32_t> dragColumns(const AS_CellIterator& selection) {
    if (!selection.GetSelection().IsEmpty()) return selection.GetSelection().GetColumns();
    if (selection.GetCurrentColumn() < 0) return {};
    return {selection.GetCurrentColumn()};
}

[[nodiscard]] std::int32_t viewKindOf(const AS_CellIterator& cell) {
    return cell.GetSelection().IsEmpty() ? cell.GetCurrentViewKind() : cell.GetSelectionViewKind();
}

// The content id a dragged level's header names; -1 when its data says nothing.
[[nodiscard]] std::int32_t draggedContentId(const DD_DragLevel& level) {
    auto* store = dynamic_cast<DD_DragDataStore*>(level.GetLevelData());
    if (store == nullptr) return -1;
    store->Rewind();
    DB_Archive& archive = store->GetArchive();
    const std::int32_t levelId = archive.ReadInt32();
    (void)archive.ReadString();
    return archive.GetVersion() >= kContentIdVersion ? archive.ReadInt32() : levelId;
}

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

// What the reading found: one target per dragged level, with its runs checked.
struct PasteTarget {
    AS_DopeSheetLevelObj* level = nullptr;
    DD_DragLevel* dragged = nullptr;
    DD_DragLevelDescriptor* descriptor = nullptr;
};

}  // namespace

DD_CellItrDragAdapter::DD_CellItrDragAdapter(std::unique_ptr<CPersistentObjBase> content,
                                             std::unique_ptr<DD_DragObjectDescriptor> descriptor,
                                             std::unique_ptr<CPersistentObjBase> dataObject)
    : DD_DragObject(std::move(content), std::move(descriptor), std::move(dataObject)) {}

DD_CellItrDragAdapter::DD_CellItrDragAdapter(const AS_CellIterator& selection, const DS_CellCopyOptions& copyOptions) {
    const std::vector<std::int32_t> columns = dragColumns(selection);
    const std::int32_t kind = viewKindOf(selection);
    const std::int32_t first = selection.GetSelection().IsEmpty() ? selection.GetCurrentFrame()
                                                                   : selection.GetSelection().FirstFrame();
    const std::int32_t last = selection.GetSelection().IsEmpty() ? first : selection.GetSelection().LastFrame();
    std::vector<AS_ViewPosition> positions;
    for (const std::int32_t column : columns) positions.push_back(AS_ViewPosition{kind, column});
    // A current cell before the first frame drags the levels without frames.
    Build(selection.GetScene(), selection.GetCompositionOrder(), positions, first, first >= 0 ? last : first - 1,
          copyOptions);
}

DD_CellItrDragAdapter::DD_CellItrDragAdapter(CDopeSheetObj* scene, AS_CompositionOrder* order,
                                             const std::vector<AS_ViewPosition>& columns, std::int32_t firstFrame,
                                             std::int32_t lastFrame, const DS_CellCopyOptions& copyOptions) {
    Build(scene, order, columns, firstFrame, lastFrame, copyOptions);
}

void DD_CellItrDragAdapter::Build(CDopeSheetObj* scene, AS_CompositionOrder* order,
                                  const std::vector<AS_ViewPosition>& columns, std::int32_t first, std::int32_t last,
                                  const DS_CellCopyOptions& copyOptions) {
    if (scene == nullptr || order == nullptr || columns.empty()) return;
    const std::int64_t frameCount = static_cast<std::int64_t>(last) - first + 1;
    const std::int32_t n =
        frameCount > 0 && first >= 0 ? static_cast<std::int32_t>(std::min<std::int64_t>(frameCount, INT32_MAX)) : 0;

    std::vector<AS_DopeSheetLevelObj*> levels;
    for (const AS_ViewPosition& column : columns) levels.push_back(order->GetViewLevel(column));
    UT_String name = levels.front() != nullptr ? levels.front()->GetName() : UT_String();
    for (std::size_t i = 1; i < levels.size(); ++i)
        if (dynamic_cast<AS_BaseLevelElement*>(levels[i]) != nullptr) {
            name = levels[i]->GetName();
            break;
        }

    auto descriptors = std::make_unique<DD_DragLevelDescriptorList>();
    auto bitmaps = std::make_unique<DD_DragBmpList>();
    auto dragged = std::make_unique<DD_DragLevelList>(name, scene->GetNumber());
    // One table for the whole drag: a drawing that several columns share is written once.
    DD_DragObjectTable table;
    DD_FileNameCollector fileNames;
    AS_SoundList sounds;
    DS_PasteOptions written;
    std::map<std::int32_t, std::int32_t> depths;
    std::int32_t withoutFrames = 0;
    std::int32_t withFrames = 0;
    for (AS_DopeSheetLevelObj* level : levels) {
        if (level == nullptr) continue;
        std::int32_t depth = 1;
        const std::int32_t parent = order->GetParentIndexOfLevel(level->GetId());
        if (parent >= 0) {
            const auto found = depths.find(order->GetLevelIdAt(parent));
            if (found != depths.end()) depth = found->second + 1;
        }
        depths[level->GetId()] = depth;
        std::unique_ptr<DD_DragLevelDescriptor> descriptor = descriptorFor(*level, depth);
        if (descriptor == nullptr) continue;
        auto draggedLevel = std::make_unique<DD_DragLevel>();
        draggedLevel->SetLevelData(level->CreateDragData());
        if (n > 0) {
            descriptor->AddRun(first, n);
            AS_CopyCellsArgs args;
            args.firstFrame = first;
            args.count = n;
            args.dragTable = &table;
            args.withoutContent = copyOptions.fromCommand;
            args.keepOffset = copyOptions.wholeElement;
            args.contextValue = scene->GetNumber();
            args.options = &written;
            args.fileNames = &fileNames;
            args.sounds = &sounds;
            std::unique_ptr<CPersistentObjBase> cells = level->CopyCells(args);
            if (cells != nullptr && !isRegistered(*cells)) cells.reset();
            draggedLevel->Add(std::move(cells));
            ++withFrames;
        } else {
            if (withFrames > 0) {
                descriptors->AddGroup(withoutFrames, withFrames);
                withoutFrames = withFrames = 0;
            }
            ++withoutFrames;
        }
        descriptors->Add(std::move(descriptor));
        dragged->Add(std::move(draggedLevel));
    }
    if (withFrames > 0) descriptors->AddGroup(withoutFrames, withFrames);
    for (const auto& [stored, path] : fileNames) bitmaps->SetFile(stored, path);
    Set(std::move(dragged), std::move(descriptors), std::move(bitmaps));
}

namespace {

// The cell-data stream of the adapter's drag, rewound; an adapter with nothing to drag writes
// an empty list of levels.
std::unique_ptr<DB_MemFile> streamOf(const DD_CellItrDragAdapter& adapter, const DS_PasteOptions& options) {
    auto file = std::make_unique<DB_MemFile>();
    DB_Archive archive(file.get(), true);
    archive.SetVersion(DD_DragObject::kVersion);
    DS_PasteOptions written = options;
    written.drawingMode = 2;
    if (adapter.GetDescriptor() != nullptr) {
        (void)DD_WriteCellData(archive, adapter, written);
    } else {
        const DD_DragObject empty(std::make_unique<DD_DragLevelList>(), std::make_unique<DD_DragLevelDescriptorList>(),
                                  std::make_unique<DD_DragBmpList>());
        (void)DD_WriteCellData(archive, empty, written);
    }
    file->Rewind();
    return file;
}

}  // namespace

std::unique_ptr<DB_MemFile> DD_CopyCellsToStream(const AS_CellIterator& selection, const DS_CellCopyOptions& copyOptions,
                                                 const DS_PasteOptions& options) {
    DD_RegisterDragTypes();
    return streamOf(DD_CellItrDragAdapter(selection, copyOptions), options);
}

std::unique_ptr<DB_MemFile> DD_CopyRangeToStream(CDopeSheetObj* scene, AS_CompositionOrder* order,
                                                 const std::vector<AS_ViewPosition>& columns, std::int32_t firstFrame,
                                                 std::int32_t lastFrame, const DS_CellCopyOptions& copyOptions,
                                                 const DS_PasteOptions& options) {
    DD_RegisterDragTypes();
    return streamOf(DD_CellItrDragAdapter(scene, order, columns, firstFrame, lastFrame, copyOptions), options);
}

std::string DD_GetColumnKindTags(const AS_CompositionOrder& order, const std::vector<AS_ViewPosition>& columns) {
    std::string tags;
    for (const AS_ViewPosition& column : columns) tags += DD_GetLevelKindTag(order.GetViewLevel(column));
    return tags;
}

namespace {

// A paste read and checked against the scene, before anything changes: the dragged object,
// where its block lands (view kind, first column, first frame) and the level each dragged
// column goes to.
struct PastePlan {
    std::unique_ptr<DD_DragObject> object;
    DS_PasteOptions options;
    std::int32_t kind = 0;
    std::int32_t firstColumn = 0;
    std::int32_t frame = 0;
    std::int32_t firstFrame = 0;  // of the dragged runs
    std::int32_t pasted = 0;      // frames the block covers
    std::vector<PasteTarget> targets;
};

// Checks that the dragged kinds fit the columns from plan.firstColumn on, that every run
// lies in the dragged bounds and that the block stays in range; fills in the targets.
[[nodiscard]] bool placePaste(AS_CompositionOrder& order, PastePlan& plan) {
    const DD_DragLevelList* dragged = plan.object->GetDragLevels();
    const DD_DragLevelDescriptorList* descriptors = plan.object->GetLevelDescriptors();
    std::string targetTags;
    for (std::int32_t c = 0; c < order.GetViewCount(plan.kind); ++c)
        targetTags += DD_GetLevelKindTag(order.GetViewLevel(AS_ViewPosition{plan.kind, c}));
    if (!DD_DropKindFits(descriptors->GetKindTags(), targetTags, plan.firstColumn)) return false;

    std::int32_t boundColumn = 0;
    std::int32_t lastColumn = 0;
    std::int32_t endFrame = 0;
    descriptors->GetBounds(boundColumn, plan.firstFrame, lastColumn, endFrame);
    const std::int64_t length = static_cast<std::int64_t>(endFrame) - plan.firstFrame;
    if (length <= 0 || length > kMostPastedFrames) return false;

    for (std::int32_t i = 0; i < dragged->Count(); ++i) {
        PasteTarget target{order.GetViewLevel(AS_ViewPosition{plan.kind, plan.firstColumn + i}), dragged->At(i),
                           descriptors->LevelAt(i)};
        if (target.level == nullptr || target.descriptor == nullptr) return false;
        for (std::int32_t k = 0; k < target.descriptor->RunCount(); ++k) {
            const auto [start, count] = target.descriptor->GetRun(k);
            if (count < 0 || start < plan.firstFrame || static_cast<std::int64_t>(start) + count > endFrame)
                return false;
        }
        plan.targets.push_back(target);
    }
    plan.pasted = static_cast<std::int32_t>(length);
    return static_cast<std::int64_t>(plan.frame) + plan.pasted <= INT32_MAX - kMostPastedFrames;
}

// Reads the dragged object and places it at the cell's selection (or current cell); nothing
// when the archive is damaged or the block does not fit.
[[nodiscard]] std::optional<PastePlan> planPaste(const AS_CellIterator& cell, DB_Archive& archive,
                                                 const DS_PasteOptions& options, bool keepOptions) {
    AS_CompositionOrder* order = cell.GetCompositionOrder();
    PastePlan plan;
    plan.options = options;
    try {
        plan.object = DD_ReadCellData(archive, plan.options, keepOptions);
    } catch (const DB_Exception&) {
        return std::nullopt;
    }
    const DD_DragLevelList* dragged = plan.object->GetDragLevels();
    const DD_DragLevelDescriptorList* descriptors = plan.object->GetLevelDescriptors();
    if (dragged == nullptr || descriptors == nullptr || dragged->Count() == 0 ||
        dragged->Count() != descriptors->Count())
        return std::nullopt;

    plan.kind = viewKindOf(cell);
    const AS_CellSelection& selection = cell.GetSelection();
    plan.firstColumn = selection.IsEmpty() ? cell.GetCurrentColumn() : selection.MinColumn();
    plan.frame = selection.IsEmpty() || selection.FirstFrame() < 0 ? cell.GetCurrentFrame() : selection.FirstFrame();
    if (plan.firstColumn < 0 || plan.frame < 0) return std::nullopt;
    if (!placePaste(*order, plan)) return std::nullopt;
    return plan;
}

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
    const std::int32_t lastFrame = plan.frame + plan.pasted - 1;
    for (std::size_t i = 0; i < plan.targets.size(); ++i)
        if (isKeptWhole(*plan.targets[i].level))
            cellsUndo->Add(std::make_unique<DC_AddCellsCommand>(
                project, notify,
                selectColumnFrames(block, plan.firstColumn + static_cast<std::int32_t>(i), plan.frame, lastFrame),
                over, copyOptions, sceneNumber));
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
            const std::int32_t column = m_plan.firstColumn + static_cast<std::int32_t>(i);
            const auto* drawings = dynamic_cast<const AS_DrawingLevelObj*>(m_plan.targets[i].level);
            std::int32_t from = m_plan.frame;
            std::int32_t count = m_plan.pasted;
            if (drawings != nullptr) {
                const std::int32_t before = m_exposuresBefore[i];
                const std::int32_t added = drawings->GetExposureCount() - before;
                from = inserting ? std::min(m_plan.frame, before) : before;
                count = added;
            } else if (!inserting || isKeptWhole(*m_plan.targets[i].level)) {
                count = 0;
            }
            if (count <= 0) continue;
            const DS_PasteOptions removal = inserting ? options.ConvertedModes() : closeUpOptions();
            cellsUndo.Add(std::make_unique<DC_RemoveCellsCommand>(m_project, m_notify,
                                                                  selectColumnFrames(m_block, column, from, from + count - 1),
                                                                  removal, m_sceneNumber, -1));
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

// Pastes every dragged run into its level; throws DB_Exception on damage found only now.
void pasteRuns(CAnimationSetObj* project, CDopeSheetObj& scene, AS_CompositionOrder& order, const PastePlan& plan,
               DD_DragObjectTable& table, DD_SharedCellsBankList& banks, AS_SoundList& sounds,
               UT_ComplexCommand& group) {
    const DD_DragLevelList* dragged = plan.object->GetDragLevels();
    for (const PasteTarget& target : plan.targets) {
        if (target.dragged == nullptr) continue;
        DS_PasteOptions levelOptions = plan.options;
        levelOptions.velocity = true;
        if (levelOptions.drawingMode == 2) {
            const bool sameContent = scene.GetNumber() == dragged->GetSceneNumber() &&
                                     target.level->GetCommonId() == draggedContentId(*target.dragged);
            levelOptions.drawingMode = sameContent ? 1 : 0;
        }
        for (std::int32_t k = 0; k < target.descriptor->RunCount(); ++k) {
            const auto [start, count] = target.descriptor->GetRun(k);
            CPersistentObjBase* item = k < target.dragged->ItemCount() ? target.dragged->GetItem(k) : nullptr;
            if (item == nullptr) continue;
            AS_PasteCellsArgs args;
            args.firstFrame = start + plan.frame - plan.firstFrame;
            args.count = count;
            args.dragData = item;
            args.options = &levelOptions;
            args.dragTable = &table;
            args.banks = &banks;
            args.sounds = &sounds;
            args.contextValue = scene.GetNumber();
            args.compositionOrder = &order;
            args.project = project;
            args.commandGroup = &group;
            (void)target.level->PasteCells(args);
        }
    }
}

}  // namespace

std::unique_ptr<UT_Command> DD_PasteCellData(CAnimationSetObj* project, const AS_CellIterator& cell, DB_Archive& archive,
                                             const DS_PasteOptions& options, bool keepOptions, bool notify,
                                             std::int32_t sceneNumber, std::int32_t& columns, std::int32_t& frames) {
    columns = frames = 0;
    DD_RegisterDragTypes();
    CDopeSheetObj* scene = cell.GetScene();
    AS_CompositionOrder* order = cell.GetCompositionOrder();
    if (project == nullptr || scene == nullptr || order == nullptr) return nullptr;

    // Everything is read and checked before the scene changes.
    const std::optional<PastePlan> plan = planPaste(cell, archive, options, keepOptions);
    if (!plan) return nullptr;
    const auto draggedColumns = static_cast<std::int32_t>(plan->targets.size());

    // The block the paste covers, and its undo taken from the state before it.
    AS_CellIterator block(cell);
    block.SetSelection(plan->kind, plan->frame, plan->firstColumn, plan->frame + plan->pasted - 1,
                       plan->firstColumn + draggedColumns - 1);
    block.SetCurrentCell(plan->frame, plan->kind, plan->firstColumn);
    std::unique_ptr<UT_ComplexCommand> cellsUndo = undoOfCells(project, notify, block, *plan, sceneNumber);
    const PasteUndoBuilder undoBuilder(project, *scene, notify, sceneNumber, block, *plan);

    DD_DragObjectTable table;
    DD_SharedCellsBankList banks;
    AS_SoundList sounds;
    auto group = std::make_unique<UT_ComplexCommand>();
    try {
        pasteRuns(project, *scene, *order, *plan, table, banks, sounds, *group);
    } catch (const DB_Exception&) {
        // Damage that shows only while pasting: what was pasted goes again.
        (void)undoBuilder.Make(banks, std::move(group), std::move(cellsUndo))->Execute();
        return nullptr;
    }
    std::unique_ptr<UT_ComplexCommand> undo = undoBuilder.Make(banks, std::move(group), std::move(cellsUndo));

    if (notify) {
        AS_CellIteratorObservable::GetGlobal().AssignSelection(block);
        if (AS_DopeSheetNotifProxy* broadcaster = project->GetNotifProxy())
            broadcaster->NotifyCellsChange(nullptr, AS_DopeSheetUpdateData::kCodeCellsChanged, block);
    }
    columns = draggedColumns;
    frames = plan->pasted;
    return undo;
}
