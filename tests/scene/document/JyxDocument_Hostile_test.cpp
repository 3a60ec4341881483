/*
 * Opens archives built to misbehave and saves that are cut off or fail, then checks the disk, the
 * reopened project and the message the user got. The fixture makes valid scene bytes, so that a
 * test can pack them beside one bad part and leave nothing else to blame. Listings of the test
 * folder taken before and after an open show whether anything landed outside the working folder.
 * The kill test forks children that save one prepared document and reopens the project file after
 * each. The disk tests mount a small volume, either for the temporary folder or for the project
 * itself.
 */
#include "tests/scene/document/DocumentTestSupport.h"

#include "scene/document/JyxDocument.h"

#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DB_ProjectSaveLoad.h"

#include "tests/support/SmallDisk.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <set>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Project files from elsewhere, and saves that die half-way.
class JyxDocumentHostileTest : public DocumentTest {
protected:
    // The bytes of a valid scene file with one scene of that name.
    QByteArray SceneFileBytes(const UT_String& sceneName) {
        // The project is saved to a real folder and its scene file read back, so the bytes are
        // what the program itself writes and can be packed whole or cut short.
        CAnimationSetObj project;
        project.CreateBaseScene(sceneName);
        EXPECT_TRUE(DB_SaveProject(Folder("scene-source"), project));
        const std::vector<std::uint8_t> bytes = ReadBytes(folder.Path() / "scene-source/project.zvp");
        // Removed at once, so that the helper folder does not turn up in a later OutsideListing.
        fs::remove_all(folder.Path() / "scene-source");
        // This constructor copies the bytes, so the result outlives the local vector.
        return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    }

    // Every entry of the test folder apart from the working folders, with its size.
    std::vector<std::string> OutsideListing() const {
        // Two listings are equal when no path appeared, vanished or changed its length in between.
        // What is unpacked below ProjectCache is left out, as an open is meant to write there.
        std::vector<std::string> names;
        for (auto it = fs::recursive_directory_iterator(folder.Path()); it != fs::recursive_directory_iterator(); ++it) {
            if (it->path() == ProjectCache()) {
                // Skipping the entry alone would still let the iterator descend into it; this call
                // keeps the unpacked files out.
                it.disable_recursion_pending();
                continue;
            }
            // Just the folder's own entry is passed over. The walk still goes into it, so a stray
            // file beside ProjectCache is listed.
            if (it->path() == ProjectCache().parent_path()) continue;  // the program's temporary folder
            names.push_back(it->path().string() + ":" + (it->is_regular_file() ? std::to_string(it->file_size()) : "-"));
        }
        // Directory iteration has no fixed order, and the callers compare whole vectors.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Opens the project file in a later run: 1 when it holds the scene "Old", 2 for "New",
    // 0 for another scene and -1 when it cannot be opened.
    int OpenedVersion(const fs::path& path) {
        // Replaces the installed packing service for the whole fixture, not just for this call. A
        // caller that needs a particular service has to install it again afterwards.
        StartRun();
        JyxDocument document(&host);
        try {
            document.OpenProject(W(path));
        } catch (const std::exception&) {
            // A file that cannot be opened becomes a result of its own, so the kill test can
            // report the run number with it instead of ending in an exception.
            return -1;
        }
        const UT_String& name = document.GetAnimationSet()->GetCurrentScene()->GetName();
        return name == u"Old" ? 1 : name == u"New" ? 2 : 0;
    }
};

// The scene entry is valid, so the open has to succeed while the four entries with outward paths
// are dropped. Refusing the whole archive would fail the test too.
TEST_F(JyxDocumentHostileTest, EntriesLeavingTheWorkingFolderAreNeverWritten) {
    const QByteArray scene = SceneFileBytes(u"Scene");
    const fs::path absolute = folder.Path() / "absolute-target";
    const fs::path hostile = folder.Path() / "hostile.zvp";
    WriteZip(hostile, {{"project.zvp", scene},
                       {"../../x", "escaped upwards"},
                       {"../../../../../../../../tmp/pv-hostile-x", "escaped to the root"},
                       {absolute.string(), "escaped by an absolute name"},
                       {"AddedFiles/../../y", "escaped from a folder"}});
    // Taken after the archive is written, so hostile.zvp itself stands in both listings.
    const std::vector<std::string> before = OutsideListing();

    JyxDocument document(&host);
    document.OpenProject(W(hostile));
    ASSERT_NE(document.GetAnimationSet(), nullptr);
    EXPECT_EQ(document.GetAnimationSet()->GetCurrentScene()->GetName(), u"Scene");
    EXPECT_EQ(OutsideListing(), before);
    // The listing covers the test folder alone, so the target directly under /tmp needs a check of
    // its own.
    EXPECT_FALSE(fs::exists(absolute));
    EXPECT_FALSE(fs::exists("/tmp/pv-hostile-x"));
    // The working folder is outside the listing as well. It must hold the valid entry, and no copy
    // of "../../x" brought inside under its bare name.
    const fs::path working(U8(document.GetPrjFile().GetWorkingFolder()));
    EXPECT_TRUE(fs::is_regular_file(working / "project.zvp"));
    EXPECT_FALSE(fs::exists(working / "x"));
}

TEST_F(JyxDocumentHostileTest, AnIndexPointingOutsideTheAddedFilesIsNeitherTakenNorPacked) {
    folder.WriteFile("secret.txt", "TOP SECRET");
    const std::string secret = (folder.Path() / "secret.txt").string();
    // Tries both ways out of the folder: a relative path that climbs, and an absolute one.
    const QByteArray index = QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE addedFilesInfo>\n<addedFiles>\n"
                                        "<addedFile identificator=\"thumbnailFile\" relativePath=\"../../../../secret.txt\"/>\n"
                                        "<addedFile identificator=\"templateFile\" relativePath=\"") +
                             QByteArray::fromStdString(secret) + "\"/>\n</addedFiles>\n";
    const fs::path hostile = folder.Path() / "hostile.zvp";
    WriteZip(hostile, {{"project.zvp", SceneFileBytes(u"Scene")}, {"AddedFiles/addedFilesInfo.afi", index}});

    JyxDocument document(&host);
    document.OpenProject(W(hostile));
    ASSERT_NE(document.GetAnimationSet(), nullptr);
    EXPECT_TRUE(document.GetPrjFile().GetAddedFiles().empty());
    EXPECT_TRUE(document.GetPrjFile().GetTemplatePath().empty());
    // Compared with the secret's path rather than with empty, because the project may still have a
    // thumbnail path of its own.
    EXPECT_NE(fs::path(U8(document.GetPrjFile().GetThumbnailPath())), fs::path(secret));

    // Saved again, the project carries nothing from outside.
    AddTestLevel(*document.GetAnimationSet()->GetCurrentScene(), u"Walk", 1, 2, 8);
    document.GetAnimationSet()->SetModified(true);
    ASSERT_TRUE(document.save());
    // ZipEntries hands back unpacked bytes. A search of the raw archive could miss the text once
    // it is compressed.
    for (const auto& [name, bytes] : ZipEntries(hostile)) EXPECT_FALSE(bytes.contains("TOP SECRET")) << name;
    // The save still packs one thumbnail, so the check above does not pass merely because the
    // entry is gone.
    EXPECT_EQ(ZipEntries(hostile).count("AddedFiles/thumbnailFile.png"), 1u);
}

TEST_F(JyxDocumentHostileTest, ASaveKilledAtAnyPointLeavesTheOldOrTheNewProjectFile) {
    constexpr int kRuns = 100;
    const fs::path path = folder.Path() / "killed.zvp";
    {
        auto first = SavedProject(path);
        first->GetAnimationSet()->GetCurrentScene()->SetName(u"Old");
        first->GetAnimationSet()->SetModified(true);
        ASSERT_TRUE(first->save());
    }
    ASSERT_EQ(OpenedVersion(path), 1);
    // Kept to put the old version back before each killed run.
    const std::vector<std::uint8_t> oldBytes = ReadBytes(path);

    // The document whose save the children run: the same project, renamed scene.
    StartRun();
    // Opened once in the parent and not saved there. Each fork copies it in memory, so every child
    // starts from the same unsaved renaming to "New".
    JyxDocument document(&host);
    document.OpenProject(W(path));
    document.GetAnimationSet()->GetCurrentScene()->SetName(u"New");
    document.GetAnimationSet()->SetModified(true);

    // The files beside the project that belong to it: the project and what its saves leave.
    const auto besideTheProject = [&] {
        // Matching by prefix also finds files whose names extend the project's. restore.tmp, used
        // further down, does not match.
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.Path()))
            if (entry.path().filename().string().starts_with("killed.zvp")) names.insert(entry.path().filename());
        return names;
    };
    int littered = 0;  // killed saves that left files beside the project until the next start

    // One save in a child, killed after delay (none: it runs to its end); the child has its
    // own run (packing service and working folder) as a program that opened the file has.
    // After it, the program starts again on the child's temporary folder.
    const auto saveInChild = [&](int run, std::chrono::microseconds delay, bool kill) {
        const fs::path temp = folder.Path() / ("child-" + std::to_string(run));
        // The child leaves through _exit, so neither the destructors of the objects it copied nor
        // the exit handlers run there and touch what belongs to the parent.
        const pid_t child = ::fork();
        if (child == 0) {
            UT_UnzipMgr::InstallInstance(std::make_unique<UT_UnzipMgr>(W(temp) + u"/", [] { return false; }));
            ::_exit(document.save() ? 0 : 1);
        }
        EXPECT_GT(child, 0);
        if (kill) {
            // The delay counts from the fork. A child that finishes earlier stays a zombie until
            // waitpid, so the signal still goes to its pid and changes nothing.
            std::this_thread::sleep_for(delay);
            ::kill(child, SIGKILL);
        }
        // Once the child is reaped it writes no more, and the folder can be inspected.
        int status = 0;
        ::waitpid(child, &status, 0);
        // Counted before the next start, which is expected to clear the leftovers; afterwards the
        // project must stand alone.
        if (besideTheProject().size() > 1) ++littered;
        { UT_UnzipMgr nextStart(W(temp) + u"/", [] { return false; }); }
        EXPECT_EQ(besideTheProject(), std::set<std::string>{"killed.zvp"}) << "run " << run;
        fs::remove_all(temp);
        // A killed child has no exit code to judge, so the result means something for the unkilled
        // run alone.
        return kill || (WIFEXITED(status) && WEXITSTATUS(status) == 0);
    };

    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(saveInChild(0, {}, false));
    // Besides the save, this spans the fork, the next start and the clean-up. Delays drawn up to
    // it can therefore fall after the save has finished as well as during it.
    const auto saveTime = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    CAnimationSetObj* const project = document.GetAnimationSet();
    ASSERT_EQ(OpenedVersion(path), 2);
    // OpenedVersion has opened and destroyed another document. Setting the project again lets the
    // next children fork with the parent's project as the current one.
    SetCurrentAnimationSet(project);

    // The fixed seed repeats the random numbers, but the kill moments still scale with the
    // measured save time.
    std::mt19937 random(20260613);
    std::uniform_int_distribution<long long> delays(0, saveTime.count());
    int olds = 0;
    int news = 0;
    for (int run = 1; run <= kRuns; ++run) {
        {  // back to the old version, replaced whole as a save replaces it
            // The temporary stream closes at the end of this statement, so the bytes are written
            // out before the rename. Without the restore, one completed save would make every
            // later run read as new.
            std::ofstream(folder.Path() / "restore.tmp", std::ios::binary)
                .write(reinterpret_cast<const char*>(oldBytes.data()), static_cast<std::streamsize>(oldBytes.size()));
            fs::rename(folder.Path() / "restore.tmp", path);
        }
        saveInChild(run, std::chrono::microseconds(delays(random)), true);
        const int version = OpenedVersion(path);
        SetCurrentAnimationSet(project);
        // A 0 or -1 means a mixed or broken file and ends the test at that run.
        ASSERT_TRUE(version == 1 || version == 2) << "run " << run << " left a project file that opens as " << version;
        (version == 1 ? olds : news) += 1;
    }
    RecordProperty("old", olds);
    RecordProperty("new", news);
    RecordProperty("littered", littered);
    // At least one kill must have come before the file was replaced, or the runs would show
    // nothing about interrupted saves. The other two counts depend on timing and are just
    // recorded.
    EXPECT_GT(olds, 0);
}

TEST_F(JyxDocumentHostileTest, AFailedOpenSaysWhyAndLeavesNoWorkingFolder) {
    resources.Write("English.lproj/Localizable.strings",
                    "\"IDS_KWY_PROJECT_DAMAGED\" = \"Damaged %S: %S\";\n"
                    "\"IDS_PRJ_UNPACK_FOLDER_CLASH\" = \"folder clash at %S\";\n"
                    "\"IDS_PRJ_UNPACK_NOT_AN_ARCHIVE\" = \"no archive\";\n"
                    "\"IDS_PRJ_PART_UNREADABLE\" = \"part %S: %S\";\n");
    resources.Write("English.lproj/DB_Strings.strings", "\"IDS_DB_READING_PAST_EOF\" = \"cut short\";\n");
    const QByteArray scene = SceneFileBytes(u"Scene");
    const fs::path clash = folder.Path() / "clash.zvp";
    // Scene-001 comes first as a file and is then needed as a folder, so unpacking stops at the
    // third entry, the one the reason names.
    WriteZip(clash, {{"project.zvp", scene}, {"Scene-001", "a file"}, {"Scene-001/Drawing/a.kwy", "x"}});
    folder.WriteFile("garbage.zvp", "no zip archive at all");
    // Archives that unpack, whose scene file cannot be read.
    const fs::path truncated = folder.Path() / "truncated.zvp";
    WriteZip(truncated, {{"project.zvp", scene.left(scene.size() / 2)}, {"Scene-001/Drawing/a.kwy", "x"}});
    const fs::path named = folder.Path() / "named.zvp";
    // One missing byte is enough to fail the read. The other file name shows that the message
    // takes the name from the archive.
    WriteZip(named, {{"Walk.zvp", scene.left(scene.size() - 1)}});
    struct Case {
        fs::path path;
        std::string reason;
    };
    for (const Case& c : {Case{clash, "folder clash at Scene-001/Drawing/a.kwy"},
                          Case{folder.Path() / "garbage.zvp", "no archive"},
                          Case{truncated, "part project.zvp: cut short"}, Case{named, "part Walk.zvp: cut short"}}) {
        SCOPED_TRACE(c.path.string());
        const std::vector<std::string> before = OutsideListing();
        JyxDocument document(&host);
        // Earlier cases leave their messages in the recorder, and exactly one is expected per
        // open.
        messages.texts.clear();
        EXPECT_THROW(document.OpenProject(W(c.path)), std::runtime_error);
        EXPECT_EQ(document.GetAnimationSet(), nullptr);
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(U8(messages.texts.front()), "Damaged " + c.path.string() + ": " + c.reason);
        // Checked separately because OutsideListing skips this folder. It may be absent if the
        // open failed before creating it.
        EXPECT_TRUE(!fs::exists(ProjectCache()) || fs::is_empty(ProjectCache()));
        EXPECT_EQ(OutsideListing(), before);
    }
}

TEST_F(JyxDocumentHostileTest, ADeeplyNestedIndexIsRefusedAtOnceAndTheProjectOpensWithoutIt) {
    resources.Write("English.lproj/Localizable.strings",
                    "\"IDS_KWY_PROJECT_INDEX_DAMAGED\" = \"Damaged index in %S\";\n");
    QByteArray index = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<addedFiles>";
    // The elements are opened and not closed, so the index is 20,001 levels deep and also
    // incomplete.
    for (int i = 0; i < 20'000; ++i) index += "<addedFiles>";
    const fs::path path = folder.Path() / "deep.zvp";
    WriteZip(path, {{"project.zvp", SceneFileBytes(u"Scene")}, {"AddedFiles/addedFilesInfo.afi", index}});

    JyxDocument document(&host);
    document.OpenProject(W(path));
    ASSERT_NE(document.GetAnimationSet(), nullptr);
    EXPECT_EQ(document.GetAnimationSet()->GetCurrentScene()->GetName(), u"Scene");
    EXPECT_TRUE(document.GetPrjFile().GetAddedFiles().empty());
    // Unlike a damaged scene file, a damaged index costs one message and no exception.
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(U8(messages.texts.front()), "Damaged index in " + path.string());
}

// The strings a disk's faults are told with, short enough to compare whole.
constexpr char kDiskFaultStrings[] =
    "\"IDS_KWY_PROJECT_CANNOT_OPEN\" = \"Cannot open %S: %S\";\n"
    "\"IDS_KWY_PROJECT_DAMAGED\" = \"Damaged %S: %S\";\n"
    "\"IDS_PRJ_UNPACK_CANNOT_WRITE\" = \"cannot write %S: %S\";\n"
    "\"IDS_PRJ_NO_WORKING_FOLDER\" = \"no folder in %S: %S\";\n"
    "\"IDS_GENERAL_ERROR_WHILE_SAVING_CAUSE\" = \"Not saved to %S: %S\";\n"
    "\"IDS_FILE_ERROR_NO_SPACE\" = \"no space\";\n"
    "\"IDS_FILE_ERROR_READ_ONLY\" = \"read-only\";\n";

TEST_F(JyxDocumentHostileTest, AFullOrReadOnlyWorkingFolderIsNamedAndTheNextOpenStartsAfresh) {
    const SmallDisk disk(folder.Path() / "small", 256 * 1024);
    if (!disk.IsMounted()) GTEST_SKIP() << disk.Reason();
    resources.Write("English.lproj/Localizable.strings", kDiskFaultStrings);
    // The project lies on the ordinary disk and just the temporary folder on the small one, so the
    // fault hits unpacking and not reading.
    const fs::path path = folder.Path() / "walk.zvp";
    (void)SavedProject(path);
    const UT_String temp = W(disk.Path() / "temp") + u"/";
    UT_UnzipMgr::InstallInstance(std::make_unique<UT_UnzipMgr>(temp, [] { return false; }));

    ASSERT_TRUE(disk.Fill());
    {
        JyxDocument document(&host);
        messages.texts.clear();
        EXPECT_THROW(document.OpenProject(W(path)), std::runtime_error);
        ASSERT_EQ(messages.texts.size(), 1u);
        const std::string text = U8(messages.texts.front());
        // Searching from position 0 alone makes this a prefix test. Which file runs out of space
        // first is left open between the prefix and the ending.
        EXPECT_EQ(text.rfind("Cannot open " + path.string() + ": cannot write ", 0), 0u) << text;
        EXPECT_TRUE(text.ends_with(": no space")) << text;
    }
    disk.Free();  // the same run, once space is freed, opens the file
    {
        JyxDocument document(&host);
        document.OpenProject(W(path));
        ASSERT_NE(document.GetAnimationSet(), nullptr);
    }

    // A later run finds the disk read-only (the running one holds its working folder's lock
    // files open for writing, which a read-only remount refuses).
    UT_UnzipMgr::InstallInstance(std::make_unique<UT_UnzipMgr>(temp, [] { return false; }));
    ASSERT_TRUE(disk.SetReadOnly(true));
    {
        JyxDocument document(&host);
        messages.texts.clear();
        EXPECT_THROW(document.OpenProject(W(path)), std::runtime_error);
        ASSERT_EQ(messages.texts.size(), 1u);
        // On a read-only disk the working folder itself cannot be made, so the message names the
        // folder and not an unpacked file.
        EXPECT_EQ(U8(messages.texts.front()),
                  "Cannot open " + path.string() + ": no folder in " + (disk.Path() / "temp/ProjectCache/").string() + ": read-only");
    }
    ASSERT_TRUE(disk.SetReadOnly(false));
    // The packing service that just failed is still installed, so this open shows that it recovers
    // without a new run.
    JyxDocument document(&host);
    document.OpenProject(W(path));
    EXPECT_NE(document.GetAnimationSet(), nullptr);
}

TEST_F(JyxDocumentHostileTest, ASaveToAFullOrReadOnlyDiskSaysWhyAndKeepsTheOldFile) {
    const SmallDisk disk(folder.Path() / "small", 256 * 1024);
    if (!disk.IsMounted()) GTEST_SKIP() << disk.Reason();
    resources.Write("English.lproj/Localizable.strings", kDiskFaultStrings);
    // The reverse of the test before: the project is on the small disk and the temporary folder is
    // not.
    const fs::path path = disk.Path() / "walk.zvp";
    auto document = SavedProject(path);
    std::vector<std::uint8_t> before = ReadBytes(path);
    ASSERT_FALSE(before.empty());

    struct Case {
        const char* fault;
        std::string cause;
    };
    for (const Case& c : {Case{"full", "no space"}, Case{"read-only", "read-only"}}) {
        SCOPED_TRACE(c.fault);
        const bool full = std::string(c.fault) == "full";
        ASSERT_TRUE(full ? disk.Fill() : disk.SetReadOnly(true));
        // The added level changes the content, so the save that succeeds later must produce
        // different bytes.
        AddTestLevel(*document->GetAnimationSet()->GetCurrentScene(), UT_WStringFromCString(c.fault), 1, 2, 8);
        document->GetAnimationSet()->SetModified(true);
        messages.texts.clear();
        EXPECT_FALSE(document->save());
        ASSERT_FALSE(messages.texts.empty());
        // Other messages may come first; the last one has to give the cause.
        EXPECT_EQ(U8(messages.texts.back()), "Not saved to " + path.string() + ": " + c.cause);
        // The project stays marked as modified after the failure, so the retry below still has
        // changes to write.
        EXPECT_TRUE(document->GetAnimationSet()->IsModified());
        EXPECT_EQ(ReadBytes(path), before);
        if (full) disk.Free();
        else ASSERT_TRUE(disk.SetReadOnly(false));
        EXPECT_TRUE(document->save());
        EXPECT_NE(ReadBytes(path), before);
        // The next case has to preserve this newer file, not the one from before the loop.
        before = ReadBytes(path);
    }
}

}  // namespace
