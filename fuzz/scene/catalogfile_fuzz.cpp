// Arbitrary bytes as a library catalogue file: the file header of the catalogue kind and the
// catalogue's root node (today its name and its stored bytes, kept as they are). A damaged
// file gives no root (the errors go to the error collector); a crash, a leak, a huge
// allocation or undefined behaviour is a finding. A root that loads stores again, and what it
// stores loads to the same name and bytes.
#include "scene/AS_RegisterSceneTypes.h"
#include "scene/DB_ProjectSaveLoad.h"
#include "scene/TB_CatalogRootNode.h"

#include "persistence/DB_Exception.h"
#include "persistence/DB_RegisterPersistenceTypes.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_Config.h"

#include "tests/support/TestConfig.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path& folder() {
    static const fs::path made = [] {
        UT_Config::SetInstance(new TestProductConfig());
        DB_RegisterPersistenceTypes();
        AS_RegisterSceneTypes();
        std::string pattern = (fs::temp_directory_path() / "pv-fuzz-catalog-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        return fs::path(pattern);
    }();
    // Registered once the path exists, so it runs before the path is destroyed.
    static const bool cleanUp = std::atexit([] {
        std::error_code ignored;
        fs::remove_all(folder(), ignored);
    }) == 0;
    (void)cleanUp;
    return made;
}

PL_FileSpec specOf(const fs::path& path) { return PL_FileSpec(UT_String(path.u16string())); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path path = folder() / "catalog.lib";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::unique_ptr<TB_CatalogRootNode> root;
    try {
        root = DB_LoadCatalogFile(specOf(path));
    } catch (const DB_Exception&) {
        return 0;
    }
    if (!root) return 0;
    const fs::path again = folder() / "again.lib";
    std::unique_ptr<TB_CatalogRootNode> reread;
    try {
        DB_SaveCatalogFile(specOf(again), *root);
        reread = DB_LoadCatalogFile(specOf(again));
    } catch (const DB_Exception&) {
        __builtin_trap();  // what loaded must store and load again
    }
    if (!reread || reread->GetName() != root->GetName() || reread->GetData() != root->GetData()) __builtin_trap();
    return 0;
}
