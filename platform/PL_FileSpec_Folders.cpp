#include "platform/PL_FileSpec.h"

#include "platform/PL_DirectoryIterator.h"
#include "platform/UT_PrivateFolder.h"
#include "platform/UT_QtString.h"
#include "platform/UT_StringUtils.h"

#include <QtCore/QStandardPaths>
#include <QtCore/QString>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// Special folders, and the temporary folder of the running process.
//
// Temporary files live in <system temp>/QuarrendaleTempDir-<uid>/<pid>-XXXXXX/: one folder
// for the user, private to it (mode 0700, owned by us, never a link), and in it one folder
// for each running process. Each process holds an exclusive flock on the file "lock" in its
// own folder for as long as it runs; a folder whose lock can be taken belongs to a process
// that has ended, however its pid has been reused since, and is removed at the first use
// in a later process. Clean-up and creation run under a flock on "<user folder>/.lock", so
// no process ever sees another's folder before that folder is locked. A forked child makes
// a folder of its own at its first use.

namespace {

constexpr int kDocumentsFolderNumber = 5;  // the user's documents
constexpr char kTempFolderName[] = "QuarrendaleTempDir";
constexpr char kUserLockName[] = ".lock";
constexpr char kProcessLockName[] = "lock";
constexpr char kFallbackTempFolder[] = "/tmp";
constexpr mode_t kPrivateFileMode = 0600;

struct TemporaryFolder {
    UT_String path;            // empty until the first use in this process
    long long counter = 0;     // incremented before each use: the first name is tmpfs_1.tmp
    pid_t owner = 0;           // the process that made the folder
    int lockFd = -1;           // holds the folder's lock for the life of the process
};

TemporaryFolder& temporaryFolder() {
    static TemporaryFolder folder;
    return folder;
}

bool getSpecialFolderPath(int number, UT_String& out) {
    if (number != kDocumentsFolderNumber) return false;
    const QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (path.isEmpty()) return false;
    out = UT_WStringFromQString(path);
    return true;
}

PL_FileSpec systemTemporaryFolder() {
    std::error_code error;
    const std::filesystem::path system = std::filesystem::temp_directory_path(error);
    PL_FileSpec folder;
    if (error || folder.SetPath(UT_WStringFromCString(system.string())) != 0 || !folder.IsDirectory())
        (void)folder.SetPath(UT_WStringFromCString(kFallbackTempFolder));
    return folder;
}

int lockExclusively(int fd, bool wait) {
    int result = 0;
    do {
        result = ::flock(fd, wait ? LOCK_EX : LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

// A process folder whose lock can be taken, or that never got its lock file, is left over
// from a process that has ended.
bool isLeftover(const PL_FileSpec& folder) {
    struct stat status {};
    if (::lstat(folder.ToNarrowString().c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return false;
    const std::string lock = folder.ToNarrowString() + "/" + kProcessLockName;
    const int fd = ::open(lock.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT;
    const bool free = lockExclusively(fd, false) == 0;
    ::close(fd);
    return free;
}

void removeLeftovers(const PL_FileSpec& userFolder) {
    std::vector<PL_FileSpec> leftovers;
    for (auto it = PL_DirectoryIterator::Begin(userFolder); it != PL_DirectoryIterator::End(); ++it)
        if (isLeftover(*it)) leftovers.push_back(*it);
    for (const PL_FileSpec& folder : leftovers) (void)folder.Delete();
}

int createProcessFolder(const std::string& userFolder, std::string& path, int& lockFd) {
    std::string pattern = userFolder + "/" + std::to_string(::getpid()) + "-XXXXXX";
    if (!::mkdtemp(pattern.data())) return errno;
    const std::string lock = pattern + "/" + kProcessLockName;
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPrivateFileMode);
    const int result = fd < 0 ? errno : lockExclusively(fd, false);
    if (result != 0) {
        if (fd >= 0) ::close(fd);
        ::unlink(lock.c_str());
        ::rmdir(pattern.c_str());
        return result;
    }
    path = pattern;
    lockFd = fd;
    return 0;
}

int makeTemporaryFolder(TemporaryFolder& state) {
    PL_FileSpec user = systemTemporaryFolder();
    const std::string name = std::string(kTempFolderName) + "-" + std::to_string(::geteuid());
    if (const int result = user.AppendComponent(UT_WStringFromCString(name)); result != 0) return result;
    const std::string userPath = user.ToNarrowString();
    if (const int result = UT_MakePrivateFolder(userPath); result != 0) return result;

    const std::string userLock = userPath + "/" + kUserLockName;
    const int userLockFd = ::open(userLock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kPrivateFileMode);
    if (userLockFd < 0) return errno;
    int result = lockExclusively(userLockFd, true);
    std::string processPath;
    if (result == 0) {
        removeLeftovers(user);
        result = createProcessFolder(userPath, processPath, state.lockFd);
    }
    ::close(userLockFd);
    if (result != 0) return result;
    state.path = UT_WStringFromCString(processPath);
    state.owner = ::getpid();
    return 0;
}

// The process's folder, made at the first use in this process (a forked child included).
int ensureTemporaryFolder(TemporaryFolder& state) {
    if (!state.path.empty() && state.owner == ::getpid()) return 0;
    if (state.lockFd >= 0) ::close(state.lockFd);  // the parent's copy: its lock stays with the parent
    state = TemporaryFolder();
    return makeTemporaryFolder(state);
}

}  // namespace

int PL_FileSpec::SetSpecialFolder(int kind) {
    m_path.clear();
    int result = -1;
    if (kind == kTemporaryFile) result = GetTemporaryFile();
    else if (kind >= kFirstDocumentsKind && kind <= kLastDocumentsKind) result = GetDocumentsFolder();
    if (result != 0) m_path.clear();
    return result;
}

int PL_FileSpec::GetDocumentsFolder() {
    m_path.clear();
    UT_String folder;
    if (!getSpecialFolderPath(kDocumentsFolderNumber, folder)) return -1;
    return SetPath(folder);
}

int PL_FileSpec::GetTemporaryFile() {
    m_path.clear();
    TemporaryFolder& state = temporaryFolder();
    if (const int result = ensureTemporaryFolder(state); result != 0) return result;
    for (;;) {
        ++state.counter;
        char name[64];
        std::snprintf(name, sizeof name, "/tmpfs_%lld.tmp", state.counter);
        const UT_String candidate = state.path + UT_WStringFromCString(name);
        struct stat status {};
        if (::lstat(UT_CStringFromWString(candidate).c_str(), &status) != 0) {
            m_path = candidate;
            return 0;
        }
    }
}
