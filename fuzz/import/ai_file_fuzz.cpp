// Arbitrary bytes as an Illustrator file imported through the reader into a vector element of
// a small project, as one undo group, with a message handler that takes every message. When
// nothing is imported the project must be exactly as it was (no palette, cell or undo step
// left); an import is undone again, and the project as it then is becomes the reference. A
// crash, a hang, a leak, undefined behaviour or a changed project (an abort) is a finding.
#include "import/illustrator/IM_IllustratorAi.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_MessageHandlerScope.h"

#include "tests/support/ProjectState.h"
#include "tests/support/ScratchProject.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace ai_file_fuzz {

// Every message is taken and answered "no".
class SilentMessages : public UT_MessageHandler {
public:
    int ShowMessage(UT_MessageKind, const UT_String&, const UT_String&, const UT_String&, const UT_String&,
                    const UT_String&) override {
        return 0;
    }
};

struct Fixture {
    std::unique_ptr<CAnimationSetObj> project;
    std::int32_t level = 0;
    std::filesystem::path file;
    std::vector<std::uint8_t> reference;
};

Fixture& fixture() {
    static Fixture made = [] {
        Fixture result;
        result.project = test_support::MakeScratchProject();
        CDopeSheetObj& scene = *result.project->GetScene(1);
        result.level = scene.NewLevelId();
        (void)scene.AddLevel(AS_VectorGraphicLevelObj::Create(u"art", result.level));
        result.file = std::filesystem::temp_directory_path() /
                      ("pv_ai_file_fuzz_" + std::to_string(static_cast<long>(::getpid())) + ".ai");
        result.reference = test_support::ProjectStateBytes(*result.project);
        return result;
    }();
    return made;
}

}  // namespace ai_file_fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ai_file_fuzz;
    Fixture& f = fixture();
    CAnimationSetObj& project = *f.project;
    std::ofstream(f.file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    CDopeSheetObj& scene = *project.GetScene(1);
    AS_CellIterator cell(&scene, scene.GetCompositionOrder());
    const AS_ViewPosition column =
        scene.GetCompositionOrder()->GetViewPosition(AS_CellIterator::kGlobalViewKind, f.level);
    cell.SetCurrentCell(0, column.kind, column.index);
    cell.SelectCurrentCell();
    UT_CommandHistory& history = *project.GetCommandHistory();
    const std::size_t steps = history.GetUndoCount();
    std::int32_t imported = 0;
    {
        SilentMessages messages;
        UT_MessageHandlerScope scope(&messages);
        IM_IllustratorAi reader(cell, {PL_FileSpec(UT_String(f.file.u16string()))}, &project);
        if (!reader.IsUsable()) std::abort();
        imported = reader.Import(true, nullptr);
    }
    std::error_code ignored;
    std::filesystem::remove(f.file, ignored);
    if (imported == 0) {
        if (history.GetUndoCount() != steps || test_support::ProjectStateBytes(project) != f.reference) std::abort();
        return 0;
    }
    if (imported != 1 || history.GetUndoCount() != steps + 1 || !history.Undo()) std::abort();
    f.reference = test_support::ProjectStateBytes(project);
    return 0;
}
