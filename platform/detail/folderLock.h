#pragma once
#include "platform/UT_String.h"

#include <functional>
#include <string>

// Working folders shared between runs of the program. A folder "<name>/" has a lock file
// beside it, "<name>.lock", which the run that made the folder holds locked (flock) for as
// long as it keeps the folder. Another run removes the folder only once that lock is free,
// which is proof that its owner has ended, whatever the instance markers say.

// "<folder without its last slash>.lock".
UT_String folderLockPath(const UT_String& folder);

// Takes the lock of the open file without waiting; false while someone else holds it.
bool takeFileLock(int fd);
// Whether path still names the open file (a lock file can be removed while it is being locked).
bool pathNamesFile(const std::string& path, int fd);

enum class LockedFolderResult { Made, NameTaken, Failed };
// Makes folder (ending in "/") with its lock file, locked by the returned descriptor fd.
// NameTaken: the name is in use, or another run's clean-up took the lone lock file away
// before it was locked; the caller tries a new name. Nothing is left behind unless Made; after
// Failed, errno tells why.
LockedFolderResult makeLockedFolder(const UT_String& folder, int& fd);
// Deletes the folder; once it is gone its lock file too (else the file stays, free, for a
// later clean-up). Then lets the lock go by closing fd.
void removeLockedFolder(const UT_String& folder, int fd);
// Deletes the entries of root (ending in "/") whose owner has ended: folders whose lock file
// can be locked, with their lock file, and lone lock files. What has no lock file (other
// files, folders of runs without locks) goes only when alone() answers true; alone is asked
// at most once. Folders for which isOwn answers true are skipped.
void removeUnlockedFolders(const UT_String& root, const std::function<bool(const UT_String& folder)>& isOwn,
                           const std::function<bool()>& alone);
