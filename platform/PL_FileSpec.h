#pragma once
#include "platform/UT_String.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ios>
#include <iosfwd>
#include <set>
#include <string>

class PL_CString;

// An absolute file-system path held as a wide string; the empty string means "no path".
// Set through SetPath (or the constructor from a string) the path is in normal form: it
// starts with "/", back slashes are read as "/", and it has no trailing "/" except the
// root itself, which stays "/". Comparisons are exact, case included.
// Operations that can fail return 0, -1 for a refused argument or state, or an errno value.
class PL_FileSpec {
public:
    // Kinds of SetSpecialFolder.
    static constexpr int kTemporaryFile = 1;
    static constexpr int kFirstDocumentsKind = 2;  // kinds 2 to 6 all name the documents folder
    static constexpr int kLastDocumentsKind = 6;
    static constexpr std::size_t kMaxComponentLength = 255;

    PL_FileSpec() = default;
    explicit PL_FileSpec(const UT_String& path);               // normalised; invalid text gives the empty path
    PL_FileSpec(const char16_t* units, std::size_t count);     // taken as it stands, not normalised

    void Clear() noexcept { m_path.clear(); }
    [[nodiscard]] const UT_String& GetString() const noexcept { return m_path; }
    [[nodiscard]] UT_String CopyTo() const { return m_path; }
    [[nodiscard]] bool IsSet() const noexcept { return !m_path.empty(); }

    // Plain text operations on the path: no normalisation.
    void Append(const UT_String& text) { m_path += text; }
    void Append(const char16_t* first, const char16_t* last) { m_path.append(first, last); }
    void Assign(const UT_String& text) { m_path = text; }

    [[nodiscard]] std::string ToNarrowString() const;  // UTF-8
    [[nodiscard]] std::string ToAnsiString() const;    // the locale's character set

    bool operator==(const PL_FileSpec& other) const noexcept { return m_path == other.m_path; }
    bool operator<(const PL_FileSpec& other) const noexcept { return m_path < other.m_path; }

    // Path arithmetic.
    [[nodiscard]] int SetPath(const UT_String& text);  // -1 and the empty path for a relative or empty text
    [[nodiscard]] int RemoveLastComponent();            // "/a" gives "/"; "/" gives -1
    // -1 for an empty name, 256 or more characters, any of "?*:/\", or when this path is
    // not an existing folder.
    [[nodiscard]] int AppendComponent(const UT_String& name);
    // This path becomes base with the components of relative ("/" or "\" separated) applied:
    // "." is skipped, ".." goes up, any other is appended, so every folder on the way must
    // exist. On failure the path is emptied.
    [[nodiscard]] int ResolveRelative(const UT_String& relative, const PL_FileSpec& base);
    // The text leading from the folder base to this path, such as "../c/d.png" or "./c.png";
    // -1 (out empty) when the two have nothing in common from their first character.
    [[nodiscard]] int MakeRelative(UT_String& out, const PL_FileSpec& base) const;
    // The path as UTF-16 bytes, low byte first; relative to base when base can be read.
    // -1 when this path cannot be read.
    [[nodiscard]] int StoreTo(PL_CString& out, const PL_FileSpec& base = PL_FileSpec()) const;
    [[nodiscard]] int LoadFrom(const PL_CString& in, const PL_FileSpec& base = PL_FileSpec());
    [[nodiscard]] static UT_String GetLongPath(const UT_String& path);

    // Name and extension: on the text only, nothing is looked up on disk.
    [[nodiscard]] UT_String GetFileName(bool keepExtension) const;
    [[nodiscard]] UT_String GetExtension() const;       // empty for a name that starts with its only dot
    [[nodiscard]] bool HasExtension(const UT_String& ext) const;
    void SetExtension(const UT_String& ext);            // replaces, adds, or (empty ext) removes
    void AddExtension(const UT_String& ext);            // appends "." and ext, whatever is there

    // Queries on disk.
    [[nodiscard]] bool IsFile() const;
    [[nodiscard]] bool IsDirectory() const;
    [[nodiscard]] int CheckAccess(bool write = false) const;  // 0, or the errno of access()
    [[nodiscard]] std::uint64_t GetFileSize() const;          // 0 when the status cannot be read
    // Seconds since 1970; 0, or the errno with the outputs untouched. The creation time is
    // the modification time where the file system keeps no birth time.
    [[nodiscard]] int GetFileTimes(std::int64_t& created, std::int64_t& modified) const;
    // Whether path (recursively, for a folder) can be modified or replaced; every path that
    // cannot is added to failed when a set is given.
    [[nodiscard]] static bool CanAccess(const PL_FileSpec& path, bool recursive,
                                        std::set<UT_String>* failed = nullptr);

    // Changes on disk.
    [[nodiscard]] int CreateDirectories() const;  // 0 when the folder already exists
    [[nodiscard]] int Delete() const;             // whole trees; 0 when nothing is there
    [[nodiscard]] int Rename(const UT_String& newName) const;    // fails when the target exists
    [[nodiscard]] int MoveFile(const PL_FileSpec& target) const; // fails when the target exists
    [[nodiscard]] int CopyFile(const PL_FileSpec& target) const; // replaces an existing target
    [[nodiscard]] int ExchangeFiles(const PL_FileSpec& other) const;
    // Copies every entry of source, recursively, into target (created when missing),
    // replacing what is there.
    [[nodiscard]] static bool CopyFolderContents(const PL_FileSpec& source, const PL_FileSpec& target);
    [[nodiscard]] std::FILE* OpenFile(const char* mode) const;  // null for an empty path
    void OpenStream(std::ifstream& stream, std::ios::openmode mode) const;
    void OpenStream(std::ofstream& stream, std::ios::openmode mode) const;
    void OpenStream(std::fstream& stream, std::ios::openmode mode) const;

    // Special folders. On failure the path is left empty.
    [[nodiscard]] int SetSpecialFolder(int kind);
    [[nodiscard]] int GetDocumentsFolder();
    // A fresh name "tmpfs_<n>.tmp" in this process's own temporary folder; the file is not
    // created. The folder is private to the user and to the process, and lives as long as it.
    [[nodiscard]] int GetTemporaryFile();

private:
    UT_String m_path;
};

// False when name has more than 260 characters or contains any of \ / : * ? " < > |.
[[nodiscard]] bool IsValidFileName(const UT_String& name);
// True when text, normalised, names an existing folder.
[[nodiscard]] bool PL_IsExistingDirectory(const UT_String& text);
