#include "commands/DD_DropCommands.h"

#include "commands/DC_InsertFileCommand.h"
#include "commands/DD_CellItrDragAdapter.h"
#include "commands/DD_DragObject.h"
#include "scene/AS_CellIterator.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include <algorithm>

namespace {

constexpr std::size_t kTagLength = 3;
constexpr std::size_t kLinkTarget = 2;

}  // namespace

DS_PasteOptions DD_MatchDropElements(const DS_PasteOptions& options, const std::string& dragged,
                                     const AS_CompositionOrder& order, const std::vector<AS_ViewPosition>& elements) {
    if (elements.empty() || dragged.empty()) return {};
    return DD_MatchDropKind(options, dragged, DD_GetColumnKindTags(order, elements), 0);
}

DS_PasteOptions DD_MatchDropFiles(const DS_PasteOptions& options, const std::string& fileTags,
                                  const std::string& sceneTags, std::int32_t targetIndex) {
    if (targetIndex < 0 || fileTags.empty()) return {};
    const std::size_t at = static_cast<std::size_t>(targetIndex) * kTagLength;
    if (at >= sceneTags.size()) return {};
    const std::string target = sceneTags.substr(at, kTagLength);
    if (target == "MML" && fileTags.size() == kTagLength) {
        DS_PasteOptions link = options;
        link.selectionFlags = {false, false, true};
        return link;
    }
    if (options.selectionFlags[kLinkTarget]) return {};
    if ((target == "BMP" && fileTags == "EFL") || sceneTags.compare(at, fileTags.size(), fileTags) == 0) return options;
    return {};
}

std::unique_ptr<UT_Command> DD_CreateInternalDropCommand(CAnimationSetObj* project, CDopeSheetObj* scene,
                                                         const DD_DragObject& drag, const DS_PasteOptions& options,
                                                         const std::vector<AS_ViewPosition>& elements,
                                                         std::int32_t frame) {
    if (project == nullptr || scene == nullptr || elements.empty() || frame < 0) return nullptr;
    AS_CompositionOrder* order = scene->GetCompositionOrder();
    if (order == nullptr) return nullptr;
    DD_RegisterDragTypes();
    DB_MemFile file;
    try {
        DB_Archive writer(&file, true);
        writer.SetVersion(DD_DragObject::kVersion);
        if (!DD_WriteCellData(writer, drag, options)) return nullptr;
    } catch (const DB_Exception&) {
        return nullptr;
    }
    file.Rewind();
    AS_CellIterator cell(scene, order);
    cell.SelectColumnsRange(elements, frame, frame);
    cell.SetCurrentCell(frame, elements.front().kind, elements.front().index);
    std::int32_t columns = 0;
    std::int32_t frames = 0;
    try {
        DB_Archive reader(&file, true);
        reader.SetVersion(DD_DragObject::kVersion);
        return DD_PasteCellData(project, cell, reader, options, true, true, scene->GetNumber(), columns, frames);
    } catch (const DB_Exception&) {
        return nullptr;
    }
}

std::unique_ptr<UT_Command> DD_CreateExternalDropCommand(CAnimationSetObj* project, CDopeSheetObj* scene,
                                                         const std::vector<UT_String>& files, AS_ViewPosition target,
                                                         std::int32_t frame, UT_Progress* progress) {
    if (project == nullptr || scene == nullptr || files.empty() || frame < 0) return nullptr;
    AS_CellIterator cell(scene, scene->GetCompositionOrder());
    cell.SetCurrentCell(frame, target.kind, std::max(target.index, 0));
    DC_InsertFileCommand command(project, true, cell, scene->GetNumber(), files, progress);
    return command.Execute();
}
