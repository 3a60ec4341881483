#pragma once
#include "platform/PL_FileSpec.h"
#include "platform/UT_String.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>

class DB_Archive;
class DD_DragBmpList;
class DD_DragLevelDescriptor;
class DD_DragLevelDescriptorList;
class DD_DragLevelList;

// The template file: the tag and the version text (NUL-terminated 8-bit texts), copyright and
// author, and from version 58 the int32 data size, a byte telling whether a file list object
// follows, and that object; then the data (the level descriptor list and the level list as
// objects, written in copy mode) and, from version 58, the attached files: an int32 count and
// per file its name, int32 size and bytes. Older versions end with the data.

// The tag every template file begins with.
inline constexpr char kTB_TemplateTag[] = "Template - Plumvale Technologies (c)2000";
// The version text this program writes, and its version.
inline constexpr char kTB_TemplateVersionText[] = "v4.5";
inline constexpr std::int32_t kTB_TemplateVersion = 58;

// The version of a version text; 0 for a text that is not a template version.
[[nodiscard]] std::int32_t TB_TemplateVersionOf(const std::string& versionText);

// Reader of a template file's head and, on request, its two lists. Owns what it read until
// taken. A head that cannot be read (a bad tag, a refused version, damaged or missing bytes)
// is not valid; only a valid head reads the lists. Sets the archive's version to the file's.
class TB_TemplateHead {
public:
    // The tag is looked for in at most this many bytes.
    static constexpr std::size_t kMaxTagBytes = 42;

    TB_TemplateHead(DB_Archive& archive, bool withLists);
    ~TB_TemplateHead();
    TB_TemplateHead(const TB_TemplateHead&) = delete;
    TB_TemplateHead& operator=(const TB_TemplateHead&) = delete;

    [[nodiscard]] std::unique_ptr<DD_DragLevelDescriptorList> TakeLevelDescriptors();
    [[nodiscard]] std::unique_ptr<DD_DragLevelList> TakeLevels();
    [[nodiscard]] std::unique_ptr<DD_DragBmpList> TakeFileList();

    [[nodiscard]] bool IsValid() const noexcept { return m_valid; }
    // Reading stopped at damaged or missing bytes (rather than at a refused tag or version).
    [[nodiscard]] bool HasFailed() const noexcept { return m_failed; }
    [[nodiscard]] std::int32_t GetVersion() const noexcept { return m_version; }
    [[nodiscard]] std::int32_t GetDataSize() const noexcept { return m_dataSize; }
    [[nodiscard]] const std::string& GetTag() const noexcept { return m_tag; }
    [[nodiscard]] const std::string& GetVersionText() const noexcept { return m_versionText; }
    [[nodiscard]] const UT_String& GetCopyright() const noexcept { return m_copyright; }
    [[nodiscard]] const UT_String& GetAuthor() const noexcept { return m_author; }
    [[nodiscard]] const DD_DragBmpList* GetFileList() const noexcept { return m_fileList.get(); }

private:
    void Read(DB_Archive& archive);
    void ReadLists(DB_Archive& archive);

    std::string m_tag;
    std::string m_versionText;
    std::int32_t m_version = 0;
    UT_String m_copyright;
    UT_String m_author;
    std::int32_t m_dataSize = 0;
    std::unique_ptr<DD_DragLevelDescriptorList> m_levelDescriptors;
    std::unique_ptr<DD_DragLevelList> m_levels;
    std::unique_ptr<DD_DragBmpList> m_fileList;
    bool m_valid = false;
    bool m_failed = false;
};

// The head; the data size, file-list byte and file list only when the archive's version is
// 58 or more.
void TB_WriteTemplateHead(DB_Archive& archive, const char* tag, const std::string& versionText,
                          const UT_String& copyright, const UT_String& author, std::int32_t dataSize,
                          DD_DragBmpList* fileList);
// The head followed by the data: the two lists written in copy mode into a memory stream whose
// size is the head's data size.
void TB_WriteTemplateData(DB_Archive& archive, const char* tag, const UT_String& copyright, const UT_String& author,
                          const std::string& versionText, DD_DragLevelDescriptorList& levelDescriptors,
                          DD_DragLevelList& levels, DD_DragBmpList* fileList);

// Appends the attached-files block to the template file at path: for each entry in key
// order, the first readable of the key path, the run's cache folder with the key's file name,
// and the value path; an entry without a readable file is an empty name and size 0. Attached
// files are taken only from the current project's folder and the run's cache folder. False,
// after a warning, when the file cannot be appended to.
bool TB_AppendAttachedFiles(const PL_FileSpec& path, const std::map<UT_String, UT_String>& attachedFiles);
// Copies the attached files of a version 58 template file into the run's cache folder, each
// under its plain file name unless a file of that name is there already. Names that are not
// plain file names are refused. False, after a warning, when the file is damaged.
bool TB_ExtractTemplateAttachments(const PL_FileSpec& path);
// The same over the file's bytes, into folder (for tests and the fuzz target).
bool TB_ExtractTemplateAttachmentsTo(std::span<const std::uint8_t> bytes, const PL_FileSpec& folder);

// The kind code of a dragged level's descriptor (59414 vector ... 59441 parameter group); 0
// for any other class.
[[nodiscard]] std::int32_t TB_GetLevelDescriptorKind(const DD_DragLevelDescriptor& descriptor);
// Its localised text from "TB_Strings"; empty for any other class.
[[nodiscard]] UT_String TB_GetLevelDescriptorKindText(const DD_DragLevelDescriptor& descriptor);
