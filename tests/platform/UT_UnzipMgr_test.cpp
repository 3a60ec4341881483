/*
 * Runs UT_UnzipMgr against real files in a temporary test folder. A manager unpacks a project file
 * into a working folder under temp/ProjectCache, hands out the same folder while the file is
 * unchanged, and packs a folder back with ZipFolder. Construction already cleans up what earlier
 * runs left, and CleanUp does so at the end, so the tests create managers at chosen moments to
 * play a start, and drop them without CleanUp to play a killed run. What may be removed depends on
 * the "another instance" callback and on whether the owning run still exists.
 */
#include "platform/UT_UnzipMgr.h"
#include "platform/UT_MultipleInstancesUtil.h"
#include "platform/UT_StringUtils.h"
#include "platform/UT_ZipArchive.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {



void SetTime(const fs::path& file, std::int64_t seconds) {
    // Access and modification time in whole seconds, so that tests can make a file older or newer
    // without waiting.
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

// A temporary folder of the program inside a test folder, and a switch for "another instance".
class UT_UnzipMgrTest : public ::testing::Test {
protected:
    UT_UnzipMgrTest() : m_temp(W(m_tmp.Path() / "temp") + u"/") {}

    std::unique_ptr<UT_UnzipMgr> MakeManager() {
        // The callback reads the flag at each call, so a test can change m_othersAlive after the
        // manager was made. It holds a pointer to the fixture, which therefore has to outlive the
        // manager.
        return std::make_unique<UT_UnzipMgr>(m_temp, [this] { return m_othersAlive; });
    }
    // A project file made by packing a folder with one file.
    fs::path MakeProject(const std::string& name, const std::string& content) {
        m_tmp.WriteFile("src-" + name + "/project.zvp", content);
        const fs::path project = m_tmp.Path() / name;
        // The packer has a temporary folder of its own, so its start-up clean-up and its save
        // records stay out of the folder under test.
        UT_UnzipMgr packer(W(m_tmp.Path() / "packer") + u"/", {});
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
        EXPECT_TRUE(packer.ZipFolder(W(m_tmp.Path() / ("src-" + name)), W(project)));
        return project;
    }

    // Has to stay before m_temp, whose initialiser uses its path.
    TestFolder m_tmp;
    UT_String m_temp;
    bool m_othersAlive = false;
};

TEST_F(UT_UnzipMgrTest, OpeningTheSameFileTwiceReusesItsFolderUntilTheFileIsNewer) {
    const fs::path project = MakeProject("a.zvp", "version 1");
    SetTime(project, 1'600'000'000);
    auto manager = MakeManager();
    const UT_String folder = manager->GetWorkingFolder(W(project));
    ASSERT_FALSE(folder.empty());
    // The folder ends in a slash, so the first parent_path only drops that slash and the second
    // drops the folder's name.
    EXPECT_EQ(P(folder).parent_path().parent_path(), m_tmp.Path() / "temp/ProjectCache");
    EXPECT_EQ(folder.back(), u'/');
    EXPECT_EQ(ReadText(P(folder) / "project.zvp"), "version 1");

    // Changes in the working folder survive a second opening of the unchanged file.
    std::ofstream(P(folder) / "project.zvp") << "edited";
    EXPECT_EQ(manager->GetWorkingFolder(W(project)), folder);
    EXPECT_EQ(ReadText(P(folder) / "project.zvp"), "edited");

    // A newer packed file gives a new folder; the old one is deleted.
    const fs::path newer = MakeProject("b.zvp", "version 2");
    fs::rename(newer, project);
    // The rename brings along the time at which b.zvp was written. The fixed time, 100 seconds
    // after the first, makes the order of the two independent of the clock.
    SetTime(project, 1'600'000'100);
    const UT_String second = manager->GetWorkingFolder(W(project));
    ASSERT_FALSE(second.empty());
    EXPECT_NE(second, folder);
    EXPECT_FALSE(fs::exists(P(folder)));
    EXPECT_EQ(ReadText(P(second) / "project.zvp"), "version 2");
}

TEST_F(UT_UnzipMgrTest, SaveThenRefreshKeepsTheFolderAndPacksOnlyWhatIsThere) {
    const fs::path project = MakeProject("a.zvp", "v1");
    SetTime(project, 1'500'000'000);  // the packing below makes the file newer than the record
    auto manager = MakeManager();
    const UT_String folder = manager->GetWorkingFolder(W(project));
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the folder is packed.
    std::ofstream(P(folder) / "Scene-001.txt") << "new scene";
    // Taken out so that the new archive shows whether packing starts afresh or adds to the old
    // file.
    fs::remove(P(folder) / "project.zvp");
    ASSERT_TRUE(manager->ZipFolder(folder, W(project)));
    // Packing made the project file newer than the manager's record of it. Without the refresh,
    // the next call would take it for a changed file and replace the working folder, as the test
    // above shows.
    manager->RefreshEntry(W(project));
    EXPECT_EQ(manager->GetWorkingFolder(W(project)), folder);

    // A second manager with its own temporary folder has no record of the project and has to
    // unpack it. Asking the first one would only return the folder that was just packed.
    auto reader = std::make_unique<UT_UnzipMgr>(W(m_tmp.Path() / "other") + u"/", [] { return true; });
    const UT_String unpacked = reader->GetWorkingFolder(W(project));
    EXPECT_TRUE(fs::exists(P(unpacked) / "Scene-001.txt"));
    EXPECT_FALSE(fs::exists(P(unpacked) / "project.zvp"));  // not carried over from the old archive
}

TEST_F(UT_UnzipMgrTest, PathWithoutFileGetsAnEmptyFolderThatStays) {
    auto manager = MakeManager();
    const UT_String path = W(m_tmp.Path() / "new.zvp");
    const UT_String folder = manager->GetWorkingFolder(path);
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(fs::is_directory(P(folder)));
    EXPECT_TRUE(fs::is_empty(P(folder)));
    // The path still has no file, yet the second call must return the same folder and not a new
    // one.
    EXPECT_EQ(manager->GetWorkingFolder(path), folder);
    // Back slashes name the same project.
    UT_String slashed = path;
    std::replace(slashed.begin(), slashed.end(), u'/', u'\\');
    EXPECT_EQ(manager->GetWorkingFolder(slashed), folder);

    // Unlike GetWorkingFolder, this gives a new folder even though one is on record, and deletes
    // the old one.
    const UT_String fresh = manager->NewWorkingFolder(path);
    EXPECT_NE(fresh, folder);
    EXPECT_FALSE(fs::exists(P(folder)));
    EXPECT_TRUE(fs::is_directory(P(fresh)));
}

TEST_F(UT_UnzipMgrTest, UnpackIntoANonFolderFailsWithoutUnpacking) {
    const fs::path project = MakeProject("a.zvp", "v1");
    auto manager = MakeManager();
    m_tmp.WriteFile("plain-file", "x");
    // The target has to be an existing folder: a file, a missing path and an empty path are each
    // refused, and the missing one is not created.
    EXPECT_FALSE(manager->UnzipFile(W(project), W(m_tmp.Path() / "plain-file")));
    EXPECT_FALSE(manager->UnzipFile(W(project), W(m_tmp.Path() / "missing")));
    EXPECT_FALSE(manager->UnzipFile(W(project), UT_String{}));
    EXPECT_EQ(ReadText(m_tmp.Path() / "plain-file"), "x");
    EXPECT_FALSE(fs::exists(m_tmp.Path() / "missing"));
}

TEST_F(UT_UnzipMgrTest, CorruptProjectFileGivesNoFolderAndIsKept) {
    m_tmp.WriteFile("bad.zvp", "not a zip archive");
    auto manager = MakeManager();
    // An empty string is how GetWorkingFolder reports failure.
    EXPECT_TRUE(manager->GetWorkingFolder(W(m_tmp.Path() / "bad.zvp")).empty());
    EXPECT_EQ(ReadText(m_tmp.Path() / "bad.zvp"), "not a zip archive");
}

TEST_F(UT_UnzipMgrTest, AFailedUnpackLeavesNoFolderAndIsNotRepeatedUntilTheFileChanges) {
    // A good first entry, then one whose data is damaged: the first was already written.
    int error = 0;
    const fs::path project = m_tmp.Path() / "damaged.zvp";
    zip_t* archive = zip_open(project.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    // libzip reads these buffers only in zip_close, so both strings have to live until then.
    const std::string first(5000, 'a');
    const std::string second(5000, 'b');
    ASSERT_GE(zip_file_add(archive, "a.txt", zip_source_buffer(archive, first.data(), first.size(), 0), 0), 0);
    ASSERT_GE(zip_file_add(archive, "b.txt", zip_source_buffer(archive, second.data(), second.size(), 0), 0), 0);
    ASSERT_EQ(zip_close(archive), 0);
    std::string bytes = ReadText(project);
    // The search starts at 4 to skip the first entry's signature at offset 0. A local header has
    // 30 fixed bytes and the name "b.txt" has 5, so the changed byte lies 8 bytes into the second
    // entry's data.
    const std::size_t secondData = bytes.find("PK\x03\x04", 4) + 30 + 5 + 8;  // header, name, into the data
    bytes[secondData] = static_cast<char>(bytes[secondData] ^ 0x55);
    std::ofstream(project, std::ios::binary | std::ios::trunc) << bytes;
    SetTime(project, 1'600'000'000);

    auto manager = MakeManager();
    EXPECT_TRUE(manager->GetWorkingFolder(W(project)).empty());
    // The exists check comes first because is_empty throws on a missing path. Either state will
    // do, as long as the half-unpacked folder with a.txt is gone.
    EXPECT_TRUE(!fs::exists(m_tmp.Path() / "temp/ProjectCache") || fs::is_empty(m_tmp.Path() / "temp/ProjectCache"));
    EXPECT_NE(manager->GetFailureText(W(project)), UT_String());

    // The same file is not unpacked again: a good archive of the same time stays refused.
    m_tmp.WriteFile("src/project.zvp", "scene");
    ASSERT_TRUE(manager->ZipFolder(W(m_tmp.Path() / "src"), W(project)));
    // Puts back the exact time of the damaged file. The refusal below then shows that the failure
    // is remembered by path and time, not by content.
    SetTime(project, 1'600'000'000);
    EXPECT_TRUE(manager->GetWorkingFolder(W(project)).empty());
    // A newer file is tried again.
    SetTime(project, 1'600'000'100);
    const UT_String folder = manager->GetWorkingFolder(W(project));
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(ReadText(P(folder) / "project.zvp"), "scene");
    // A successful unpack also clears the failure text of that path.
    EXPECT_EQ(manager->GetFailureText(W(project)), UT_String());
}

TEST_F(UT_UnzipMgrTest, TheNextStartRemovesWhatAKilledSaveLeftAndNothingElse) {
    const UT_String partial = UT_ZipArchive::MakePartialPath(W(m_tmp.Path() / "p.zvp"));
    const std::string name = P(partial).filename().string();
    // Two names that belong to a partial archive, the second with a further suffix, and two that
    // do not although one of them ends in ".part".
    for (const std::string& file : {name, name + ".X1y2Z3", std::string("p.zvp"), std::string("p.zvp.backup.part")})
        m_tmp.WriteFile("projects/" + file, "x");
    const UT_String moved = W(m_tmp.Path() / "projects" / name);
    // The record of the save, as a run killed while packing leaves it.
    m_tmp.WriteFile("temp/PendingSaves/{record}.save", UT_CStringFromWString(moved));
    // This record names an ordinary project file. The record itself is removed, but the file must
    // stay: a record alone is not enough to have a file deleted.
    m_tmp.WriteFile("temp/PendingSaves/{foreign}.save", (m_tmp.Path() / "projects/p.zvp").string());
    const std::set<std::string> all = {name, name + ".X1y2Z3", "p.zvp", "p.zvp.backup.part"};
    const auto listing = [&] {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_tmp.Path() / "projects")) names.insert(entry.path().filename());
        return names;
    };
    {
        m_othersAlive = true;  // another run may still be saving: its files stay
        // The clean-up under test happens in the constructor, so making the manager is all that is
        // needed.
        auto manager = MakeManager();
        EXPECT_EQ(listing(), all);
    }
    m_othersAlive = false;
    auto manager = MakeManager();
    // Both partial files go on the strength of one record, which names only the first of them.
    EXPECT_EQ(listing(), (std::set<std::string>{"p.zvp", "p.zvp.backup.part"}));
    EXPECT_TRUE(fs::is_empty(m_tmp.Path() / "temp/PendingSaves"));

    // A save that ends leaves neither a record nor a partial archive.
    m_tmp.WriteFile("src/project.zvp", "scene");
    // Saves to the same p.zvp, so a leftover partial archive would show up in the listing below.
    ASSERT_TRUE(manager->ZipFolder(W(m_tmp.Path() / "src"), W(m_tmp.Path() / "projects/p.zvp")));
    EXPECT_EQ(listing(), (std::set<std::string>{"p.zvp", "p.zvp.backup.part"}));
    EXPECT_TRUE(fs::is_empty(m_tmp.Path() / "temp/PendingSaves"));
}

TEST_F(UT_UnzipMgrTest, TheRecordOfASaveInProgressKeepsItsPartialArchive) {
    // A run alone by the markers meets the record of a save that another run is still
    // writing: that run holds the record locked, so nothing of its save is touched.
    const UT_String partial = UT_ZipArchive::MakePartialPath(W(m_tmp.Path() / "projects/p.zvp"));
    m_tmp.WriteFile("projects/" + P(partial).filename().string(), "half");
    const fs::path record = m_tmp.WriteFile("temp/PendingSaves/{live}.save", UT_CStringFromWString(partial));
    // flock ties a lock to the open file, not to the process. The manager opens the record
    // separately and meets the lock as if another run held it, so one process can play both runs.
    const int fd = ::open(record.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // LOCK_NB makes the test fail at once instead of hanging if the lock is already taken.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    (void)MakeManager();
    // m_othersAlive is false here, so the lock is the only thing that protects the save.
    EXPECT_TRUE(fs::exists(P(partial)));
    EXPECT_TRUE(fs::exists(record));
    ::close(fd);  // that save was killed
    (void)MakeManager();
    // Closing the only descriptor released the lock, as the end of a process would, and the next
    // start clears both files.
    EXPECT_FALSE(fs::exists(P(partial)));
    EXPECT_FALSE(fs::exists(record));
}

TEST_F(UT_UnzipMgrTest, HostileProjectFileWritesNothingOutsideItsFolder) {
    const fs::path project = m_tmp.Path() / "hostile.zvp";
    // The shared temporary folder above ours may hold an "x" of someone else's.
    const fs::path aboveOurs = m_tmp.Path().parent_path() / "x";
    // Noted beforehand, so the check below compares before and after instead of demanding that the
    // file is absent.
    const bool aboveOursExisted = fs::exists(aboveOurs);
    int error = 0;
    zip_t* archive = zip_open(project.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    const std::string bytes = "escaped";
    for (const char* name : {"../../x", "../../../x", "/tmp/pv-hostile-abs", "project.zvp"})
        ASSERT_GE(zip_file_add(archive, name, zip_source_buffer(archive, bytes.data(), bytes.size(), 0), ZIP_FL_ENC_RAW), 0);
    ASSERT_EQ(zip_close(archive), 0);

    auto manager = MakeManager();
    const UT_String folder = manager->GetWorkingFolder(W(project));
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(fs::exists(P(folder) / "project.zvp"));
    // From temp/ProjectCache/<folder>/ the name "../../x" leads to temp/x and "../../../x" to x in
    // the test folder. Neither may appear, while the ordinary entry of the same archive is still
    // unpacked.
    EXPECT_FALSE(fs::exists(m_tmp.Path() / "temp/x"));
    EXPECT_FALSE(fs::exists(m_tmp.Path() / "x"));
    EXPECT_EQ(fs::exists(aboveOurs), aboveOursExisted);
    EXPECT_FALSE(fs::exists("/tmp/pv-hostile-abs"));
}

TEST_F(UT_UnzipMgrTest, CleanUpAloneRemovesTheWholeProjectCacheWithOthersOnlyOwnFolders) {
    // Made by hand, so no manager owns it. Such a folder stays while other instances live and goes
    // once the run is alone.
    m_tmp.WriteFile("temp/ProjectCache/{earlier run}/project.zvp", "left over");
    {
        m_othersAlive = true;
        auto manager = MakeManager();  // construction cleans up too: nothing of others goes
        EXPECT_TRUE(fs::exists(m_tmp.Path() / "temp/ProjectCache/{earlier run}"));
        const UT_String mine = manager->GetWorkingFolder(W(m_tmp.Path() / "a.zvp"));
        manager->CleanUp();
        EXPECT_FALSE(fs::exists(P(mine)));
        EXPECT_TRUE(fs::exists(m_tmp.Path() / "temp/ProjectCache/{earlier run}"));
    }
    m_othersAlive = false;
    auto manager = MakeManager();
    // The constructor alone has removed the whole cache, before any folder was asked for.
    EXPECT_FALSE(fs::exists(m_tmp.Path() / "temp/ProjectCache"));
    (void)manager->GetWorkingFolder(W(m_tmp.Path() / "a.zvp"));
    manager->CleanUp();
    EXPECT_FALSE(fs::exists(m_tmp.Path() / "temp/ProjectCache"));
}

TEST_F(UT_UnzipMgrTest, CleanUpAsksTheInstanceMarkers) {
    UT_MultipleInstancesUtil markers(m_temp);
    // The lambda refers to markers, which is declared first and so is destroyed after the manager.
    UT_UnzipMgr manager(m_temp, [&markers] { return markers.IsAnotherInstanceAlive(); });
    const UT_String mine = manager.GetWorkingFolder(W(m_tmp.Path() / "a.zvp"));
    m_tmp.WriteFile("temp/ProjectCache/{other run}/f", "x");
    ASSERT_TRUE(UT_MultipleInstancesUtil::WriteMarker(W(m_tmp.Path() / "temp/{other}.ins"),
                                                      QDateTime::currentDateTime().addSecs(-5 * 60)));
    // A marker five minutes old still counts as a living instance, so only the manager's own
    // folder goes.
    manager.CleanUp();
    EXPECT_FALSE(fs::exists(P(mine)));
    EXPECT_TRUE(fs::exists(m_tmp.Path() / "temp/ProjectCache/{other run}/f"));

    ASSERT_TRUE(UT_MultipleInstancesUtil::WriteMarker(W(m_tmp.Path() / "temp/{other}.ins"),
                                                      QDateTime::currentDateTime().addSecs(-11 * 60)));
    // At eleven minutes the marker is stale: the cache is removed as for a run alone, and the
    // marker file with it. The same manager can clean up more than once.
    manager.CleanUp();
    EXPECT_FALSE(fs::exists(m_tmp.Path() / "temp/ProjectCache"));
    EXPECT_FALSE(fs::exists(m_tmp.Path() / "temp/{other}.ins"));
}

TEST_F(UT_UnzipMgrTest, TwoRunsNeverRemoveEachOthersFoldersWhateverTheMarkersSay) {
    // Both runs believe they are alone, as when the markers went stale over a suspend.
    const fs::path project = MakeProject("a.zvp", "scene");
    auto first = MakeManager();
    const UT_String mine = first->GetWorkingFolder(W(project));
    ASSERT_FALSE(mine.empty());
    // The callback tells this manager that it is alone, which in the test of the hand-made folder
    // led to the removal of the whole cache. The first manager still exists, so its folder has to
    // stay.
    auto second = MakeManager();  // its start-up clean-up
    EXPECT_EQ(ReadText(P(mine) / "project.zvp"), "scene");
    const UT_String theirs = second->GetWorkingFolder(W(project));
    ASSERT_FALSE(theirs.empty());
    // Both runs opened the same project, yet each works in a folder of its own.
    EXPECT_NE(theirs, mine);
    second->CleanUp();  // its end
    EXPECT_FALSE(fs::exists(P(theirs)));
    EXPECT_EQ(ReadText(P(mine) / "project.zvp"), "scene");
    // The first run's record must still lead to its folder after the other run has come and gone.
    EXPECT_EQ(first->GetWorkingFolder(W(project)), mine);
    first->CleanUp();
    // With no other run's folder left in it, the cache folder itself goes too.
    EXPECT_FALSE(fs::exists(m_tmp.Path() / "temp/ProjectCache"));
}

TEST_F(UT_UnzipMgrTest, TheFoldersOfARunThatEndedWithoutCleaningUpGoEvenWhileOthersLive) {
    const fs::path project = MakeProject("a.zvp", "scene");
    UT_String left;
    {
        auto ended = MakeManager();
        left = ended->GetWorkingFolder(W(project));
        ASSERT_FALSE(left.empty());
    }  // gone without CleanUp, as a killed run
    // Shows that destroying a manager does not delete its folders; only an explicit CleanUp or a
    // later start does.
    ASSERT_TRUE(fs::exists(P(left)));
    m_othersAlive = true;
    auto manager = MakeManager();
    // Other instances are reported alive, but the run that made this folder is gone, so it may be
    // removed.
    EXPECT_FALSE(fs::exists(P(left)));
    manager->CleanUp();
    // This manager made no folder, so the emptied cache folder goes even while others live.
    EXPECT_FALSE(fs::exists(m_tmp.Path() / "temp/ProjectCache"));
}

// The untitled project's path is relative and the same in every run: what a killed run left
// in its folder is never the next run's untitled project.
TEST_F(UT_UnzipMgrTest, TheUntitledProjectOfAKilledRunIsNotTheNextRunsUntitledProject) {
    const UT_String untitled = u"Untitled.zvp";
    // Runs both ways because being alone and having company lead to different clean-ups, and the
    // leftover has to go in either.
    for (const bool othersAlive : {false, true}) {
        SCOPED_TRACE(othersAlive);
        UT_String left;
        {
            auto killed = MakeManager();
            // The file does not exist, so the manager gives an empty folder, into which the test
            // puts the killed run's work.
            left = killed->GetWorkingFolder(untitled);
            ASSERT_FALSE(left.empty());
            std::ofstream(P(left) / "Untitled.zvp") << "an element added";
        }  // gone without CleanUp
        m_othersAlive = othersAlive;
        auto next = MakeManager();
        const UT_String fresh = next->GetWorkingFolder(untitled);
        ASSERT_FALSE(fresh.empty());
        EXPECT_NE(fresh, left);
        // A new name is not enough: the leftover file must not have been carried over.
        EXPECT_TRUE(fs::is_empty(P(fresh)));
        EXPECT_FALSE(fs::exists(P(left)));
        next->CleanUp();
    }
}

TEST_F(UT_UnzipMgrTest, FileTimesAreSixtyFourBit) {
    m_tmp.WriteFile("late.zvp", "x");
    // Beyond both 32-bit ranges: cut to 32 bits it would read back as 2,963,151,104.
    const std::int64_t year2200 = 7'258'118'400;
    SetTime(m_tmp.Path() / "late.zvp", year2200);
    EXPECT_EQ(UT_UnzipMgr::GetFileTime(W(m_tmp.Path() / "late.zvp")), year2200);
    // Zero stands for "no file", so callers cannot tell a missing file from one dated at the
    // epoch.
    EXPECT_EQ(UT_UnzipMgr::GetFileTime(W(m_tmp.Path() / "missing.zvp")), 0);
    EXPECT_EQ(UT_UnzipMgr::GetFileTime(W(m_tmp.Path())), 0);  // a folder is no file
}

}  // namespace
