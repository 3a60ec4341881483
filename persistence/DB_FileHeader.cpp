/*
 * Writes and checks the header that starts each file saved here, and wraps it in functions that
 * save or load one whole object. The header is a tag, the version as decimal text, the file kind
 * and one flag byte, and reading follows the same order. Each save or load sets up an archive over
 * a local file, opens it, handles the header and only then passes the archive on, so that an
 * object loads with the version and flag already set.
 */
#include "persistence/DB_FileHeader.h"

#include "persistence/CPersistentObjBase.h"
#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_File.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_FormatString.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr std::int32_t kFirstSupportedVersion = 51;

DB_SceneNumberSource g_sceneNumberSource = nullptr;

[[noreturn]] void throwFormatted(const char* key, const UT_String& name) {
    throw DB_Exception(UT_FormatWString(DB_GetString(key), name));
}

// The C library's decimal conversion (leading blanks, sign, digits; 0 for text that does
// not start with a number); values beyond int32 read as 0, which no version accepts.
std::int32_t parseVersion(const char* text) {
    // strtol does not clear errno on success, so a stale ERANGE would make a good version read as
    // 0.
    errno = 0;
    const long value = std::strtol(text, nullptr, 10);
    if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX) return 0;
    return static_cast<std::int32_t>(value);
}

}  // namespace

void DB_ThrowNotProjectFile(const UT_String& name) { throwFormatted("IDS_DB_IS_NOT_JYX_FILE", name); }

bool DB_IsSupportedVersion(std::int32_t version) noexcept {
    // Accepts 30, 31 and 51 up to the current version; 32 to 50 are refused.
    return (version >= kFirstSupportedVersion && version <= DB_Archive::kCurrentVersion) || IsOldStreamVersion(version);
}

bool IsOldStreamVersion(std::int32_t version) noexcept { return version == 30 || version == 31; }

void DB_SetCurrentSceneNumberSource(DB_SceneNumberSource source) noexcept { g_sceneNumberSource = source; }

std::int32_t DB_GetCurrentSceneNumber() { return g_sceneNumberSource != nullptr ? g_sceneNumberSource() : -1; }

void DB_WriteFileHeader(DB_Archive& archive, std::int32_t fileKind) {
    archive.WriteCString(kDB_MakerTag);
    archive.WriteCString(std::to_string(archive.GetVersion()).c_str());
    archive.WriteInt32(fileKind);
    archive.WriteChar('\0');
}

void DB_ReadFileHeader(DB_Archive& archive, std::int32_t expectedKind) {
    char tag[kDB_MakerTagSize];
    const bool tagEnded = archive.ReadCStringInto(tag, sizeof tag);
    if (!tagEnded) DB_ThrowNotProjectFile(archive.GetStreamName());
    char versionText[kDB_MaxVersionTextSize];
    const bool versionEnded = archive.ReadCStringInto(versionText, sizeof versionText);
    // With the version text cut off, the kind's place in the stream is unknown, so it is not read;
    // version 0 then makes the support check fail.
    const std::int32_t kind = versionEnded ? archive.ReadInt32() : -1;
    const std::int32_t version = versionEnded ? parseVersion(versionText) : 0;
    archive.SetVersion(version);
    // The tag is tested before the version, so a foreign file is reported as not a project file
    // even when its version is unsupported too.
    if (std::strcmp(tag, kDB_MakerTag) != 0 || (versionEnded && kind != expectedKind))
        DB_ThrowNotProjectFile(archive.GetStreamName());
    if (!DB_IsSupportedVersion(version)) throwFormatted("IDS_DB_NOT_SUPPORTED_VERSION", archive.GetStreamName());
    // Versions 30 and 31 are read without a flag byte; reading one would take the first byte of
    // the object's data.
    archive.SetHeaderFlag(IsOldStreamVersion(version) ? false : archive.ReadUChar() == 1);
}

void DB_SaveAnimationSet(const PL_FileSpec& path, CPersistentObjBase& project, std::int32_t fileKind,
                         CM_PaletteList* paletteList) {
    DB_File file;
    // Declared after the file, so it is destroyed first and never outlives the stream it points
    // to.
    DB_Archive archive(&file, false);
    archive.SetContext(paletteList, DB_GetCurrentSceneNumber());
    if (!file.OpenForWriting(path)) DB_ThrowNotProjectFile(path.GetFileName(true));
    DB_WriteFileHeader(archive, fileKind);
    project.Store(archive);
}

void DB_LoadAnimationSet(const PL_FileSpec& path, CPersistentObjBase& project, std::int32_t fileKind,
                         CM_PaletteList* paletteList) {
    DB_File file;
    DB_Archive archive(&file, false);
    // A whole project loads with -1 in place of the current scene number, unlike
    // DB_LoadObjectInto.
    archive.SetContext(paletteList, -1);
    if (!file.OpenForReading(path)) throwFormatted("IDS_DB_IS_READ_ONLY", path.GetFileName(true));
    DB_ReadFileHeader(archive, fileKind);
    project.Load(archive);
}

void DB_SaveObject(const PL_FileSpec& path, CPersistentObjBase& object, std::int32_t fileKind,
                   std::int32_t contextValue, CM_PaletteList* paletteList, std::int32_t version) {
    DB_File file;
    DB_Archive archive(&file, false);
    // Must come before the header, which records the archive's version; 0 keeps the version the
    // archive starts with.
    if (version != 0) archive.SetVersion(version);
    archive.SetContext(paletteList, contextValue);
    if (!file.OpenForWriting(path)) DB_ThrowNotProjectFile(path.GetFileName(true));
    DB_WriteFileHeader(archive, fileKind);
    if (!object.Write(archive)) throw DB_Exception::FromKey("IDS_DB_UNEXPECTED_DATA", u" " + path.GetFileName(true));
}

void DB_LoadObjectInto(const PL_FileSpec& path, CPersistentObjBase& object, std::int32_t fileKind,
                       CM_PaletteList* paletteList) {
    DB_File file;
    DB_Archive archive(&file, false);
    archive.SetContext(paletteList, DB_GetCurrentSceneNumber());
    if (!file.OpenForReading(path)) DB_ThrowNotProjectFile(path.GetFileName(true));
    DB_ReadFileHeader(archive, fileKind);
    object.Read(archive);
}

void DB_SaveNewObject(const PL_FileSpec& path, CPersistentObjBase& object, std::int32_t fileKind) {
    DB_File file;
    DB_Archive archive(&file, false);
    if (!file.OpenForWriting(path)) DB_ThrowNotProjectFile(path.GetFileName(true));
    DB_WriteFileHeader(archive, fileKind);
    // Unlike the object's own Write in DB_SaveObject, this goes through the archive, as the
    // counterpart of ReadNewObject, which returns a new object instead of filling one the caller
    // has.
    if (!archive.WriteObject(object))
        throw DB_Exception::FromKey("IDS_DB_UNEXPECTED_DATA", u" " + path.GetFileName(true));
}

std::unique_ptr<CPersistentObjBase> DB_LoadNewObject(const PL_FileSpec& path, std::int32_t fileKind) {
    DB_File file;
    DB_Archive archive(&file, false);
    if (!file.OpenForReading(path)) DB_ThrowNotProjectFile(path.GetFileName(true));
    DB_ReadFileHeader(archive, fileKind);
    return archive.ReadNewObject();
}
