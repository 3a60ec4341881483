// Arbitrary bytes as dope clipboard data (what follows the leading byte of the clipboard
// entry) pasted at a cell of a small project: two drawing columns, a bitmap column and a peg.
// Data that is refused must leave the project exactly as it was; data that is pasted is
// undone again, and the project as it then is becomes the reference. A crash, a leak, an
// exception other than DB_Exception leaving the paste, undefined behaviour or a changed
// project after a refused paste (an abort) is a finding.
#include "fuzz/commands/SmallCellsProject.h"

#include "commands/DD_CellItrDragAdapter.h"
#include "commands/DD_DragObject.h"

#include "scene/AS_BitmapLevelObj.h"
#include "scene/AS_CellIterator.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "drawing/text/FontManagerWrap.h"

#include "platform/UT_Command.h"
#include "platform/UT_Config.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"
#include "persistence/DB_RegisterPersistenceTypes.h"

#include "tests/support/ProjectState.h"
#include "tests/support/TestConfig.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using fuzz_cells::Fixture;

Fixture& fixture() { return fuzz_cells::SmallCellsProject(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fixture& f = fixture();
    CAnimationSetObj& project = *f.project;
    CDopeSheetObj* scene = project.GetScene(1);
    AS_CellIterator cell(scene, scene->GetCompositionOrder());
    // Where and how to paste come from the input's length, so both paste modes and several
    // columns are tried with the same bytes as data.
    const std::int32_t column = static_cast<std::int32_t>(size % 3);
    cell.SetSelection(AS_CellIterator::kGlobalViewKind, 1, column, 1, column);
    cell.SetCurrentCell(1, AS_CellIterator::kGlobalViewKind, column);
    DS_PasteOptions options = DS_PasteOptions::InitForCellEdit();
    if (size % 2 == 0) options.pasteMode = DS_PasteOptions::kInsert;

    DB_MemFile file;
    file.Append(data, size);
    file.Rewind();
    DB_Archive archive(&file, true);
    std::int32_t columns = 0;
    std::int32_t frames = 0;
    std::unique_ptr<UT_Command> undo = DD_PasteCellData(&project, cell, archive, options, true, false, 1, columns, frames);
    if (undo == nullptr) {
        if (test_support::ProjectStateBytes(project) != f.reference) std::abort();
        return 0;
    }
    (void)undo->Execute();
    f.reference = test_support::ProjectStateBytes(project);
    return 0;
}
