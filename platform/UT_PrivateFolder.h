#pragma once
#include "platform/UT_String.h"

#include <string>

// Folders of the program that belong to the running user alone: the project caches, working
// folders and instance markers (configuration string 1) live in the user's cache folder, so
// that neither another user of the machine nor another home of the same user ever shares them.

// A folder that is a link, is no folder, or belongs to another user: never written into.
constexpr int kUT_FolderNotOwn = -1;

// The user's cache folder without a final "/": $XDG_CACHE_HOME when it is an absolute path,
// else "<home>/.cache" with the home from $HOME or, without one, the user database. Empty
// when the user has no home.
[[nodiscard]] UT_String UT_GetUserCacheFolder();

// Makes the folder (and the folders above it that are missing) private to the user: the last
// component must be a real folder owned by the effective user, and loses any access of group
// and others. 0, kUT_FolderNotOwn, or the errno of the step that failed.
[[nodiscard]] int UT_MakePrivateFolder(const std::string& path);

// The program's temporary folder, ending in "/": configuration string 1 made private to the
// user, or this process's own temporary folder when no configuration is installed or the
// configured folder is refused (a warning names it, once per folder). Empty when neither exists.
[[nodiscard]] UT_String UT_GetProgramTempFolder();
