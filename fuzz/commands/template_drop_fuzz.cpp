// Arbitrary bytes as the drag contents of a library template (its level-descriptor list and
// its level list, each an object of a copy-mode archive at the drag version), dropped into a
// scene that shows the item, as the library's preview does, and into a project scene: as new
// levels or onto the existing columns, at a column and frame taken from the input's length.
// A refused drop into the project scene must leave the project's bytes and its command
// history as they were; a drop that is made is undone, and the project as it then is becomes
// the reference. A crash, a leak, an exception leaving the drop, undefined behaviour or a
// changed project after a refused drop (an abort) is a finding.
#include "fuzz/commands/SmallCellsProject.h"

#include "commands/DD_FileDragAdapter.h"
#include "commands/DD_LibraryItemDrop.h"

#include "scene/AS_CompositionOrder.h"
#include "scene/CDopeSheetObj.h"
#include "scene/TB_Node.h"

#include "color/CM_PaletteList.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include "platform/UT_Command.h"
#include "platform/UT_CommandHistory.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

// A template item whose contents are read from the input at every request.
class BytesTemplate : public TB_Node {
public:
    BytesTemplate(const std::uint8_t* data, std::size_t size)
        : TB_Node(nullptr, u"fuzzed", kTemplateKind, false), m_data(data), m_size(size) {}

    bool GetDragContents(std::unique_ptr<CPersistentObjBase>& levels,
                         std::unique_ptr<CPersistentObjBase>& levelDescriptors,
                         std::unique_ptr<CPersistentObjBase>& fileList) override {
        (void)TB_Node::GetDragContents(levels, levelDescriptors, fileList);
        DB_MemFile file;
        file.Write(m_data, m_size);
        file.Rewind();
        DB_Archive archive(&file, true);
        archive.SetVersion(DD_DragObject::kVersion);
        try {
            levelDescriptors = archive.ReadNewObjectOf<DD_DragLevelDescriptorList>();
            levels = archive.ReadNewObjectOf<DD_DragLevelList>();
        } catch (const DB_Exception&) {
            levels.reset();
            levelDescriptors.reset();
            return false;
        }
        return levels != nullptr && levelDescriptors != nullptr;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_cells::Fixture& f = fuzz_cells::SmallCellsProject();
    CAnimationSetObj& project = *f.project;
    BytesTemplate item(data, size);

    // The scene that shows the item: nothing is recorded and nothing else may change.
    {
        CM_PaletteList palettes;
        CDopeSheetObj preview;
        preview.Init(-2, u"preview", &palettes);
        if (AS_CompositionOrder* order = preview.GetCompositionOrder()) {
            DS_PasteOptions options;
            options.selectionFlags[0] = true;
            (void)DD_DropLibraryItem(item, preview, *order, &project, DD_LibraryItemKind::Template, options, 1, -1, 0,
                                     true);
        }
        if (test_support::ProjectStateBytes(project) != f.reference) std::abort();
    }

    CDopeSheetObj* scene = project.GetScene(1);
    UT_CommandHistory* history = project.GetCommandHistory();
    const std::size_t steps = history != nullptr ? history->GetUndoCount() : 0;
    const std::int32_t column = static_cast<std::int32_t>(size % 5) - 1;
    const std::int32_t frame = static_cast<std::int32_t>(size / 5 % 4);
    const bool newLevels = size % 3 == 0;
    DS_PasteOptions options;
    options.selectionFlags[0] = true;
    options.pasteMode = size % 2 == 0 ? DS_PasteOptions::kInsert : DS_PasteOptions::kOverwrite;
    std::unique_ptr<UT_Command> undo = DD_DropTemplate(item, scene, scene->GetCompositionOrder(), options, newLevels, 1,
                                                       column, frame, false, &project, false);
    if (undo == nullptr) {
        if (test_support::ProjectStateBytes(project) != f.reference) std::abort();
        if (history != nullptr && history->GetUndoCount() != steps) std::abort();
        return 0;
    }
    (void)undo->Execute();
    f.reference = test_support::ProjectStateBytes(project);
    return 0;
}
