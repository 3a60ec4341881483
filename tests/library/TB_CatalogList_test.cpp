/*
 * Runs the catalogue list against real files in a folder of the test and checks what reaches the
 * disk, the preferences and the media manager. Most tests create a catalogue with CreateIn and
 * write it with SaveAll, which joins the current file transaction, lets the list save and then
 * commits. Tests of failure hold the transaction themselves and mark it failed, to show that
 * deletions and the cover file wait for the commit. The list and the settings store are shared by
 * the whole process, so the fixture redirects the store first and empties the list at the end. The
 * locking test forks a child, because it is about two processes wanting the same catalogue.
 */
#include "tests/library/LibraryTestSupport.h"

#include "library/TB_CatalogExtraInfo.h"
#include "library/TB_CatalogList.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"

#include "scene/AS_MediaManager.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_Registry.h"

#include <QtCore/QDir>
#include <QtCore/QStandardPaths>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

namespace tb_catalog_list_test {

using library_test::LibraryTest;
using library_test::SpecOf;

// A settings store of its own, whose global library location is a folder of the test; the
// catalogue list is emptied afterwards.
class TB_CatalogListTest : public LibraryTest {
protected:
    TB_CatalogListTest() {
        // Must come before the preference is written, or the test's library path would land in the
        // store used until then.
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, folder.Path() / "settings");
        std::filesystem::create_directories(folder.Path() / "base");
        EXPECT_TRUE(PR_Preferences::WriteString(u"Template", u"globaltemplatepath",
                                                UT_String((folder.Path() / "base").u16string())));
    }
    ~TB_CatalogListTest() override {
        // The catalogues are closed while the test's folder and settings are still in place.
        TB_CatalogList::Instance().CloseAll();
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, {});
    }

    // Asks the library code for the folder instead of assuming that it equals the preference. The
    // false selects the global library; true would ask for the project's own.
    [[nodiscard]] static std::filesystem::path GlobalFolder() {
        PL_FileSpec library;
        EXPECT_TRUE(TB_GetLibraryFolder(library, false));
        return std::filesystem::path(std::u16string(library.GetString()));
    }
    // A new catalogue in its own folder "<parent>/<name>/<name>.kxc", listed.
    static TB_CatalogRootNode& CreateIn(const std::filesystem::path& parent, const UT_String& name) {
        const std::filesystem::path file = parent / std::filesystem::path(std::u16string(name)) / (std::u16string(name) + u".kxc");
        std::filesystem::create_directories(file.parent_path());
        return *TB_CatalogList::Instance().Create(SpecOf(file), name);
    }
    // The modified marks are cleared only after a successful commit, so after a failed one the
    // edits still count as unsaved and the next save writes them.
    static bool SaveAll() {
        SharedHandle<DB_FileTransaction> transaction = DB_GetCurrentTransaction();
        TB_CatalogList::Instance().Save();
        const bool committed = transaction->Commit();
        if (committed) TB_CatalogList::Instance().ClearModified();
        return committed;
    }
};

// Writes the number of UTF-16 units in four bytes, then each unit with its low byte first and no
// terminator. For "Props" that is 05 00 00 00, then 50 00 for the P and so on, 14 bytes in all.
// The count is copied in the machine's byte order, so the expected bytes hold on a little-endian
// machine.
void AppendWide(std::vector<std::uint8_t>& bytes, std::u16string_view text) {
    const auto count = static_cast<std::int32_t>(text.size());
    bytes.insert(bytes.end(), reinterpret_cast<const std::uint8_t*>(&count),
                 reinterpret_cast<const std::uint8_t*>(&count) + 4);
    for (char16_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xff));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
}

// The whole file is compared byte for byte, so a change in the order or width of a field fails
// here even if reading and writing still agree with each other.
TEST_F(TB_CatalogListTest, ACatalogueFileHasTheGoldenHeadAndReadsBackAsWritten) {
    TB_CatalogRootNode& root = CreateIn(folder.Path() / "elsewhere", u"Props");
    ASSERT_TRUE(SaveAll());
    const std::vector<std::uint8_t> bytes = ReadFileBytes(folder.Path() / "elsewhere/Props/Props.kxc");

    std::vector<std::uint8_t> expected;
    const char head[] = "PlumvaleTechnologiesInc ";
    // The array's size counts the terminator, so 24 characters give 25 bytes.
    expected.insert(expected.end(), head, head + sizeof head);  // with its NUL
    expected.insert(expected.end(), {'5', '8', 0, 3, 0, 0, 0, 0, 100, 0});
    expected.insert(expected.end(), {0, 0, 0, 0});  // no children
    AppendWide(expected, u"Props");
    // The id is new in each run, so it is taken from the root: low word first, then high word,
    // eight bytes together.
    const std::uint32_t words[] = {root.GetId().GetLowWord(), root.GetId().GetHighWord()};
    expected.insert(expected.end(), reinterpret_cast<const std::uint8_t*>(words),
                    reinterpret_cast<const std::uint8_t*>(words) + 8);
    AppendWide(expected, u"");
    AppendWide(expected, u"Props.kxc");
    const std::int32_t kind = TB_Node::kCatalogKind;
    expected.insert(expected.end(), reinterpret_cast<const std::uint8_t*>(&kind),
                    reinterpret_cast<const std::uint8_t*>(&kind) + 4);
    EXPECT_EQ(bytes, expected);

    // With false the root is not put in the list, so the caller has to own it. The list still
    // holds the original, and the two are compared through their ids.
    TB_CatalogRootNode* read = TB_CatalogList::Instance().Open(SpecOf(folder.Path() / "elsewhere/Props/Props.kxc"), false);
    ASSERT_NE(read, nullptr);
    std::unique_ptr<TB_CatalogRootNode> owned(read);
    EXPECT_EQ(read->GetName(), u"Props");
    EXPECT_EQ(read->GetId(), root.GetId());
    EXPECT_EQ(read->GetVersion(), 58);
    EXPECT_FALSE(read->IsModified());
}

TEST_F(TB_CatalogListTest, SavingListsOnlyCataloguesOutsideTheGlobalFolderAndSkipsReadOnlyOnes) {
    TB_CatalogRootNode& inside = CreateIn(GlobalFolder(), u"Catalog 1");
    TB_CatalogRootNode& outside = CreateIn(folder.Path() / "elsewhere", u"Mine");
    TB_CatalogRootNode& locked = CreateIn(folder.Path() / "elsewhere", u"Locked");
    // Locked before its first save, so its file must never appear, although its path is still
    // listed in the preferences.
    ASSERT_TRUE(locked.SetReadOnly(true));
    // A catalogue kept in the global folder itself is not listed.
    TB_CatalogRootNode& flat = *TB_CatalogList::Instance().Create(SpecOf(GlobalFolder() / "Flat.kxc"), u"Flat");
    // The three names only help the reader; the casts keep the compiler from warning about unused
    // variables.
    static_cast<void>(inside);
    static_cast<void>(outside);
    static_cast<void>(flat);

    ASSERT_TRUE(SaveAll());
    EXPECT_TRUE(std::filesystem::exists(GlobalFolder() / "Catalog 1/Catalog 1.kxc"));
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "elsewhere/Mine/Mine.kxc"));
    EXPECT_TRUE(std::filesystem::exists(GlobalFolder() / "Flat.kxc"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "elsewhere/Locked/Locked.kxc"));
    // Four catalogues are open and the flat one is left out, which gives 3. Catalog 1 counts
    // because it has a subfolder of its own inside the global folder. The default of -1 tells a
    // missing entry from a count of zero, and the numbered paths start at 1 in the order of
    // creation.
    EXPECT_EQ(PR_Preferences::ReadInt(u"Template", u"GlobalTemplateCount", -1), 3);
    EXPECT_EQ(PR_Preferences::ReadString(u"Template", u"GlobalTemplatePath1", {}),
              UT_String((GlobalFolder() / "Catalog 1/Catalog 1.kxc").u16string()));
    EXPECT_EQ(PR_Preferences::ReadString(u"Template", u"GlobalTemplatePath2", {}),
              UT_String((folder.Path() / "elsewhere/Mine/Mine.kxc").u16string()));
    EXPECT_EQ(PR_Preferences::ReadString(u"Template", u"GlobalTemplatePath3", {}),
              UT_String((folder.Path() / "elsewhere/Locked/Locked.kxc").u16string()));
}

TEST_F(TB_CatalogListTest, AnOlderCatalogueIsWrittenInTheCurrentVersionWithItsEdits) {
    TB_CatalogRootNode& root = CreateIn(folder.Path() / "elsewhere", u"Old");
    // Stands in for a catalogue read from an older file. Saving has to raise the number to 58 and
    // still write the item added meanwhile.
    root.SetVersion(57);
    AddItem<TB_ImageFileNode>(root, u"Oak.png", "oak");
    ASSERT_TRUE(SaveAll());
    EXPECT_EQ(root.GetVersion(), 58);
    EXPECT_EQ(PR_Preferences::ReadInt(u"Template", u"GlobalTemplateCount", -1), 1);
    std::unique_ptr<TB_CatalogRootNode> read(
        TB_CatalogList::Instance().Open(SpecOf(folder.Path() / "elsewhere/Old/Old.kxc"), false));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetChildCount(), 1);
}

TEST_F(TB_CatalogListTest, AFolderThatCannotBeMadeIsReportedOnceUnderTheSaveHeader) {
    // A plain file as part of the path makes creating the folder fail whatever rights the user
    // has, which removing permissions would not ensure.
    folder.WriteFile("blocker", "a file where a folder should be");
    // Created directly, because CreateIn would try to make the folder itself and throw.
    TB_CatalogList::Instance().Create(SpecOf(folder.Path() / "blocker/Cat/Cat.kxc"), u"Cat");
    CreateIn(folder.Path() / "elsewhere", u"Fine");
    {
        SharedHandle<DB_FileTransaction> transaction = DB_GetCurrentTransaction();
        TB_CatalogList::Instance().Save();
        // A catalogue that cannot be saved does not fail the transaction, so the other one is
        // still written.
        EXPECT_TRUE(transaction->Commit());
    }
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "elsewhere/Fine/Fine.kxc"));
    ASSERT_EQ(messages.texts.size(), 1u);
    const UT_String& text = messages.texts.front();
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // message begins with the header.
    EXPECT_EQ(text.rfind(UT_GetLocalizedString("IDS_TB_UNABLE_TO_SAVE_FILE", "TB_Strings"), 0), 0u);
    const UT_String invalid = TB_CatalogRootNode::InvalidFolderMessage(SpecOf(folder.Path() / "blocker/Cat"));
    EXPECT_NE(text.find(invalid), UT_String::npos);
}

TEST_F(TB_CatalogListTest, AnUnusedDataFileGoesOnlyWhenTheSaveCommits) {
    TB_CatalogRootNode& root = CreateIn(folder.Path() / "elsewhere", u"Props");
    AddItem<TB_ImageFileNode>(root, u"Oak.png", "oak");
    ASSERT_TRUE(SaveAll());
    const std::filesystem::path data = folder.Path() / "elsewhere/Props/Oak.png";
    ASSERT_TRUE(std::filesystem::exists(data));
    root.RemoveChild(root.GetChild(0));
    {
        SharedHandle<DB_FileTransaction> transaction = DB_GetCurrentTransaction();
        TB_CatalogList::Instance().Save();
        // Saving alone must not delete the file, since the transaction can still fail. After the
        // failed commit it must remain too, because the catalogue on disk still refers to it.
        EXPECT_TRUE(std::filesystem::exists(data));
        transaction->MarkFailed();
        EXPECT_FALSE(transaction->Commit());
    }
    EXPECT_TRUE(std::filesystem::exists(data));
    // The removal was not forgotten with the failed commit; the next good save carries it out.
    ASSERT_TRUE(SaveAll());
    EXPECT_FALSE(std::filesystem::exists(data));
}

TEST_F(TB_CatalogListTest, ALinkWhereTheNextItemsDataFileWouldGoIsSkippedAndLeftAlone) {
    // Dangling, and to a file outside the folder: neither is the item's, neither may be lost
    // or written through, and neither fails the save.
    TB_CatalogRootNode& root = CreateIn(folder.Path() / "elsewhere", u"Props");
    const std::filesystem::path catalogue = folder.Path() / "elsewhere/Props";
    const std::filesystem::path outside = folder.WriteFile("outside.png", "not the library's");
    // A plain existence test follows links and reports a dangling one as absent, so the name would
    // look free and writing to it could create the link's target.
    std::filesystem::create_symlink(folder.Path() / "nowhere/Oak.png", catalogue / "Oak.png");
    std::filesystem::create_symlink(outside, catalogue / "Elm.png");
    TB_ImageFileNode& oak = AddItem<TB_ImageFileNode>(root, u"Oak.png", "oak");
    TB_ImageFileNode& elm = AddItem<TB_ImageFileNode>(root, u"Elm.png", "elm");
    ASSERT_TRUE(SaveAll());
    // The streamed part is evaluated only when the check fails, so the first text is read only if
    // there is one.
    EXPECT_TRUE(messages.texts.empty()) << QString::fromStdU16String(messages.texts.front()).toStdString();
    const auto text = [](const std::filesystem::path& path) {
        const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
        return std::string(bytes.begin(), bytes.end());
    };
    // Which names were chosen instead is left open; the contents are then read through whatever
    // name each item reports.
    EXPECT_NE(oak.GetDataFileName(), u"Oak.png");
    EXPECT_NE(elm.GetDataFileName(), u"Elm.png");
    EXPECT_EQ(text(catalogue / std::u16string(oak.GetDataFileName())), "oak");
    EXPECT_EQ(text(catalogue / std::u16string(elm.GetDataFileName())), "elm");
    // This looks at the link itself and not at its target, so it also holds for the dangling one.
    EXPECT_TRUE(std::filesystem::is_symlink(catalogue / "Oak.png"));
    EXPECT_TRUE(std::filesystem::is_symlink(catalogue / "Elm.png"));
    EXPECT_EQ(text(outside), "not the library's");
}

TEST_F(TB_CatalogListTest, TheCoverFileFollowsOnlyCommittedFileSaves) {
    TB_CatalogRootNode& root = CreateIn(folder.Path() / "elsewhere", u"Props");
    TB_ImageFileNode& oak = AddItem<TB_ImageFileNode>(root, u"Oak.png", "oak");
    const std::filesystem::path cover = folder.Path() / "elsewhere/Props/addinf.cti";
    root.SetThumbnailTemplate(&oak);
    ASSERT_TRUE(SaveAll());
    ASSERT_TRUE(std::filesystem::exists(cover));
    // Room for two words of eight hex digits and the terminator. A high word of 1 and a low word
    // of 42 would give 000000010000002a.
    char expected[17] = {};
    std::snprintf(expected, sizeof expected, "%08x%08x", oak.GetId().GetHighWord(), oak.GetId().GetLowWord());
    // Ends at 16 to leave the terminator out. Each character is widened to one UTF-16 unit, which
    // is right for hex digits.
    EXPECT_EQ(TB_ReadCatalogExtraInfo(SpecOf(cover)), UT_String(expected, expected + 16));
    const std::vector<std::uint8_t> text = ReadFileBytes(cover);
    EXPECT_NE(std::string(text.begin(), text.end()).find("templateid=\"" + std::string(expected) + "\""), std::string::npos);

    // A new root over the folder takes the cover from the file.
    auto reread = std::make_unique<TB_CatalogRootNode>(u"Props");
    reread->SetFolder(SpecOf(cover.parent_path()));
    EXPECT_EQ(reread->GetThumbnailTemplateId(), UT_String(expected, expected + 16));

    // Copies (undo, drags) and rolled-back saves leave the file alone.
    root.SetThumbnailTemplate(nullptr);
    // The cover is already cleared in the root but its file still exists. If writing the object
    // were enough to update the file, this copy would delete it.
    DB_MemFile memory;
    DB_Archive copy(&memory, true);
    ASSERT_TRUE(copy.WriteObject(root));
    EXPECT_TRUE(std::filesystem::exists(cover));
    {
        SharedHandle<DB_FileTransaction> transaction = DB_GetCurrentTransaction();
        TB_CatalogList::Instance().Save();
        transaction->MarkFailed();
        EXPECT_FALSE(transaction->Commit());
    }
    EXPECT_TRUE(std::filesystem::exists(cover));

    // The same cleared cover, now in a save that commits, so this time the file goes.
    ASSERT_TRUE(SaveAll());
    EXPECT_FALSE(std::filesystem::exists(cover));
    EXPECT_EQ(root.GetThumbnailTemplate(), nullptr);
}

TEST_F(TB_CatalogListTest, ALockFileNeverLeavesTheCatalogueFolder) {
    // The slashes in the name become underscores, so the lock file's name has no folder part and
    // cannot climb out of the catalogue's folder.
    TB_CatalogRootNode root(u"../../escape");
    root.SetFolder(SpecOf(CatalogFolder()));
    // Start from read-only, so that the next call really unlocks. The lock file exists while the
    // catalogue is writable and is removed when it is made read-only again.
    root.SetReadOnlyFlag(true);
    ASSERT_TRUE(root.SetReadOnly(false));
    EXPECT_EQ(root.GetLockPath().GetFileName(true), u".._.._escape.lock");
    EXPECT_TRUE(std::filesystem::exists(CatalogFolder() / ".._.._escape.lock"));
    ASSERT_TRUE(root.SetReadOnly(true));
    EXPECT_FALSE(std::filesystem::exists(CatalogFolder() / ".._.._escape.lock"));
}

// A child process that unlocks the catalogue and holds it; it answers each order on a pipe.
struct Holder {
    // Stays -1 when a pipe or the unlocking failed, which the test checks before using the rest.
    // The other two are the parent's ends, to write orders and to read answers; the caller closes
    // them.
    pid_t pid = -1;
    int orders = -1;
    int answers = -1;
};

// Returns only after the child has reported, so the catalogue is already held when the parent
// makes its own attempt. The child sends u when it could unlock and x when it could not.
Holder HoldInChild(const std::filesystem::path& catalogFolder) {
    int ready[2];
    int orders[2];
    if (pipe(ready) != 0 || pipe(orders) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        // Without this the child would hold a writing end of its own order pipe, and its loop
        // would never see the end of input when the parent closes.
        close(orders[1]);
        TB_CatalogRootNode held(u"Props");
        held.SetFolder(SpecOf(catalogFolder));
        held.SetReadOnlyFlag(true);
        const char unlocked = held.SetReadOnly(false) ? 'u' : 'x';
        (void)write(ready[1], &unlocked, 1);
        char order = 0;
        while (read(orders[0], &order, 1) == 1) {
            if (order == 'l') (void)held.SetReadOnly(true);
            (void)write(ready[1], &order, 1);
        }
        // Leaves without running destructors or exit handlers, so the child neither repeats the
        // fixture's clean-up nor carries on with the tests. The catalogue is therefore given up by
        // the end of the process, not by the root's destructor.
        _exit(0);
    }
    // With the parent's copy closed, the read below returns at once if the child dies early,
    // instead of waiting forever.
    close(ready[1]);
    close(orders[0]);
    char answer = 0;
    if (read(ready[0], &answer, 1) != 1 || answer != 'u') return {};
    return {child, orders[1], ready[0]};
}

TEST_F(TB_CatalogListTest, OnlyOneProcessAtATimeUnlocksACatalogue) {
    // Each attempt uses a new root that is gone when the call returns. The child of the next round
    // can unlock only if that root has given the catalogue up again.
    auto unlockHere = [this] {
        TB_CatalogRootNode root(u"Props");
        root.SetFolder(SpecOf(CatalogFolder()));
        root.SetReadOnlyFlag(true);
        return root.SetReadOnly(false);
    };
    // Three ways to give the catalogue up: on request, by a normal exit, and by a kill that lets
    // the child run no more code. After the last one nobody has tidied up, so whatever is left on
    // disk must not keep others out.
    for (const std::string release : {"lock", "close", "kill"}) {
        SCOPED_TRACE(release);
        const Holder holder = HoldInChild(CatalogFolder());
        ASSERT_GT(holder.pid, 0);
        EXPECT_FALSE(unlockHere());
        if (release == "lock") {
            const char order = 'l';
            ASSERT_EQ(write(holder.orders, &order, 1), 1);
            char answer = 0;
            // Waiting for the echo makes sure that the child has finished locking; without it the
            // next attempt would race with the child.
            ASSERT_EQ(read(holder.answers, &answer, 1), 1);
            EXPECT_TRUE(unlockHere());  // the child still runs, with the catalogue locked
        } else if (release == "kill") {
            kill(holder.pid, SIGKILL);
        }
        close(holder.orders);  // the child leaves its loop and exits, closing the catalogue
        int status = 0;
        // A signal is sent without waiting for its effect, so the child has to be gone for certain
        // before the last attempt. This also collects its exit status, so no zombie is left.
        ASSERT_EQ(waitpid(holder.pid, &status, 0), holder.pid);
        close(holder.answers);
        EXPECT_TRUE(unlockHere());
    }
}

TEST_F(TB_CatalogListTest, AFreshUserGetsTheLibraryInTheApplicationDataFolder) {
    QStandardPaths::setTestModeEnabled(true);
    // Replaces the path set by the fixture, so that the default location is used.
    ASSERT_TRUE(PR_Preferences::WriteString(u"Template", u"globaltemplatepath", u""));
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    PL_FileSpec library;
    // The results are collected while Qt's test paths are active and checked afterwards. The mode
    // applies to the whole process, and a failing ASSERT returns at once, so it is switched off
    // before the checks that follow.
    const bool defined = TB_GetLibraryFolder(library, false);
    const bool made = QDir(data).exists();
    QStandardPaths::setTestModeEnabled(false);
    ASSERT_TRUE(defined);
    EXPECT_TRUE(made);
    EXPECT_EQ(QString::fromStdU16String(std::u16string(library.GetString())),
              QDir(data).filePath(QString::fromStdU16String(std::u16string(UT_Config::Instance()->GetString(20)))));
    PL_FileSpec local;
    EXPECT_FALSE(TB_GetLibraryFolder(local, true));  // the project has no folder
}

TEST_F(TB_CatalogListTest, NewCatalogueNamesSkipFoldersThatExist) {
    EXPECT_EQ(TB_NextCatalogName(), u"Catalog 1");
    // An empty folder is enough to use up the name; no catalogue file has to be in it.
    std::filesystem::create_directories(GlobalFolder() / "Catalog 1");
    EXPECT_EQ(TB_NextCatalogName(), u"Catalog 2");
}

TEST_F(TB_CatalogListTest, TheGlobalCataloguesAreFoundOpenedAndWritableOnlyInTheLibraryFolder) {
    CreateIn(GlobalFolder(), u"Catalog 1");
    CreateIn(folder.Path() / "elsewhere", u"Mine");
    ASSERT_TRUE(SaveAll());
    // Closing everything makes sure that the catalogue below comes from the disk and is not one
    // still open from above.
    TB_CatalogList::Instance().CloseAll();

    const std::vector<PL_FileSpec> found = TB_ScanGlobalCatalogFiles();
    // Two catalogues were saved, but only the one below the global folder is found.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front().GetFileName(true), u"Catalog 1.kxc");
    TB_OpenGlobalCatalogs();
    TB_OpenGlobalCatalogs();  // with the next project: what is open stays open, once
    ASSERT_EQ(TB_CatalogList::Instance().GetRoots().size(), 1u);
    TB_CatalogRootNode& opened = *TB_CatalogList::Instance().GetRoots().front();
    EXPECT_FALSE(opened.IsReadOnly());
    EXPECT_EQ(Media().FindTemplateNode(opened.GetId()), &opened);

    TB_CatalogRootNode* mine = TB_CatalogList::Instance().Open(SpecOf(folder.Path() / "elsewhere/Mine/Mine.kxc"), true);
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(mine->IsReadOnly());
    // Only the folder counts: no file of this name was made, yet Mine.kxc lies beside where it
    // would be.
    EXPECT_TRUE(TB_CatalogList::Instance().HasCatalogInFolder(SpecOf(folder.Path() / "elsewhere/Mine/Other.kxc")));
    // Copied beforehand, because the root must not be used once it has been removed.
    const UT_UniqueId id = mine->GetId();
    TB_CatalogList::Instance().Remove(mine);
    EXPECT_EQ(Media().FindTemplateNode(id), nullptr);

    folder.WriteFile("damaged.kxc", "not a catalogue");
    EXPECT_EQ(TB_CatalogList::Instance().Open(SpecOf(folder.Path() / "damaged.kxc"), true), nullptr);
    // Just Catalog 1 is left: Mine was removed, and the damaged file gave null without leaving a
    // root in the list.
    EXPECT_EQ(TB_CatalogList::Instance().GetRoots().size(), 1u);
}

TEST_F(TB_CatalogListTest, AFileOfALibraryPathIsImportedBelowNewCatalogueNodes) {
    TB_CatalogRootNode& root = CreateIn(GlobalFolder(), u"Catalog 1");
    const std::filesystem::path file = GlobalFolder() / "Catalog 1/Trees/Oak.png";
    // The helper takes a path relative to the test's folder, so the absolute one is converted
    // first.
    folder.WriteFile(std::filesystem::relative(file, folder.Path()).string(), "oak");
    const UT_String libraryFolder = UT_String(GlobalFolder().filename().u16string());
    // The path starts with the kind of library and the library folder's own name, then the
    // catalogue and the folders inside it. The flag has to fit the first part: false for Global,
    // true for Local.
    TB_Node* node = TB_AddFileToLibraryPath(u"Global/" + libraryFolder + u"/Catalog 1/Trees/Oak.png", false);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetName(), u"Oak.png");
    EXPECT_EQ(Media().FindTemplateNode(node->GetId()), node);
    // The new node hangs below the catalogue that was already open, not below a second root for
    // the same folder.
    EXPECT_EQ(node->GetRoot(), &root);
    // A path that climbs out of the library gives null, and so does a local one while the project
    // has no folder.
    EXPECT_EQ(TB_AddFileToLibraryPath(u"Global/../../etc/passwd", false), nullptr);
    EXPECT_EQ(TB_AddFileToLibraryPath(u"Local/Trees/Oak.png", true), nullptr);
}

}  // namespace tb_catalog_list_test
