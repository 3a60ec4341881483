/*
 * Checks that a lock file admits one holder at a time, both within a process and between
 * processes, and that it is removed on release. The tests work on a path in a temporary folder; a
 * forked child tries the same path to stand for another program. A file that merely exists does
 * not block a new holder.
 */
#include "platform/UT_LockFile.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace {

PL_FileSpec SpecOf(const std::filesystem::path& p) { return PL_FileSpec(UT_String(p.u16string())); }

// Tries the lock in a child process; true when the child got it.
bool LockSucceedsInAnotherProcess(const PL_FileSpec& path) {
    const pid_t child = fork();
    if (child == 0) {
        UT_LockFile lock;
        const bool locked = lock.Lock(path);
        // _exit skips destructors and exit handlers, so the child does not run the test program's
        // cleanup a second time. Its lock ends with the process instead of through Unlock().
        _exit(locked ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child that was killed by a signal counts as not having got the lock.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

TEST(UT_LockFile, LockCreatesTheFileAndUnlockRemovesIt) {
    const TestFolder folder;
    const auto file = folder.Path() / "catalog.lock";
    UT_LockFile lock;
    EXPECT_FALSE(lock.IsLocked());
    // Unlocking without holding a lock reports -1; a real release below reports 0.
    EXPECT_EQ(lock.Unlock(), -1);
    ASSERT_TRUE(lock.Lock(SpecOf(file)));
    EXPECT_TRUE(lock.IsLocked());
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(lock.Lock(SpecOf(file)));  // held already
    EXPECT_EQ(lock.Unlock(), 0);
    EXPECT_FALSE(lock.IsLocked());
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(UT_LockFile, SecondHolderFailsWhileTheFirstHoldsTheLock) {
    const TestFolder folder;
    const PL_FileSpec path = SpecOf(folder.Path() / "catalog.lock");
    {
        const UT_LockFile first(path);
        ASSERT_TRUE(first.IsLocked());
        UT_LockFile second;
        // Another object in the same process must be refused too. POSIX record locks alone would
        // not do that, as they belong to the process.
        EXPECT_FALSE(second.Lock(path));
        EXPECT_FALSE(LockSucceedsInAnotherProcess(path));
    }
    EXPECT_TRUE(LockSucceedsInAnotherProcess(path));
    const UT_LockFile again(path);
    EXPECT_TRUE(again.IsLocked());
}

TEST(UT_LockFile, FileLeftBehindByAnEarlierRunIsTakenOver) {
    const TestFolder folder;
    const auto file = folder.WriteFile("catalog.lock", "stale");
    const UT_LockFile lock(SpecOf(file));
    EXPECT_TRUE(lock.IsLocked());
    // Taking over empties the file: the five bytes of "stale" are gone.
    EXPECT_EQ(std::filesystem::file_size(file), 0u);
}

TEST(UT_LockFile, RefusesAnEmptyPathAndAMissingFolder) {
    const TestFolder folder;
    UT_LockFile lock;
    EXPECT_FALSE(lock.Lock(PL_FileSpec()));
    EXPECT_FALSE(lock.Lock(SpecOf(folder.Path() / "missing" / "catalog.lock")));
    EXPECT_FALSE(lock.IsLocked());
}
