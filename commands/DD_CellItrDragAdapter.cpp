/*
 * Turns columns and frame ranges into the parts of a drag (dragged levels, their descriptors, a
 * list of image files) and can write that drag into a memory file. The constructors that take a
 * selection or columns reduce their input to view positions with one frame range per position and
 * hand them to Build, which copies the cells level by level. The stream functions register the
 * drag types, build a temporary adapter and pass it to streamOf. Input that leaves nothing to drag
 * still ends in a stream, one that holds empty lists.
 */
#include "commands/DD_CellItrDragAdapter.h"

#include "commands/DD_CellSnapshot.h"
#include "commands/detail/selectedColumns.h"

#include "scene/AS_BaseLevelElement.h"
#include "scene/AS_CellIterator.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_CopyCellsArgs.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DD_DragDataStore.h"
#include "scene/DD_DragObjectTable.h"
#include "scene/MMX_SoundData.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"

#include <algorithm>
#include <climits>
#include <map>

namespace {

// A kind without a case gives null, which makes Build leave the level out of the drag.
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

// The frames first to last as a range; none when last is before first or first is negative.
[[nodiscard]] AS_FrameRange rectangleFrames(std::int32_t first, std::int32_t last) {
    // Counted in 64 bits because the difference can overflow 32: frames 0 to INT32_MAX make
    // 2147483648, which is cut to INT32_MAX below. Frames 3 to 7 give 5, and a last frame of first
    // - 1 gives 0.
    const std::int64_t frameCount = static_cast<std::int64_t>(last) - first + 1;
    if (frameCount <= 0 || first < 0) return AS_FrameRange{first, 0};
    return AS_FrameRange{first, static_cast<std::int32_t>(std::min<std::int64_t>(frameCount, INT32_MAX))};
}

// The selection and the current cell each have a view kind of their own. The column numbers from
// dragColumns must be paired with the kind from the same source, so both functions test the
// selection the same way.
[[nodiscard]] std::int32_t viewKindOf(const AS_CellIterator& cell) {
    return cell.GetSelection().IsEmpty() ? cell.GetCurrentViewKind() : cell.GetSelectionViewKind();
}

}  // namespace

DD_CellItrDragAdapter::DD_CellItrDragAdapter(std::unique_ptr<CPersistentObjBase> content,
                                             std::unique_ptr<DD_DragObjectDescriptor> descriptor,
                                             std::unique_ptr<CPersistentObjBase> dataObject)
    : DD_DragObject(std::move(content), std::move(descriptor), std::move(dataObject)) {}

DD_CellItrDragAdapter::DD_CellItrDragAdapter(const AS_CellIterator& selection, const DS_CellCopyOptions& copyOptions) {
    const std::vector<std::int32_t> columns = dragColumns(selection);
    const std::int32_t kind = viewKindOf(selection);
    // Without a selection first and last are both the current frame, so the rectangle is a single
    // cell.
    const std::int32_t first = selection.GetSelection().IsEmpty() ? selection.GetCurrentFrame()
                                                                   : selection.GetSelection().FirstFrame();
    const std::int32_t last = selection.GetSelection().IsEmpty() ? first : selection.GetSelection().LastFrame();
    std::vector<AS_ViewPosition> positions;
    for (const std::int32_t column : columns) positions.push_back(AS_ViewPosition{kind, column});
    // A current cell before the first frame drags the levels without frames.
    const AS_FrameRange range = rectangleFrames(first, first >= 0 ? last : first - 1);
    // All columns share one range here. The -1 means no empty start, so Build counts a level
    // without frames as frameless instead of giving it an empty run.
    Build(selection.GetScene(), selection.GetCompositionOrder(), positions,
          std::vector<AS_FrameRange>(positions.size(), range), -1, copyOptions);
}

DD_CellItrDragAdapter::DD_CellItrDragAdapter(CDopeSheetObj* scene, AS_CompositionOrder* order,
                                             const std::vector<AS_ViewPosition>& columns, std::int32_t firstFrame,
                                             std::int32_t lastFrame, const DS_CellCopyOptions& copyOptions) {
    Build(scene, order, columns,
          std::vector<AS_FrameRange>(columns.size(), rectangleFrames(firstFrame, lastFrame)), -1, copyOptions);
}

DD_CellItrDragAdapter::DD_CellItrDragAdapter(CDopeSheetObj* scene, AS_CompositionOrder* order,
                                             const std::vector<AS_ViewPosition>& columns,
                                             const std::vector<AS_FrameRange>& ranges, std::int32_t emptyStart,
                                             const DS_CellCopyOptions& copyOptions) {
    // Build reads ranges[i] for columns[i], so lists of different lengths are not built at all and
    // the adapter gets no parts.
    if (ranges.size() == columns.size()) Build(scene, order, columns, ranges, emptyStart, copyOptions);
}

// Makes one pass over the columns, adding to the descriptor list and the dragged level list in
// step, so that entry i of one belongs to entry i of the other. The object table and the file
// names are shared by all CopyCells calls of the pass. The parts are handed over at the very end;
// an early return leaves the adapter without them.
void DD_CellItrDragAdapter::Build(CDopeSheetObj* scene, AS_CompositionOrder* order,
                                  const std::vector<AS_ViewPosition>& columns, const std::vector<AS_FrameRange>& ranges,
                                  std::int32_t emptyStart, const DS_CellCopyOptions& copyOptions) {
    if (scene == nullptr || order == nullptr || columns.empty()) return;

    std::vector<AS_DopeSheetLevelObj*> levels;
    // A column without a level stays in the list as null, which keeps levels[i] in line with
    // ranges[i].
    for (const AS_ViewPosition& column : columns) levels.push_back(order->GetViewLevel(column));
    // The first column gives the default name; the first later column that holds an
    // AS_BaseLevelElement replaces it. The cast of a null level yields null, so empty columns are
    // passed over.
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
    // Depth by level id, filled as the levels are visited. With a parent, its child and its
    // grandchild dragged in that order the depths are 1, 2 and 3; a child that comes before its
    // parent finds no entry and stays at 1.
    std::map<std::int32_t, std::int32_t> depths;
    // The two counters describe the group being collected: first levels without frames, then
    // levels with frames. For the sequence without, without, with, with, without, with the groups
    // are (2, 2) and (1, 1).
    std::int32_t withoutFrames = 0;
    std::int32_t withFrames = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        AS_DopeSheetLevelObj* level = levels[i];
        if (level == nullptr) continue;
        const std::int32_t start = ranges[i].start;
        // A negative start or a negative count means no frames, whatever the other value is.
        const std::int32_t n = start >= 0 ? std::max(ranges[i].count, 0) : 0;
        std::int32_t depth = 1;
        const std::int32_t parent = order->GetParentIndexOfLevel(level->GetId());
        if (parent >= 0) {
            const auto found = depths.find(order->GetLevelIdAt(parent));
            if (found != depths.end()) depth = found->second + 1;
        }
        // Recorded before the kind is checked, so the children of a level that gets no descriptor
        // are still nested one deeper.
        depths[level->GetId()] = depth;
        std::unique_ptr<DD_DragLevelDescriptor> descriptor = descriptorFor(*level, depth);
        // Skipped before anything is added, since a dragged level without its descriptor would
        // shift the pairing of the two lists.
        if (descriptor == nullptr) continue;
        auto draggedLevel = std::make_unique<DD_DragLevel>();
        draggedLevel->SetLevelData(level->CreateDragData());
        if (n > 0) {
            descriptor->AddRun(start, n);
            AS_CopyCellsArgs args;
            args.firstFrame = start;
            args.count = n;
            args.dragTable = &table;
            args.withoutContent = copyOptions.fromCommand;
            args.keepOffset = copyOptions.wholeElement;
            args.contextValue = scene->GetNumber();
            args.options = &written;
            args.fileNames = &fileNames;
            args.sounds = &sounds;
            std::unique_ptr<CPersistentObjBase> cells = level->CopyCells(args);
            // Cells whose type is not registered are dropped, so Add receives null. The level
            // itself stays in the drag with its settings and its run.
            if (cells != nullptr && !isRegistered(*cells)) cells.reset();
            draggedLevel->Add(std::move(cells));
            ++withFrames;
        } else if (emptyStart >= 0) {
            // An empty run counts as a level with frames, so it does not close the current group.
            descriptor->AddRun(emptyStart, 0);
            ++withFrames;
        } else {
            // A frameless level after levels with frames starts a new group, so the collected one
            // is closed first.
            if (withFrames > 0) {
                descriptors->AddGroup(withoutFrames, withFrames);
                withoutFrames = withFrames = 0;
            }
            ++withoutFrames;
        }
        descriptors->Add(std::move(descriptor));
        dragged->Add(std::move(draggedLevel));
    }
    // Closes the last group. Frameless levels at the end of the list, with no level with frames
    // after them, add no group.
    if (withFrames > 0) descriptors->AddGroup(withoutFrames, withFrames);
    // The names are complete only now, because the CopyCells calls of the loop received the
    // collector to fill.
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
        // The same writer is used for an empty object, so a reader meets the usual layout with no
        // levels in it.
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
    // Must come before the adapter is built, because Build drops copied cells whose type is not
    // registered.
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

std::unique_ptr<DB_MemFile> DD_CopyCellsToMemFile(const AS_CellIterator& selection,
                                                  const DS_CellCopyOptions& copyOptions,
                                                  const DS_PasteOptions& options) {
    DD_RegisterDragTypes();
    DS_CellCopyOptions byName = copyOptions;
    // Forced on a copy, whatever the caller asked for: drawings then travel by identification,
    // without their data.
    byName.fromCommand = true;
    const std::int32_t first = selection.GetSelection().FirstFrame();
    const std::int32_t kind = selection.GetSelectionViewKind();
    std::vector<AS_ViewPosition> positions;
    std::vector<AS_FrameRange> ranges;
    std::vector<std::int32_t> seenPegs;
    // With a negative first frame both lists stay empty, Build returns at once and streamOf writes
    // the empty object.
    if (first >= 0) {
        for (const SelectedColumn& column : selectedColumns(selection)) {
            if (column.level == nullptr) continue;
            // A copy that may be shortened. For a drawing level with 12 exposures, start 8 and
            // count 10 become count 4, and start 15 gives 12 - 15 = -3, raised to 0. The clamp
            // needs a count that is not negative.
            AS_FrameRange range = column.range;
            // A peg and its clones share their keys: they travel once. Cells past a drawing
            // level's exposures do not exist: pasting them back would pad the exposures.
            if (column.cells == nullptr || isPegContentSeen(*column.level, seenPegs))
                range.count = 0;
            else if (const auto* drawings = dynamic_cast<const AS_DrawingLevelObj*>(column.level))
                range.count = std::clamp(drawings->GetExposureCount() - range.start, 0, range.count);
            // A column whose count became 0 is added too. Its level then gets an empty run at the
            // first selected frame, so the columns after it are not moved to the left on a paste.
            positions.push_back(AS_ViewPosition{kind, column.column});
            ranges.push_back(range);
        }
    }
    return streamOf(DD_CellItrDragAdapter(selection.GetScene(), selection.GetCompositionOrder(), positions, ranges,
                                          first, byName),
                    options);
}

std::string DD_GetColumnKindTags(const AS_CompositionOrder& order, const std::vector<AS_ViewPosition>& columns) {
    std::string tags;
    for (const AS_ViewPosition& column : columns) tags += DD_GetLevelKindTag(order.GetViewLevel(column));
    return tags;
}
