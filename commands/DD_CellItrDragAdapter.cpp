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

#include <map>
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

DD_CellItrDragAdapter::DD_CellItrDragAdapter(const AS_CellIterator& selection, const DS_CellCopyOptions& copyOptions) {
    CDopeSheetObj* scene = selection.GetScene();
    AS_CompositionOrder* order = selection.GetCompositionOrder();
    const std::vector<std::int32_t> columns = dragColumns(selection);
    if (scene == nullptr || order == nullptr || columns.empty()) return;
    const std::int32_t kind = viewKindOf(selection);
    const std::int32_t first = selection.GetSelection().IsEmpty() ? selection.GetCurrentFrame()
                                                                   : selection.GetSelection().FirstFrame();
    const std::int32_t last = selection.GetSelection().IsEmpty() ? first : selection.GetSelection().LastFrame();
    const std::int32_t n = first >= 0 ? last - first + 1 : 0;

    std::vector<AS_DopeSheetLevelObj*> levels;
    for (const std::int32_t column : columns) levels.push_back(order->GetViewLevel(AS_ViewPosition{kind, column}));
    UT_String name = levels.front() != nullptr ? levels.front()->GetName() : UT_String();
    for (std::size_t i = 1; i < levels.size(); ++i)
        if (dynamic_cast<AS_BaseLevelElement*>(levels[i]) != nullptr) {
            name = levels[i]->GetName();
            break;
        }

    auto descriptors = std::make_unique<DD_DragLevelDescriptorList>();
    auto bitmaps = std::make_unique<DD_DragBmpList>();
    auto dragged = std::make_unique<DD_DragLevelList>(name, scene->GetNumber());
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

std::unique_ptr<DB_MemFile> DD_CopyCellsToStream(const AS_CellIterator& selection, const DS_CellCopyOptions& copyOptions,
                                                 const DS_PasteOptions& options) {
    DD_RegisterDragTypes();
    const DD_CellItrDragAdapter adapter(selection, copyOptions);
    auto file = std::make_unique<DB_MemFile>();
    DB_Archive archive(file.get(), true);
    archive.SetVersion(DD_DragObject::kVersion);
    DS_PasteOptions written = options;
    written.drawingMode = 2;
    if (adapter.GetDescriptor() != nullptr) {
        (void)DD_WriteDragObject(archive, adapter, written);
    } else {
        // Nothing to drag: an empty list of levels.
        const DD_DragObject empty(std::make_unique<DD_DragLevelList>(), std::make_unique<DD_DragLevelDescriptorList>(),
                                  std::make_unique<DD_DragBmpList>());
        (void)DD_WriteDragObject(archive, empty, written);
    }
    file->Rewind();
    return file;
}

std::unique_ptr<UT_Command> DD_PasteCellData(CAnimationSetObj* project, const AS_CellIterator& cell, DB_Archive& archive,
                                             const DS_PasteOptions& options, bool keepOptions, bool notify,
                                             std::int32_t sceneNumber, std::int32_t& columns, std::int32_t& frames) {
    columns = frames = 0;
    DD_RegisterDragTypes();
    CDopeSheetObj* scene = cell.GetScene();
    AS_CompositionOrder* order = cell.GetCompositionOrder();
    if (project == nullptr || scene == nullptr || order == nullptr) return nullptr;

    // Everything is read and checked before the scene changes.
    DS_PasteOptions pasteOptions = options;
    std::unique_ptr<DD_DragObject> object;
    try {
        object = DD_ReadDragObject(archive, pasteOptions, keepOptions);
    } catch (const DB_Exception&) {
        return nullptr;
    }
    const DD_DragLevelList* dragged = object->GetDragLevels();
    const DD_DragLevelDescriptorList* descriptors = object->GetLevelDescriptors();
    if (dragged == nullptr || descriptors == nullptr || dragged->Count() == 0 ||
        dragged->Count() != descriptors->Count())
        return nullptr;

    const std::int32_t kind = viewKindOf(cell);
    const std::int32_t firstColumn =
        cell.GetSelection().IsEmpty() ? cell.GetCurrentColumn() : cell.GetSelection().MinColumn();
    const std::int32_t frame = cell.GetSelection().IsEmpty() || cell.GetSelection().FirstFrame() < 0
                                   ? cell.GetCurrentFrame()
                                   : cell.GetSelection().FirstFrame();
    if (firstColumn < 0 || frame < 0) return nullptr;
    std::string targetTags;
    for (std::int32_t c = 0; c < order->GetViewCount(kind); ++c)
        targetTags += DD_GetLevelKindTag(order->GetViewLevel(AS_ViewPosition{kind, c}));
    if (!DD_MatchDropKind(descriptors->GetKindTags(), targetTags, firstColumn)) return nullptr;

    std::int32_t boundColumn = 0;
    std::int32_t firstFrame = 0;
    std::int32_t lastColumn = 0;
    std::int32_t endFrame = 0;
    descriptors->GetBounds(boundColumn, firstFrame, lastColumn, endFrame);
    const std::int64_t length = static_cast<std::int64_t>(endFrame) - firstFrame;
    if (length <= 0 || length > kMostPastedFrames) return nullptr;

    std::vector<PasteTarget> targets;
    for (std::int32_t i = 0; i < dragged->Count(); ++i) {
        PasteTarget target{order->GetViewLevel(AS_ViewPosition{kind, firstColumn + i}), dragged->At(i),
                           descriptors->LevelAt(i)};
        if (target.level == nullptr || target.descriptor == nullptr) return nullptr;
        for (std::int32_t k = 0; k < target.descriptor->RunCount(); ++k) {
            const auto [start, count] = target.descriptor->GetRun(k);
            if (count < 0 || start < firstFrame || static_cast<std::int64_t>(start) + count > endFrame) return nullptr;
        }
        targets.push_back(target);
    }
    const auto pasted = static_cast<std::int32_t>(length);
    if (static_cast<std::int64_t>(frame) + pasted > INT32_MAX - kMostPastedFrames) return nullptr;

    // The block the paste covers, and its undo taken from the state before it.
    AS_CellIterator block(cell);
    block.SetSelection(kind, frame, firstColumn, frame + pasted - 1, firstColumn + dragged->Count() - 1);
    block.SetCurrentCell(frame, kind, firstColumn);
    // The cells a paste adds to a drawing level's exposures (also empty cells before them)
    // are taken away again; the rest is removed (inserted) or put back as it was (over).
    auto cellsUndo = std::make_unique<UT_ComplexCommand>();
    if (pasteOptions.pasteMode != DS_PasteOptions::kInsert) {
        DS_PasteOptions over = pasteOptions;
        over.pasteMode = DS_PasteOptions::kOverwrite;
        DS_CellCopyOptions copyOptions;
        copyOptions.fromCommand = true;
        cellsUndo->Add(std::make_unique<DC_AddCellsCommand>(project, notify, block, over, copyOptions, sceneNumber));
    } else {
        // Levels kept whole (pegs, sounds, media) are put back whole; inserting into them
        // moves keys and clips that a removal would not move back exactly.
        DS_PasteOptions over = pasteOptions;
        over.pasteMode = DS_PasteOptions::kOverwrite;
        DS_CellCopyOptions copyOptions;
        copyOptions.fromCommand = true;
        for (std::size_t i = 0; i < targets.size(); ++i)
            if (isKeptWhole(*targets[i].level))
                cellsUndo->Add(std::make_unique<DC_AddCellsCommand>(
                    project, notify,
                    selectColumnFrames(block, firstColumn + static_cast<std::int32_t>(i), frame, frame + pasted - 1),
                    over, copyOptions, sceneNumber));
    }
    std::vector<std::int32_t> exposuresBefore;
    for (const PasteTarget& target : targets) {
        const auto* drawings = dynamic_cast<const AS_DrawingLevelObj*>(target.level);
        exposuresBefore.push_back(drawings != nullptr ? drawings->GetExposureCount() : -1);
    }
    std::map<AS_DrawingLevelObj*, std::set<std::int32_t>> drawingsBefore;
    std::map<AS_DrawingLevelObj*, std::int32_t> countersBefore;
    for (const PasteTarget& target : targets)
        if (auto* drawings = dynamic_cast<AS_DrawingLevelObj*>(target.level)) {
            drawingsBefore.emplace(drawings, drawingIds(*drawings));
            if (drawings->GetBank() != nullptr) countersBefore.emplace(drawings, drawings->GetBank()->GetNextDrawingId());
        }

    DD_DragObjectTable table;
    DD_SharedCellsBankList banks;
    AS_SoundList sounds;
    auto group = std::make_unique<UT_ComplexCommand>();
    // The undo of what has been pasted: drawings the paste added go again, drawings it
    // overwrote get their content back, then the cells are put back.
    const auto makeUndo = [&]() {
        DC_DrawingRefList refs;
        const auto listed = [&](std::int32_t contentId, std::int32_t id) {
            for (std::size_t r = 0; r < refs.GetCount(); ++r)
                if (refs[r] == DC_DrawingRef(scene->GetNumber(), contentId, id)) return true;
            return false;
        };
        for (const auto& [level, before] : drawingsBefore) {
            for (const std::int32_t id : drawingIds(*level))
                if (before.count(id) == 0) refs.AddRef(scene->GetNumber(), level->GetCommonId(), id);
            DD_SharedCellsBank* bank = banks.Find(level->GetName());
            if (bank == nullptr) continue;
            for (const PasteTarget& target : targets) {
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
                        refs.AddRefWithData(DC_DrawingRef(scene->GetNumber(), level->GetCommonId(), id),
                                            copyOf(*replaced));
                    }
                }
            }
        }
        for (std::size_t i = 0; i < targets.size(); ++i) {
            const std::int32_t column = firstColumn + static_cast<std::int32_t>(i);
            const auto* drawings = dynamic_cast<const AS_DrawingLevelObj*>(targets[i].level);
            std::int32_t from = frame;
            std::int32_t count = pasted;
            if (drawings != nullptr) {
                const std::int32_t before = exposuresBefore[i];
                const std::int32_t added = drawings->GetExposureCount() - before;
                from = pasteOptions.pasteMode == DS_PasteOptions::kInsert ? std::min(frame, before) : before;
                count = added;
            } else if (pasteOptions.pasteMode != DS_PasteOptions::kInsert || isKeptWhole(*targets[i].level)) {
                count = 0;
            }
            if (count <= 0) continue;
            const DS_PasteOptions removal =
                pasteOptions.pasteMode == DS_PasteOptions::kInsert ? pasteOptions.ConvertedModes() : closeUpOptions();
            cellsUndo->Add(std::make_unique<DC_RemoveCellsCommand>(
                project, notify, selectColumnFrames(block, column, from, from + count - 1), removal, sceneNumber, -1));
        }
        auto undo = std::make_unique<UT_ComplexCommand>();
        // Last of all the banks' id counters go back, once the added drawings are gone.
        for (const auto& [level, counter] : countersBefore)
            if (level->GetBank() != nullptr && level->GetBank()->GetNextDrawingId() != counter)
                undo->Add(std::make_unique<DrawingIdCounterCommand>(project, sceneNumber, level->GetCommonId(), counter));
        if (refs.GetCount() > 0)
            undo->Add(std::make_unique<DC_RemoveDrawingCommand>(project, refs, notify, block, sceneNumber));
        undo->Add(std::move(group));
        undo->Add(std::move(cellsUndo));
        return undo;
    };
    try {
        for (const PasteTarget& target : targets) {
            if (target.dragged == nullptr) continue;
            DS_PasteOptions levelOptions = pasteOptions;
            levelOptions.velocity = true;
            if (levelOptions.drawingMode == 2) {
                const bool sameContent = scene->GetNumber() == dragged->GetSceneNumber() &&
                                         target.level->GetCommonId() == draggedContentId(*target.dragged);
                levelOptions.drawingMode = sameContent ? 1 : 0;
            }
            for (std::int32_t k = 0; k < target.descriptor->RunCount(); ++k) {
                const auto [start, count] = target.descriptor->GetRun(k);
                CPersistentObjBase* item = k < target.dragged->ItemCount() ? target.dragged->GetItem(k) : nullptr;
                if (item == nullptr) continue;
                AS_PasteCellsArgs args;
                args.firstFrame = start + frame - firstFrame;
                args.count = count;
                args.dragData = item;
                args.options = &levelOptions;
                args.dragTable = &table;
                args.banks = &banks;
                args.sounds = &sounds;
                args.contextValue = scene->GetNumber();
                args.compositionOrder = order;
                args.project = project;
                args.commandGroup = group.get();
                (void)target.level->PasteCells(args);
            }
        }
    } catch (const DB_Exception&) {
        // Damage that shows only while pasting: what was pasted goes again.
        (void)makeUndo()->Execute();
        return nullptr;
    }
    std::unique_ptr<UT_ComplexCommand> undo = makeUndo();

    if (notify) {
        AS_CellIteratorObservable::GetGlobal().AssignSelection(block);
        if (AS_DopeSheetNotifProxy* broadcaster = project->GetNotifProxy())
            broadcaster->NotifyCellsChange(nullptr, AS_DopeSheetUpdateData::kCodeCellsChanged, block);
    }
    columns = dragged->Count();
    frames = pasted;
    return undo;
}
