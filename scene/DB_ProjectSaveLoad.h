#pragma once
#include "platform/UT_String.h"

#include <memory>

class CAnimationSetObj;
class PL_FileSpec;
class TB_Node;

// Saving a project into its folder and opening a project file, and the catalogue files of
// the template library, all inside the current file transaction and error collector
// (persistence/DB_FileWrappers.h, persistence/DB_ErrorCollector.h).

// Saves the project into the folder (created with its parents when missing) as
// "project.<configuration string 2>", or "<project name>.<string 2>" with configuration flag
// 25 (a name that is not a valid file name falls back to "project"). Errors go to the
// current error collector under "IDS_DB_ERROR_SAVE_AS". When this save holds the only handle
// on the current transaction it commits it before answering; inside a larger save the
// outermost holder commits. False when the write or the commit failed or the collector holds
// any error, also one added by an earlier saver sharing it.
[[nodiscard]] bool DB_SaveProject(const PL_FileSpec& folder, CAnimationSetObj& project);
// Loads a project file into an empty project object. A DB_Exception is shown at once and
// gives false; the object may then be partly loaded, and the caller discards it.
[[nodiscard]] bool DB_OpenProject(const PL_FileSpec& path, CAnimationSetObj& project);
// As above, but the DB_Exception's message goes to failure instead of being shown, for a
// caller that says in its own words which project and which file failed.
[[nodiscard]] bool DB_OpenProject(const PL_FileSpec& path, CAnimationSetObj& project, UT_String& failure);

// A catalogue file's root (a library node that is a catalogue root, of the class the library
// registers), or null when the file's root is of another class. A DB_Exception is added to
// the current collector and thrown on.
[[nodiscard]] std::unique_ptr<TB_Node> DB_LoadCatalogFile(const PL_FileSpec& path);
// Writes the catalogue to path, normally a temporary name from the current transaction; a
// DB_Exception is added to the current collector and thrown on.
void DB_SaveCatalogFile(const PL_FileSpec& path, TB_Node& root);
