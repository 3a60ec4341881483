// Arbitrary bytes that the SWF reader accepts, converted into a scratch scene of a small
// project with a message handler that takes every message. Every level the conversion
// reports must be a live level of the scene; a conversion that reports none must leave the
// project exactly as it was. The created levels and palettes are then removed, and the
// project as it is becomes the reference. A crash, a hang, undefined behaviour or a changed
// project (an abort) is a finding.
#include "swf/import/FL_FlashImport.h"

#include "swf/flaMovie.h"
#include "swf/flaRead.h"

#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "color/CM_PaletteList.h"

#include "platform/PL_FileSpec.h"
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

namespace swf_convert_fuzz {

// Every message is taken and answered "no".
class QuietMessages : public UT_MessageHandler {
public:
    int ShowMessage(UT_MessageKind, const UT_String&, const UT_String&, const UT_String&, const UT_String&,
                    const UT_String&) override {
        return 0;
    }
};

struct Scratch {
    std::unique_ptr<CAnimationSetObj> project;
    std::vector<std::uint8_t> reference;
};

Scratch& scratch() {
    static Scratch made = [] {
        Scratch result;
        result.project = test_support::MakeScratchProject();
        result.reference = test_support::ProjectStateBytes(*result.project);
        return result;
    }();
    return made;
}

}  // namespace swf_convert_fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace swf_convert_fuzz;
    if (size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return 0;
    Scratch& s = scratch();
    CAnimationSetObj& project = *s.project;
    CDopeSheetObj& scene = *project.GetScene(1);
    QuietMessages messages;
    UT_MessageHandlerScope handler(&messages);
    FL_FlashImport import(u"movie.swf", scene, nullptr);
    std::unique_ptr<flaMovie> movie = import.ReadMovie(PL_FileSpec(), data, static_cast<std::uint32_t>(size));
    if (!movie) {
        if (test_support::ProjectStateBytes(project) != s.reference) std::abort();
        return 0;
    }
    const FL_ImportResult result = import.Convert(*movie);
    if (result.levelIds.empty()) {
        if (test_support::ProjectStateBytes(project) != s.reference) std::abort();
        return 0;
    }
    for (std::int32_t id : result.levelIds) {
        if (scene.GetLevel(id) == nullptr || scene.FindLevelByName(scene.GetLevel(id)->GetName()) == nullptr)
            std::abort();
        scene.RemoveLevel(id, true);
    }
    for (const UT_UniqueId& id : result.paletteIds) scene.GetPaletteList()->RemovePalette(id);
    // The removed levels stay listed as removed: the project as it now is becomes the reference.
    s.reference = test_support::ProjectStateBytes(project);
    return 0;
}
