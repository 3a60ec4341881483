#include "commands/DD_CellSnapshot.h"

#include "commands/DC_RemoveCellsCommand.h"
#include "commands/DD_DragObject.h"
#include "commands/DD_DropCommands.h"
#include "commands/detail/selectedColumns.h"

#include "scene/AS_MediaLinkLevelObj.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/AS_SoundLevel.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include <algorithm>

namespace {

// Whether the cell-data stream from start on in the file reads whole and its levels carry no
// frames (all its runs empty, or no levels).
[[nodiscard]] bool carriesNoFrames(const DB_MemFile* file, std::int32_t start) {
    if (file == nullptr || start < 0 || start > file->GetSize()) return false;
    DB_MemFile copy;
    copy.Append(file->GetData() + start, static_cast<std::size_t>(file->GetSize() - start));
    copy.Rewind();
    DB_Archive archive(&copy, true);
    DS_PasteOptions options;
    try {
        const std::unique_ptr<DD_DragObject> drag = DD_ReadCellData(archive, options, true);
        const DD_DragLevelDescriptorList* descriptors = drag != nullptr ? drag->GetLevelDescriptors() : nullptr;
        if (descriptors == nullptr) return false;
        for (std::int32_t i = 0; i < descriptors->Count(); ++i) {
            const DD_DragLevelDescriptor* level = descriptors->LevelAt(i);
            if (level == nullptr) return false;
            for (std::int32_t k = 0; k < level->RunCount(); ++k)
                if (level->GetRun(k).second != 0) return false;
        }
        return true;
    } catch (const DB_Exception&) {
        return false;
    }
}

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

std::unique_ptr<UT_Command> DD_PasteDragDataAtCell(CAnimationSetObj* project, const AS_CellIterator& cell,
                                                   DB_Archive& archive, const DS_PasteOptions& options, bool notify,
                                                   std::int32_t sceneNumber, std::int32_t& length) {
    length = 0;
    if (cell.GetScene() == nullptr) return nullptr;
    // Nothing selected: nothing is pasted and the undo removes nothing either.
    if (cell.GetSelection().FirstFrame() < 0)
        return std::make_unique<DC_RemoveCellsCommand>(project, notify, cell, options.ConvertedModes(), sceneNumber, -1);
    // The stream's own drawing mode (2) takes a dragged name to the drawing its level holds;
    // the block goes back exactly where it came from, so nothing is extended.
    DS_PasteOptions pasteOptions = options;
    pasteOptions.drawingMode = 2;
    pasteOptions.autoExtendExposure = false;
    const auto* file = dynamic_cast<const DB_MemFile*>(archive.GetStream());
    const std::int32_t start = file != nullptr ? file->GetReadPosition() : -1;
    std::int32_t columns = 0;
    std::unique_ptr<UT_Command> undo =
        DD_PasteCellData(true, project, cell, archive, pasteOptions, notify, true, columns, length);
    if (undo != nullptr) return undo;
    length = 0;
    // A stream of cells that carries no frames is refused by the paste, yet there is nothing
    // to take back: the undo removes nothing.
    if (carriesNoFrames(file, start))
        return std::make_unique<DC_RemoveCellsCommand>(project, notify, selectBlock(cell, cell.GetSelection().FirstFrame(), 0),
                                                       options.ConvertedModes(), sceneNumber, -1);
    return nullptr;
}
