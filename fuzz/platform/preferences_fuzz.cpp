// Arbitrary settings files under the preferences: Load must read every group, whatever the
// file holds, and keep the frame rate above 0; Save must write them all back, and a second
// Load must read what Save wrote.
// Input: the bytes of the INI file of the preferences key.

#include "platform/PR_Preferences.h"
#include "platform/UT_Config.h"
#include "platform/UT_Registry.h"

#include "tests/support/TestConfig.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class FuzzConfig : public TestProductConfig {
public:
    UT_String GetRegistryKey() const override { return u"Software\\Fuzz\\Preferences\\"; }
};

std::filesystem::path g_storeFile;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    std::string folder = (std::filesystem::temp_directory_path() / "pv-prefs-fuzz-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) std::abort();
    UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, folder);
    UT_Config::SetInstance(new FuzzConfig());
    g_storeFile = UT_RegGetStoreFile(UT_RegRoot::CurrentUser, UT_Config::Instance()->GetString(8));
    std::filesystem::create_directories(g_storeFile.parent_path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(g_storeFile, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    PR_Preferences& preferences = PR_Preferences::Instance();
    preferences.Reset();
    (void)preferences.Load();
    if (preferences.GetFrameRate() == 0) __builtin_trap();
    const std::int64_t textureMemory = preferences.GetTextureMemory();
    const CM_ColorRGBA before = preferences.GetOnionSkinColorBefore();
    (void)preferences.GetBitmapMemoryBudget();
    (void)preferences.Save();

    preferences.Reset();
    (void)preferences.Load();
    if (preferences.GetTextureMemory() != textureMemory || !(preferences.GetOnionSkinColorBefore() == before))
        __builtin_trap();
    return 0;
}
