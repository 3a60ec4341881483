#pragma once
#include "platform/UT_String.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CM_PaletteList;
class CPersistentObjBase;
class DB_Archive;
class PL_FileSpec;

// The header that project, single-object and catalogue files start with, and the entry
// points that write or read one object file behind it. Header, in order: the C string
// "PlumvaleTechnologiesInc " (24 characters and a NUL), the version as decimal text and a
// NUL, the int32 file kind, and one flag byte (absent in versions 30 and 31).
// Every entry point works on its own DB_File and DB_Archive in file mode and throws
// DB_Exception on failure, leaving a partly written file behind (the safe-replace
// transaction keeps the previous file out of harm's way) or a partly loaded object, which
// the caller discards.
inline constexpr std::int32_t kDB_ProjectFileKind = 0;
inline constexpr std::int32_t kDB_ObjectFileKind = 1;
inline constexpr std::int32_t kDB_CatalogFileKind = 3;

// The maker tag without its NUL, and its stored length with the NUL.
inline constexpr char kDB_MakerTag[] = "PlumvaleTechnologiesInc ";
inline constexpr std::size_t kDB_MakerTagSize = sizeof kDB_MakerTag;

// 51 to 58, and the two old versions 30 and 31.
[[nodiscard]] bool DB_IsSupportedVersion(std::int32_t version) noexcept;
[[nodiscard]] bool IsOldStreamVersion(std::int32_t version) noexcept;

void DB_WriteFileHeader(DB_Archive& archive, std::int32_t fileKind);
// Reads and checks the header, then sets the archive's version and header flag. A foreign
// tag or another kind throws "IDS_DB_IS_NOT_JYX_FILE", an unsupported version
// "IDS_DB_NOT_SUPPORTED_VERSION" (both filled with the stream's name); the tag is checked
// first. The tag and the version text are read with a bound: a tag without its NUL within
// 25 bytes is not ours, a version text without one within kDB_MaxVersionTextSize bytes is
// not supported.
inline constexpr std::size_t kDB_MaxVersionTextSize = 16;  // far more than any version's digits
void DB_ReadFileHeader(DB_Archive& archive, std::int32_t expectedKind);
// Throws "IDS_DB_IS_NOT_JYX_FILE" filled with the name.
[[noreturn]] void DB_ThrowNotProjectFile(const UT_String& name);

// The context value that object files are written and read under: the scene number of the
// current project's current scene. The scene model installs the source (null removes it);
// without one the value is -1.
using DB_SceneNumberSource = std::int32_t (*)();
void DB_SetCurrentSceneNumberSource(DB_SceneNumberSource source) noexcept;
[[nodiscard]] std::int32_t DB_GetCurrentSceneNumber();

// A project file: the header and the project object's own fields (its Store, without a
// type id). Saving under the current scene number; loading under -1. A project file that
// cannot be opened for reading throws "IDS_DB_IS_READ_ONLY".
void DB_SaveAnimationSet(const PL_FileSpec& path, CPersistentObjBase& project, std::int32_t fileKind,
                         CM_PaletteList* paletteList);
void DB_LoadAnimationSet(const PL_FileSpec& path, CPersistentObjBase& project, std::int32_t fileKind,
                         CM_PaletteList* paletteList);

// Writes a file of the kind whose root is the object with its type id. A version of 0
// keeps the archive's current version.
void DB_SaveObject(const PL_FileSpec& path, CPersistentObjBase& object, std::int32_t fileKind,
                   std::int32_t contextValue, CM_PaletteList* paletteList, std::int32_t version);
// Reads such a file into an existing object of the root's class.
void DB_LoadObjectInto(const PL_FileSpec& path, CPersistentObjBase& object, std::int32_t fileKind,
                       CM_PaletteList* paletteList);

// A file whose root is written as an object with its type id (catalogue files), and the
// new root object read back, owned by the caller.
void DB_SaveNewObject(const PL_FileSpec& path, CPersistentObjBase& object, std::int32_t fileKind);
[[nodiscard]] std::unique_ptr<CPersistentObjBase> DB_LoadNewObject(const PL_FileSpec& path, std::int32_t fileKind);
