/*
 * Reads and writes template files: a head, two lists of dragged levels and, in version 58, a block
 * of attached files. On writing, TB_WriteTemplateData puts the lists into memory first so that the
 * head can state their size, and TB_AppendAttachedFiles adds the block to the file afterwards. On
 * reading, TB_TemplateHead checks the tag and version before it goes on, and extraction uses it to
 * reach the data, step over it and unpack the block. Damaged input arrives as DB_Exception, which
 * the head turns into flags and extraction into a false result.
 */
#include "library/TB_TemplateFile.h"
#include "library/detail/libraryConstants.h"

#include "commands/DD_DragObject.h"
#include "scene/CAnimationSetObj.h"
#include "scene/TB_Node.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_File.h"
#include "persistence/DB_MemFile.h"

#include "platform/UT_Cache.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

constexpr std::int32_t kFirstAcceptedVersion = 51;
// Read besides 51 to 58. Version 40 has a text in the table below but lies in neither set, so such
// a file is refused.
constexpr std::int32_t kOldVersions[] = {30, 31};
// An attachment entry holds at least its name count and its size.
constexpr std::size_t kMinEntryBytes = 8;

// Kind codes of the dragged level descriptors, as the browser shows them, with their texts.
struct LevelKind {
    std::string_view typeName;
    std::int32_t code;
    const char* key;
};
constexpr std::array<LevelKind, 8> kLevelKinds = {{
    {DD_DragVectorLevelDescriptor::kTypeName, 59414, "IDS_VECTOR"},
    {DD_DragBitmapLevelDescriptor::kTypeName, 59415, "IDS_BITMAP_BMP"},
    {DD_DragSoundLevelDescriptor::kTypeName, 59420, "IDS_SOUND"},
    {DD_DragCameraLevelDescriptor::kTypeName, 59421, "IDS_CAMERA"},
    {DD_DragPegLevelDescriptor::kTypeName, 59422, "IDS_PEG"},
    {DD_DragMediaLinkLevelDescriptor::kTypeName, 59425, "IDS_MEDIA_LINK_LEVEL"},
    {DD_DragEffectLevelDescriptor::kTypeName, 59440, "IDS_EFFECT"},
    {DD_DragParamGroupLevelDescriptor::kTypeName, 59441, "IDS_PARAMGROUP"},
}};

// Compares the type name itself, not the inheritance, so a class whose name is not in the table
// gives null. The result points into the constant table and stays valid for the whole run.
const LevelKind* findLevelKind(const DD_DragLevelDescriptor& descriptor) {
    for (const LevelKind& kind : kLevelKinds)
        if (kind.typeName == descriptor.GetTypeName()) return &kind;
    return nullptr;
}

struct VersionText {
    const char* text;
    std::int32_t version;
};
// Texts must match in full: "3.0" gives 53, while "v3.0" is not listed and gives 0. No entry may
// use 0 as its version, since 0 means unknown.
constexpr std::array<VersionText, 8> kVersionTexts = {{{"v4.5", 58},
                                                       {"v4.0", 57},
                                                       {"v3.5", 56},
                                                       {"3.0", 53},
                                                       {"2.0", 51},
                                                       {"1.0", 30},
                                                       {"1.2", 31},
                                                       {"Preview 1.1", 40}}};

bool isAccepted(std::int32_t version) {
    if (version >= kFirstAcceptedVersion && version <= kTB_TemplateVersion) return true;
    return std::find(std::begin(kOldVersions), std::end(kOldVersions), version) != std::end(kOldVersions);
}

void warnCannotSave(const PL_FileSpec& path) {
    (void)UT_ShowWarning(
        UT_FormatWString(UT_GetLocalizedString("IDS_TB_UNABLE_TO_SAVE_FILE", kTB_StringTable), path.GetString()));
}

// The text is handed over as UTF-16, so std::filesystem does the conversion and no narrow
// character set comes between.
std::filesystem::path pathOf(const UT_String& text) { return std::filesystem::path(std::u16string(text)); }

// The folder's canonical form; none when it is not set or cannot be resolved.
std::optional<std::filesystem::path> canonicalFolder(const UT_String& folder) {
    if (folder.empty()) return std::nullopt;
    std::error_code error;
    // The weak form also resolves a path whose last parts do not exist yet, where canonical would
    // report an error.
    std::filesystem::path resolved = std::filesystem::weakly_canonical(pathOf(folder), error);
    if (error) return std::nullopt;
    return resolved;
}

// Compares whole path components, not characters: /a/bc/x is not inside /a/b, though the text
// begins the same. Both paths must be canonical already, or links and ".." would distort the
// result.
bool isInside(const std::filesystem::path& file, const std::filesystem::path& folder) {
    auto f = file.begin();
    for (auto part = folder.begin(); part != folder.end(); ++part, ++f) {
        if (part->empty()) continue;  // the trailing separator of a folder
        if (f == file.end() || *f != *part) return false;
    }
    return true;
}

UT_String cacheFolder() {
    UT_Cache* cache = UT_Cache::Instance();
    return cache != nullptr ? cache->GetRunFolder() : UT_String();
}

// Whether an attached file may be read from path: a regular file inside the current
// project's folder or the run's cache folder.
bool isAttachableSource(const UT_String& path) {
    if (path.empty()) return false;
    std::error_code error;
    // Links and ".." are resolved before the folder check, so a link inside the project that leads
    // elsewhere is judged by its target.
    const std::filesystem::path file = std::filesystem::weakly_canonical(pathOf(path), error);
    if (error || !std::filesystem::is_regular_file(file, error)) return false;
    // An empty cache folder does no harm here: canonicalFolder gives none for it, and it matches
    // no file.
    std::vector<UT_String> folders{cacheFolder()};
    if (const CAnimationSetObj* project = GetCurrentAnimationSet()) folders.push_back(project->GetPath().GetString());
    for (const UT_String& folder : folders)
        if (const auto resolved = canonicalFolder(folder); resolved && isInside(file, *resolved)) return true;
    return false;
}

// Accepts both separators, as a stored path may come from another platform: "C:\snd\a.wav" and
// "/snd/a.wav" both give "a.wav". Text without a separator is returned whole.
UT_String fileNamePart(const UT_String& path) {
    const std::size_t slash = path.find_last_of(u"/\\");
    return slash == UT_String::npos ? path : path.substr(slash + 1);
}

UT_String joinFolder(const UT_String& folder, const UT_String& name) {
    // Without a folder the result is empty rather than a path at the root; isAttachableSource
    // refuses an empty path.
    if (folder.empty()) return {};
    return folder.back() == u'/' ? folder + name : folder + u"/" + name;
}

}  // namespace

std::int32_t TB_TemplateVersionOf(const std::string& versionText) {
    for (const VersionText& entry : kVersionTexts)
        if (versionText == entry.text) return entry.version;
    return 0;
}

TB_TemplateHead::TB_TemplateHead(DB_Archive& archive, bool withLists) {
    try {
        Read(archive);
        if (m_valid && withLists) ReadLists(archive);
    } catch (const DB_Exception&) {
        // Lists read before the failure are dropped, so the caller never gets half of the data.
        // The texts and version read so far stay, and m_failed tells damage from a mere refusal.
        m_valid = false;
        m_failed = true;
        m_levelDescriptors.reset();
        m_levels.reset();
        m_fileList.reset();
    }
}

// Defined here because the header only declares the list classes, and unique_ptr needs the
// complete types to delete them.
TB_TemplateHead::~TB_TemplateHead() = default;

void TB_TemplateHead::Read(DB_Archive& archive) {
    std::array<char, kMaxTagBytes> tag{};
    // A tag that does not fit the buffer ends reading without m_failed, like a wrong tag: the file
    // counts as no template, not as a damaged one.
    if (!archive.ReadCStringInto(tag.data(), tag.size())) return;
    m_tag = tag.data();
    if (m_tag != kTB_TemplateTag) return;
    m_versionText = archive.ReadCString().get();
    m_version = TB_TemplateVersionOf(m_versionText);
    m_valid = m_version != 0 && isAccepted(m_version);
    // Set before the remaining fields and objects are read, so that they are read by the file's
    // version and not by the archive's former one.
    if (m_valid) archive.SetVersion(m_version);
    m_copyright = archive.ReadString();
    m_author = archive.ReadString();
    // Heads before version 58 end here, leaving the data size at 0 and the file list null.
    if (!m_valid || m_version < kTB_TemplateVersion) return;
    m_dataSize = archive.ReadInt32();
    // Must come before the cast below, which would turn -1 into a huge unsigned size.
    if (m_dataSize < 0) archive.ThrowUnexpectedData();
    archive.CheckAvailable(static_cast<std::uint64_t>(m_dataSize));
    if (archive.ReadBool()) {
        std::unique_ptr<CPersistentObjBase> object = archive.ReadNewObject();
        // Ownership moves only after the cast succeeds. An object of another class is destroyed
        // with its unique_ptr, and the file list stays null.
        if (auto* files = dynamic_cast<DD_DragBmpList*>(object.get())) {
            (void)object.release();
            m_fileList.reset(files);
        }
    }
}

void TB_TemplateHead::ReadLists(DB_Archive& archive) {
    // Both objects are read before either is checked, in the order TB_WriteTemplateData writes
    // them, so one of an unexpected class does not stop the other from being taken.
    std::unique_ptr<CPersistentObjBase> first = archive.ReadNewObject();
    std::unique_ptr<CPersistentObjBase> second = archive.ReadNewObject();
    if (auto* descriptors = dynamic_cast<DD_DragLevelDescriptorList*>(first.get())) {
        (void)first.release();
        m_levelDescriptors.reset(descriptors);
    }
    if (auto* levels = dynamic_cast<DD_DragLevelList*>(second.get())) {
        (void)second.release();
        m_levels.reset(levels);
    }
}

// Taking moves the list out: a second call gives null, and after TakeFileList GetFileList gives
// null as well.
std::unique_ptr<DD_DragLevelDescriptorList> TB_TemplateHead::TakeLevelDescriptors() { return std::move(m_levelDescriptors); }
std::unique_ptr<DD_DragLevelList> TB_TemplateHead::TakeLevels() { return std::move(m_levels); }
std::unique_ptr<DD_DragBmpList> TB_TemplateHead::TakeFileList() { return std::move(m_fileList); }

void TB_WriteTemplateHead(DB_Archive& archive, const char* tag, const std::string& versionText,
                          const UT_String& copyright, const UT_String& author, std::int32_t dataSize,
                          DD_DragBmpList* fileList) {
    archive.WriteCString(tag);
    archive.WriteCString(versionText.c_str());
    archive.WriteString(copyright);
    archive.WriteString(author);
    // The layout follows the archive's version, while a reader derives the version from
    // versionText. The caller must keep the two in step, or the reader will expect other fields
    // than were written.
    if (archive.GetVersion() < kTB_TemplateVersion) return;
    archive.WriteInt32(dataSize);
    archive.WriteBool(fileList != nullptr);
    if (fileList != nullptr && !archive.WriteObject(*fileList)) archive.ThrowUnexpectedData();
}

void TB_WriteTemplateData(DB_Archive& archive, const char* tag, const UT_String& copyright, const UT_String& author,
                          const std::string& versionText, DD_DragLevelDescriptorList& levelDescriptors,
                          DD_DragLevelList& levels, DD_DragBmpList* fileList) {
    // The data goes to memory first because its size stands before it in the file. It also means
    // that a list that cannot be written raises the error before any byte of the head is out.
    DB_MemFile data;
    DB_Archive dataArchive(&data, true);
    if (!dataArchive.WriteObject(levelDescriptors) || !dataArchive.WriteObject(levels)) archive.ThrowUnexpectedData();
    TB_WriteTemplateHead(archive, tag, versionText, copyright, author, data.GetSize(), fileList);
    if (data.GetSize() > 0) archive.WriteBytes(data.GetData(), static_cast<std::size_t>(data.GetSize()));
}

bool TB_AppendAttachedFiles(const PL_FileSpec& path, const std::map<UT_String, UT_String>& attachedFiles) {
    DB_File file;
    if (!file.OpenForAppend(path)) {
        warnCannotSave(path);
        return false;
    }
    try {
        DB_Archive archive(&file, false);
        // The count is fixed before any source is opened, so each entry must write a name and a
        // size below, even when no file was found for it.
        archive.WriteInt32(static_cast<std::int32_t>(attachedFiles.size()));
        for (const auto& [key, value] : attachedFiles) {
            std::vector<std::uint8_t> bytes;
            UT_String name;
            // Tried in order, and the first usable one wins. For the key "/p/a.wav" these are that
            // path, a.wav in the cache folder, then the entry's value.
            for (const UT_String& source : {key, joinFolder(cacheFolder(), fileNamePart(key)), value}) {
                if (!isAttachableSource(source)) continue;
                std::ifstream in(pathOf(source), std::ios::binary);
                if (!in.good()) continue;
                bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
                // The size is stored as an int32. A larger file, or one whose reading broke off,
                // is cleared so that no partial content is written and the next source gets its
                // turn.
                if (in.bad() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
                    bytes.clear();
                    continue;
                }
                name = fileNamePart(source);
                break;
            }
            archive.WriteString(name);
            archive.WriteInt32(static_cast<std::int32_t>(bytes.size()));
            if (!bytes.empty()) archive.WriteBytes(bytes.data(), bytes.size());
        }
        // Closed inside the try, so that a DB_Exception raised while closing also leads to the
        // warning and a false result.
        file.Close();
    } catch (const DB_Exception&) {
        warnCannotSave(path);
        return false;
    }
    return true;
}

bool TB_ExtractTemplateAttachmentsTo(std::span<const std::uint8_t> bytes, const PL_FileSpec& folder) {
    DB_MemFile memory;
    memory.Append(bytes.data(), bytes.size());
    DB_Archive archive(&memory, false);
    try {
        TB_TemplateHead head(archive, false);
        if (head.HasFailed()) return false;
        // Not an error: a file that is no template, or one of an older version, has no attachments
        // to unpack.
        if (!head.IsValid() || head.GetVersion() != kTB_TemplateVersion) return true;
        // The level data is read and thrown away only to move the archive on to the attachment
        // count.
        std::vector<std::uint8_t> skipped(static_cast<std::size_t>(head.GetDataSize()));
        if (!skipped.empty()) archive.ReadBytes(skipped.data(), skipped.size());
        // The minimum entry size lets the count be checked against the bytes present before the
        // loop relies on it.
        const std::size_t count = archive.ReadCount(kMinEntryBytes);
        for (std::size_t i = 0; i < count; ++i) {
            const UT_String name = archive.ReadString();
            const std::size_t size = archive.ReadCount(1);
            std::vector<std::uint8_t> content(size);
            // The bytes are read before the entry is judged, because a skipped entry must still
            // leave the archive at the start of the next one.
            if (size > 0) archive.ReadBytes(content.data(), size);
            // A name from the file must stay a file of the folder.
            if (size == 0 || !TB_Node::IsPlainFileName(name)) continue;
            const std::filesystem::path target = pathOf(joinFolder(folder.GetString(), name));
            // symlink_status looks at the link itself, not its target. A failed query gives a type
            // other than not_found, so that entry is skipped too. Of two entries with the same
            // name, the first is kept.
            std::error_code error;
            // Anything already there under that name, a dangling link too, is left alone.
            const std::filesystem::file_status present = std::filesystem::symlink_status(target, error);
            if (present.type() != std::filesystem::file_type::not_found) continue;
            std::filesystem::create_directories(target.parent_path(), error);
            std::ofstream out(target, std::ios::binary);
            out.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
            // Stops at the first file that cannot be written; files unpacked before it stay in the
            // folder. A failure to create the folder shows up here as well, since the stream then
            // cannot open.
            if (!out.good()) return false;
        }
    } catch (const DB_Exception&) {
        return false;
    }
    return true;
}

bool TB_ExtractTemplateAttachments(const PL_FileSpec& path) {
    // The whole file is held in memory below, so its size is limited first, to 2147483647 bytes.
    if (!path.IsFile() || path.GetFileSize() > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        return false;
    std::ifstream in;
    path.OpenStream(in, std::ios::binary);
    if (!in.good()) return false;
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const UT_String cache = cacheFolder();
    // Without a cache folder there is nowhere to unpack, which is reported the same way as a
    // damaged file.
    if (cache.empty() || !TB_ExtractTemplateAttachmentsTo(bytes, PL_FileSpec(cache))) {
        warnCannotSave(path);
        return false;
    }
    return true;
}

std::int32_t TB_GetLevelDescriptorKind(const DD_DragLevelDescriptor& descriptor) {
    const LevelKind* kind = findLevelKind(descriptor);
    return kind != nullptr ? kind->code : 0;
}

UT_String TB_GetLevelDescriptorKindText(const DD_DragLevelDescriptor& descriptor) {
    const LevelKind* kind = findLevelKind(descriptor);
    return kind != nullptr ? UT_GetLocalizedString(kind->key, kTB_StringTable) : UT_String();
}
