// Arbitrary bytes as the cell clipboard payload (what follows the leading byte of the clipboard
// entry) pasted the way the scene views paste cells: at the current cell of the scene-view
// columns, overwriting, drawings pasted as new ones, recorded in the project's history and
// with the selection given back afterwards. Data that is refused must leave the project and
// the history as they were; data that is pasted is undone through the history, and the
// project as it then is becomes the reference. A crash, a leak, an exception leaving the
// paste, undefined behaviour or a changed project after a refused paste (an abort) is a
// finding.
#include "fuzz/commands/SmallCellsProject.h"

#include "commands/DC_DopeClipboard.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DS_PasteOptions.h"

#include "persistence/DB_MemFile.h"

#include "platform/UT_CommandHistory.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// The scene views' column list and their paste's options.
constexpr std::int32_t kSceneView = 1;
constexpr std::int32_t kDrawingsAsNew = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_cells::Fixture& f = fuzz_cells::SmallCellsProject();
    CAnimationSetObj& project = *f.project;
    CDopeSheetObj* scene = project.GetScene(1);
    UT_CommandHistory& history = *project.GetCommandHistory();
    const std::size_t steps = history.GetUndoCount();
    AS_CellIterator cell(scene, scene->GetCompositionOrder());
    // The current cell and the selection come from the input's length, so that the same bytes
    // are pasted onto several columns and frames, with and without a selection.
    const std::int32_t column = static_cast<std::int32_t>(size % 4);
    const std::int32_t frame = static_cast<std::int32_t>((size / 4) % 3);
    cell.SetCurrentCell(frame, kSceneView, column);
    if (size % 2 == 0) cell.SetSelection(kSceneView, frame, column, frame, column);
    const AS_CellIterator before(cell);

    DS_PasteOptions options;
    options.pasteMode = DS_PasteOptions::kOverwrite;
    options.drawingMode = kDrawingsAsNew;
    DB_MemFile file;
    file.Append(data, size);
    file.Rewind();
    std::int32_t columns = 0;
    std::int32_t frames = 0;
    const bool pasted = DC_PasteCellsFromData(&project, cell, options, file, columns, frames);
    cell.AssignSelection(before);
    if (!pasted) {
        if (history.GetUndoCount() != steps || test_support::ProjectStateBytes(project) != f.reference) std::abort();
        return 0;
    }
    if (history.GetUndoCount() != steps + 1 || !history.Undo()) std::abort();
    history.Clear();
    f.reference = test_support::ProjectStateBytes(project);
    return 0;
}
