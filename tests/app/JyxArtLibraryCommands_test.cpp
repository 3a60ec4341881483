// The art library's panel and organizer as the application uses them: one panel per built
// layout, bound to the document's project and placed where the layout has room for it; the
// organizer runs modally over the main window and changes nothing of the application.
#include "app/JyxApplication.h"
#include "app/JyxMainWindow.h"
#include "app/WqApplication.h"
#include "app/JyxArtLibraryCommands.h"
#include "tests/app/AppFirstRunSupport.h"
#include "tests/app/AppTestSupport.h"

#include "library/TB_ArtLibrary.h"
#include "library/TB_CatalogList.h"
#include "library/TB_CatalogRootNode.h"
#include "library/TB_PlumvaleTemplate.h"
#include "library/browser/RUX_MyFavouritesListView.h"
#include "library/browser/RUX_ProjectsListView.h"
#include "library/browser/TB_ArtLibraryOrganizer.h"
#include "scene/CAnimationSetObj.h"
#include "scene/document/JyxDocument.h"

#include "gui/command/GUT_Action.h"
#include "scene/document/RUX_PreviewPrjFile.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_CommandHistory.h"
#include "platform/PR_PrefsGUI.h"
#include "platform/PR_PrefsRend.h"
#include "platform/UT_MessageHandlerScope.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestPaths.h"

#include <QtCore/QDir>
#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialogButtonBox>
#include <QtGui/QDropEvent>
#include <QtGui/QImage>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class ArtLibrary : public AppProjectTest {
protected:

    // Asks the application anew on every call, because a layout build replaces the panel and a
    // stored pointer would go stale. The result is null when there is no panel or it is of another
    // type.
    [[nodiscard]] TB_ArtLibrary* Panel() const { return qobject_cast<TB_ArtLibrary*>(application->GetArtLibraryCommands().GetArtLibraryPanel()); }

    // Records only while a test has it installed through a UT_MessageHandlerScope, so each test
    // below opens one as its first step.
    MessageRecorder recorder;
};

TEST_F(ArtLibrary, EachLayoutBuildMakesAPanelBoundToTheDocumentsProject) {
    const UT_MessageHandlerScope scope(&recorder);
    // Held as a QPointer so that the rebuild further down can be seen to destroy this panel: the
    // pointer then becomes null by itself.
    QPointer<TB_ArtLibrary> first = Panel();
    ASSERT_NE(first, nullptr);
    // The panel's project is the document's animation set, not the document object, so a panel
    // that outlived its document would be left with a dead project.
    EXPECT_EQ(first->GetProject(), application->GetDocument()->GetAnimationSet());
    EXPECT_EQ(first->GetDrawingToolManager(), application->GetDrawingToolManager());
    // The second level's layout has its place on the side panel's library page, behind the tools.
    ASSERT_NE(first->parentWidget(), nullptr);
    EXPECT_EQ(first->parentWidget()->objectName(), QStringLiteral("artLib"));
    EXPECT_FALSE(application->GetArtLibraryCommands().IsArtLibraryVisible());

    // The third level's layout shows a new panel in its frame; the old one is gone.
    application->SetUserLevel(3);
    application->BuildLayout();
    QPointer<TB_ArtLibrary> second = Panel();
    ASSERT_NE(second, nullptr);
    // No deferred deletes are delivered by hand here, so the old panel has to be gone by the time
    // BuildLayout returns.
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(second->GetProject(), application->GetDocument()->GetAnimationSet());
    ASSERT_NE(second->parentWidget(), nullptr);
    EXPECT_EQ(second->parentWidget()->objectName(), QStringLiteral("artLib"));
    // isHidden() is false as long as the widget has not been hidden itself, even if the page
    // around it is not showing. isVisible() would also depend on which side-panel page is in
    // front.
    EXPECT_FALSE(second->isHidden());  // shown with its side-panel page
    // The categories selector goes into its own frame beside the panel.
    ASSERT_NE(second->GetSelector(), nullptr);
    ASSERT_NE(second->GetSelector()->parentWidget(), nullptr);
    EXPECT_EQ(second->GetSelector()->parentWidget()->objectName(), QStringLiteral("artLibCatSelector"));
    EXPECT_NE(second->GetSelectionLabel(), nullptr);
    second->UpdateAll();

    // A new document gets a panel of its own.
    const JyxDocument* before = application->GetDocument();
    application->OnFileNew();
    // The new document arrives later, and there may be a moment with none, so the wait asks for
    // one that is both present and different. The old address is only compared, never
    // dereferenced, because that document may already be destroyed.
    ASSERT_TRUE(RunUntil([&] { return application->GetDocument() != nullptr && application->GetDocument() != before; }));
    ASSERT_NE(Panel(), nullptr);
    EXPECT_EQ(Panel()->GetProject(), application->GetDocument()->GetAnimationSet());
    // Puts back the level the test started with.
    application->SetUserLevel(2);
    EXPECT_TRUE(recorder.texts.empty());
}

TEST_F(ArtLibrary, TheOrganizerRunsModallyOverTheMainWindowAndChangesNothing) {
    const UT_MessageHandlerScope scope(&recorder);
    const JyxDocument* document = application->GetDocument();
    const QWidget* panel = application->GetArtLibraryCommands().GetArtLibraryPanel();
    // Stays false if the organizer never opens or has the wrong parent, so a command that silently
    // does nothing fails the test.
    bool seen = false;
    QTimer poll;
    // OnOpenLibraryOrganizer does not return while the dialog is open, so the checks on the dialog
    // are made from this timer, which fires inside the dialog's own event loop.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* organizer = qobject_cast<TB_ArtLibraryOrganizer*>(QApplication::activeModalWidget());
        if (organizer == nullptr) return;
        poll.stop();
        seen = organizer->parentWidget() == application->GetMainWindow() && organizer->isModal();
        auto* buttons = organizer->findChild<QDialogButtonBox*>();
        // Prefers the Close button, as a user would. If there is none, reject() ends the dialog
        // anyway, so the test fails or passes but does not hang.
        QPushButton* close = buttons != nullptr ? buttons->button(QDialogButtonBox::Close) : nullptr;
        if (close != nullptr) close->click();
        else organizer->reject();
    });
    poll.start(20);
    // Returns once the timer has closed the dialog. The lines after it compare the application's
    // state with what was noted before.
    application->GetArtLibraryCommands().OnOpenLibraryOrganizer();
    EXPECT_TRUE(seen);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(application->GetDocument(), document);
    EXPECT_EQ(application->GetArtLibraryCommands().GetArtLibraryPanel(), panel);
    EXPECT_TRUE(application->findChildren<TB_ArtLibraryOrganizer*>().isEmpty());
    EXPECT_TRUE(recorder.texts.empty());
}

// A packed project with a thumbnail and a template copy, as the organizer lists them.
UT_String MakeSampleProject(const std::filesystem::path& path, const QColor& color) {
    // The project object works on the given path; the files added below become part of the stored
    // project only with the call to Save at the end.
    RUX_PreviewPrjFile project(W(path), true);
    const std::filesystem::path added = P(project.GetAddedFilesFolder());
    QImage thumbnail(48, 36, QImage::Format_ARGB32);
    thumbnail.fill(color);
    // These checks have to be EXPECTs: an ASSERT contains a plain return and does not compile in a
    // function that returns a value.
    EXPECT_TRUE(thumbnail.save(QString::fromStdString((added / "thumb.png").string())));
    EXPECT_TRUE(project.SetThumbnailFile(W(added / "thumb.png")));
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the project is told about it.
    std::ofstream(added / "t.kwy", std::ios::binary) << "template";
    EXPECT_TRUE(project.SetTemplateFile(W(added / "t.kwy")));
    EXPECT_TRUE(project.Save());
    // Returns the path in the form the preferences use, so that the test can compare it directly
    // with the list of favourites.
    return W(path);
}

TEST_F(ArtLibrary, TheOrganizerFromItsMenuPicksFavouritesByDoubleClickAndDrop) {
    const UT_MessageHandlerScope scope(&recorder);
    const std::filesystem::path samples = world.Path() / "samples";
    std::filesystem::create_directories(samples);
    // The mixed case of the three names matters. Ignoring case the order is Jump, run, Walk; a
    // case-sensitive sort would put Walk before run, and the double clicks on the first two rows
    // would pick other projects.
    const UT_String jump = MakeSampleProject(samples / "Jump.zvp", QColor(220, 80, 60));
    const UT_String run = MakeSampleProject(samples / "run.zvp", QColor(60, 160, 90));
    const UT_String walk = MakeSampleProject(samples / "Walk.zvp", QColor(70, 90, 200));
    (void)PR_Preferences::WriteString(u"UserFilePath", u"OpenLoadMyFavorites", W(samples));
    application->SetUserLevel(3);
    application->BuildLayout();
    GUT_Action* command = application->GetActionTable().FindAction(QStringLiteral("libraryOrganizer"));
    ASSERT_NE(command, nullptr);
    // Looks the command's action up in the real menu bar and triggers it from there, so a command
    // that exists but is missing from the menu fails the test.
    QAction* item = FindMenuItem(application->GetMainWindow()->menuBar(), command->GetAction());
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());

    std::vector<std::u16string> shownBeforeOK;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* organizer = qobject_cast<TB_ArtLibraryOrganizer*>(QApplication::activeModalWidget());
        // The dialog can already be the active modal widget before it is shown. The rows'
        // rectangles are needed below, so the handler waits until it is visible.
        if (organizer == nullptr || !organizer->isVisible()) return;
        poll.stop();
        RUX_ProjectsListView* projects = organizer->GetProjectList();
        RUX_MyFavouritesListView* favourites = organizer->GetFavouritesList();
        // Without both lists and exactly three projects the clicks would hit nothing useful. The
        // dialog is rejected, shownBeforeOK stays empty, and the comparison after the trigger
        // reports the failure.
        if (projects == nullptr || favourites == nullptr || projects->count() != 3) {
            organizer->reject();
            return;
        }
        // "Jump" and "run" by double clicks, in the folder's order (names ignoring case).
        for (const int row : {0, 1}) {
            // visualItemRect gives viewport coordinates, so the mouse events go to the viewport
            // and not to the list widget around it.
            const QPoint at = projects->visualItemRect(projects->item(row)).center();
            QTest::mouseClick(projects->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(projects->viewport(), Qt::LeftButton, {}, at);
        }
        // "Walk" dropped from outside as a file URL.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdU16String(walk))});
        const QPoint at(20, 20);
        // A drop is sent as the full sequence of enter, move and drop, because the receiver
        // decides on the first two whether it accepts the data. All three carry the same mime
        // data, which lives on the stack until they have been handled.
        QDragEnterEvent enter(at, Qt::LinkAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(favourites->viewport(), &enter);
        QDragMoveEvent move(at, Qt::LinkAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(favourites->viewport(), &move);
        QDropEvent drop(at, Qt::LinkAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(favourites->viewport(), &drop);
        QApplication::processEvents();
        // The names are read while the dialog is still open. After OK the list may be gone, and
        // the test then compares the stored favourites separately.
        for (int row = 0; row < favourites->count(); ++row) shownBeforeOK.push_back(favourites->item(row)->text().toStdU16String());
        const QDir artifacts(QStringLiteral(PV_TEST_ARTIFACTS));
        EXPECT_TRUE(artifacts.mkpath(QStringLiteral(".")));
        EXPECT_TRUE(organizer->grab().save(artifacts.filePath(QStringLiteral("art_library_organizer.png"))));
        auto* ok = organizer->findChild<QPushButton*>(QStringLiteral("btnOK"));
        if (ok != nullptr) QTest::mouseClick(ok, Qt::LeftButton);
        else organizer->reject();
    });
    QTimer safety;  // a dialog that went wrong must not hold the test
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [] {
        if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
    });
    poll.start(20);
    // Allows 15 seconds. If the polling handler has not closed the dialog by then, this timer
    // does, and the comparisons below fail in the ordinary way.
    safety.start(15000);
    // Blocks until the dialog is closed, so everything after it sees the final result.
    item->trigger();
    EXPECT_EQ(shownBeforeOK, (std::vector<std::u16string>{u"Jump", u"run", u"Walk"}));
    // The preferences hold full paths in the order of picking: two double clicks, then the drop.
    EXPECT_EQ(PR_PrefsGUI::Instance().GetFavoriteProjects(), (std::vector<UT_String>{jump, run, walk}));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    application->SetUserLevel(2);
    for (const UT_String& text : recorder.texts) ADD_FAILURE() << QString::fromStdU16String(text).toStdString();
}

// The catalogues travel with the project's writes: a save that reached the project file
// writes them, a cancelled one writes nothing, and either way no catalogue is left open.
TEST_F(ArtLibrary, ASavedProjectWritesTheOpenCataloguesAndACancelledSaveDoesNot) {
    const UT_MessageHandlerScope scope(&recorder);
    ASSERT_NE(Panel(), nullptr);
    const std::filesystem::path catalog = world.Path() / "library" / "Props" / "Props.kxc";
    std::filesystem::create_directories(catalog.parent_path());
    // Creating the catalogue opens it in memory without writing its file; the check after the
    // cancelled save relies on that.
    TB_CatalogRootNode* root = TB_CatalogList::Instance().Create(PL_FileSpec(UT_String(catalog.u16string())), u"Props");
    ASSERT_NE(root, nullptr);
    ASSERT_FALSE(root->IsReadOnly());
    // Removes the catalogue from the shared list on every way out, including an ASSERT that
    // returns early. The list is a single instance, so an entry left behind would be seen by later
    // tests.
    struct Closing {
        TB_CatalogRootNode* root;
        ~Closing() { TB_CatalogList::Instance().Remove(root); }
    } closing{root};
    JyxDocument* document = application->GetDocument();

    // Cancelled: the dialog is closed unanswered.
    QTimer cancel;
    // Closes whatever modal dialog comes up without giving an answer, which saveAs has to treat as
    // a cancel and report as false.
    QObject::connect(&cancel, &QTimer::timeout, [&cancel] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            cancel.stop();
            dialog->close();
        }
    });
    cancel.start(20);
    EXPECT_FALSE(document->saveAs());
    // Needed when no dialog ever appeared: a timer still running would close a dialog that opens
    // later in the test.
    cancel.stop();
    EXPECT_FALSE(std::filesystem::exists(catalog));

    const std::filesystem::path target = world.Path() / "files" / "with-library.zvp";
    std::filesystem::create_directories(target.parent_path());
    // Has to come before saveAs, which asks for the path while it runs.
    AnswerTheSaveDialogWith(QString::fromStdString(target.string()));
    ASSERT_TRUE(document->saveAs());
    QApplication::processEvents();
    EXPECT_TRUE(std::filesystem::exists(target));
    // The same catalogue file that was absent after the cancelled save must exist now, so the
    // successful save is what wrote it.
    EXPECT_TRUE(std::filesystem::exists(catalog)) << "the catalogue was not written with the project";
    // After a save that reached the file, the command history must no longer count as modified, or
    // closing would ask about changes already stored.
    EXPECT_FALSE(document->GetAnimationSet()->GetCommandHistory()->IsModified(false));
    // The saved project carries its thumbnail and a template copy of its scene: one the
    // organizer takes as a favourite.
    const RUX_PreviewPrjFile saved(W(target), false);
    EXPECT_TRUE(saved.IsValid());
    const UT_String copy = saved.GetTemplatePath();
    // Stops here if the project names no template copy, since the path is opened on the next line.
    ASSERT_FALSE(copy.empty());
    // Loads the copy back as a template instead of only checking that the file exists, so an empty
    // or unreadable copy is noticed too.
    TB_PlumvaleTemplate reread(nullptr, u"copy.kwy", false, PL_FileSpec(copy));
    EXPECT_TRUE(reread.HasData());
    for (const UT_String& text : recorder.texts) ADD_FAILURE() << QString::fromStdU16String(text).toStdString();
}

}  // namespace
