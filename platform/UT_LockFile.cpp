#include "platform/UT_LockFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A holder that unlocks removes the file; a process that opened it just before may then
// lock the removed file. Such a lock is let go and the file opened again, at most this often.
constexpr int kMaxOpenAttempts = 4;
constexpr mode_t kFileMode = 0666;  // narrowed by the umask

bool IsSameFile(int fd, const std::string& path) {
    struct stat opened {};
    struct stat named {};
    if (fstat(fd, &opened) != 0 || stat(path.c_str(), &named) != 0) return false;
    return opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

}  // namespace

UT_LockFile::UT_LockFile(const PL_FileSpec& path) { (void)Lock(path); }

UT_LockFile::~UT_LockFile() { Unlock(); }

bool UT_LockFile::Lock(const PL_FileSpec& path) {
    if (IsLocked()) return true;
    if (!path.IsSet()) return false;
    const std::string name = path.ToNarrowString();
    for (int attempt = 0; attempt < kMaxOpenAttempts; ++attempt) {
        const int fd = open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kFileMode);
        if (fd == -1) return false;
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            close(fd);
            return false;
        }
        if (IsSameFile(fd, name)) {
            // Only the holder empties a file that an earlier run left behind; a file that
            // cannot be emptied is still a valid lock.
            [[maybe_unused]] const int emptied = ftruncate(fd, 0);
            m_fd = fd;
            m_path = name;
            return true;
        }
        close(fd);
    }
    return false;
}

int UT_LockFile::Unlock() noexcept {
    if (!IsLocked()) return -1;
    unlink(m_path.c_str());
    const int result = close(m_fd);
    m_fd = -1;
    m_path.clear();
    return result;
}
