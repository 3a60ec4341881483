#include "commands/DD_CellSnapshot.h"

#include "commands/DC_AddCellsCommand.h"
#include "commands/DC_RemoveCellsCommand.h"
#include "commands/detail/selectedColumns.h"

#include "scene/AS_CopyCellsArgs.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_MediaLinkLevelObj.h"
#include "scene/AS_PasteCellsArgs.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/AS_SoundLevel.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DD_DragObjectTable.h"
#include "scene/DD_SharedCellsBankList.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include <algorithm>

namespace {

// Bytes of a column header: level id, first frame, count and the object flag.
constexpr std::size_t kColumnBytes = 3 * sizeof(std::int32_t) + 1;

}  // namespace

bool isKeptWhole(const AS_DopeSheetLevelObj& level) {
    return dynamic_cast<const AS_PegLevelObj*>(&level) != nullptr || dynamic_cast<const AS_SoundLevel*>(&level) != nullptr ||
           dynamic_cast<const AS_MediaLinkLevelObj*>(&level) != nullptr;
}

bool isRegistered(const CPersistentObjBase& object) {
    DB_MemFile probe;
    DB_Archive archive(&probe, true);
    return archive.WriteTypeId(object);
}

std::unique_ptr<DB_MemFile> DD_CopyCellsToMemFile(const AS_CellIterator& selection,
                                                  const DS_CellCopyOptions& copyOptions,
                                                  const DS_PasteOptions& options) {
    auto file = std::make_unique<DB_MemFile>();
    DB_Archive archive(file.get(), true);
    DS_PasteOptions written = options;
    written.drawingMode = 2;
    written.Write(archive);
    const std::vector<SelectedColumn> columns = selectedColumns(selection);
    archive.WriteInt32(static_cast<std::int32_t>(columns.size()));
    const std::int32_t contextValue = selection.GetScene() != nullptr ? selection.GetScene()->GetNumber() : -1;
    DD_DragObjectTable table;
    std::vector<std::int32_t> seenPegs;
    for (const SelectedColumn& column : columns) {
        std::unique_ptr<CPersistentObjBase> cells;
        std::int32_t copiedCount = 0;
        if (column.cells != nullptr && isKeptWhole(*column.level)) {
            archive.WriteInt32(column.level->GetId()).WriteInt32(column.range.start).WriteInt32(column.range.count);
            archive.WriteBool(false);
            continue;
        }
        if (column.cells != nullptr && !isPegContentSeen(*column.level, seenPegs)) {
            AS_CopyCellsArgs args;
            args.firstFrame = column.range.start;
            args.count = column.range.count;
            // Cells past a drawing level's exposures do not exist: pasting them back would
            // pad the exposures.
            if (const auto* drawings = dynamic_cast<const AS_DrawingLevelObj*>(column.level))
                args.count = std::clamp(drawings->GetExposureCount() - args.firstFrame, 0, args.count);
            args.dragTable = &table;
            args.withoutContent = true;
            args.keepOffset = copyOptions.wholeElement;
            args.contextValue = contextValue;
            args.options = &written;
            cells = column.level->CopyCells(args);
            copiedCount = args.count;
        }
        archive.WriteInt32(cells != nullptr ? column.level->GetId() : -1);
        archive.WriteInt32(column.range.start).WriteInt32(cells != nullptr ? copiedCount : 0);
        const bool stored = cells != nullptr && isRegistered(*cells);
        archive.WriteBool(stored);
        if (stored) (void)archive.WriteObject(*cells);
    }
    file->Rewind();
    return file;
}

std::unique_ptr<UT_Command> DD_PasteDragDataAtCell(CAnimationSetObj* project, const AS_CellIterator& cell,
                                                   DB_Archive& archive, const DS_PasteOptions& options, bool notify,
                                                   std::int32_t sceneNumber, std::int32_t& length) {
    length = 0;
    CDopeSheetObj* scene = cell.GetScene();
    if (scene == nullptr) return nullptr;
    const std::vector<SelectedColumn> columns = selectedColumns(cell);
    const std::int32_t first = cell.GetSelection().FirstFrame();
    // The cells name drawings their level still holds: drawing mode 1 takes a dragged name
    // to that drawing (a frame without content replaces nothing) where mode 2 would add a
    // new drawing beside it.
    DS_PasteOptions pasteOptions = options;
    pasteOptions.drawingMode = 1;
    pasteOptions.autoExtendExposure = false;
    DD_DragObjectTable table;
    DD_SharedCellsBankList banks;
    // Over the cells there, the undo puts those cells back: a snapshot of the block taken
    // before the paste, pasted over the same way. An inserted block is simply removed.
    std::unique_ptr<UT_Command> replaced;
    if (options.pasteMode != DS_PasteOptions::kInsert && first >= 0) {
        DS_CellCopyOptions copyOptions;
        copyOptions.fromCommand = true;
        replaced = std::make_unique<DC_AddCellsCommand>(project, notify, cell, options, copyOptions, sceneNumber);
    }
    try {
        DS_PasteOptions stored;
        stored.Read(archive);
        const std::size_t count = archive.ReadCount(kColumnBytes);
        for (std::size_t k = 0; k < count; ++k) {
            const std::int32_t levelId = archive.ReadInt32();
            const std::int32_t start = archive.ReadInt32();
            const std::int32_t frames = archive.ReadInt32();
            const bool usable = levelId >= 0 && k < columns.size() && columns[k].cells != nullptr && first >= 0;
            // A level kept whole has no cells here, yet its frames count in the block.
            if (usable) length = std::max(length, frames);
            if (!archive.ReadBool()) continue;
            std::unique_ptr<CPersistentObjBase> cells = archive.ReadNewObject();
            if (!usable) continue;
            (void)start;
            AS_PasteCellsArgs args;
            args.firstFrame = first;
            args.count = frames;
            args.dragData = cells.get();
            args.options = &pasteOptions;
            args.dragTable = &table;
            args.banks = &banks;
            args.contextValue = scene->GetNumber();
            args.compositionOrder = cell.GetCompositionOrder();
            args.project = project;
            (void)columns[k].level->PasteCells(args);
        }
    } catch (const DB_Exception&) {
        return nullptr;
    }
    if (replaced != nullptr) return replaced;
    // Nothing selected: the undo removes nothing either.
    if (first < 0) return std::make_unique<DC_RemoveCellsCommand>(project, notify, cell, options.ConvertedModes(), sceneNumber, -1);
    return std::make_unique<DC_RemoveCellsCommand>(project, notify, selectBlock(cell, first, length),
                                                   options.ConvertedModes(), sceneNumber, -1);
}
