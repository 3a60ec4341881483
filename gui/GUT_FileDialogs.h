#pragma once
#include "platform/PL_FileSpec.h"
#include "platform/UT_String.h"

#include <QtCore/QStringList>

#include <functional>
#include <vector>

class QWidget;

// The open and save dialogs of the program. Each kind of dialog has a key ("OpenSaveDoc",
// "ImageImport", ...) under which the folder last used is remembered in the preferences
// group "UserFilePath"; a folder is written only after a dialog returned a result. The save
// dialog checks the name, forces the extension and asks before replacing a file; the
// several-file open dialog returns numbered files in numeric order. GUI thread only.

// True exactly while one of these dialogs is open.
extern bool GUT_FileDialogOpen;

enum class GUT_FileDialogMode { OpenOne, OpenMany, Save };

// The native dialog behind both functions: (mode, parent, caption, start path, filter) gives
// the chosen paths, none when cancelled. The save mode must not ask about replacing files
// itself. Replaceable for tests; an empty function puts QFileDialog back. Returns the one
// replaced.
using GUT_FileDialogFunction = std::function<QStringList(GUT_FileDialogMode mode, QWidget* parent,
                                                         const QString& caption, const QString& start,
                                                         const QString& filter)>;
GUT_FileDialogFunction GUT_SetFileDialogFunction(GUT_FileDialogFunction function);
// The native dialog (or its replacement) as it stands: no folder remembered, no name checked,
// no question about replacing a file. The chosen paths; none when cancelled.
[[nodiscard]] QStringList GUT_RunFileDialog(GUT_FileDialogMode mode, QWidget* parent, const UT_String& caption,
                                            const UT_String& start, const UT_String& filter);

// The save dialog alone (no parent, no name check, no question about replacing a file and
// no remembered folder): the chosen path, empty when cancelled. For commands that check and
// ask themselves.
[[nodiscard]] UT_String GUT_GetPlainSaveFileName(const UT_String& caption, const UT_String& start,
                                                 const UT_String& filter);

[[nodiscard]] PL_FileSpec GUT_GetUserFilePath(const char* key, const PL_FileSpec& defaultPath);
void GUT_SetUserFilePath(const char* key, const PL_FileSpec& path);

// The folder itself when it is one on the disk, else the nearest folder above it that is;
// empty when none is. The dialogs are never handed a folder that is missing: the toolkit's
// dialog would take its name for the name of a file to choose.
[[nodiscard]] UT_String GUT_ExistingFolder(const UT_String& folder);
// Fills files with the chosen paths (emptied first; empty when cancelled). Opening a project
// file remembers the folder above the project's own folder.
void GUT_GetOpenFileNames(std::vector<PL_FileSpec>& files, bool multiple, const UT_String& defaultFolder,
                          const UT_String& filter, QWidget* parent, const char* key, const UT_String& caption);
// Shows the save dialog until the user gives an acceptable name or cancels (path empty). The
// chosen name gets defaultExtension in place of its own (an empty one removes it).
void GUT_GetSaveFileName(PL_FileSpec& path, const UT_String& defaultFolder, const UT_String& defaultFileName,
                         const UT_String& filter, const UT_String& defaultExtension, QWidget* parent, const char* key,
                         const UT_String& caption);

using GUT_NameTakenTest = std::function<bool(const UT_String&)>;
// The name when it is not taken; otherwise "base n+1" for a name "base n" (n not 0), or
// "name 2", counting up until one is free.
[[nodiscard]] UT_String GUT_MakeUniqueName(const UT_String& name, const GUT_NameTakenTest& taken);
// The first of "base first", "base first+1", ... that is not taken.
[[nodiscard]] UT_String GUT_MakeNumberedName(const UT_String& base, int first, const GUT_NameTakenTest& taken);

// Splits a path without its extension into the text before its trailing digits and those
// digits (empty when it ends with no digit).
void GUT_SplitTrailingNumber(const UT_String& path, UT_String& base, UT_String& numberText);
// Orders by base, ignoring case in the locale's collation, then by the trailing number (0
// when there is none).
[[nodiscard]] bool GUT_LessByTrailingNumber(const UT_String& a, const UT_String& b);
