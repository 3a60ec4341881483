#include "platform/PL_FileSpec.h"

#include "platform/PL_DirectoryIterator.h"
#include "platform/detail/moveFile.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Queries and changes on disk. Paths go to the system as UTF-8.

namespace {

constexpr mode_t kAnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr mode_t kNewFolderMode = 0777;  // narrowed by the umask

int errnoOf(const std::error_code& error) {
    return error ? error.value() : 0;
}

// Whether the entry at path can be replaced or deleted: its folder takes changes.
bool folderTakesChanges(const PL_FileSpec& path) {
    PL_FileSpec folder = path;
    if (folder.RemoveLastComponent() != 0) return true;  // the root has no folder
    return ::access(folder.ToNarrowString().c_str(), W_OK | X_OK) == 0;
}

// Whether the entry itself can be opened for changes. A file or folder without any write
// permission bit is read-only for everyone, the super-user included.
bool entryTakesChanges(const std::string& path, const struct stat& status) {
    if ((status.st_mode & kAnyWriteBit) == 0) return false;
    const int mode = S_ISDIR(status.st_mode) ? R_OK | W_OK | X_OK : R_OK | W_OK;
    return ::access(path.c_str(), mode) == 0;
}

}  // namespace

bool PL_FileSpec::IsFile() const {
    struct stat status {};
    return IsSet() && ::stat(ToNarrowString().c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

bool PL_FileSpec::IsDirectory() const {
    struct stat status {};
    return IsSet() && ::stat(ToNarrowString().c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

int PL_FileSpec::CheckAccess(bool write) const {
    if (::access(ToNarrowString().c_str(), write ? R_OK | W_OK : R_OK) == 0) return 0;
    return errno;
}

std::uint64_t PL_FileSpec::GetFileSize() const {
    struct stat status {};
    if (::stat(ToNarrowString().c_str(), &status) != 0 || status.st_size < 0) return 0;
    return static_cast<std::uint64_t>(status.st_size);
}

int PL_FileSpec::GetFileTimes(std::int64_t& created, std::int64_t& modified) const {
    errno = 0;
    struct statx status {};
    if (::statx(AT_FDCWD, ToNarrowString().c_str(), 0, STATX_BTIME | STATX_MTIME, &status) != 0) return errno;
    modified = status.stx_mtime.tv_sec;
    created = (status.stx_mask & STATX_BTIME) != 0 ? status.stx_btime.tv_sec : modified;
    return 0;
}

bool PL_FileSpec::CanAccess(const PL_FileSpec& path, bool recursive, std::set<UT_String>* failed) {
    const auto fail = [&] {
        if (failed) failed->insert(path.GetString());
        return false;
    };
    const std::string native = path.ToNarrowString();
    struct stat status {};
    if (!path.IsSet() || ::lstat(native.c_str(), &status) != 0) return fail();
    if (S_ISLNK(status.st_mode)) return folderTakesChanges(path) || fail();  // the link itself is replaced
    if (!S_ISDIR(status.st_mode)) return (entryTakesChanges(native, status) && folderTakesChanges(path)) || fail();

    bool result = (status.st_mode & kAnyWriteBit) != 0;
    if (!result) return fail();
    if (recursive) {
        for (auto it = PL_DirectoryIterator::Begin(path); it != PL_DirectoryIterator::End(); ++it)
            result = CanAccess(*it, true, failed) && result;  // every entry is tested, to list them all
    }
    if (!entryTakesChanges(native, status) || !folderTakesChanges(path)) return fail();
    return result;
}

int PL_FileSpec::CreateDirectories() const {
    if (IsDirectory()) return 0;
    const std::size_t slash = m_path.rfind(u'/');
    if (slash != UT_String::npos && slash >= 1) {
        const int result = PL_FileSpec(m_path.data(), slash).CreateDirectories();
        if (result != 0) return result;
    }
    if (::mkdir(ToNarrowString().c_str(), kNewFolderMode) == 0) return 0;
    const int failure = errno;
    return failure == EEXIST && IsDirectory() ? 0 : failure;  // made meanwhile by someone else
}

int PL_FileSpec::Delete() const {
    const std::string native = ToNarrowString();
    struct stat status {};
    if (::lstat(native.c_str(), &status) != 0) return errno == ENOENT || errno == ENOTDIR ? 0 : errno;
    if (!S_ISDIR(status.st_mode)) return ::unlink(native.c_str()) == 0 ? 0 : errno;  // a link goes, never its target

    std::vector<PL_FileSpec> entries;
    for (auto it = PL_DirectoryIterator::Begin(*this); it != PL_DirectoryIterator::End(); ++it)
        entries.push_back(*it);
    for (const PL_FileSpec& entry : entries) {
        const int result = entry.Delete();
        if (result != 0) return result;
    }
    return ::rmdir(native.c_str()) == 0 ? 0 : errno;
}

int PL_FileSpec::Rename(const UT_String& newName) const {
    if (m_path.empty() || newName.empty() || newName.find_first_of(u"?*:/\\") != UT_String::npos) return -1;
    PL_FileSpec target = *this;
    if (target.RemoveLastComponent() != 0) return -1;
    const int result = target.AppendComponent(newName);
    if (result != 0) return result;
    const std::string native = ToNarrowString();
    struct stat status {};
    if (::lstat(native.c_str(), &status) != 0) return errno;
    return moveWithoutReplacing(native, target.ToNarrowString());
}

int PL_FileSpec::MoveFile(const PL_FileSpec& target) const {
    return moveWithoutReplacing(ToNarrowString(), target.ToNarrowString());
}

int PL_FileSpec::CopyFile(const PL_FileSpec& target) const {
    std::error_code error;
    std::filesystem::copy_file(ToNarrowString(), target.ToNarrowString(),
                               std::filesystem::copy_options::overwrite_existing, error);
    return errnoOf(error);
}

int PL_FileSpec::ExchangeFiles(const PL_FileSpec& other) const {
    if (const int result = CheckAccess(); result != 0) return result;
    if (const int result = other.CheckAccess(); result != 0) return result;
    PL_FileSpec parked;
    if (const int result = parked.GetTemporaryFile(); result != 0) return result;

    const std::string mine = ToNarrowString();
    const std::string theirs = other.ToNarrowString();
    const std::string aside = parked.ToNarrowString();
    if (const int result = moveReplacing(theirs, aside); result != 0) return result;
    if (const int result = moveWithoutReplacing(mine, theirs); result != 0) {
        (void)moveWithoutReplacing(aside, theirs);  // put the other file back
        return result;
    }
    if (const int result = moveWithoutReplacing(aside, mine); result != 0) {
        if (moveWithoutReplacing(theirs, mine) == 0) (void)moveWithoutReplacing(aside, theirs);
        return result;
    }
    return 0;
}

bool PL_FileSpec::CopyFolderContents(const PL_FileSpec& source, const PL_FileSpec& target) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path from = fs::canonical(source.ToNarrowString(), error);
    if (error || !fs::is_directory(from, error)) return false;
    const fs::path to = fs::weakly_canonical(target.ToNarrowString(), error);
    if (error) return false;
    // A target inside the source would be copied into itself without end.
    const auto [mismatch, ignored] = std::mismatch(from.begin(), from.end(), to.begin(), to.end());
    if (mismatch == from.end()) return false;
    fs::create_directories(to, error);
    if (error) return false;

    const auto options = fs::copy_options::recursive | fs::copy_options::overwrite_existing |
                         fs::copy_options::copy_symlinks;
    for (fs::directory_iterator it(from, error); !error && it != fs::directory_iterator(); it.increment(error)) {
        fs::copy(it->path(), to / it->path().filename(), options, error);
        if (error) return false;
    }
    return !error;
}

std::FILE* PL_FileSpec::OpenFile(const char* mode) const {
    if (m_path.empty() || !mode) return nullptr;
    return std::fopen(ToNarrowString().c_str(), mode);
}

void PL_FileSpec::OpenStream(std::ifstream& stream, std::ios::openmode mode) const {
    if (m_path.empty()) stream.setstate(std::ios::failbit);
    else stream.open(ToNarrowString(), mode | std::ios::in);
}

void PL_FileSpec::OpenStream(std::ofstream& stream, std::ios::openmode mode) const {
    if (m_path.empty()) stream.setstate(std::ios::failbit);
    else stream.open(ToNarrowString(), mode | std::ios::out);
}

void PL_FileSpec::OpenStream(std::fstream& stream, std::ios::openmode mode) const {
    if (m_path.empty()) stream.setstate(std::ios::failbit);
    else stream.open(ToNarrowString(), mode);
}
