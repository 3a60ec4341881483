// Zip packing and unpacking over libzip; the only file that includes its header.
//
// Packing lists the folder first (sorted, so archives are reproducible), adds each file as a
// lazily read source and lets zip_close write everything to a new file next to the target;
// every libzip result is checked, the new file is flushed to disk and only then renamed
// over the target, so a failure at any point leaves the old archive as it was.
//
// Unpacking never follows a path: each entry's folders are opened one component at a time
// from the target folder with O_NOFOLLOW, and files are created with O_NOFOLLOW, so neither
// a hostile name ("..", absolute, drive letter) nor a link met on the way can lead outside.
// Sizes are bounded twice: an entry whose declared size does not fit what is left of the
// limit is refused before anything is written, and the bytes actually written are counted,
// so an entry that yields more than it declares, or the whole archive reaching the limit,
// stops the unpack at once.
//
// A partial archive is named "<target>.{identifier}.part"; zip_close writes it through a
// temporary file of its own named after it with six more letters, so both kinds of leftover
// of a killed save can be recognised by name alone.
#include "platform/UT_ZipArchive.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_StringUtils.h"
#include "platform/detail/moveFile.h"
#include "platform/detail/programTempFolder.h"

#include <zip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace {

constexpr char kPartialArchiveSuffix[] = ".part";
constexpr mode_t kUnpackedFolderMode = 0777;  // narrowed by the umask
constexpr mode_t kNewFileMode = 0666;
constexpr std::size_t kCopyBufferSize = 64 * 1024;
constexpr std::size_t kLibzipTempSuffixLength = 6;  // the XXXXXX of mkstemp
constexpr std::size_t kBracedUuidLength = 38;       // "{" 8-4-4-4-12 "}"
constexpr unsigned kUnixModeShift = 16;  // Unix mode bits sit in the high half of the attributes
// An archive with no entries: only the end-of-central-directory record (libzip writes no
// file at all for an empty archive).
constexpr std::array<unsigned char, 22> kEmptyArchive = {0x50, 0x4b, 0x05, 0x06};

// Closes a descriptor when it goes out of scope.
class FdGuard {
public:
    explicit FdGuard(int fd) noexcept : m_fd(fd) {}
    ~FdGuard() {
        if (m_fd >= 0) ::close(m_fd);
    }
    FdGuard(const FdGuard&) = delete;
    FdGuard& operator=(const FdGuard&) = delete;
    [[nodiscard]] int Get() const noexcept { return m_fd; }
    int Release() noexcept { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

UT_String utf8Text(const std::string& utf8) { return UT_WStringFromCString(std::string_view(utf8)); }

UT_String libzipError(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const UT_String text = utf8Text(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

UT_String errnoText(int code) { return utf8Text(std::strerror(code)); }

int fsyncPath(const std::string& path, bool folder) {
    FdGuard fd(::open(path.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC));
    if (fd.Get() < 0) return errno;
    return ::fsync(fd.Get()) == 0 ? 0 : errno;
}

struct PackEntry {
    std::string name;  // relative, "/" separated; folders end in "/"
    std::string path;  // full path of a file; empty for a folder
};

bool listFolder(const std::filesystem::path& root, std::vector<PackEntry>& entries, UT_String& error) {
    std::error_code code;
    std::filesystem::recursive_directory_iterator it(root, code), end;
    for (; !code && it != end; it.increment(code)) {
        const std::filesystem::file_status status = it->symlink_status(code);
        if (code) break;
        const std::string name = it->path().lexically_relative(root).generic_string();
        if (std::filesystem::is_directory(status)) entries.push_back({name + "/", {}});
        else if (std::filesystem::is_regular_file(status)) entries.push_back({name, it->path().string()});
        // links and special files are not project content
    }
    if (code) {
        error = u"cannot list the folder: " + utf8Text(code.message());
        return false;
    }
    std::sort(entries.begin(), entries.end(), [](const PackEntry& a, const PackEntry& b) { return a.name < b.name; });
    return true;
}

bool writeEmptyArchive(const std::string& path, UT_String& error, int& systemError) {
    FdGuard fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode));
    if (fd.Get() < 0 || ::write(fd.Get(), kEmptyArchive.data(), kEmptyArchive.size()) !=
                            static_cast<ssize_t>(kEmptyArchive.size())) {
        systemError = errno != 0 ? errno : ENOSPC;  // a short write without errno: the disk filled up
        error = u"cannot write the archive: " + errnoText(systemError);
        return false;
    }
    return true;
}

// The errno behind a libzip error, when the error came from the system.
int systemErrorOf(zip_error_t* error) {
    return error != nullptr && zip_error_system_type(error) == ZIP_ET_SYS ? zip_error_code_system(error) : 0;
}

// Whether the file's bytes are compressed already (pictures, sound and movies): deflating them
// again costs the save's time and wins next to nothing, so they are stored as they are.
bool isCompressedAlready(std::string_view name) {
    static constexpr std::array<std::string_view, 17> kExtensions = {
        ".png", ".jpg", ".jpeg", ".gif", ".webp", ".mp3", ".ogg", ".m4a", ".aac", ".flac",
        ".mp4", ".mov", ".avi", ".webm", ".mkv", ".zip", ".gz"};
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || name.find('/', dot) != std::string_view::npos) return false;
    std::string extension(name.substr(dot));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(kExtensions.begin(), kExtensions.end(), extension) != kExtensions.end();
}

// Writes the entries to a new archive at path; false (archive discarded) on any failure.
bool writeArchive(const std::string& path, const std::vector<PackEntry>& entries, int compressionLevel,
                  UT_String& error, int& systemError) {
    if (entries.empty()) return writeEmptyArchive(path, error, systemError);
    int openError = 0;
    errno = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_EXCL, &openError);
    if (!archive) {
        systemError = errno;  // the failed open of the new file
        error = u"cannot create the archive: " + libzipError(openError);
        return false;
    }
    for (const PackEntry& entry : entries) {
        zip_int64_t index = -1;
        if (entry.path.empty()) {
            index = zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_GUESS);
        } else if (zip_source_t* source = zip_source_file(archive, entry.path.c_str(), 0, -1)) {
            index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_GUESS);
            if (index < 0) {
                zip_source_free(source);
            } else {
                const bool store = compressionLevel == 0 || isCompressedAlready(entry.name);
                if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                             store ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                             store ? 0 : static_cast<zip_uint32_t>(compressionLevel)) != 0)
                    index = -1;
            }
        }
        if (index < 0) {
            error = u"cannot add " + utf8Text(entry.name) + u": " + utf8Text(zip_strerror(archive));
            zip_discard(archive);
            return false;
        }
    }
    if (zip_close(archive) != 0) {  // reads every file and writes the archive
        systemError = systemErrorOf(zip_get_error(archive));
        error = u"cannot write the archive: " + utf8Text(zip_strerror(archive));
        zip_discard(archive);
        return false;
    }
    return true;
}

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF). Names of other bytes could not be named again to remove or pack the files.
bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t value = 0;
        if (lead < 0x80) length = 1, value = lead;
        else if (lead >= 0xC2 && lead <= 0xDF) length = 2, value = lead & 0x1F;
        else if (lead >= 0xE0 && lead <= 0xEF) length = 3, value = lead & 0x0F;
        else if (lead >= 0xF0 && lead <= 0xF4) length = 4, value = lead & 0x07;
        else return false;
        if (text.size() - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            value = (value << 6) | (next & 0x3F);
        }
        if ((length == 3 && (value < 0x800 || (value >= 0xD800 && value <= 0xDFFF))) ||
            (length == 4 && (value < 0x10000 || value > 0x10FFFF)))
            return false;
        i += length;
    }
    return true;
}

// The components of an entry name, or false when the name must not be extracted: empty,
// absolute, a drive letter, a ".." component, or bytes that are not UTF-8 (the zip library
// gives other names as UTF-8 already). Back slashes count as separators.
bool splitEntryName(std::string name, std::vector<std::string>& components, bool& isFolder) {
    if (!isValidUtf8(name)) return false;
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name.empty() || name.front() == '/') return false;
    if (name.size() >= 2 && name[1] == ':') return false;
    isFolder = name.back() == '/';
    components.clear();
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t slash = name.find('/', start);
        if (slash == std::string::npos) slash = name.size();
        std::string part = name.substr(start, slash - start);
        start = slash + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") return false;
        components.push_back(std::move(part));
    }
    return !components.empty();
}

// Only plain files and folders: Unix-made entries say their type in the high attribute bits.
bool isPlainEntry(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return false;
    if (system != ZIP_OPSYS_UNIX) return true;
    const mode_t type = (attributes >> kUnixModeShift) & S_IFMT;
    return type == 0 || type == S_IFREG || type == S_IFDIR;
}

// Opens (making where missing) the folders components[0, count) below root, never
// following a link; -1 with errno set on failure.
int openFolders(int rootFd, const std::vector<std::string>& components, std::size_t count) {
    int fd = ::dup(rootFd);
    for (std::size_t i = 0; fd >= 0 && i < count; ++i) {
        if (::mkdirat(fd, components[i].c_str(), kUnpackedFolderMode) != 0 && errno != EEXIST) {
            const int failure = errno;
            ::close(fd);
            errno = failure;
            return -1;
        }
        const int next = ::openat(fd, components[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int failure = errno;
        ::close(fd);
        errno = failure;
        fd = next;
    }
    return fd;
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// What an unpack has left of its limit, and how it ended.
struct UnpackState {
    std::uint64_t limit = 0;
    UT_ZipArchive::UnpackReport report;

    bool Fail(UT_ZipArchive::UnpackFailure failure, const char* entry, UT_String& error, UT_String text,
              int systemError = 0) {
        report.failure = failure;
        report.entry = entry ? utf8Text(entry) : UT_String();
        report.systemError = failure == UT_ZipArchive::UnpackFailure::CannotWrite ? systemError : 0;
        error = std::move(text);
        return false;
    }
};

bool extractFile(zip_t* archive, zip_uint64_t index, int folderFd, const std::string& name, const char* entryName,
                 UnpackState& state, UT_String& error) {
    using Failure = UT_ZipArchive::UnpackFailure;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        return state.Fail(Failure::DamagedEntry, entryName, error, u"cannot read " + utf8Text(entryName));
    const std::uint64_t left = state.limit - state.report.bytesWritten;
    if (stat.size > left)
        return state.Fail(Failure::TooLarge, entryName, error, u"too large to unpack: " + utf8Text(entryName));
    zip_file_t* entry = zip_fopen_index(archive, index, 0);
    if (!entry) {
        return state.Fail(Failure::DamagedEntry, entryName, error,
                          u"cannot read " + utf8Text(entryName) + u": " + utf8Text(zip_strerror(archive)));
    }
    FdGuard out(::openat(folderFd, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, kNewFileMode));
    if (out.Get() < 0) {
        const int failure = errno;
        zip_fclose(entry);
        return state.Fail(failure == ELOOP || failure == EISDIR ? Failure::FolderClash : Failure::CannotWrite,
                          entryName, error, u"cannot create " + utf8Text(entryName) + u": " + errnoText(failure), failure);
    }
    std::vector<char> buffer(kCopyBufferSize);
    bool ok = true;
    std::uint64_t written = 0;
    for (;;) {
        const zip_int64_t read = zip_fread(entry, buffer.data(), buffer.size());
        if (read == 0) break;
        if (read < 0) {
            ok = state.Fail(Failure::DamagedEntry, entryName, error,
                            u"cannot read " + utf8Text(entryName) + u": " + utf8Text(zip_file_strerror(entry)));
            break;
        }
        // More than declared is damage; the declared size was checked against the limit.
        written += static_cast<std::uint64_t>(read);
        if (written > stat.size) {
            ok = state.Fail(Failure::DamagedEntry, entryName, error, u"entry larger than declared: " + utf8Text(entryName));
            break;
        }
        if (!writeAll(out.Get(), buffer.data(), static_cast<std::size_t>(read))) {
            const int failure = errno;
            ok = state.Fail(Failure::CannotWrite, entryName, error,
                            u"cannot write " + utf8Text(entryName) + u": " + errnoText(failure), failure);
            break;
        }
        state.report.bytesWritten += static_cast<std::uint64_t>(read);
    }
    if (zip_fclose(entry) != 0 && ok)  // a checksum mismatch shows here
        ok = state.Fail(Failure::DamagedEntry, entryName, error, u"corrupt entry " + utf8Text(entryName));
    if (ok && written != stat.size)
        ok = state.Fail(Failure::DamagedEntry, entryName, error, u"entry shorter than declared: " + utf8Text(entryName));
    if (!ok) {
        (void)::unlinkat(folderFd, name.c_str(), 0);  // no half file left behind
        return false;
    }
    if (stat.valid & ZIP_STAT_MTIME) {
        const std::array<timespec, 2> times = {timespec{stat.mtime, 0}, timespec{stat.mtime, 0}};
        (void)::futimens(out.Get(), times.data());
    }
    return true;
}

bool isLibzipTempSuffix(std::string_view suffix) {
    return suffix.size() == kLibzipTempSuffixLength + 1 && suffix.front() == '.' &&
           std::all_of(suffix.begin() + 1, suffix.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// "{" 8-4-4-4-12 hexadecimal digits "}".
bool isBracedUuid(std::string_view text) {
    if (text.size() != kBracedUuidLength || text.front() != '{' || text.back() != '}') return false;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

}  // namespace

std::uint64_t UT_ZipArchive::UnpackLimit(std::uint64_t archiveSize) noexcept {
    const std::uint64_t byRatio =
        archiveSize > kMaxUnpackedBytes / kMaxCompressionRatio ? kMaxUnpackedBytes : archiveSize * kMaxCompressionRatio;
    return std::min(kMaxUnpackedBytes, std::max(kRatioFreeBytes, byRatio));
}

UT_String UT_ZipArchive::MakePartialPath(const UT_String& zipPath) {
    return zipPath + u"." + newBracedUuid() + UT_WStringFromCString(std::string_view(kPartialArchiveSuffix));
}

bool UT_ZipArchive::RemovePartialFiles(const UT_String& partialPath) {
    const PL_FileSpec spec(partialPath);
    if (!spec.IsSet()) return false;
    const std::filesystem::path path(spec.ToNarrowString());
    const std::string name = path.filename().string();
    // "<target>.{identifier}.part": anything else is not ours.
    const std::size_t suffixAt = name.size() - std::min(name.size(), sizeof(kPartialArchiveSuffix) - 1);
    if (name.compare(suffixAt, std::string::npos, kPartialArchiveSuffix) != 0 || suffixAt < kBracedUuidLength + 2 ||
        name[suffixAt - kBracedUuidLength - 1] != '.' ||
        !isBracedUuid(std::string_view(name).substr(suffixAt - kBracedUuidLength, kBracedUuidLength)))
        return false;
    bool clean = true;
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) clean = false;
    std::error_code code;
    std::filesystem::directory_iterator it(path.parent_path(), code), end;
    for (; !code && it != end; it.increment(code)) {
        const std::string other = it->path().filename().string();
        if (other.size() > name.size() && other.compare(0, name.size(), name) == 0 &&
            isLibzipTempSuffix(std::string_view(other).substr(name.size())) && ::unlink(it->path().c_str()) != 0 &&
            errno != ENOENT)
            clean = false;
    }
    return clean && !code;
}

bool UT_ZipArchive::PackFolder(const UT_String& folder, const UT_String& zipPath, UT_String& error,
                               const UT_String& partialPath, int* systemError, int compressionLevel) {
    int ignored = 0;
    int& failure = systemError != nullptr ? *systemError : ignored;
    failure = 0;
    const PL_FileSpec source(folder);
    const PL_FileSpec target(zipPath);
    if (!source.IsDirectory()) {
        error = u"not a folder: " + folder;
        return false;
    }
    if (!target.IsSet()) {
        error = u"not an absolute path: " + zipPath;
        return false;
    }
    std::vector<PackEntry> entries;
    if (!listFolder(std::filesystem::path(source.ToNarrowString()), entries, error)) return false;

    const std::string finalPath = target.ToNarrowString();
    const UT_String partialName = partialPath.empty() ? MakePartialPath(target.GetString()) : partialPath;
    const std::string partial = PL_FileSpec(partialName).ToNarrowString();
    if (partial.empty()) {
        error = u"not an absolute path: " + partialName;
        return false;
    }
    compressionLevel = std::clamp(compressionLevel, 0, 9);
    if (!writeArchive(partial, entries, compressionLevel, error, failure)) {
        (void)RemovePartialFiles(partialName);
        return false;
    }
    int result = fsyncPath(partial, false);
    if (result == 0) result = moveReplacing(partial, finalPath);
    if (result != 0) {
        failure = result;
        error = u"cannot replace " + zipPath + u": " + errnoText(result);
        (void)RemovePartialFiles(partialName);
        return false;
    }
    (void)fsyncPath(std::filesystem::path(finalPath).parent_path().string(), true);
    return true;
}

bool UT_ZipArchive::UnpackInto(const UT_String& zipPath, const UT_String& folder, UT_String& error,
                               UnpackReport* report, std::uint64_t limit) {
    UnpackState state;
    const bool ok = [&] {
        const PL_FileSpec target(folder);
        if (!target.IsDirectory())
            return state.Fail(UnpackFailure::CannotWrite, nullptr, error, u"not a folder: " + folder);
        FdGuard rootFd(::open(target.ToNarrowString().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (rootFd.Get() < 0) {
            const int failure = errno;
            return state.Fail(UnpackFailure::CannotWrite, nullptr, error, u"cannot open " + folder + u": " + errnoText(failure),
                              failure);
        }
        const std::string archivePath = PL_FileSpec(zipPath).ToNarrowString();
        int openError = 0;
        zip_t* archive = zip_open(archivePath.c_str(), ZIP_RDONLY, &openError);
        if (!archive) {
            return state.Fail(UnpackFailure::NotAnArchive, nullptr, error,
                              u"cannot open " + zipPath + u": " + libzipError(openError));
        }
        struct stat archiveStat {};
        state.limit = limit != 0 ? limit
                                 : UnpackLimit(::stat(archivePath.c_str(), &archiveStat) == 0
                                                   ? static_cast<std::uint64_t>(archiveStat.st_size)
                                                   : 0);
        bool unpacked = true;
        const zip_int64_t count = zip_get_num_entries(archive, 0);
        std::vector<std::string> components;
        for (zip_int64_t i = 0; unpacked && i < count; ++i) {
            const auto index = static_cast<zip_uint64_t>(i);
            const char* rawName = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
            bool isFolder = false;
            if (!rawName || !splitEntryName(rawName, components, isFolder) || !isPlainEntry(archive, index)) {
                ++state.report.refused;
                continue;
            }
            const std::size_t folderCount = isFolder ? components.size() : components.size() - 1;
            FdGuard folderFd(openFolders(rootFd.Get(), components, folderCount));
            if (folderFd.Get() < 0) {
                const int failure = errno;
                unpacked = state.Fail(failure == ENOTDIR || failure == EEXIST || failure == ELOOP
                                          ? UnpackFailure::FolderClash
                                          : UnpackFailure::CannotWrite,
                                      rawName, error,
                                      u"cannot make the folder of " + utf8Text(rawName) + u": " + errnoText(failure), failure);
            } else if (!isFolder) {
                unpacked = extractFile(archive, index, folderFd.Get(), components.back(), rawName, state, error);
            }
            if (unpacked) ++state.report.extracted;
        }
        zip_discard(archive);  // opened read-only: nothing to write
        return unpacked;
    }();
    if (report) *report = state.report;
    return ok;
}
