/*
 * Tests the temporary names and special folders, whose state belongs to a process, by running the
 * code in forked children and checking what they report through a pipe. A name lies in a folder
 * private to its process, inside a folder per user, inside TMPDIR. The tests follow that layout
 * through its life: numbering, two processes side by side, cleaning up after ended ones, and a
 * fork that must not share its parent's folder. They also plant a link or loose permissions where
 * the user folder belongs.
 */
#include "platform/PL_FileSpec.h"

#include "platform/UT_StringUtils.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The temporary folder is set up once per process, so every case runs its processes as
// forked children with TMPDIR pointing into the test's own folder.

namespace fs = std::filesystem;

namespace {

// Runs body in a forked child and returns what it wrote to out, one value per line.
std::vector<std::string> runInChild(const std::function<void(std::ostream& out)>& body) {
    int channel[2];
    if (::pipe(channel) != 0) return {"pipe failed"};
    const pid_t pid = ::fork();
    // The child collects its output in memory, sends it in one piece and leaves through _exit, so
    // exit handlers and buffered output inherited from the test process do not run a second time.
    if (pid == 0) {
        ::close(channel[0]);
        std::ostringstream out;
        body(out);
        const std::string text = out.str();
        (void)!::write(channel[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string text;
    char buffer[256];
    // Reads until the pipe reports its end, which happens once no write end is open; that is why
    // the parent closes its own copy first. Reading comes before waiting, because a child blocked
    // on a full pipe would never exit.
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::vector<std::string> lines;
    std::istringstream in(text);
    // An empty path still counts as a line: "-1\n\n" gives "-1" and "", so a takeName call yields
    // two lines even when it fails.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Called inside the forked children, so the test process keeps its own TMPDIR.
void useTemporaryFolderIn(const fs::path& folder) {
    ::setenv("TMPDIR", folder.c_str(), 1);
}

// Takes one name and writes its result and path.
void takeName(std::ostream& out) {
    PL_FileSpec name;
    const int result = name.GetTemporaryFile();
    out << result << '\n' << name.ToNarrowString() << '\n';
}

fs::path userFolderIn(const fs::path& folder) {
    // Has to match the name built by the tested code, as several tests plant things at this path
    // beforehand.
    return folder / ("QuarrendaleTempDir-" + std::to_string(::geteuid()));
}

}  // namespace

TEST(PL_FileSpec_Folders, FirstNamesAreCountedFromOneInAPrivateFolderOfTheProcess) {
    const TestFolder folder;
    const auto lines = runInChild([&](std::ostream& out) {
        useTemporaryFolderIn(folder.Path());
        takeName(out);
        takeName(out);
    });
    // Two lines per name: results at 0 and 2, paths at 1 and 3.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "0");
    EXPECT_EQ(lines[2], "0");
    const fs::path first = lines[1];
    const fs::path second = lines[3];
    EXPECT_EQ(first.filename(), "tmpfs_1.tmp");
    EXPECT_EQ(second.filename(), "tmpfs_2.tmp");
    EXPECT_EQ(first.parent_path(), second.parent_path());
    EXPECT_FALSE(fs::exists(first));  // a name only: the file is not made

    const fs::path user = userFolderIn(folder.Path());
    // Two levels up from the file name, past the folder of the process, is the folder of the user.
    EXPECT_EQ(first.parent_path().parent_path(), user);
    struct stat status {};
    // lstat looks at the entry itself, so a symbolic link would not pass with the mode of its
    // target.
    ASSERT_EQ(::lstat(user.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_EQ(status.st_uid, ::geteuid());
}

TEST(PL_FileSpec_Folders, NamesThatExistAreSkipped) {
    const TestFolder folder;
    const auto lines = runInChild([&](std::ostream& out) {
        useTemporaryFolderIn(folder.Path());
        PL_FileSpec first;
        if (first.GetTemporaryFile() != 0) return;
        // Takes the next number in the folder just handed out, so the following name has to jump
        // from 1 to 3.
        std::ofstream(fs::path(first.ToNarrowString()).parent_path() / "tmpfs_2.tmp") << "taken";
        takeName(out);
    });
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "0");
    EXPECT_EQ(fs::path(lines[1]).filename(), "tmpfs_3.tmp");
}

TEST(PL_FileSpec_Folders, TwoRunningProcessesKeepEachOthersFiles) {
    const TestFolder folder;
    int toParent[2];
    int toChild[2];
    ASSERT_EQ(::pipe(toParent), 0);
    ASSERT_EQ(::pipe(toChild), 0);
    // Forked by hand because runInChild waits for its child to end, and this one must stay alive
    // while the second process runs.
    const pid_t running = ::fork();
    if (running == 0) {
        ::close(toParent[0]);
        ::close(toChild[1]);
        useTemporaryFolderIn(folder.Path());
        PL_FileSpec name;
        std::string path = name.GetTemporaryFile() == 0 ? name.ToNarrowString() : "failed";
        // The temporary stream closes at the end of the statement, so the content is on disk
        // before the path is sent.
        std::ofstream(path) << "mine";
        path += '\n';
        (void)!::write(toParent[1], path.data(), path.size());
        char done = 0;
        (void)!::read(toChild[0], &done, 1);  // stays alive until the parent has looked
        ::_exit(0);
    }
    ::close(toParent[1]);
    ::close(toChild[0]);
    std::string path;
    char c = 0;
    while (::read(toParent[0], &c, 1) == 1 && c != '\n') path += c;
    ::close(toParent[0]);

    // The first use in this process cleans up leftovers, which must not include the folder of the
    // child still waiting on its pipe.
    const auto lines = runInChild([&](std::ostream& out) {
        useTemporaryFolderIn(folder.Path());
        takeName(out);
    });
    std::ifstream in(path);
    std::string content;
    in >> content;
    EXPECT_EQ(content, "mine");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "0");
    EXPECT_NE(fs::path(lines[1]).parent_path(), fs::path(path).parent_path());

    ::close(toChild[1]);
    // Closing the pipe ends the child's read, so it exits and can be waited for.
    int status = 0;
    ::waitpid(running, &status, 0);
}

TEST(PL_FileSpec_Folders, LeftoversOfEndedProcessesAreRemovedAtTheFirstUse) {
    const TestFolder folder;
    const auto ended = runInChild([&](std::ostream& out) {
        useTemporaryFolderIn(folder.Path());
        PL_FileSpec name;
        if (name.GetTemporaryFile() != 0) return;
        std::ofstream(name.ToNarrowString()) << "left over";
        out << name.ToNarrowString() << '\n';
    });
    ASSERT_EQ(ended.size(), 1u);
    const fs::path endedFolder = fs::path(ended[0]).parent_path();
    // The file outlives its process, so its disappearance further down is the work of the next
    // one.
    ASSERT_TRUE(fs::exists(ended[0]));

    // A folder named after a running pid (1) whose lock is free belongs to an ended process
    // all the same; one without a lock file never finished its set-up.
    const fs::path user = userFolderIn(folder.Path());
    folder.WriteFile((user / "1-reused" / "lock").string());
    folder.WriteFile((user / "1-reused" / "tmpfs_1.tmp").string(), "old");
    folder.WriteFile((user / "2-unlocked" / "tmpfs_1.tmp").string(), "old");
    const fs::path outside = folder.WriteFile("outside/keep.txt", "keep");
    // Cleaning up must not go through this link, or keep.txt would be lost with the leftovers.
    fs::create_directory_symlink(outside.parent_path(), user / "link");

    const auto next = runInChild([&](std::ostream& out) {
        useTemporaryFolderIn(folder.Path());
        takeName(out);
    });
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(next[0], "0");
    EXPECT_FALSE(fs::exists(endedFolder));
    EXPECT_FALSE(fs::exists(user / "1-reused"));
    EXPECT_FALSE(fs::exists(user / "2-unlocked"));
    EXPECT_TRUE(fs::exists(outside));
    // The new process must not sweep away its own folder while cleaning.
    EXPECT_TRUE(fs::is_directory(fs::path(next[1]).parent_path()));
}

TEST(PL_FileSpec_Folders, ForkedChildMakesAFolderOfItsOwn) {
    const TestFolder folder;
    const auto lines = runInChild([&](std::ostream& out) {
        useTemporaryFolderIn(folder.Path());
        takeName(out);
        const auto child = runInChild(takeName);
        for (const std::string& line : child) out << line << '\n';
        takeName(out);
    });
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[2], "0");
    EXPECT_EQ(fs::path(lines[3]).filename(), "tmpfs_1.tmp");
    EXPECT_NE(fs::path(lines[3]).parent_path(), fs::path(lines[1]).parent_path());
    EXPECT_EQ(fs::path(lines[5]).filename(), "tmpfs_2.tmp");
    EXPECT_TRUE(fs::is_directory(fs::path(lines[1]).parent_path()));  // the parent's folder survived the child
}

TEST(PL_FileSpec_Folders, AFolderThatIsNotOursIsRefused) {
    const TestFolder folder;
    const fs::path elsewhere = folder.Path() / "elsewhere";
    fs::create_directories(elsewhere);
    // A link sits where the user folder would be. Following it would put files into a place chosen
    // by whoever made the link, so the call fails, clears the path and writes nothing behind it.
    fs::create_directory_symlink(elsewhere, userFolderIn(folder.Path()));
    const auto lines = runInChild([&](std::ostream& out) {
        useTemporaryFolderIn(folder.Path());
        takeName(out);
    });
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0], "0");
    EXPECT_EQ(lines[1], "");
    EXPECT_TRUE(fs::is_empty(elsewhere));
}

TEST(PL_FileSpec_Folders, AnOpenUserFolderIsClosedToOthers) {
    const TestFolder folder;
    const fs::path user = userFolderIn(folder.Path());
    fs::create_directories(user);
    // Set separately because the umask would trim the mode given at creation. Unlike a link, a
    // real folder with too wide a mode is accepted and narrowed to 0700.
    fs::permissions(user, fs::perms::all);
    const auto lines = runInChild([&](std::ostream& out) {
        useTemporaryFolderIn(folder.Path());
        takeName(out);
    });
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "0");
    EXPECT_EQ(fs::status(user).permissions(), fs::perms::owner_all);
}

TEST(PL_FileSpec_Folders, SpecialFolderKindsGiveDocumentsOrATemporaryName) {
    const TestFolder folder;
    const auto lines = runInChild([&](std::ostream& out) {
        useTemporaryFolderIn(folder.Path());
        ::setenv("HOME", folder.Path().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (folder.Path() / "config").c_str(), 1);
        // 0 and 7 lie just outside the accepted kinds 1 to 6. The home and configuration folders
        // point into the test folder, so the real user's settings do not decide the outcome.
        for (int kind = 0; kind <= 7; ++kind) {
            // Starts with a path so that a refused kind visibly clears it.
            PL_FileSpec path(UT_String(u"/previous"));
            const int result = path.SetSpecialFolder(kind);
            out << result << ' ' << path.ToNarrowString() << '\n';
        }
    });
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "-1 ");
    // substr(2) drops the result and the blank, "0 ".
    EXPECT_EQ(fs::path(lines[1].substr(2)).filename(), "tmpfs_1.tmp");
    for (int kind = 2; kind <= 6; ++kind) EXPECT_EQ(lines[kind], "0 " + (folder.Path() / "Documents").string());
    EXPECT_EQ(lines[7], "-1 ");
}
