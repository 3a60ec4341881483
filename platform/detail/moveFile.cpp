#include "platform/detail/moveFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The copy-and-delete move between file systems, for regular files only.
int moveByCopying(const std::string& from, const std::string& to, bool replace) {
    struct stat status {};
    if (::lstat(from.c_str(), &status) != 0) return errno;
    if (!S_ISREG(status.st_mode)) return EXDEV;
    std::error_code error;
    const auto options = replace ? std::filesystem::copy_options::overwrite_existing
                                 : std::filesystem::copy_options::none;
    if (!std::filesystem::copy_file(from, to, options, error)) return error ? error.value() : EEXIST;
    if (::unlink(from.c_str()) != 0) {
        const int failure = errno;
        ::unlink(to.c_str());  // a move that failed leaves one file, not two
        return failure;
    }
    return 0;
}

// For file systems without an atomic no-replace rename: a hard link refuses an existing
// target atomically; where there are no hard links, test and rename.
int moveWithoutReplacingFallback(const std::string& from, const std::string& to) {
    struct stat status {};
    if (::lstat(from.c_str(), &status) != 0) return errno;
    if (!S_ISDIR(status.st_mode)) {
        if (::link(from.c_str(), to.c_str()) == 0) {
            if (::unlink(from.c_str()) == 0) return 0;
            const int failure = errno;
            ::unlink(to.c_str());
            return failure;
        }
        if (errno == EEXIST) return EEXIST;
        if (errno == EXDEV) return moveByCopying(from, to, false);
    }
    if (::lstat(to.c_str(), &status) == 0) return EEXIST;
    if (errno != ENOENT) return errno;
    if (::rename(from.c_str(), to.c_str()) == 0) return 0;
    return errno == EXDEV ? moveByCopying(from, to, false) : errno;
}

}  // namespace

int moveWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    const int failure = errno;
    if (failure == EXDEV) return moveByCopying(from, to, false);
    // EINVAL and ENOSYS: the file system or the kernel has no no-replace rename.
    if (failure == EINVAL || failure == ENOSYS) return moveWithoutReplacingFallback(from, to);
    return failure;
}

int moveReplacing(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) == 0) return 0;
    return errno == EXDEV ? moveByCopying(from, to, true) : errno;
}
