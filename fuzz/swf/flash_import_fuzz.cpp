// Arbitrary bytes as a Flash movie imported into a small project through the import command
// from memory, with a message handler that takes every message. A refused movie must leave the
// project exactly as it was; an imported one must be undone again, and the project as it then
// is becomes the reference. A crash, a hang, an allocation out of proportion to the input, undefined behaviour
// or a changed project (an abort) is a finding.
#include "swf/import/FL_FlashImportCommand.h"

#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "platform/UT_Command.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_MessageHandlerScope.h"

#include "tests/support/ProjectState.h"
#include "tests/support/ScratchProject.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

namespace flash_import_fuzz {

// Every message is taken and answered "no".
class SilentMessages : public UT_MessageHandler {
public:
    int ShowMessage(UT_MessageKind, const UT_String&, const UT_String&, const UT_String&, const UT_String&,
                    const UT_String&) override {
        return 0;
    }
};

std::vector<std::uint8_t> stateOf(CAnimationSetObj& project) { return test_support::ProjectStateBytes(project); }

struct Fixture {
    std::unique_ptr<CAnimationSetObj> project;
    std::vector<std::uint8_t> reference;
};

Fixture& fixture() {
    static Fixture made = [] {
        Fixture result;
        result.project = test_support::MakeScratchProject();
        CAnimationSetObj& project = *result.project;
        CDopeSheetObj& scene = *project.GetScene(1);
        (void)scene.AddLevel(AS_VectorGraphicLevelObj::Create(u"movie", scene.NewLevelId()));
        result.reference = stateOf(project);
        return result;
    }();
    return made;
}

}  // namespace flash_import_fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace flash_import_fuzz;
    if (size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return 0;
    Fixture& f = fixture();
    CAnimationSetObj& project = *f.project;
    SilentMessages messages;
    UT_MessageHandlerScope scope(&messages);
    FL_FlashImportCommand command(data, static_cast<std::uint32_t>(size), u"movie.swf", *project.GetScene(1), project,
                                  nullptr);
    std::unique_ptr<UT_Command> undo = command.Execute();
    if (undo == nullptr) {
        if (stateOf(project) != f.reference) std::abort();
        return 0;
    }
    if (undo->Execute() == nullptr) std::abort();
    // The removed levels stay listed as removed: the project as it now is becomes the reference.
    f.reference = stateOf(project);
    return 0;
}
