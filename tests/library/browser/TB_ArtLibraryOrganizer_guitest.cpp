/*
 * Runs the organizer dialog against real project files in a test folder and checks the result in
 * its two lists and in the stored preferences. The fixture stores the projects folder as the last
 * used folder, and a test then creates files or favourites before it calls Initialize, which is
 * when they are read. From there the tests act through selections, buttons, key presses and
 * emitted double clicks. Accepting writes the favourites back, rejecting leaves them alone, and
 * browsing stores its folder without waiting for either. The folder question goes to a scripted
 * subclass, so no real folder dialog opens.
 */
#include "library/browser/TB_ArtLibraryOrganizer.h"

#include "library/browser/RUX_MyFavouritesListView.h"
#include "library/browser/RUX_ProjectsListView.h"
#include "tests/library/browser/OrganizerTestSupport.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_ResourceFolders.h"

#include <QtCore/QFile>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

#include <string>
#include <utility>
#include <vector>

namespace {

// An organizer whose folder dialog answers from a script.
class ScriptedOrganizer : public TB_ArtLibraryOrganizer {
public:
    using TB_ArtLibraryOrganizer::TB_ArtLibraryOrganizer;
    QString answer;
    std::vector<QString> starts;

protected:
    // Keeps the start folder of each question, so a test can check where the dialog would have
    // opened and how often it was asked. An empty answer counts as a cancelled dialog.
    QString AskForFolder(const QString& start) override {
        starts.push_back(start);
        return answer;
    }
};

class Organizer : public OrganizerTest {
protected:
    // The organizer member is already constructed when this body runs, so the stored folder takes
    // effect only because Initialize is called later, from the tests.
    Organizer() { (void)PR_Preferences::WriteString(u"UserFilePath", u"OpenLoadMyFavorites", W(Projects())); }

    // Looks the button up by the object name the layout gives it and returns null if there is
    // none. The first test asserts that the three names exist; the others use the result without
    // checking.
    [[nodiscard]] QToolButton* Button(const char* name) const {
        return organizer.findChild<QToolButton*>(QString::fromLatin1(name));
    }
    // Selects exactly the given rows of the list.
    static void Select(RUX_ProjectsListView& list, std::initializer_list<int> rows) {
        // Without this an earlier selection would stay, since setSelected only adds rows in a list
        // with extended selection. An empty list of rows therefore leaves nothing selected. The
        // rows must exist, because item returns null for others.
        list.clearSelection();
        for (const int row : rows) list.item(row)->setSelected(true);
    }
    static std::vector<std::u16string> Favourites() {
        std::vector<std::u16string> names;
        for (const UT_String& path : PR_PrefsGUI::Instance().GetFavoriteProjects())
            names.push_back(PL_FileSpec(path).GetFileName(false));
        return names;
    }
    // Goes by row, so comparing the result with a list of names checks the order as well as the
    // content.
    static std::vector<std::u16string> Names(const RUX_ProjectsListView& view) {
        std::vector<std::u16string> names;
        for (int row = 0; row < view.count(); ++row) names.push_back(view.item(row)->text().toStdU16String());
        return names;
    }

    ScriptedOrganizer organizer{nullptr};
};

TEST_F(Organizer, ItBuildsItsLayoutWithBothListsInTheirFrames) {
    (void)MakeProject("walk.zvp");
    ASSERT_TRUE(organizer.Initialize());
    EXPECT_EQ(organizer.windowTitle(), QStringLiteral("Art Library Organizer"));
    EXPECT_EQ(organizer.minimumSize(), QSize(660, 500));
    EXPECT_EQ(organizer.maximumSize(), QSize(660, 500));
    RUX_ProjectsListView* projects = organizer.GetProjectList();
    RUX_MyFavouritesListView* favourites = organizer.GetFavouritesList();
    ASSERT_NE(projects, nullptr);
    ASSERT_NE(favourites, nullptr);
    EXPECT_EQ(projects->parentWidget()->objectName(), QStringLiteral("myProjectListView"));
    EXPECT_EQ(favourites->parentWidget()->objectName(), QStringLiteral("myLibraryListView"));
    EXPECT_TRUE(projects->IsFolderMode());
    EXPECT_FALSE(favourites->IsFolderMode());
    EXPECT_EQ(projects->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(projects->GetNameFilters(), std::vector<UT_String>{u"*.zvp"});
    EXPECT_EQ(Names(*projects), std::vector<std::u16string>{u"walk"});
    EXPECT_EQ(organizer.GetFolder(), W(Projects()));
    auto* label = organizer.findChild<QLabel*>(QStringLiteral("currentPathLbl"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->toolTip(), QString::fromStdU16String(W(Projects())));
    // With the Ignored policy the label's size hint has no say in the layout, so a long path
    // cannot ask for more width than the fixed 660 pixels leave.
    EXPECT_EQ(label->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    // The picture buttons and the lists carry names a screen reader says.
    EXPECT_EQ(projects->accessibleName(), QStringLiteral("Projects in the folder"));
    EXPECT_EQ(favourites->accessibleName(), QStringLiteral("Favourite projects"));
    const std::pair<const char*, QString> spoken[] = {{"btnAdd", QStringLiteral("Add to Favourites")},
                                                      {"btnRemove", QStringLiteral("Remove from Favourites")},
                                                      {"btnBrowse", QStringLiteral("Browse...")}};
    for (const auto& [name, text] : spoken) {
        ASSERT_NE(Button(name), nullptr) << name;
        EXPECT_EQ(Button(name)->accessibleName(), text) << name;
    }
    EXPECT_TRUE(organizer.Initialize());  // once only
    // The favourites list derives from the projects list class, so this search finds both. A
    // second build would have left four.
    EXPECT_EQ(organizer.findChildren<RUX_ProjectsListView*>().size(), 2);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(Organizer, AStoredFolderThatIsGoneFallsBackToTheDocumentsFolder) {
    (void)PR_Preferences::WriteString(u"UserFilePath", u"OpenLoadMyFavorites", W(folder.Path() / "gone"));
    ASSERT_TRUE(organizer.Initialize());
    PL_FileSpec documents;
    (void)documents.SetSpecialFolder(3);
    // The test body overwrites the folder the fixture stored, and Initialize still succeeds: a
    // missing folder is replaced without failing the dialog.
    EXPECT_EQ(organizer.GetFolder(), documents.GetString());
}

TEST_F(Organizer, TheStoredFavouritesShowValidOnesOnceInTheirOrder) {
    const UT_String walk = MakeProject("walk.zvp");
    const UT_String run = MakeProject("run.zvp");
    // Of five entries two survive. The broken project and the missing file are dropped, and the
    // second run.zvp is recognised as the first one although it is joined with a backslash, which
    // leaves run and then walk.
    PR_PrefsGUI::Instance().SetFavoriteProjects(
        {run, MakeBrokenProject("broken.zvp"), W(Projects() / "gone.zvp"), W(Projects()) + u"\\run.zvp", walk});
    ASSERT_TRUE(organizer.Initialize());
    EXPECT_EQ(Names(*organizer.GetFavouritesList()), (std::vector<std::u16string>{u"run", u"walk"}));

    // Accepting stores what is shown, in order; the dropped entries are gone.
    organizer.accept();
    EXPECT_EQ(organizer.result(), 1);
    // The comparison is with full paths, so the entry kept for the repeated project is stored
    // under its first spelling.
    EXPECT_EQ(PR_PrefsGUI::Instance().GetFavoriteProjects(), (std::vector<UT_String>{run, walk}));
}

TEST_F(Organizer, TheButtonsFollowTheSelections) {
    (void)MakeProject("a.zvp");
    (void)MakeProject("b.zvp");
    ASSERT_TRUE(organizer.Initialize());
    RUX_ProjectsListView& projects = *organizer.GetProjectList();
    RUX_MyFavouritesListView& favourites = *organizer.GetFavouritesList();
    Select(projects, {0});
    organizer.OnAddProject();  // "a" is a favourite now
    // Clears whatever selection the add may have left in the favourites, because the remove button
    // is expected to be disabled below.
    Select(favourites, {});
    Select(projects, {0});
    EXPECT_FALSE(Button("btnAdd")->isEnabled());  // every selected project is a favourite
    EXPECT_FALSE(Button("btnRemove")->isEnabled());
    // One selected project that is not yet a favourite is enough to enable adding, even if another
    // selected one already is.
    Select(projects, {0, 1});
    EXPECT_TRUE(Button("btnAdd")->isEnabled());  // "b" is not
    Select(projects, {});
    EXPECT_FALSE(Button("btnAdd")->isEnabled());
    Select(favourites, {0});
    EXPECT_TRUE(Button("btnRemove")->isEnabled());

    // The buttons run the slots the layout binds them to.
    Button("btnRemove")->click();
    EXPECT_EQ(favourites.count(), 0);
    // The removal emptied the favourites, so both rows can be added again, and a single click adds
    // them in list order.
    Select(projects, {0, 1});
    Button("btnAdd")->click();
    EXPECT_EQ(Names(favourites), (std::vector<std::u16string>{u"a", u"b"}));
}

TEST_F(Organizer, DoubleClicksAndKeysMoveProjectsAndADuplicateAddIsSilent) {
    (void)MakeProject("a.zvp");
    (void)MakeProject("b.zvp");
    ASSERT_TRUE(organizer.Initialize());
    RUX_ProjectsListView& projects = *organizer.GetProjectList();
    RUX_MyFavouritesListView& favourites = *organizer.GetFavouritesList();
    // Counts real additions only. The double click on b and the Return key on a give two signals,
    // and the later double click on a, already a favourite, gives none.
    QSignalSpy added(&favourites, &RUX_ProjectsListView::ItemAdd);

    Select(projects, {1});
    emit projects.itemDoubleClicked(projects.item(1));
    Select(projects, {0});
    // A key press acts on the list's current item, so row 0 is made current as well as selected.
    projects.setCurrentRow(0);
    // A dialog may take Return as a press of its default button. The list has to use the key up
    // itself, which the zero result below confirms.
    QTest::keyClick(&projects, Qt::Key_Return);
    EXPECT_EQ(Names(favourites), (std::vector<std::u16string>{u"b", u"a"}));
    emit projects.itemDoubleClicked(projects.item(0));  // already a favourite
    EXPECT_EQ(added.count(), 2);
    EXPECT_TRUE(organizer.isVisible() == false && organizer.result() == 0);  // Return closed nothing

    Select(favourites, {0});
    QTest::keyClick(&favourites, Qt::Key_Delete);
    EXPECT_EQ(Names(favourites), std::vector<std::u16string>{u"a"});
    Select(favourites, {0});
    QTest::keyClick(&favourites, Qt::Key_Backspace);
    EXPECT_EQ(favourites.count(), 0);
    (void)MakeProject("c.zvp");
    // Adds straight to the favourites list. The project file was created after the folder was
    // read, so the test does not rely on the projects list showing it.
    favourites.AddProject(RUX_PreviewPrjFile(W(Projects() / "c.zvp"), false));
    Select(favourites, {0});
    emit favourites.itemDoubleClicked(favourites.item(0));
    EXPECT_EQ(favourites.count(), 0);
}

TEST_F(Organizer, RejectingChangesNothingAndAcceptingStoresWithoutRepeats) {
    const UT_String a = MakeProject("a.zvp");
    PR_PrefsGUI::Instance().SetFavoriteProjects({a});
    {
        // A dialog of its own in an inner scope, gone before the fixture's organizer is
        // initialized and reads the same stored favourites.
        ScriptedOrganizer rejected(nullptr);
        ASSERT_TRUE(rejected.Initialize());
        // Changes the list on screen only. The stored favourites still hold a after the rejection,
        // so nothing is written before accept.
        rejected.GetFavouritesList()->RemoveProject(RUX_PreviewPrjFile(a, false));
        rejected.reject();
        EXPECT_EQ(rejected.result(), 0);
        EXPECT_EQ(PR_PrefsGUI::Instance().GetFavoriteProjects(), std::vector<UT_String>{a});
    }
    const UT_String b = MakeProject("b.zvp");
    ASSERT_TRUE(organizer.Initialize());
    organizer.GetFavouritesList()->AddProject(RUX_PreviewPrjFile(b, false));
    // The list already shows a from the preferences, so this add changes nothing and the stored
    // result is a, b and not a, b, a.
    organizer.GetFavouritesList()->AddProject(RUX_PreviewPrjFile(a, false));
    organizer.accept();
    EXPECT_EQ(organizer.result(), 1);
    EXPECT_EQ(PR_PrefsGUI::Instance().GetFavoriteProjects(), (std::vector<UT_String>{a, b}));
}

TEST_F(Organizer, BrowsingShowsAndStoresTheChosenFolderAtOnce) {
    (void)MakeProject("a.zvp");
    const std::filesystem::path other = folder.Path() / "other";
    std::filesystem::create_directories(other);
    ASSERT_TRUE(organizer.Initialize());

    organizer.answer = QString();  // cancelled
    organizer.OnBtnBrowse();
    EXPECT_EQ(organizer.GetFolder(), W(Projects()));
    EXPECT_EQ(organizer.GetProjectList()->count(), 1);

    // The trailing slash is there on purpose: the folder must be stored without it, equal to the
    // plain path of other.
    organizer.answer = QString::fromStdString(other.string() + "/");
    Button("btnBrowse")->click();
    ASSERT_EQ(organizer.starts.size(), 2u);
    // The second question starts at the projects folder, since the cancelled first one left the
    // current folder as it was.
    EXPECT_EQ(organizer.starts[1], QString::fromStdU16String(W(Projects())));
    EXPECT_EQ(organizer.GetProjectList()->count(), 0);
    EXPECT_EQ(PR_Preferences::ReadString(u"UserFilePath", u"OpenLoadMyFavorites", u""), W(other));  // normalised
    organizer.reject();
    EXPECT_EQ(PR_Preferences::ReadString(u"UserFilePath", u"OpenLoadMyFavorites", u""), W(other));
}

// A program folder of the test's own whose organizer layout lacks one of its pieces.
TEST_F(Organizer, ALayoutLackingAPieceIsNamedAndTheDialogIsNotBuilt) {
    // Read before the application folder is switched below, because afterwards the same resource
    // path would lead to one of the altered layouts.
    QFile original(QString::fromStdU16String(UT_GetResourcePath(u"Styles/ArtLibraryOrganizerLayout.xml")));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QString layout = QString::fromUtf8(original.readAll());
    // Each name is renamed in a fresh copy of the layout, so exactly one piece is absent per
    // round. The empty string stands for a layout with an element that does not belong there.
    for (const char* piece : {"myProjectListView", "myLibraryListView", "btnAdd", "btnRemove", "btnBrowse", "currentPathLbl", ""}) {
        const std::filesystem::path program = folder.Path() / ("program_" + std::string(piece));
        QString changed = layout;
        if (*piece != '\0') changed.replace(QStringLiteral("name=\"%1\"").arg(QString::fromLatin1(piece)), QStringLiteral("name=\"other\""));
        else changed = QStringLiteral("<organizer><oops/></organizer>");
        (void)folder.WriteFile(std::filesystem::relative(program / "Resources/Styles/ArtLibraryOrganizerLayout.xml", folder.Path()).string(),
                               changed.toStdString());
        // The layout path has already been looked up, so the cached folders are dropped before the
        // application folder changes. Otherwise the dialog could still find the previous layout.
        UT_ResetResourceFolderCaches();
        UT_SetApplicationFolder(W(program));
        messages.texts.clear();
        ScriptedOrganizer broken(nullptr);
        EXPECT_FALSE(broken.Initialize()) << piece;
        ASSERT_EQ(messages.texts.size(), 1u) << piece;
        const std::string text = UT_CStringFromWString(messages.texts[0]);
        EXPECT_NE(text.find("ArtLibraryOrganizerLayout.xml"), std::string::npos) << text;
        // For the empty piece this holds for any text, as find returns 0 for an empty string. That
        // round rests on the file name check above.
        EXPECT_NE(text.find(piece), std::string::npos) << text;
        EXPECT_EQ(broken.GetProjectList(), nullptr);
        broken.Update();  // harmless on the unbuilt dialog
        broken.accept();
        EXPECT_TRUE(PR_PrefsGUI::Instance().GetFavoriteProjects().empty());
    }
}

}  // namespace
