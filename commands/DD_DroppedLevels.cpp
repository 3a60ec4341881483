/*
 * Carries out a drop of dragged levels in stages that share one list of targets. The insertion
 * stage reads each level's header, then either creates new levels or maps the drag onto existing
 * columns, and records one target per dragged level. The paste stage walks that list by the same
 * index, reading each level's data on from where the header ended, so no one may rewind the data
 * in between. The extension stage uses the targets to lengthen exposures that end before the drop
 * frame. Levels are tracked by id rather than index, because insertions and moves shift the
 * composition order.
 */
#include "commands/DD_DroppedLevels.h"

#include "commands/DC_TimingCommands.h"
#include "commands/DD_DragObject.h"

#include "scene/AS_BitmapLevelObj.h"
#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_CellIterator.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_PasteCellsArgs.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_EffectLevel.h"
#include "scene/FX_Base.h"
#include "scene/AS_MediaLinkLevelObj.h"
#include "scene/AS_ParamGroupLevel.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/AS_SoundLevel.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DD_DragDataStore.h"
#include "scene/DD_DragObjectTable.h"
#include "scene/MMX_SoundData.h"

#include "platform/UT_ComplexCommand.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"

#include <algorithm>

namespace {

// The first version whose dragged level header carries the content id.
constexpr std::int32_t kContentIdVersion = 41;

// The cast also matches classes derived from Descriptor, so a chain of these tests takes the first
// that fits.
template <typename Descriptor>
[[nodiscard]] bool is(const DD_DragLevelDescriptor& descriptor) {
    return dynamic_cast<const Descriptor*>(&descriptor) != nullptr;
}

// Whether the depths nest: the first 1, each at least 1 and at most one more than the last.
[[nodiscard]] bool depthsNest(const DD_DragLevelDescriptorList& descriptors, std::int32_t count) {
    // Starting from 0 forces the first depth to be 1. Depths 1, 2, 3, 2, 1 pass, since rising goes
    // one step at a time and falling is free; 1, 3 fails at the second level. Passing also proves
    // that no descriptor is null, which the insertion relies on when it dereferences them.
    std::int32_t previous = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const DD_DragLevelDescriptor* descriptor = descriptors.LevelAt(i);
        if (descriptor == nullptr) return false;
        const std::int32_t depth = descriptor->GetDepth();
        if (depth < 1 || depth > previous + 1) return false;
        previous = depth;
    }
    return true;
}

// The composition index where the first dropped level goes.
[[nodiscard]] std::int32_t startIndex(const AS_CompositionOrder& order, std::int32_t viewKind, std::int32_t column) {
    std::int32_t n = order.ToOrderIndex(viewKind, column);
    // In view 3 a column past the end goes right after that view's last level: with its last level
    // at composition index 6, the result is 7. An existing column is walked back to the nearest
    // entry of depth 1 or less, so the drop does not land inside a nested group.
    if (viewKind == 3) {
        const std::int32_t count = order.GetViewCount(3);
        if (column >= count) {
            n = count > 0 ? order.ToOrderIndex(3, count - 1) + 1 : -1;
        } else {
            while (n > 0 && order.GetDepth(n) > 1) --n;
        }
    }
    // An index equal to the count is valid here and means appending; anything outside the range
    // becomes that too.
    if (n < 0 || n > order.GetCount()) n = order.GetCount();
    return n;
}

// Moves the level's entry (no subtree yet) in front of the anchor's entry, or to the end.
void placeBefore(AS_CompositionOrder& order, std::int32_t levelId, std::int32_t anchorId) {
    const std::int32_t index = order.FindLevelIndex(levelId);
    if (index < 0) return;
    if (anchorId == -1) {
        const std::int32_t last = order.GetCount() - 1;
        if (index != last) (void)order.MoveEntry(index, last, false);
        return;
    }
    // The anchor's index is looked up anew because earlier insertions may have shifted it. If the
    // entry already stands directly before the anchor, no move is made.
    const std::int32_t anchor = order.FindLevelIndex(anchorId);
    if (anchor >= 0 && anchor != index + 1) (void)order.MoveEntry(index, anchor, true);
}

}  // namespace

std::unique_ptr<AS_DopeSheetLevelObj> DD_CreateLevelForDescriptor(const DD_DragLevelDescriptor& descriptor,
                                                                  CDopeSheetObj& scene, const UT_String& name) {
    // The id is drawn before the class is known, so a null result has still used one up. The
    // insertion winds the counter back when it fails.
    const std::int32_t id = scene.NewLevelId();
    try {
        if (is<DD_DragVectorLevelDescriptor>(descriptor)) return AS_VectorGraphicLevelObj::Create(name, id);
        if (is<DD_DragBitmapLevelDescriptor>(descriptor)) return AS_BitmapLevelObj::Create(name, id);
        if (is<DD_DragMediaLinkLevelDescriptor>(descriptor)) return AS_MediaLinkLevelObj::CreateWithNewContent(name, id);
        if (is<DD_DragSoundLevelDescriptor>(descriptor)) return AS_SoundLevel::CreateWithNewContent(name, id);
        if (is<DD_DragCameraLevelDescriptor>(descriptor)) return CreateDefaultCameraLevel(name, id);
        if (is<DD_DragPegLevelDescriptor>(descriptor)) return CreatePegLevel(name, id, 0);
        if (is<DD_DragEffectLevelDescriptor>(descriptor)) return AS_EffectLevel::Create(name, id, nullptr);
        if (is<DD_DragParamGroupLevelDescriptor>(descriptor)) return CreateParamGroupLevel(name, id);
    } catch (const DB_Exception&) {
        return nullptr;
    }
    return nullptr;
}

DD_DraggedLevelHeader DD_MatchDraggedLevel(const DD_DragLevel& level) {
    DD_DraggedLevelHeader header;
    // Without a data store the header keeps an empty name and content id -1.
    auto* store = dynamic_cast<DD_DragDataStore*>(level.GetLevelData());
    if (store == nullptr) return header;
    // The rewind moves the position inside the shared store although the level is const. Calling
    // this again after settings or cells have been read would send the next read back to just
    // behind the header.
    store->Rewind();
    DB_Archive& archive = store->GetArchive();
    const std::int32_t levelId = archive.ReadInt32();
    header.name = archive.ReadString();
    // Older data has no separate content id, so the level's own id stands in: version 40 yields
    // levelId, while version 41 reads one more integer. Reading it unconditionally would misplace
    // everything that follows.
    header.contentId = archive.GetVersion() >= kContentIdVersion ? archive.ReadInt32() : levelId;
    return header;
}

bool DD_InsertDroppedLevels(const DD_DragLevelList& levels, const DD_DragLevelDescriptorList& descriptors,
                            CDopeSheetObj& scene, AS_CompositionOrder& order, bool create, std::int32_t viewKind,
                            std::int32_t column, bool asChildren, std::vector<DD_DropTarget>& targets) {
    targets.clear();
    const std::int32_t count = levels.Count();
    // This check must come first, since the parent lookup further down indexes by depth without
    // testing the range.
    if (!depthsNest(descriptors, count)) return false;

    // Read every header first: damaged data refuses the drop before anything changes.
    std::vector<DD_DraggedLevelHeader> headers;
    try {
        for (std::int32_t i = 0; i < count; ++i) {
            // A list read from damaged bytes may hold an empty entry.
            const DD_DragLevel* level = levels.At(i);
            if (level == nullptr) return false;
            headers.push_back(DD_MatchDraggedLevel(*level));
        }
    } catch (const DB_Exception&) {
        return false;
    }

    if (!create) {
        // All dragged levels must find a column: two levels at column 3 need a view of at least
        // five columns.
        if (column < 0 || column + count > order.GetViewCount(viewKind)) return false;
        for (std::int32_t i = 0; i < count; ++i) {
            const AS_DopeSheetLevelObj* level = order.GetViewLevel2(viewKind, column + i);
            if (level == nullptr) {
                targets.clear();
                return false;
            }
            targets.push_back({level->GetId(), level->GetCommonId(), headers[static_cast<std::size_t>(i)].contentId});
        }
        return true;
    }

    // Where the levels go: in front of the anchor's entry (the end for none), and the level
    // the depth-1 levels go under.
    std::int32_t n = startIndex(order, viewKind, column);
    std::int32_t parentId = -1;
    if (asChildren) {
        // Column -1 has no level to nest under, so the levels go to the end with no parent.
        if (column == -1) {
            n = order.GetCount();
        } else {
            parentId = order.GetLevelIdAt(order.ToOrderIndex(viewKind, column));
            if (parentId == -1) return false;
            // The anchor becomes whatever follows the parent's entry, which puts the dropped
            // levels directly behind the parent.
            n = order.FindLevelIndex(parentId) + 1;
        }
    } else if (column <= order.GetViewCount(viewKind) && n < order.GetCount()) {
        // The entry at the drop position lends its parent, making the dropped levels its siblings.
        // At the end of the order there is no such entry and parentId stays -1.
        parentId = order.GetLevelIdAt(order.GetParentIndex(n));
    }
    // Keeping the anchor as an id also keeps the dragged order: placing A and then B before X
    // gives A X, then A B X.
    const std::int32_t anchorId = n < order.GetCount() ? order.GetLevelIdAt(n) : -1;

    // Slot 0 holds the drop's parent and slot d the latest level inserted at depth d. For depths
    // 1, 2, 2, 1 the two middle levels both go under slot 1 and the last goes under slot 0 again.
    // A stale deeper slot does no harm, because the nesting rule makes a shallower level refill it
    // before it is read.
    std::vector<std::int32_t> parents{parentId};
    std::vector<std::int32_t> inserted;
    // Taken before the loop draws its first id, so that a failure can restore the counter to this
    // value.
    const std::int32_t counterBefore = scene.GetLevelIdCounter();
    auto undo = [&] {
        // Nothing of the levels inserted so far stays: not their entries, not their ids.
        scene.DiscardAddedLevels(inserted, counterBefore);
        targets.clear();
        return false;
    };
    for (std::int32_t i = 0; i < count; ++i) {
        const DD_DraggedLevelHeader& header = headers[static_cast<std::size_t>(i)];
        const DD_DragLevelDescriptor& descriptor = *descriptors.LevelAt(i);
        std::unique_ptr<AS_DopeSheetLevelObj> level = DD_CreateLevelForDescriptor(descriptor, scene, header.name);
        if (!level) return undo();
        // Only the level's name is made unique. The header keeps the dragged name, which the
        // sharing search below compares.
        const UT_String unique = scene.MakeUniqueLevelName(header.name);
        if (unique != header.name) level->SetName(unique);
        const std::int32_t id = level->GetId();

        // Levels that shared one content in their scene share one content again.
        std::int32_t sharer = -1;
        // Parameter groups are left out of the sharing. For other kinds the first earlier level
        // with the same dragged name is the source: with names A, B, A the third level is cloned
        // from the first one's target.
        if (level->GetKind() != AS_DopeSheetLevelObj::kParamGroup) {
            for (std::size_t k = 0; k < static_cast<std::size_t>(i); ++k) {
                if (headers[k].name == header.name) {
                    sharer = targets[k].levelId;
                    break;
                }
            }
        }
        if (sharer != -1) {
            // The level built above has served to reserve the id and is dropped; the clone must
            // come back under that same id, or the whole insertion is undone.
            level.reset();
            if (scene.CloneLevel(sharer, id, 0) != id) return undo();
        } else if (!scene.AddLevel(std::move(level))) {
            return undo();
        }
        // Recorded only after the scene has accepted the level, so the undo discards just what was
        // really added.
        inserted.push_back(id);
        // Fetched from the scene because the local pointer is empty by now, whether the level was
        // moved in or replaced by a clone.
        const AS_DopeSheetLevelObj* added = scene.GetLevel(id);
        targets.push_back({id, added != nullptr ? added->GetCommonId() : -1, header.contentId});

        const std::int32_t depth = descriptor.GetDepth();
        const std::int32_t parent = parents[static_cast<std::size_t>(depth - 1)];
        // Both indices are looked up at the moment of use. The level is placed before any child of
        // its own arrives, which is why moving its single entry is enough.
        if (parent != -1) (void)order.Reparent(order.FindLevelIndex(id), order.FindLevelIndex(parent));
        placeBefore(order, id, anchorId);
        // The nesting check keeps depth at or below the size of the list, so appending fills
        // exactly slot depth.
        if (static_cast<std::size_t>(depth) < parents.size()) {
            parents[static_cast<std::size_t>(depth)] = id;
        } else {
            parents.push_back(id);
        }
    }
    return true;
}

void DD_PasteDroppedRuns(AS_DopeSheetLevelObj& target, const DD_DragLevel& dragged,
                         const DD_DragLevelDescriptor& descriptor, std::int32_t shift, std::int32_t column,
                         const AS_PasteCellsArgs& common, AS_CellRef& first, AS_CellRef& last) {
    // Run k belongs to item k of the dragged level. A run starting at 5 with count 3 and shift 10
    // lands on frames 15 to 17, both included.
    for (std::int32_t k = 0; k < descriptor.RunCount(); ++k) {
        const auto [start, count] = descriptor.GetRun(k);
        const std::int32_t at = start + shift;
        // A missing or null item pastes nothing, yet its run still widens the corners below.
        if (CPersistentObjBase* item = k < dragged.ItemCount() ? dragged.GetItem(k) : nullptr) {
            AS_PasteCellsArgs args = common;
            args.firstFrame = at;
            args.count = count;
            args.dragData = item;
            (void)target.PasteCells(args);
        }
        const std::int32_t end = at + count - 1;
        // Frame -1 marks corners that are still unset. They must be set outright, because taking
        // the minimum with -1 would keep -1 for good.
        if (first.frame == -1) {
            first = AS_CellRef(at, 1, column);
            last = AS_CellRef(end, 1, column);
        }
        first.column = std::min(first.column, column);
        first.frame = std::min(first.frame, at);
        last.column = std::max(last.column, column);
        last.frame = std::max(last.frame, end);
    }
}

bool DD_PasteDroppedLevels(const DD_DragLevelList& levels, const DD_DragLevelDescriptorList& descriptors,
                           const DS_PasteOptions& options, CDopeSheetObj& scene, CAnimationSetObj* project,
                           AS_CompositionOrder& order, std::int32_t frame, const std::vector<DD_DropTarget>& targets,
                           bool create, AS_CellRef& first, AS_CellRef& last, DD_SharedCellsBankList& banks,
                           UT_ComplexCommand& group) {
    // The table and the sound list live for the whole drop, so the pastes of all its levels work
    // with the same ones.
    DD_DragObjectTable table;
    AS_SoundList sounds;
    std::int32_t firstColumn = 0;
    std::int32_t firstFrame = 0;
    std::int32_t lastColumn = 0;
    std::int32_t endFrame = 0;
    // Of these bounds only firstFrame is used, to shift the drag as a whole. With a first frame of
    // 12 and a drop at 30 the shift is 18, so a run at 14 lands at 32 and the gaps between levels
    // are kept.
    descriptors.GetBounds(firstColumn, firstFrame, lastColumn, endFrame);
    const std::int32_t count = std::min<std::int32_t>(levels.Count(), static_cast<std::int32_t>(targets.size()));
    try {
        for (std::int32_t i = 0; i < count; ++i) {
            const DD_DropTarget& record = targets[static_cast<std::size_t>(i)];
            const DD_DragLevel* dragged = levels.At(i);
            const DD_DragLevelDescriptor* descriptor = descriptors.LevelAt(i);
            AS_DopeSheetLevelObj* target = record.levelId != -1 ? scene.GetLevel(record.levelId) : nullptr;
            // A target that is gone or was never set skips just this level, and the others are
            // still pasted.
            if (target == nullptr || dragged == nullptr || descriptor == nullptr) continue;
            // Existing targets keep their own settings: only a new level takes the dragged ones.
            if (auto* store = dynamic_cast<DD_DragDataStore*>(dragged->GetLevelData()); store != nullptr && create)
                target->LoadFromDragData(*store, true);

            // Each level gets its own copy, because the drawing mode is settled per target and
            // must not carry over to the next level.
            DS_PasteOptions levelOptions = options;
            levelOptions.velocity = true;
            if (levelOptions.drawingMode == 2) {
                // The scene numbers are compared as well as the content ids, since equal ids from
                // different scenes do not mean the same content.
                const bool sameContent = scene.GetNumber() == levels.GetSceneNumber() &&
                                         target->GetCommonId() == record.draggedContentId;
                levelOptions.drawingMode = sameContent ? 1 : 0;
            }
            // The arguments point at locals of this iteration and of the call, so they must not be
            // kept beyond the paste.
            AS_PasteCellsArgs common;
            common.options = &levelOptions;
            common.dragTable = &table;
            common.banks = &banks;
            common.sounds = &sounds;
            common.contextValue = scene.GetNumber();
            common.compositionOrder = &order;
            common.project = project;
            common.commandGroup = &group;
            DD_PasteDroppedRuns(*target, *dragged, *descriptor, frame - firstFrame,
                                order.FindLevelIndex(record.levelId), common, first, last);
        }
    } catch (const DB_Exception&) {
        // Levels after the damaged one are not reached, while the inverses already put into group
        // stay there.
        return false;
    }
    return true;
}

std::unique_ptr<UT_ComplexCommand> DD_ExtendTargetLevels(const DS_PasteOptions& options,
                                                        const std::vector<DD_DropTarget>& targets, std::int32_t frame,
                                                        CDopeSheetObj& scene, AS_CompositionOrder& order,
                                                        CAnimationSetObj* project) {
    // At frame 0 there is no earlier frame to extend to, so it returns null along with the options
    // that rule extension out.
    if (!options.autoExtendExposure || !options.drawingTiming || options.pasteMode == DS_PasteOptions::kDrawingsOnly ||
        frame <= 0)
        return nullptr;
    auto undo = std::make_unique<UT_ComplexCommand>();
    const std::int32_t until = frame - 1;
    for (const DD_DropTarget& record : targets) {
        // The cast gives null both for a level that is not a drawing level and for an id the scene
        // does not know, so one test covers both.
        const auto* level = dynamic_cast<const AS_DrawingLevelObj*>(scene.GetLevel(record.levelId));
        if (level == nullptr) continue;
        const std::int32_t column = order.FindLevelIndex(record.levelId);
        const std::int32_t end = level->GetLastFrame();
        // A level is passed over when it is not in this order, has a negative last frame, or
        // already reaches the frame before the drop.
        if (column < 0 || end < 0 || end >= until) continue;
        AS_CellIterator cells(&scene, &order);
        cells.SetCurrentCell(end, 1, column);
        cells.SelectCurrentCell();
        // The cell at the level's last frame is lengthened by the gap: for a drop at frame 10 and
        // a last frame of 6, until is 9 and the exposure grows by 3. The change happens at once,
        // and what it returns is collected for undo.
        undo->Add(DC_ChangeExposureAt(project, false, until - end, cells, scene.GetNumber()));
    }
    if (undo->IsEmpty()) return nullptr;
    return undo;
}
