/*
 * Tests how a per-user private folder is located, created with owner-only access, and replaced by
 * another when something foreign sits in its place. The tests steer the program through HOME,
 * XDG_CACHE_HOME and a config with a fixed folder name, then look at paths, mode bits and folder
 * contents in a real temporary tree. The environment and the config instance are process-wide, so
 * the helpers put them back before the next case runs. Checks that need a second user run only as
 * root.
 */
#include "platform/UT_PrivateFolder.h"

#include "platform/UT_Config.h"
#include "platform/UT_MultipleInstancesUtil.h"
#include "platform/UT_StringUtils.h"
#include "tests/support/TestConfig.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;  // Debian's "nobody" and "nogroup"

// An edition whose folder of string 1 has a fixed name, so that a test can say where it lies.
class FixedNameConfig : public TestProductConfig {
public:
    UT_String GetTempFolderName() const override { return u"PrivateFolderTest"; }
};

// Sets an environment variable (or unsets it, for nullopt) for the life of the object.
class ScopedEnv {
public:
    // The old value is copied before setenv, which may invalidate the pointer getenv gave. A
    // variable that was not set leaves m_old empty, which the destructor tells apart from one set
    // to an empty string. Only the pointer to the name is kept, so the name must outlive the
    // object; the callers pass literals.
    ScopedEnv(const char* name, const std::optional<std::string>& value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old) ::setenv(m_name, m_old->c_str(), 1);
        else ::unsetenv(m_name);
    }
    // A copy would restore the variable a second time, at the end of its own life.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

std::string U8(const UT_String& text) { return UT_CStringFromWString(text); }
UT_String W(const fs::path& path) { return UT_WStringFromCString(path.string()); }

mode_t modeOf(const fs::path& path) {
    // lstat reports on the entry itself, so a link is not followed to its target. The mask drops
    // the file type and keeps the permission, set-id and sticky bits. A missing path gives 0,
    // which fails a comparison with 0700 or 0755.
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// The program's temporary folder as a run started with this cache folder finds it.
std::string programFolderWithCache(const fs::path& cache) {
    const ScopedEnv xdg("XDG_CACHE_HOME", cache.string());
    // The folder must be asked for while both the variable and the config are in place. The config
    // is cleared here, and the variable goes back when xdg is destroyed on return, so a second
    // call with another cache starts afresh.
    UT_Config::SetInstance(new FixedNameConfig());
    const std::string folder = U8(UT_GetProgramTempFolder());
    UT_Config::SetInstance(nullptr);
    return folder;
}

}  // namespace

TEST(UT_PrivateFolder, TheCacheFolderIsXdgCacheHomeWhenAbsoluteElseTheHomesCache) {
    struct Case {
        std::optional<std::string> xdg;
        std::string expected;
    };
    // A trailing slash is dropped. A relative value is ignored rather than resolved against the
    // working directory, and an empty one counts as unset, so the last three rows all fall back to
    // HOME plus "/.cache".
    const Case cases[] = {{"/run/user/cache/", "/run/user/cache"}, {"/c", "/c"}, {"relative/cache", "/home/u/.cache"},
                          {"", "/home/u/.cache"}, {std::nullopt, "/home/u/.cache"}};
    const ScopedEnv home("HOME", std::string("/home/u"));
    for (const Case& c : cases) {
        const ScopedEnv xdg("XDG_CACHE_HOME", c.xdg);
        EXPECT_EQ(U8(UT_GetUserCacheFolder()), c.expected) << c.xdg.value_or("(unset)");
    }
}

TEST(UT_PrivateFolder, AFolderIsMadeWithItsParentsAndAnOpenOneIsClosedToOthers) {
    const TestFolder folder;
    const fs::path made = folder.Path() / "home/.cache/Program";
    ASSERT_EQ(UT_MakePrivateFolder(made.string()), 0);
    EXPECT_EQ(modeOf(made), 0700u);
    // The parents made on the way are closed to others too, not just the last folder.
    EXPECT_EQ(modeOf(folder.Path() / "home/.cache"), 0700u);

    const fs::path open = folder.Path() / "open";
    // The mode is set by chmod afterwards because the one given at creation depends on the umask;
    // the test needs a folder that is certainly open to others at the start.
    fs::create_directory(open);
    ::chmod(open.c_str(), 0755);
    folder.WriteFile("open/cache.cc", "kept");
    // The path ends in a slash, the form in which the program's folder is handed out, and must
    // still name the same folder.
    ASSERT_EQ(UT_MakePrivateFolder(open.string() + "/"), 0);
    EXPECT_EQ(modeOf(open), 0700u);
    EXPECT_TRUE(fs::exists(open / "cache.cc"));  // what was in it stays readable
}

TEST(UT_PrivateFolder, ALinkAFileOrAnotherUsersFolderIsRefusedAndLeftAsItIs) {
    const TestFolder folder;
    const fs::path target = folder.Path() / "target";
    fs::create_directory(target);
    ::chmod(target.c_str(), 0755);
    fs::create_directory_symlink(target, folder.Path() / "link");
    fs::create_symlink(folder.Path() / "nowhere", folder.Path() / "dangling");
    folder.WriteFile("file", "a file");
    // "link" leads to a folder of this very user and is refused all the same: what counts is the
    // entry itself, not what it points to.
    for (const char* name : {"link", "dangling", "file"}) {
        EXPECT_EQ(UT_MakePrivateFolder((folder.Path() / name).string()), kUT_FolderNotOwn) << name;
    }
    // Unchanged mode and contents show that the refusal comes before any change made through the
    // link; "nowhere" must not come into being through the dangling one either.
    EXPECT_EQ(modeOf(target), 0755u);
    EXPECT_TRUE(fs::is_empty(target));
    EXPECT_FALSE(fs::exists(folder.Path() / "nowhere"));

    // The skip leaves the test here, so the checks above have already run for an ordinary user,
    // though the test is reported as skipped.
    if (::geteuid() != 0) GTEST_SKIP() << "another user's folder needs root to be made";
    const fs::path theirs = folder.Path() / "theirs";
    fs::create_directory(theirs);
    ::chmod(theirs.c_str(), 0755);
    // Root could change the mode of this folder without an error, so the refusal has to come from
    // comparing the owner, not from a failing call.
    ASSERT_EQ(::chown(theirs.c_str(), kNobody, kNobody), 0);
    EXPECT_EQ(UT_MakePrivateFolder(theirs.string()), kUT_FolderNotOwn);
    EXPECT_EQ(modeOf(theirs), 0755u);
}

TEST(UT_PrivateFolder, TwoHomesNeverShareTheProgramsFolderNorItsInstanceMarkers) {
    const TestFolder folder;
    const std::string first = programFolderWithCache(folder.Path() / "home1/.cache");
    const std::string second = programFolderWithCache(folder.Path() / "home2/.cache");
    EXPECT_EQ(first, (folder.Path() / "home1/.cache/PrivateFolderTest/").string());
    EXPECT_EQ(second, (folder.Path() / "home2/.cache/PrivateFolderTest/").string());
    EXPECT_EQ(modeOf(first), 0700u);

    // A run of the first home is alive: the second home's run does not see it; another run
    // of the first home does.
    UT_MultipleInstancesUtil running(UT_WStringFromCString(first));
    // All three objects live until the test ends, so "running" still counts as alive when "again"
    // is built on the same folder.
    UT_MultipleInstancesUtil beside(UT_WStringFromCString(second));
    EXPECT_FALSE(beside.IsAnotherInstanceAlive());
    UT_MultipleInstancesUtil again(UT_WStringFromCString(first));
    EXPECT_TRUE(again.IsAnotherInstanceAlive());
}

TEST(UT_PrivateFolder, APlantedLinkDoesNotDecideWhereTheProgramWrites) {
    const TestFolder folder;
    const fs::path elsewhere = folder.Path() / "elsewhere";
    fs::create_directories(elsewhere);
    // The parent exists beforehand, so the link is the only thing standing in the way.
    fs::create_directories(folder.Path() / "home/.cache");
    fs::create_directory_symlink(elsewhere, folder.Path() / "home/.cache/PrivateFolderTest");
    const std::string used = programFolderWithCache(folder.Path() / "home/.cache");
    ASSERT_FALSE(used.empty());  // this run's own temporary folder
    // rfind with position 0 can match only at the very start, so npos means the path does not
    // begin with that folder.
    EXPECT_EQ(fs::path(used).string().rfind(elsewhere.string(), 0), std::string::npos) << used;
    EXPECT_EQ(fs::path(used).string().rfind((folder.Path() / "home").string(), 0), std::string::npos) << used;
    EXPECT_TRUE(fs::is_empty(elsewhere));
}

TEST(UT_PrivateFolder, AnotherUserStartingBesideTheFirstHasAFolderOfItsOwnAndCannotEnterTheFirsts) {
    if (::geteuid() != 0) GTEST_SKIP() << "a second user id needs root (setuid)";
    const TestFolder folder;
    ::chmod(folder.Path().c_str(), 0755);  // the second user walks through to its own home
    const std::string mine = programFolderWithCache(folder.Path() / "root-home/.cache");
    ASSERT_FALSE(mine.empty());
    // The unnamed stream is flushed and closed at the end of this statement, so the file is
    // complete before the fork.
    std::ofstream(fs::path(mine) / "project-cache.cc") << "the first user's";
    const fs::path theirHome = folder.Path() / "nobody-home";
    fs::create_directories(theirHome);
    ASSERT_EQ(::chown(theirHome.c_str(), kNobody, kNobody), 0);

    // The child reports through this pipe as text lines, because a gtest failure recorded in the
    // child would not reach the parent's results.
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child leaves by _exit on every path shown here, so it runs no destructors or exit
    // handlers and the temporary folder stays for the parent.
    if (pid == 0) {
        ::close(channel[0]);
        std::string report;
        // The group goes first: once the user id is dropped, the process no longer has the right
        // to change its group. Exit code 2 makes the parent's status check fail.
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
        ::setenv("HOME", theirHome.c_str(), 1);
        ::unsetenv("XDG_CACHE_HOME");
        UT_Config::SetInstance(new FixedNameConfig());
        const std::string own = U8(UT_GetProgramTempFolder());
        report += own + "\n";
        report += std::ofstream(fs::path(own) / "written.cc") ? "wrote\n" : "cannot write\n";
        report += ::open((fs::path(mine) / "project-cache.cc").c_str(), O_RDONLY) < 0 ? "refused\n" : "read\n";
        // Sent to the first user's folder, the run refuses it and works in a folder of its own.
        ::setenv("XDG_CACHE_HOME", (folder.Path() / "root-home/.cache").c_str(), 1);
        UT_Config::SetInstance(new FixedNameConfig());
        report += U8(UT_GetProgramTempFolder()) + "\n";
        (void)!::write(channel[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string text;
    char buffer[512];
    // read returns 0 only once every write end is closed, which is why the parent has closed its
    // own. Reading comes before waitpid, so a child blocked on a full pipe could not hang the
    // test.
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    ::close(channel[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::vector<std::string> lines;
    // Each line ends in a newline, and a rest without one is dropped: "a\nb\n" gives "a" at 0 and
    // "b" at 2, then the search from 4 finds nothing and the loop ends.
    for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(text.substr(at, end - at));
    ASSERT_EQ(lines.size(), 4u) << text;
    EXPECT_EQ(lines[0], (theirHome / ".cache/PrivateFolderTest/").string());
    EXPECT_EQ(lines[1], "wrote");
    EXPECT_EQ(lines[2], "refused");
    EXPECT_FALSE(lines[3].empty());
    EXPECT_NE(lines[3], mine);
    EXPECT_FALSE(fs::exists(fs::path(mine) / "written.cc"));
}
