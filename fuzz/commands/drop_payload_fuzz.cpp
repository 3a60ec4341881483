// Arbitrary bytes as a drag payload under the drag MIME type, dropped on a cell of a small
// project (two drawing columns, a bitmap column and a peg): onto the existing columns or as
// new levels, at a column and frame taken from the input's length. A refused drop must leave
// the project's bytes and its command history exactly as they were; a drop that is made is
// undone, and the project as it then is becomes the reference. A crash, a leak, an exception
// leaving the drop, undefined behaviour or a changed project after a refused drop (an abort)
// is a finding.
#include "fuzz/commands/SmallCellsProject.h"

#include "commands/DD_DragObject.h"
#include "commands/DD_DragPayload.h"
#include "commands/DD_DropCommands.h"

#include "scene/AS_BitmapLevelObj.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "drawing/text/FontManagerWrap.h"

#include "platform/UT_Command.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_Config.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_RegisterPersistenceTypes.h"

#include "tests/support/ProjectState.h"
#include "tests/support/TestConfig.h"

#include <QtCore/QByteArray>
#include <QtCore/QMimeData>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using fuzz_cells::Fixture;

Fixture& fixture() { return fuzz_cells::SmallCellsProject(); }

// The dragged object the payload holds; null when it does not read.
std::unique_ptr<DD_DragObject> readPayload(const std::uint8_t* data, std::size_t size) {
    QMimeData mime;
    mime.setData(DD_GetDragMimeType(), QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    std::unique_ptr<DD_DragEnterData> head = DD_ReadDragEnter(mime);
    if (head == nullptr) return nullptr;
    std::unique_ptr<CPersistentObjBase> content = DD_QtDragObject(&mime, head->version).GetData();
    if (content == nullptr) return nullptr;
    return std::make_unique<DD_DragObject>(std::move(content), std::move(head->descriptor), std::move(head->dataObject),
                                           head->version);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fixture& f = fixture();
    CAnimationSetObj& project = *f.project;
    CDopeSheetObj* scene = project.GetScene(1);
    UT_CommandHistory* history = project.GetCommandHistory();
    const std::size_t steps = history != nullptr ? history->GetUndoCount() : 0;
    std::unique_ptr<DD_DragObject> drag = readPayload(data, size);
    if (drag == nullptr) return 0;

    // Where and how to drop come from the input's length, so the same bytes try several.
    const std::int32_t column = static_cast<std::int32_t>(size % 5) - 1;
    const std::int32_t frame = static_cast<std::int32_t>(size / 5 % 4);
    const bool newLevels = size % 3 == 0;
    DS_PasteOptions options;
    options.selectionFlags[0] = true;
    options.pasteMode = size % 2 == 0 ? DS_PasteOptions::kInsert : DS_PasteOptions::kOverwrite;
    DD_DropOutcome outcome;
    std::unique_ptr<UT_Command> undo = DD_DropOnCell(*drag, options, &project, scene, scene->GetCompositionOrder(), 1,
                                                     column, frame, newLevels, false, false, outcome);
    if (undo == nullptr) {
        if (test_support::ProjectStateBytes(project) != f.reference) std::abort();
        if (history != nullptr && history->GetUndoCount() != steps) std::abort();
        return 0;
    }
    (void)undo->Execute();
    f.reference = test_support::ProjectStateBytes(project);
    return 0;
}
