/*
 * Chooses the folders for the program's own files. UT_GetProgramTempFolder takes the configured
 * folder and has UT_MakePrivateFolder create and check it; when that fails, it warns and falls
 * back to the folder of a temporary file from PL_FileSpec. UT_GetUserCacheFolder only works out a
 * path from the environment and the user's home, and creates nothing.
 */
#include "platform/UT_PrivateFolder.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_Config.h"
#include "platform/UT_QtString.h"
#include "platform/UT_StringUtils.h"

#include <QtCore/QDebug>
#include <QtCore/QString>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kTempFolderString = 1;  // configuration string: the program's temporary folder
constexpr mode_t kPrivateFolderMode = 0700;
constexpr mode_t kGroupAndOtherBits = 0077;
constexpr char kCacheFolderInHome[] = "/.cache";

// A relative HOME is ignored in favour of the effective user's password entry; empty when neither
// gives an absolute path.
std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
    const passwd* user = ::getpwuid(::geteuid());
    return user != nullptr && user->pw_dir != nullptr && user->pw_dir[0] == '/' ? user->pw_dir : std::string();
}

// Makes the folders above path that are missing, private to the user as XDG asks of the
// cache folder; one that exists is left as it is (the user's own home decides).
int makeParents(const std::string& path) {
    // The search starts behind the leading slash. For /a/b/c this makes /a and /a/b and leaves the
    // last component to the caller, which must have trimmed trailing slashes.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string parent = path.substr(0, slash);
        if (::mkdir(parent.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST) return errno;
    }
    return 0;
}

// Warns once per folder that it was refused.
void warnRefused(const UT_String& folder, int result) {
    static std::mutex mutex;
    static std::set<UT_String> warned;
    const std::lock_guard lock(mutex);
    if (!warned.insert(folder).second) return;
    const QString reason = result == kUT_FolderNotOwn ? QStringLiteral("it is a link, no folder, or another user's")
                                                      : QString::fromLocal8Bit(std::strerror(result));
    qWarning().noquote() << "the program's folder" << UT_QStringFromWString(folder) << "cannot be used:" << reason
                         << "- this run works in a temporary folder of its own";
}

}  // namespace

UT_String UT_GetUserCacheFolder() {
    std::string folder;
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && cache[0] == '/') folder = cache;
    else if (const std::string home = homeFolder(); !home.empty()) folder = home + kCacheFolderInHome;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return UT_WStringFromCString(folder);
}

int UT_MakePrivateFolder(const std::string& path) {
    if (path.empty() || path.front() != '/') return ENOENT;
    // With a trailing slash the system would follow a link in the last component despite
    // O_NOFOLLOW, so the slashes go first.
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (const int result = makeParents(folder); result != 0) return result;
    // A folder that exists already is accepted here, because the checks below decide whether it
    // will do.
    if (::mkdir(folder.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST) return errno;
    // Checking and changing through the descriptor makes both act on the same folder, even if the
    // path is replaced in between.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno == ELOOP || errno == ENOTDIR ? kUT_FolderNotOwn : errno;
    struct stat status {};
    int result = ::fstat(fd, &status) == 0 ? 0 : errno;
    if (result == 0 && (!S_ISDIR(status.st_mode) || status.st_uid != ::geteuid())) result = kUT_FolderNotOwn;
    // Mode 0755 leaves 0055 after the mask and is narrowed to 0700; a mode without group and other
    // bits, such as 0500, stays as it is.
    if (result == 0 && (status.st_mode & kGroupAndOtherBits) != 0 && ::fchmod(fd, kPrivateFolderMode) != 0)
        result = errno;
    ::close(fd);
    return result;
}

UT_String UT_GetProgramTempFolder() {
    UT_String folder;
    if (const UT_Config* config = UT_Config::Instance()) folder = config->GetString(kTempFolderString);
    if (!folder.empty()) {
        if (const int result = UT_MakePrivateFolder(PL_FileSpec(folder).ToNarrowString()); result != 0) {
            warnRefused(folder, result);
            folder.clear();
        }
    }
    if (folder.empty()) {
        PL_FileSpec file;
        // The empty result tells callers there is no folder; UT_MultipleInstancesUtil then runs
        // without a marker.
        if (file.GetTemporaryFile() != 0 || file.RemoveLastComponent() != 0) return {};
        folder = file.GetString();
    }
    // Callers append a file name directly, as GetMarkerPath does, so the slash must be there.
    if (folder.back() != u'/') folder += u'/';
    return folder;
}
