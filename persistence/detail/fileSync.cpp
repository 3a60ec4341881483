#include "persistence/detail/fileSync.h"
#include "persistence/detail/fileStepHook.h"

#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kMaxTemporaryAttempts = 100;  // names taken by leftovers of earlier crashes
constexpr std::size_t kCopyBufferSize = 64 * 1024;

int writeAll(int fd, const char* data, std::size_t count) {
    while (count > 0) {
        const ssize_t written = ::write(fd, data, count);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += written;
        count -= static_cast<std::size_t>(written);
    }
    return 0;
}

int copyBytes(int in, int out) {
    std::vector<char> buffer(kCopyBufferSize);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got == 0) return 0;
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (const int result = writeAll(out, buffer.data(), static_cast<std::size_t>(got)); result != 0) return result;
    }
}

// Gives from the name to, refusing to replace an existing entry; both in one folder.
int renameWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // File systems without a no-replace rename: a hard link refuses an existing name too.
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    ::unlink(from.c_str());
    return 0;
}

// Creates a new, empty hidden file beside to; its name goes to temporary.
int createTemporaryBeside(const std::string& to, std::string& temporary, mode_t mode, int& fd) {
    const std::filesystem::path target(to);
    for (int attempt = 0; attempt < kMaxTemporaryAttempts; ++attempt) {
        temporary = (target.parent_path() / ("." + target.filename().string() + ".copying" +
                                             std::to_string(attempt))).string();
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) return 0;
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

}  // namespace

int syncPath(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int result = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return result;
}

int syncParentFolder(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) folder = "/";
    return syncPath(folder);
}

int copyWithoutReplacing(const std::string& from, const std::string& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return errno;
    struct stat status {};
    if (::fstat(in, &status) != 0 || !S_ISREG(status.st_mode)) {
        const int failure = errno != 0 ? errno : EISDIR;
        ::close(in);
        return failure;
    }
    struct stat existing {};
    if (::lstat(to.c_str(), &existing) == 0) {
        ::close(in);
        return EEXIST;
    }
    std::string temporary;
    int out = -1;
    if (const int result = createTemporaryBeside(to, temporary, status.st_mode & 07777, out); result != 0) {
        ::close(in);
        return result;
    }
    int result = copyBytes(in, out);
    if (result == 0 && ::fsync(out) != 0) result = errno;
    ::close(in);
    if (::close(out) != 0 && result == 0) result = errno;
    runFileStepHook();
    if (result == 0) result = renameWithoutReplacing(temporary, to);
    if (result != 0) ::unlink(temporary.c_str());
    return result;
}

bool isNewerThan(const std::string& from, const std::string& to) {
    struct stat a {};
    struct stat b {};
    if (::stat(from.c_str(), &a) != 0 || ::stat(to.c_str(), &b) != 0) return false;
    if (a.st_mtim.tv_sec != b.st_mtim.tv_sec) return a.st_mtim.tv_sec > b.st_mtim.tv_sec;
    return a.st_mtim.tv_nsec > b.st_mtim.tv_nsec;
}
