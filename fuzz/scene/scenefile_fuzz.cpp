// Opens arbitrary bytes as a scene file: the header check and the project object's Load,
// with every scene, level, drawing bank and composition order inside. Whatever the bytes,
// the load either succeeds or throws DB_Exception; a loaded project stores again, and what
// it stores reads back and stores the very same bytes (an abort marks the asymmetry).
// Nothing here touches the disk: the project has no folder, so no drawing file is read.
// The seeds are written by the project save in tests/scene/SceneFileSeeds_test.cpp: run
// scene_tests with PV_UPDATE_SEEDS set to make them again after a change of the file format.

#include "scene/AS_RegisterSceneTypes.h"
#include "scene/CAnimationSetObj.h"
#include "drawing/text/FontManagerWrap.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_FileHeader.h"
#include "persistence/DB_MemFile.h"
#include "persistence/DB_RegisterPersistenceTypes.h"

#include "platform/UT_Config.h"

#include "tests/support/TestConfig.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The family's defaults; frames limited so that a hostile exposure count stays small.
class FuzzConfig : public TestProductConfig {
protected:
    bool FillTables() override {
        SetInt(2, 10000);  // the highest frame number
        return true;
    }
};

bool setUp() {
    UT_Config::SetInstance(new FuzzConfig());
    DB_RegisterPersistenceTypes();
    AS_RegisterSceneTypes();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = setUp();
    (void)ready;
    FontManagerWrap::resetInstance(std::make_unique<FM_FixedFontFileSource>());

    DB_MemFile file;
    file.Write(data, size);
    file.Rewind();
    CAnimationSetObj project;
    try {
        DB_Archive archive(&file, false);
        DB_ReadFileHeader(archive, kDB_ProjectFileKind);
        project.Load(archive);
    } catch (const DB_Exception&) {
        return 0;
    }
    // A project that loaded stores again, in memory (copy mode: no folders, no purge), and
    // what it stores reads back and stores the same bytes: load and store are symmetric.
    DB_MemFile copy;
    DB_Archive writer(&copy, true);
    project.Store(writer);
    CAnimationSetObj reread;
    DB_MemFile again;
    try {
        DB_Archive reader(&copy, true);
        reread.Load(reader);
        DB_Archive rewriter(&again, true);
        reread.Store(rewriter);
    } catch (const DB_Exception&) {
        std::abort();  // a stored project must read back
    }
    if (again.GetSize() != copy.GetSize() ||
        std::memcmp(again.GetData(), copy.GetData(), static_cast<std::size_t>(copy.GetSize())) != 0)
        std::abort();
    return 0;
}
