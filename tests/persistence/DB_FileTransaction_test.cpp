/*
 * Saves, copies, moves and renames real files in a scratch folder through DB_FileTransaction, then
 * checks what is left on disk, the error text and the calls an observer got. A test registers
 * operations, writes new content to the temporary path that AddNewFile returns, and then commits
 * or leaves that to the destructor. To break a commit halfway, StepScript changes the folder just
 * before a numbered disk step, so those tests depend on the exact order of steps. The last test
 * forks a child, kills it during a save and judges the files from the parent.
 */
#include "persistence/DB_Exception.h"
#include "persistence/DB_FileObserver.h"
#include "persistence/DB_FileOperation.h"
#include "persistence/DB_FileTransaction.h"
#include "persistence/detail/fileStepHook.h"

#include "platform/UT_FormatString.h"
#include "platform/UT_StringUtils.h"

#include "tests/persistence/PersistenceTestSupport.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path PathOf(const PL_FileSpec& spec) {
    return fs::path(spec.ToNarrowString());
}

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison with the expected content and not as an exception.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary that closes at the end of the statement, so the content has left its
// buffer before the caller commits or reads it back. The parent folder has to exist already; a
// failed open goes unreported here.
void WriteAll(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// The names in a folder, sorted.
std::vector<std::string> Listing(const fs::path& folder) {
    // Directory iteration has no defined order, hence the sort before a listing is compared.
    // Leftover .new and .deleted files appear in it too, which is how the tests prove that a
    // commit or rollback cleaned up.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs a scripted action before chosen disk steps of a commit (counted from 1).
class StepScript {
public:
    // The actions and the count are set before the hook is installed, so the first step already
    // finds them. Both are static because the hook is a plain function without a context, which
    // allows one script at a time.
    explicit StepScript(std::map<int, std::function<void()>> actions) {
        s_actions = std::move(actions);
        s_step = 0;
        setFileStepHook(&StepScript::OnStep);
    }
    // Unhooks before dropping the actions, which hold references to locals of the test. The tests
    // declare the script after the transaction, so it is gone by the time the transaction's
    // destructor runs.
    ~StepScript() {
        setFileStepHook(nullptr);
        s_actions.clear();
    }
    StepScript(const StepScript&) = delete;
    StepScript& operator=(const StepScript&) = delete;

private:
    // Counts first and looks up afterwards, so the first call is step 1. Steps without an action
    // count as well, and the count runs on into a rollback: after a failure at step 2, the first
    // undo is step 3.
    static void OnStep() {
        const auto it = s_actions.find(++s_step);
        if (it != s_actions.end()) it->second();
    }
    static inline std::map<int, std::function<void()>> s_actions;
    static inline int s_step = 0;
};

// Keeps the calls in the order they arrive, with the path turned into an fs::path for comparison.
// The tests declare it before the transaction, which holds a pointer to it.
struct RecordingObserver : DB_FileObserver {
    void FileRelocated(const PL_FileSpec& newPath, bool moved) override { calls.emplace_back(PathOf(newPath), moved); }
    std::vector<std::pair<fs::path, bool>> calls;
};

// A folder holding the previous version "old <name>" of each file, and a transaction that
// saves "new <name>" over each of them in the given order.
class SaveFixture {
public:
    explicit SaveFixture(std::vector<std::string> names) : m_names(std::move(names)) {
        for (const std::string& name : m_names) WriteAll(Path(name), "old " + name);
    }
    [[nodiscard]] fs::path Path(const std::string& name) const { return m_folder.Path() / name; }
    [[nodiscard]] const fs::path& Folder() const { return m_folder.Path(); }

    // Registers and writes the new versions.
    void Save(DB_FileTransaction& transaction) const {
        // The order of the names is the order of registration, which the step numbers in the tests
        // rely on. The old files may be the result of an earlier save, so one fixture can serve
        // several transactions in turn.
        for (const std::string& name : m_names)
            WriteAll(PathOf(transaction.AddNewFile(SpecOf(Path(name)))), "new " + name);
    }

private:
    TestFolder m_folder;
    std::vector<std::string> m_names;
};

// Points the temporary folder at memory while it lives, where there is one: a killed process
// leaves the page cache intact, so flushing to a disk proves nothing there and costs time.
class MemoryTemporaryFolder {
public:
    MemoryTemporaryFolder() {
        // Copied into a string because the pointer from getenv may no longer be valid once setenv
        // has changed the variable. An empty optional records that the variable was not set, so
        // the destructor removes it again.
        if (const char* previous = std::getenv("TMPDIR")) m_previous = previous;
        std::error_code error;
        // With the error_code overload, a system without this folder yields false instead of an
        // exception, and the variable stays as it was.
        if (fs::is_directory("/dev/shm", error)) ::setenv("TMPDIR", "/dev/shm", 1);
    }
    ~MemoryTemporaryFolder() {
        if (m_previous) ::setenv("TMPDIR", m_previous->c_str(), 1);
        else ::unsetenv("TMPDIR");
    }
    MemoryTemporaryFolder(const MemoryTemporaryFolder&) = delete;
    MemoryTemporaryFolder& operator=(const MemoryTemporaryFolder&) = delete;

private:
    std::optional<std::string> m_previous;
};

}  // namespace

// The plain suffix is tried first, then a counter goes in before it: with scene.tsc.new and
// scene.tsc.1.new taken, the result is scene.tsc.2.new. A name counts as taken only with its own
// suffix, so "deleted" is still free at the end.
TEST(DB_FileTransaction, UniqueNamesCountUpFromOneWhenTheSuffixedNameIsTaken) {
    TestFolder folder;
    const PL_FileSpec path = SpecOf(folder.Path() / "scene.tsc");
    EXPECT_EQ(PathOf(DB_MakeUniqueName(path, u"new")), folder.Path() / "scene.tsc.new");
    folder.WriteFile("scene.tsc.new");
    EXPECT_EQ(PathOf(DB_MakeUniqueName(path, u"new")), folder.Path() / "scene.tsc.1.new");
    folder.WriteFile("scene.tsc.1.new");
    EXPECT_EQ(PathOf(DB_MakeUniqueName(path, u"new")), folder.Path() / "scene.tsc.2.new");
    EXPECT_EQ(PathOf(DB_MakeUniqueName(path, u"deleted")), folder.Path() / "scene.tsc.deleted");
}

TEST(DB_FileTransaction, ASaveOverAnExistingFileRegistersASetAsideAndANewFile) {
    TestFolder folder;
    const PL_FileSpec file = SpecOf(folder.WriteFile("scene.tsc", "old"));
    DB_FileTransaction transaction;
    // Registering a new file over an existing one adds the set-aside by itself, ahead of the new
    // file, because the old file must give up the name before the new one can take it.
    const PL_FileSpec temporary = transaction.AddNewFile(file);
    transaction.AddSetAside(file);  // the same set-aside again adds nothing
    EXPECT_EQ(PathOf(temporary), folder.Path() / "scene.tsc.new");
    const std::vector<DB_FileOperation> expected = {
        {DB_FileOperation::kSetAside, file, PL_FileSpec(), nullptr},
        {DB_FileOperation::kNewFile, temporary, file, nullptr},
    };
    EXPECT_EQ(transaction.GetOperations(), expected);
    // The temporary file was never written, so this transaction has nothing to save. Marking it
    // failed makes Commit give up and return false.
    transaction.MarkFailed();
    EXPECT_FALSE(transaction.Commit());
}

TEST(DB_FileTransaction, ACommitPutsTheNewFilesInPlaceAndDeletesTheOldOnes) {
    SaveFixture fixture({"scene.tsc", "a.vec"});
    WriteAll(fixture.Path("scene.tsc.deleted"), "someone else's");  // the set-aside takes the next name
    DB_FileTransaction transaction;
    fixture.Save(transaction);
    ASSERT_TRUE(transaction.Commit());
    EXPECT_TRUE(transaction.GetErrorText().empty());
    EXPECT_FALSE(transaction.HasPendingOperations());
    EXPECT_EQ(ReadAll(fixture.Path("scene.tsc")), "new scene.tsc");
    EXPECT_EQ(ReadAll(fixture.Path("a.vec")), "new a.vec");
    // The foreign scene.tsc.deleted is still there, while the files this commit set aside are
    // gone: the cleanup goes by the names it chose itself, not by the suffix.
    EXPECT_EQ(Listing(fixture.Folder()), (std::vector<std::string>{"a.vec", "scene.tsc", "scene.tsc.deleted"}));
}

TEST(DB_FileTransaction, AFailedRenameRestoresTheOldFileAndDeletesTheNewOne) {
    SaveFixture fixture({"scene.tsc"});
    DB_FileTransaction transaction;
    fixture.Save(transaction);
    const fs::path blocker = fixture.Path("scene.tsc");
    // Step 1 sets the old file aside; before step 2 something takes its name, so that the
    // new file cannot; before step 3 (the rollback) the name is free again.
    StepScript script({{2, [&] { fs::create_directory(blocker); }}, {3, [&] { fs::remove(blocker); }}});
    // The directory in the way makes the rename of scene.tsc.new fail, since a file cannot be
    // renamed onto a directory. It has to be gone before step 3, or the rollback could not give
    // the old file its name back.
    EXPECT_FALSE(transaction.Commit());
    EXPECT_EQ(transaction.GetErrorText(),
              UT_FormatWString(DB_GetString("IDS_DB_CANT_RENAME"), UT_String(u"scene.tsc.new"), UT_String(u"scene.tsc")));
    EXPECT_NE(transaction.GetErrorText().find(u"scene.tsc.new"), UT_String::npos);
    EXPECT_EQ(ReadAll(fixture.Path("scene.tsc")), "old scene.tsc");
    EXPECT_EQ(Listing(fixture.Folder()), std::vector<std::string>{"scene.tsc"});
}

TEST(DB_FileTransaction, ARollbackAlsoUndoesTheFilesAlreadyReplaced) {
    SaveFixture fixture({"a.vec", "b.vec"});
    DB_FileTransaction transaction;
    fixture.Save(transaction);
    // Steps: set a aside, a.new to a, set b aside, b.new to b (made to fail).
    StepScript script({{4, [&] { fs::remove(fixture.Path("b.vec.new")); }}});
    // At step 4 a.vec already holds the new content and b.vec is set aside. The rename then finds
    // no source, and the rollback has to undo a finished replacement as well as a half-done one.
    EXPECT_FALSE(transaction.Commit());
    EXPECT_EQ(ReadAll(fixture.Path("a.vec")), "old a.vec");
    EXPECT_EQ(ReadAll(fixture.Path("b.vec")), "old b.vec");
    EXPECT_EQ(Listing(fixture.Folder()), (std::vector<std::string>{"a.vec", "b.vec"}));
}

TEST(DB_FileTransaction, AFailedTransactionDeletesOnlyItsNewFiles) {
    SaveFixture fixture({"scene.tsc"});
    const fs::path extra = fixture.Folder() / "extra.png";
    WriteAll(extra, "png");
    DB_FileTransaction transaction;
    fixture.Save(transaction);
    // extra.png is registered to be given up, yet it must survive: a failed transaction removes
    // the temporary files it handed out and leaves the files registered for setting aside where
    // they are.
    transaction.AddSetAside(SpecOf(extra));
    transaction.MarkFailed();
    EXPECT_FALSE(transaction.Commit());
    EXPECT_EQ(ReadAll(fixture.Path("scene.tsc")), "old scene.tsc");
    EXPECT_EQ(Listing(fixture.Folder()), (std::vector<std::string>{"extra.png", "scene.tsc"}));
}

TEST(DB_FileTransaction, ASourceThatCannotBeChangedFailsTheCommitBeforeAnythingIsTouched) {
    SaveFixture fixture({"a.vec", "b.vec"});
    // Renaming a file needs write permission on its folder, not on the file itself, so the renames
    // would not fail because of this. The error has to come from a check of the sources, and b.vec
    // fails it although a.vec is registered first.
    fs::permissions(fixture.Path("b.vec"), fs::perms::owner_read | fs::perms::group_read);  // no write bit at all
    DB_FileTransaction transaction;
    fixture.Save(transaction);
    EXPECT_FALSE(transaction.Commit());
    EXPECT_EQ(transaction.GetErrorText(),
              UT_FormatWString(DB_GetString("IDS_DB_CANT_ACCESS_FILE"), UT_String(u"b.vec")));
    EXPECT_EQ(ReadAll(fixture.Path("a.vec")), "old a.vec");
    EXPECT_EQ(Listing(fixture.Folder()), (std::vector<std::string>{"a.vec", "b.vec"}));
}

TEST(DB_FileTransaction, AnOptionalSetAsideThatFailsLeavesTheFileAndTheCommitSucceeds) {
    TestFolder folder;
    const fs::path file = folder.WriteFile("Scene-001", "keep");
    DB_FileTransaction transaction;
    transaction.AddSetAsideOptional(SpecOf(file));
    transaction.AddSetAsideOptional(SpecOf(file));
    EXPECT_EQ(transaction.GetOperations().size(), 1u);
    // The name for the set-aside is taken just before step 1. A plain POSIX rename would overwrite
    // that file and scene data would vanish from its old name; here the step has to fail instead,
    // and being optional it does not fail the commit.
    StepScript script({{1, [&] { WriteAll(folder.Path() / "Scene-001.deleted", "taken"); }}});
    EXPECT_TRUE(transaction.Commit());
    EXPECT_EQ(ReadAll(file), "keep");
}

// A file that one writer gives up (a renamed element's old drawing) and another writes anew
// (a new element of that name): one set-aside, whichever registers first, and the new file stays.
TEST(DB_FileTransaction, AFileGivenUpAndWrittenAnewInOneSaveIsSetAsideOnce) {
    // Both orders must give the same two operations. If the optional request comes first, it has
    // to end up as a plain kSetAside, because the new file cannot take the name unless the old one
    // has moved; if it comes second, it adds nothing.
    for (const bool givenUpFirst : {true, false}) {
        TestFolder folder;
        const PL_FileSpec file = SpecOf(folder.WriteFile("Sky-1.kxd", "old"));
        DB_FileTransaction transaction;
        if (givenUpFirst) transaction.AddSetAsideOptional(file);
        const PL_FileSpec temporary = transaction.AddNewFile(file);
        if (!givenUpFirst) transaction.AddSetAsideOptional(file);
        WriteAll(PathOf(temporary), "new");
        const std::vector<DB_FileOperation> expected = {
            {DB_FileOperation::kSetAside, file, PL_FileSpec(), nullptr},
            {DB_FileOperation::kNewFile, temporary, file, nullptr},
        };
        EXPECT_EQ(transaction.GetOperations(), expected) << givenUpFirst;
        ASSERT_TRUE(transaction.Commit()) << UT_CStringFromWString(transaction.GetErrorText());
        EXPECT_EQ(ReadAll(PathOf(file)), "new") << givenUpFirst;
        EXPECT_EQ(Listing(folder.Path()), (std::vector<std::string>{"Sky-1.kxd"})) << givenUpFirst;
    }
}

TEST(DB_FileTransaction, ACopyOntoAnUpToDateTargetCopiesNothing) {
    TestFolder folder;
    const fs::path source = folder.WriteFile("cache/image.tga", "cached");
    const fs::path target = folder.WriteFile("project/image.tga", "already there");
    // The time is set by hand because two files written in quick succession may carry the same
    // time stamp. With the source ten seconds older, the target counts as up to date.
    fs::last_write_time(source, fs::last_write_time(target) - std::chrono::seconds(10));
    RecordingObserver observer;
    DB_FileTransaction transaction;
    transaction.AddCopy(SpecOf(source), SpecOf(target), &observer);
    ASSERT_TRUE(transaction.Commit());
    EXPECT_EQ(ReadAll(target), "already there");
    // The observer hears about the target even though nothing was copied, since the file is now to
    // be used from there. The false says that it was not a move.
    EXPECT_EQ(observer.calls, (std::vector<std::pair<fs::path, bool>>{{target, false}}));
}

TEST(DB_FileTransaction, ACopyReplacesATargetOlderThanItsSource) {
    TestFolder folder;
    const fs::path source = folder.WriteFile("cache/image.tga", "edited");
    const fs::path target = folder.WriteFile("project/image.tga", "stale");
    fs::last_write_time(target, fs::last_write_time(source) - std::chrono::seconds(10));
    DB_FileTransaction transaction;
    transaction.AddCopy(SpecOf(source), SpecOf(target), nullptr);
    ASSERT_TRUE(transaction.Commit());
    EXPECT_EQ(ReadAll(target), "edited");
    EXPECT_EQ(ReadAll(source), "edited");
    // Neither the replaced target nor a temporary copy may stay behind in the project folder.
    EXPECT_EQ(Listing(folder.Path() / "project"), std::vector<std::string>{"image.tga"});
}

TEST(DB_FileTransaction, ARollbackWithdrawsCopiesAndRestoresTheTargetsTheyReplaced) {
    SaveFixture fixture({"scene.tsc"});
    const fs::path source = fixture.Folder() / "cache.tga";
    const fs::path fresh = fixture.Folder() / "fresh.tga";
    const fs::path stale = fixture.Folder() / "stale.tga";
    WriteAll(source, "pixels");
    WriteAll(stale, "old pixels");
    // Makes stale.tga older than its source, so that its copy really replaces it. That costs a
    // set-aside step which fresh.tga does not need, and the step numbers below depend on it.
    fs::last_write_time(stale, fs::last_write_time(source) - std::chrono::seconds(10));
    RecordingObserver observer;
    DB_FileTransaction transaction;
    transaction.AddCopy(SpecOf(source), SpecOf(fresh), &observer);
    transaction.AddCopy(SpecOf(source), SpecOf(stale), nullptr);
    fixture.Save(transaction);
    // The last registered step is the rename of scene.tsc.new: make it fail.
    const auto failNewFile = [&] { fs::remove(fixture.Path("scene.tsc.new")); };
    // Steps: copy fresh (1, 2), set stale aside (3), copy stale (4, 5), set scene aside (6),
    // rename scene.tsc.new (7).
    StepScript script({{7, failNewFile}});
    EXPECT_FALSE(transaction.Commit());
    EXPECT_EQ(ReadAll(stale), "old pixels");
    EXPECT_EQ(ReadAll(source), "pixels");
    EXPECT_EQ(ReadAll(fixture.Path("scene.tsc")), "old scene.tsc");
    EXPECT_EQ(Listing(fixture.Folder()), (std::vector<std::string>{"cache.tga", "scene.tsc", "stale.tga"}));
    // The commit first reports the copy at fresh.tga; the rollback deletes that copy and reports
    // the source again, so the observer does not keep a path to a file that is gone. The other
    // copy has no observer and adds no call.
    EXPECT_EQ(observer.calls, (std::vector<std::pair<fs::path, bool>>{{fresh, false}, {source, false}}));
}

TEST(DB_FileTransaction, MovesRunFirstAndTellTheirObserver) {
    TestFolder folder;
    const fs::path source = folder.WriteFile("a/sound.wav", "wave");
    const fs::path target = folder.Path() / "b" / "sound.wav";
    // The move goes into another folder, which is created here beforehand; the rename stays within
    // one folder. One commit carries out both.
    fs::create_directory(target.parent_path());
    const fs::path renamed = folder.WriteFile("b/old.txt", "text");
    DB_FileTransaction transaction;
    transaction.AddRename(SpecOf(renamed), SpecOf(folder.Path() / "b" / "new.txt"));
    transaction.AddMove(SpecOf(source), SpecOf(target));
    ASSERT_TRUE(transaction.Commit());
    EXPECT_EQ(ReadAll(target), "wave");
    EXPECT_FALSE(fs::exists(source));
    EXPECT_EQ(ReadAll(folder.Path() / "b" / "new.txt"), "text");
}

TEST(DB_FileTransaction, AnObservedNewFileTellsItsObserverTheFinalPath) {
    TestFolder folder;
    const fs::path file = folder.Path() / "image.tga";
    RecordingObserver observer;
    DB_FileTransaction transaction;
    // The content goes to the temporary path, but the observer must be told the final one. No
    // image.tga exists beforehand, so this also covers a new file with nothing to set aside.
    WriteAll(PathOf(transaction.AddNewFileObserved(SpecOf(file), &observer)), "pixels");
    ASSERT_TRUE(transaction.Commit());
    EXPECT_EQ(ReadAll(file), "pixels");
    EXPECT_EQ(observer.calls, (std::vector<std::pair<fs::path, bool>>{{file, false}}));
}

TEST(DB_FileTransaction, TheDestructorCommitsAndReportsAFailure) {
    SaveFixture fixture({"scene.tsc"});
    UT_String reported;
    {
        DB_FileTransaction transaction;
        // The destructor has no return value, so a failed commit can only be told through this
        // callback. It writes to a string declared outside the block, which is still alive when
        // the transaction ends.
        transaction.SetFailureReporter([&](const UT_String& text) { reported = text; });
        fixture.Save(transaction);
    }
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(ReadAll(fixture.Path("scene.tsc")), "new scene.tsc");
    {
        DB_FileTransaction transaction;
        transaction.SetFailureReporter([&](const UT_String& text) { reported = text; });
        fixture.Save(transaction);
        // The check of the sources misses the temporary file before scene.tsc is touched, so the
        // error names scene.tsc.new and the content from the first block stays in place.
        fs::remove(fixture.Path("scene.tsc.new"));  // the writer's file vanished
    }
    EXPECT_EQ(reported, UT_FormatWString(DB_GetString("IDS_DB_CANT_ACCESS_FILE"), UT_String(u"scene.tsc.new")));
    EXPECT_EQ(ReadAll(fixture.Path("scene.tsc")), "new scene.tsc");
}

// A child process saves three files and is killed at a random point, 200 times: by the
// step hook just before a chosen disk change, or by the parent after a random delay.
// Whatever the point, every file's old or new content survives complete, and the files
// change in the order the save registered them.
TEST(DB_FileTransaction, ACommitKilledAtAnyPointLosesNoFileAndKeepsTheRegistrationOrder) {
    constexpr int kRuns = 200;
    constexpr int kStepsPerCommit = 9;  // three set-asides, three renames, three deletions
    const std::vector<std::string> names = {"a.vec", "b.vec", "scene.tsc"};
    const MemoryTemporaryFolder inMemory;
    // The fixed seed draws the same steps and delays in each execution of the test, though where a
    // delay strikes still depends on scheduling.
    std::mt19937 random(20240611);
    static int s_killAtStep = 0;
    static int s_step = 0;

    for (int run = 0; run < kRuns; ++run) {
        SaveFixture fixture(names);
        const bool byHook = run % 2 == 0;
        // The range goes one beyond the last step: a draw of 10 matches none of the nine steps, so
        // the child finishes its commit and the complete save is covered too.
        s_killAtStep = std::uniform_int_distribution<int>(1, kStepsPerCommit + 1)(random);
        s_step = 0;
        const auto delay = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 10000)(random));

        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            if (byHook) {
                // The hook takes a plain function pointer, so the lambda captures nothing and
                // reads the two static variables, whose values the child inherits through fork.
                setFileStepHook(+[] {
                    if (++s_step == s_killAtStep) ::raise(SIGKILL);
                });
            }
            DB_FileTransaction transaction;
            fixture.Save(transaction);
            ::_exit(transaction.Commit() ? 0 : 1);
        }
        if (!byHook) {
            std::this_thread::sleep_for(delay);
            ::kill(child, SIGKILL);
        }
        int status = 0;
        // Waits until the child is really gone, so that nothing changes the files while they are
        // examined. A child that ended by itself before the kill must have committed successfully.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (WIFEXITED(status)) {
            ASSERT_EQ(WEXITSTATUS(status), 0) << "run " << run;
        }

        // 0: new content in place, 1: between its two renames, 2: old content in place.
        std::vector<int> states;
        for (const std::string& name : names) {
            const fs::path file = fixture.Path(name);
            SCOPED_TRACE("run " + std::to_string(run) + ", " + name);
            if (fs::exists(file)) {
                const std::string content = ReadAll(file);
                ASSERT_TRUE(content == "new " + name || content == "old " + name) << content;
                states.push_back(content == "new " + name ? 0 : 2);
            } else {
                ASSERT_EQ(ReadAll(fixture.Path(name + ".deleted")), "old " + name);
                ASSERT_EQ(ReadAll(fixture.Path(name + ".new")), "new " + name);
                states.push_back(1);
            }
        }
        // Files change one after another in registration order. A kill before step 4 leaves a.vec
        // new, b.vec between its renames and scene.tsc old, which gives 0, 1, 2; a later file
        // ahead of an earlier one would break the sorting, and two files at 1 would mean that a
        // second was set aside too soon.
        EXPECT_TRUE(std::is_sorted(states.begin(), states.end())) << "run " << run;
        EXPECT_LE(std::count(states.begin(), states.end(), 1), 1) << "run " << run;
    }
}
