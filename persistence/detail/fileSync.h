#pragma once
#include <string>

// Durability helpers of the save transaction; UTF-8 paths, results 0 or an errno value.

// Flushes a file's data, or a folder's entries, to the disk.
int syncPath(const std::string& path);
// Flushes the folder that holds path, so that a rename or a new entry there is on disk.
int syncParentFolder(const std::string& path);
// Copies the regular file from to a new file to, which must not exist: the bytes go to a
// hidden temporary file beside to, are flushed, and the file then takes the name to with a
// rename that refuses to replace. A crash never leaves a partial file under the name to.
int copyWithoutReplacing(const std::string& from, const std::string& to);
// Whether from was modified after to (nanosecond resolution); false when either cannot be read.
bool isNewerThan(const std::string& from, const std::string& to);
