/*
 * Checks the rules around the open and save dialogs without showing one: the folder and name they
 * start from, what becomes of the reply and which folder is remembered. The fixture swaps the
 * dialog function for one that records each call and answers from a queue, where an empty queue
 * stands for Cancel. Message boxes are scripted the same way in the tests that expect them.
 * Remembered folders go to a settings store below the test folder, so within a test one call can
 * decide where the next one starts. The last tests check the naming helpers with plain strings.
 */
#include "gui/GUT_FileDialogs.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_QtString.h"
#include "platform/UT_Registry.h"
#include "tests/platform/TestEditionConfig.h"
#include "tests/support/TestFolder.h"

#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

// Records the messages and answers them from a script (1 when the script is empty).
class ScriptedMessages : public UT_MessageHandler {
public:
    // Each call adds one entry to every vector, so an index stands for the same message in all of
    // them. The answer 1 picks the first button and 0 the second, as the Yes and No test uses
    // them.
    int ShowMessage(UT_MessageKind kind, const UT_String& title, const UT_String& text, const UT_String& first,
                    const UT_String& second, const UT_String& third) override {
        kinds.push_back(kind);
        titles.push_back(title);
        texts.push_back(text);
        labels.push_back({first, second, third});
        if (answers.empty()) return 1;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<int> answers;
    std::vector<UT_MessageKind> kinds;
    std::vector<UT_String> titles;
    std::vector<UT_String> texts;
    std::vector<std::vector<UT_String>> labels;
};

// A preferences store, the test edition (project extension "zvp") and scripted dialogs.
class FileDialogs : public ::testing::Test {
protected:
    FileDialogs() {
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, folder.Path() / "settings");
        UT_Config::SetInstance(new TestEditionConfig());
        // The preferences are one instance shared by the whole test program, so they are reset for
        // each test, after the store has been pointed at the test's own folder.
        PR_Preferences::Instance().Reset();
        // The lambda holds a pointer to this fixture and must not be called once the fixture is
        // gone; the destructor therefore puts the previous function back.
        m_previous = GUT_SetFileDialogFunction([this](GUT_FileDialogMode mode, QWidget* parent, const QString&,
                                                      const QString& start, const QString&) {
            modes.push_back(mode);
            starts.push_back(start);
            // The flag and the parent's state have to be sampled here, since both are back to
            // normal once the call returns.
            flagWhileOpen.push_back(GUT_FileDialogOpen);
            parentEnabled.push_back(parent == nullptr || parent->isEnabled());
            // An empty list is how the dialog function reports Cancel.
            if (replies.empty()) return QStringList();
            QStringList reply = replies.front();
            replies.pop_front();
            return reply;
        });
    }
    // Undoes the constructor's steps in reverse order. The test folder is a member, so it still
    // exists while this body runs.
    ~FileDialogs() override {
        GUT_SetFileDialogFunction(m_previous);
        PR_Preferences::Instance().Reset();
        UT_Config::SetInstance(nullptr);
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, {});
    }

    // An absolute path below the test folder, created as a folder or a file when asked.
    QString Dir(const std::string& relative) const {
        // create_directories accepts a folder that is already there, so a test may call Dir again
        // just to spell the path.
        std::filesystem::create_directories(folder.Path() / relative);
        return QString::fromStdString((folder.Path() / relative).string());
    }
    // Calling it again with the same name gives the same path, which the tests use for their
    // expected values.
    QString File(const std::string& relative) const { return QString::fromStdString(folder.WriteFile(relative).string()); }
    // Reads the store itself instead of asking the dialogs, under the same key that the dialog
    // call was given.
    QString Remembered(const char16_t* key) const {
        return UT_QStringFromWString(PR_Preferences::ReadPathString(u"UserFilePath", key, PL_FileSpec()).GetString());
    }
    static std::vector<QString> Texts(const std::vector<PL_FileSpec>& files) {
        std::vector<QString> texts;
        for (const PL_FileSpec& file : files) texts.push_back(UT_QStringFromWString(file.GetString()));
        return texts;
    }

    TestFolder folder;
    std::deque<QStringList> replies;
    // This vector and the three below gain one entry for each dialog shown, so an index names the
    // same dialog in all four.
    std::vector<GUT_FileDialogMode> modes;
    std::vector<QString> starts;
    std::vector<bool> flagWhileOpen;
    std::vector<bool> parentEnabled;

private:
    GUT_FileDialogFunction m_previous;
};

// Names are ordered by the part before the trailing number, ignoring case, and then by the
// number's value: shot2 comes before shot10, and a3 before B1. A name without a number comes ahead
// of the numbered ones, so x.png and X.tga precede x1.png. Equal values, such as 10 and 010, come
// out in the order they were chosen.
TEST_F(FileDialogs, SeveralFilesComeBackInNumberedGroups) {
    const struct {
        QStringList chosen;
        QStringList ordered;
    } kCases[] = {
        {{"/d/shot2.png", "/d/shot10.png", "/d/shot1.png"}, {"/d/shot1.png", "/d/shot2.png", "/d/shot10.png"}},
        {{"/d/a3.png", "/d/B1.png", "/d/a1.png"}, {"/d/a1.png", "/d/a3.png", "/d/B1.png"}},
        {{"/d/x2.png", "/d/x.png", "/d/X.tga", "/d/x1.png"}, {"/d/x.png", "/d/X.tga", "/d/x1.png", "/d/x2.png"}},
        {{"/d/take 10.png", "/d/take 9", "/d/take 010.png"}, {"/d/take 9", "/d/take 10.png", "/d/take 010.png"}},
    };
    for (const auto& c : kCases) {
        replies.push_back(c.chosen);
        std::vector<PL_FileSpec> files;
        GUT_GetOpenFileNames(files, true, UT_String(), u"*.png", nullptr, "ImageImport", u"Import");
        EXPECT_EQ(Texts(files), std::vector<QString>(c.ordered.begin(), c.ordered.end()));
    }
    EXPECT_EQ(modes.back(), GUT_FileDialogMode::OpenMany);
}

// A project remembers the folder above its own: shots/walk/walk.zvp gives shots, so the next
// dialog shows the project folders side by side. Other files remember the folder they are in, and
// each key has its own memory, so importing a picture leaves the OpenSaveDoc folder alone.
TEST_F(FileDialogs, OpeningRemembersTheFolderAndAProjectTheFolderAboveItsOwn) {
    QWidget parent;
    const QString shots = Dir("shots");
    replies.push_back({File("shots/walk/walk.zvp")});
    std::vector<PL_FileSpec> files;
    GUT_GetOpenFileNames(files, false, u"/nowhere", u"*.zvp", &parent, "OpenSaveDoc", u"Open");
    EXPECT_EQ(Texts(files), std::vector<QString>{File("shots/walk/walk.zvp")});
    EXPECT_EQ(Remembered(u"OpenSaveDoc"), shots);
    EXPECT_EQ(starts.front(), QStringLiteral("/"));  // the folder does not exist: the nearest that does
    EXPECT_EQ(modes.front(), GUT_FileDialogMode::OpenOne);
    // While the dialog is up the flag is set and the parent is disabled; both must be undone after
    // the call.
    EXPECT_TRUE(flagWhileOpen.front());
    EXPECT_FALSE(parentEnabled.front());
    EXPECT_FALSE(GUT_FileDialogOpen);
    EXPECT_TRUE(parent.isEnabled());

    // Cancel empties the list, which still held the file from the first call, and stores nothing.
    // The remembered folder wins over the start folder passed in.
    GUT_GetOpenFileNames(files, false, u"/nowhere", u"*.zvp", nullptr, "OpenSaveDoc", u"Open");  // cancelled
    EXPECT_TRUE(files.empty());
    EXPECT_EQ(starts.back(), shots);
    EXPECT_EQ(Remembered(u"OpenSaveDoc"), shots);

    // The files lie in different folders; take1.png, first in the reply and in the sorted result,
    // decides which one is remembered.
    replies.push_back({File("shots/walk/take1.png"), File("other/take2.png")});
    GUT_GetOpenFileNames(files, true, UT_String(), u"*.png", nullptr, "ImageImport", u"Import");
    EXPECT_EQ(Remembered(u"ImageImport"), Dir("shots/walk"));
    EXPECT_EQ(Remembered(u"OpenSaveDoc"), shots);
}

TEST_F(FileDialogs, SavingForcesTheExtensionAndRemembersTheFolder) {
    const QString scenes = Dir("scenes");
    // The forced extension replaces the one typed instead of following it: walk.txt becomes
    // walk.zvp, not walk.txt.zvp.
    replies.push_back({scenes + "/walk.txt"});
    PL_FileSpec path;
    GUT_GetSaveFileName(path, UT_WStringFromQString(scenes), u"walk.zvp", u"*.zvp", u"zvp", nullptr, "OpenSaveDoc",
                        u"Save As");
    EXPECT_EQ(UT_QStringFromWString(path.GetString()), scenes + "/walk.zvp");
    EXPECT_EQ(starts.front(), scenes + "/walk.zvp");
    EXPECT_EQ(modes.front(), GUT_FileDialogMode::Save);
    // Saving remembers the folder that holds the file, even for a project, whereas opening a
    // project remembers the folder above.
    EXPECT_EQ(Remembered(u"OpenSaveDoc"), scenes);

    // With no start folder given, the remembered one is used. Cancel must unset the path, which
    // still holds the name from the first call.
    GUT_GetSaveFileName(path, UT_String(), u"walk.zvp", u"*.zvp", u"zvp", nullptr, "OpenSaveDoc", u"Save As");
    EXPECT_FALSE(path.IsSet());  // cancelled
    EXPECT_EQ(starts.back(), scenes + "/walk.zvp");
    EXPECT_EQ(Remembered(u"OpenSaveDoc"), scenes);
}

TEST_F(FileDialogs, AMissingStartFolderIsNeverHandedToTheDialogWhichWouldProposeItsName) {
    // A new user's home without a documents folder: the dialogs open the home, proposing no
    // name, rather than proposing "Documents" as the name of a file.
    const QString home = Dir("home");
    const UT_String documents = UT_WStringFromQString(home + "/Documents");
    std::vector<PL_FileSpec> files;
    // Nothing is remembered under these keys, so the folder passed in decides the start. The last
    // two calls share a key, but a cancelled dialog stores nothing that could affect the next.
    GUT_GetOpenFileNames(files, true, documents, u"*.png", nullptr, "NewUserImport", u"Import");
    PL_FileSpec saved;
    GUT_GetSaveFileName(saved, documents, u"", u"*.zvp", u"zvp", nullptr, "NewUserSave", u"Save As");
    GUT_GetSaveFileName(saved, documents, u"walk.zvp", u"*.zvp", u"zvp", nullptr, "NewUserSave", u"Save As");
    // An assertion that ends the test, since the indexing below needs all three entries.
    ASSERT_EQ(starts.size(), 3U);
    EXPECT_EQ(starts[0], home);
    EXPECT_EQ(starts[1], home);
    EXPECT_EQ(starts[2], home + "/walk.zvp");
    EXPECT_EQ(UT_QStringFromWString(GUT_ExistingFolder(documents)), home);
    // An empty folder stays empty; the search for an existing parent does not turn it into the
    // root or the current folder.
    EXPECT_EQ(GUT_ExistingFolder(UT_String()), UT_String());
    // A folder that is there is handed over as it is.
    EXPECT_EQ(UT_QStringFromWString(GUT_ExistingFolder(UT_WStringFromQString(Dir("home/Documents")))), home + "/Documents");
}

TEST_F(FileDialogs, InvalidNamesAreRefusedAndTheDialogComesBack) {
    ScriptedMessages messages;
    // Declared after the messages object, so the handler is taken out before that object is
    // destroyed.
    const UT_MessageHandlerScope scope(&messages);
    const QString scenes = Dir("scenes");
    // Made of one harmless letter, so its length of 261 is the sole reason for the refusal.
    const QString longName = QString(261, QLatin1Char('n'));
    replies.push_back({scenes + "/a:b.zvp"});
    replies.push_back({scenes + "/" + longName});
    replies.push_back({scenes + "/fine.zvp"});
    PL_FileSpec path;
    GUT_GetSaveFileName(path, UT_WStringFromQString(scenes), u"walk", u"*.zvp", u"zvp", nullptr, "OpenSaveDoc",
                        u"Save As");
    EXPECT_EQ(UT_QStringFromWString(path.GetString()), scenes + "/fine.zvp");
    ASSERT_EQ(messages.texts.size(), 2u);
    const UT_String format = UT_GetLocalizedString("IDS_GUT_FILENAME_INVALID", "GUT_Strings");
    EXPECT_EQ(messages.texts[0], UT_FormatWString(format, UT_String(u"a:b.zvp")));
    // The message quotes the name as it was typed: this one had no extension, and none is added to
    // it.
    EXPECT_EQ(messages.texts[1], UT_FormatWString(format, UT_WStringFromQString(longName)));
    EXPECT_EQ(messages.kinds[0], UT_MessageKind::Warning);
    EXPECT_EQ(messages.titles[0], UT_GetLocalizedString("IDS_GUT_SAVE_AS", "GUT_Strings"));
    // The warning names no buttons of its own, unlike the question about replacing a file.
    EXPECT_EQ(messages.labels[0], (std::vector<UT_String>{u"", u"", u""}));
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[2], scenes + "/walk");  // every pass starts at the proposed path again
}

TEST_F(FileDialogs, AnExistingFileIsReplacedOnlyAfterYes) {
    ScriptedMessages messages;
    const UT_MessageHandlerScope scope(&messages);
    // File puts walk.zvp on the disk; without it there would be nothing to ask about.
    const QString existing = File("scenes/walk.zvp");
    messages.answers = {0, 1};  // No, then Yes
    // The same reply twice: after No the dialog is shown again, after Yes the name is accepted.
    replies.push_back({existing});
    replies.push_back({existing});
    PL_FileSpec path;
    GUT_GetSaveFileName(path, UT_String(), u"walk", u"*.zvp", u"zvp", nullptr, "OpenSaveDoc", u"Save As");
    EXPECT_EQ(UT_QStringFromWString(path.GetString()), existing);
    EXPECT_EQ(starts.size(), 2u);
    ASSERT_EQ(messages.texts.size(), 2u);
    EXPECT_EQ(messages.texts[0],
              UT_FormatWString(UT_GetLocalizedString("IDS_GUT_FILENAME_EXIST", "GUT_Strings"), UT_String(u"walk.zvp")));
    EXPECT_EQ(messages.labels[0], (std::vector<UT_String>{u"Yes", u"No", u""}));
    EXPECT_EQ(messages.kinds[0], UT_MessageKind::Information);

    // The question is about the name with the forced extension.
    messages.answers = {0};
    // walk.txt does not exist, but walk.zvp, the name it turns into, does. After No the dialog
    // returns, finds no further reply and counts as cancelled, so the path is unset and one
    // question joins the earlier two.
    replies.push_back({Dir("scenes") + "/walk.txt"});
    GUT_GetSaveFileName(path, UT_String(), u"walk", u"*.zvp", u"zvp", nullptr, "OpenSaveDoc", u"Save As");
    EXPECT_FALSE(path.IsSet());
    EXPECT_EQ(messages.texts.size(), 3u);
}

TEST_F(FileDialogs, ADefaultNameThatIsAFolderIsProposedWithTheNextNumber) {
    const QString scenes = Dir("scenes");
    Dir("scenes/walk");
    Dir("scenes/walk 2");
    Dir("scenes/run 7");
    PL_FileSpec path;
    // No replies are queued: each dialog is cancelled, only its proposal is recorded, and nothing
    // is remembered that could move the next start.
    GUT_GetSaveFileName(path, UT_WStringFromQString(scenes), u"walk", u"", u"zvp", nullptr, "OpenSaveDoc", u"Save");
    GUT_GetSaveFileName(path, UT_WStringFromQString(scenes), u"run 7", u"", u"zvp", nullptr, "OpenSaveDoc", u"Save");
    GUT_GetSaveFileName(path, UT_WStringFromQString(scenes), u"jump", u"", u"zvp", nullptr, "OpenSaveDoc", u"Save");
    // walk and walk 2 are folders, so walk 3 is proposed; run 7 counts on from its own number to
    // run 8; jump is free and stays as it is.
    EXPECT_EQ(starts, (std::vector<QString>{scenes + "/walk 3", scenes + "/run 8", scenes + "/jump"}));
}

// A free name is returned unchanged. A taken one counts on from the number after its last space: b
// 7 skips the taken b 8 and gives b 9. Without such a number counting starts at 2, so a skips a 2
// and gives a 3. A zero does not count as a number, so c 0 becomes c 0 2, while 1x is read as 1,
// so d 1x becomes d 2.
TEST(GUT_MakeUniqueName, NumbersATakenNameFromItsOwnNumberOrFromTwo) {
    const std::set<UT_String> taken = {u"a", u"a 2", u"b 7", u"b 8", u"c 0", u"d 1x"};
    const auto isTaken = [&taken](const UT_String& name) { return taken.count(name) != 0; };
    const struct {
        const char16_t* name;
        const char16_t* unique;
    } kCases[] = {{u"free", u"free"}, {u"a", u"a 3"}, {u"b 7", u"b 9"}, {u"c 0", u"c 0 2"}, {u"d 1x", u"d 2"}};
    for (const auto& c : kCases) EXPECT_EQ(GUT_MakeUniqueName(c.name, isTaken), UT_String(c.unique));
    // Here the base and the number are passed separately; a 2 is taken, so the answer is a 3.
    EXPECT_EQ(GUT_MakeNumberedName(u"a", 2, isTaken), UT_String(u"a 3"));
}

// The extension goes into neither part, and just the last dot of the file name starts one:
// v1.2.png splits into v1. and 2. A dot in a folder name or at the start of the file name does not
// count, so /d.5/take has no number and .hidden3 yields 3. Without digits the number is empty.
TEST(GUT_SplitTrailingNumber, TakesTheDigitsBeforeTheExtension) {
    const struct {
        const char16_t* path;
        const char16_t* base;
        const char16_t* number;
    } kCases[] = {{u"/d/shot12.png", u"/d/shot", u"12"}, {u"/d/shot", u"/d/shot", u""},
                  {u"/d/.hidden3", u"/d/.hidden", u"3"}, {u"/d.5/take", u"/d.5/take", u""},
                  {u"/d/v1.2.png", u"/d/v1.", u"2"}};
    for (const auto& c : kCases) {
        UT_String base, number;
        GUT_SplitTrailingNumber(c.path, base, number);
        EXPECT_EQ(base, UT_String(c.base));
        EXPECT_EQ(number, UT_String(c.number));
    }
}

}  // namespace
