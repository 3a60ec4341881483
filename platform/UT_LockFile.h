#pragma once
#include "platform/PL_FileSpec.h"

#include <string>

// An exclusive lock held on a file: while one object (in any process) holds the lock on a
// path, every other Lock of that path fails. The file exists only while the lock is held;
// Unlock (or the destructor) removes it. Not copyable; owned by whoever guards the resource.
class UT_LockFile {
public:
    UT_LockFile() = default;
    // Locks at once; IsLocked tells whether it succeeded.
    explicit UT_LockFile(const PL_FileSpec& path);
    ~UT_LockFile();
    UT_LockFile(const UT_LockFile&) = delete;
    UT_LockFile& operator=(const UT_LockFile&) = delete;

    // Creates the file (emptying one left behind) and takes the lock; true while held,
    // also when it was held already. False for an empty path or when another holder has it.
    [[nodiscard]] bool Lock(const PL_FileSpec& path);
    // Removes the file and lets the lock go: the result of closing the file, or -1 when
    // nothing was held.
    int Unlock() noexcept;
    [[nodiscard]] bool IsLocked() const noexcept { return m_fd != -1; }

private:
    int m_fd = -1;
    std::string m_path;  // UTF-8, for removing the file on unlock
};
