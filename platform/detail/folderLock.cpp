/*
 * Ties a working folder to an flock on a file beside it. Making takes the lock before creating the
 * folder, and removing deletes the folder before the lock file, so the lock covers the folder's
 * whole life. The clean-up pass opens the same lock files by name and deletes what it can lock.
 * Both sides then compare path and descriptor, because flock holds the open file, not its name.
 */
#include "platform/detail/folderLock.h"

#include "platform/PL_DirectoryIterator.h"
#include "platform/PL_FileSpec.h"
#include "platform/detail/endsWith.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>
#include <vector>

namespace {

constexpr char16_t kLockSuffix[] = u".lock";
constexpr std::size_t kLockSuffixLength = std::size(kLockSuffix) - 1;
constexpr mode_t kLockFileMode = 0600;

using platform_detail::endsWith;

}  // namespace

// "/tmp/a/" and "/tmp/a" both give "/tmp/a.lock".
UT_String folderLockPath(const UT_String& folder) {
    UT_String path = folder;
    while (!path.empty() && path.back() == u'/') path.pop_back();
    return path + kLockSuffix;
}

bool takeFileLock(int fd) {
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

// Device and inode together identify a file; lstat keeps a symbolic link at path from matching the
// file it leads to.
bool pathNamesFile(const std::string& path, int fd) {
    struct stat byPath {};
    struct stat byFd {};
    return ::lstat(path.c_str(), &byPath) == 0 && ::fstat(fd, &byFd) == 0 && byPath.st_dev == byFd.st_dev &&
           byPath.st_ino == byFd.st_ino;
}

LockedFolderResult makeLockedFolder(const UT_String& folder, int& fd) {
    fd = -1;
    const std::string lock = PL_FileSpec(folderLockPath(folder)).ToNarrowString();
    const int opened = ::open(lock.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kLockFileMode);
    if (opened < 0) return errno == EEXIST ? LockedFolderResult::NameTaken : LockedFolderResult::Failed;
    // A clean-up pass can lock and unlink the new file between open and flock. The name may then
    // belong to another run, so the file is closed but not unlinked here.
    if (!takeFileLock(opened) || !pathNamesFile(lock, opened)) {
        ::close(opened);
        return LockedFolderResult::NameTaken;
    }
    if (const int result = PL_FileSpec(folder).CreateDirectories(); result != 0) {
        ::unlink(lock.c_str());
        ::close(opened);
        // Set last, since unlink and close may change errno.
        errno = result;
        return LockedFolderResult::Failed;
    }
    fd = opened;
    return LockedFolderResult::Made;
}

void removeLockedFolder(const UT_String& folder, int fd) {
    const PL_FileSpec spec(folder);
    (void)spec.Delete();
    if (!spec.IsDirectory()) ::unlink(PL_FileSpec(folderLockPath(folder)).ToNarrowString().c_str());
    if (fd >= 0) ::close(fd);
}

void removeUnlockedFolders(const UT_String& root, const std::function<bool(const UT_String& folder)>& isOwn,
                           const std::function<bool()>& alone) {
    if (root.empty() || !PL_FileSpec(root).IsDirectory()) return;
    // The listing is complete before the first deletion, so deleting cannot disturb the iteration.
    std::vector<PL_FileSpec> entries;
    for (auto it = PL_DirectoryIterator::Begin(PL_FileSpec(root)); it != PL_DirectoryIterator::End(); ++it)
        entries.push_back(*it);
    // -1 means not asked yet, 0 alone, 1 others running; an empty alone counts as 1.
    int othersAlive = -1;  // asked once, when needed
    const auto isAlone = [&] {
        if (othersAlive < 0) othersAlive = alone && alone() ? 0 : 1;
        return othersAlive == 0;
    };
    for (const PL_FileSpec& entry : entries) {
        const UT_String name = entry.GetFileName(true);
        const bool isLock = endsWith(name, kLockSuffix);
        // Entries "a" and "a.lock" both map to root + "a/".
        const UT_String folder = root + (isLock ? name.substr(0, name.size() - kLockSuffixLength) : name) + u'/';
        if (isOwn && isOwn(folder)) continue;
        if (isLock && PL_FileSpec(folder).IsDirectory()) continue;  // handled with its folder
        if (!isLock && !entry.IsDirectory()) {
            if (isAlone()) (void)entry.Delete();
            continue;
        }
        const std::string lock = PL_FileSpec(folderLockPath(folder)).ToNarrowString();
        const int fd = ::open(lock.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            // A folder without a lock file was not made by a run that locks its folders.
            if (errno == ENOENT && !isLock && isAlone()) (void)entry.Delete();
            continue;
        }
        if (takeFileLock(fd) && pathNamesFile(lock, fd)) {  // its owner has ended
            // With a lone lock file there is no folder to delete, and the check below lets the
            // file go.
            const PL_FileSpec left(folder);
            (void)left.Delete();
            if (!left.IsDirectory()) ::unlink(lock.c_str());
        }
        ::close(fd);
    }
}
