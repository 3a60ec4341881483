// Arbitrary bytes as a packed project file: the packing service unpacks them into a working
// folder below a private temporary folder and the project file object reads the added-files
// index. Whatever the bytes, nothing may appear outside the temporary folder, a refused file
// leaves no working folder, and the working folder goes again after each run. An unpack that
// writes past its limit, a crash, a leak or undefined behaviour is a finding.
#include "scene/document/RUX_PrjFile.h"

#include "platform/UT_UnzipMgr.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

struct FuzzFolders {
    fs::path root;       // the project file and the temporary folder, nothing else
    fs::path project;
    fs::path temp;
    UT_String projectText;
};

const FuzzFolders& folders() {
    static const FuzzFolders made = [] {
        std::string pattern = (fs::temp_directory_path() / "pv-fuzz-project-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        FuzzFolders result;
        result.root = pattern;
        result.project = result.root / "p.zvp";
        result.temp = result.root / "temp";
        result.projectText = UT_String(result.project.u16string());
        UT_UnzipMgr::InstallInstance(
            std::make_unique<UT_UnzipMgr>(UT_String(result.temp.u16string()) + u'/', [] { return false; }));
        return result;
    }();
    // Registered once the folders exist, so it runs before they are destroyed.
    static const bool cleanUp = std::atexit([] {
        UT_UnzipMgr::InstallInstance(nullptr);
        std::error_code ignored;
        fs::remove_all(folders().root, ignored);
    }) == 0;
    (void)cleanUp;
    return made;
}

// Whether the folder holds exactly the names given (or nothing when it is missing).
bool holdsOnly(const fs::path& folder, std::initializer_list<const char*> names) {
    std::error_code code;
    std::size_t count = 0;
    for (fs::directory_iterator it(folder, code), end; !code && it != end; it.increment(code)) {
        const std::string name = it->path().filename().string();
        bool known = false;
        for (const char* allowed : names) known = known || name == allowed;
        if (!known) return false;
        ++count;
    }
    return count <= names.size();
}

// Whether a relative path is empty, absolute or has a ".." component.
bool escapes(const UT_String& relative) {
    if (relative.empty() || relative.front() == u'/') return true;
    std::size_t start = 0;
    while (start <= relative.size()) {
        std::size_t slash = relative.find(u'/', start);
        if (slash == UT_String::npos) slash = relative.size();
        if (relative.substr(start, slash - start) == u"..") return true;
        start = slash + 1;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzFolders& f = folders();
    {
        std::ofstream out(f.project, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    UT_UnzipMgr* packer = UT_UnzipMgr::Instance();
    {
        RUX_PrjFile file(f.projectText, false);
        UT_String path;
        (void)file.GetAddedFilePath(RUX_PrjFile::kThumbnailId, path);
        (void)file.IsIndexDamaged();
        const UT_String working = packer->GetWorkingFolder(f.projectText);
        if (working.empty() && !holdsOnly(f.temp / "ProjectCache", {})) __builtin_trap();  // a refused file's folder stayed
        for (const auto& [identifier, relative] : file.GetAddedFiles())
            if (!RUX_PrjFile::IsPlainIdentifier(identifier) || escapes(relative)) __builtin_trap();
    }
    packer->Forget(f.projectText);
    if (!holdsOnly(f.root, {"p.zvp", "temp"}) || !holdsOnly(f.temp, {"ProjectCache"}) ||
        !holdsOnly(f.temp / "ProjectCache", {}))
        __builtin_trap();  // something was written outside the working folder, or stayed
    return 0;
}
