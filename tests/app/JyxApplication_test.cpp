/*
 * Runs the whole program in-process, once or twice per test, and checks what a user would meet:
 * start-up, layout builds, menus, opening, saving and closing projects, the introduction dialog
 * and a brush stroke. A test sets preferences and arguments first, constructs the application,
 * then waits with RunUntil, because the document appears only after the constructor has returned.
 * Messages reach a recorder while a handler scope is alive, so a test can demand silence or one
 * particular report. Modal dialogs block their caller, so a polling timer answers them from inside
 * their event loop. Process-wide settings a test changes, such as the file dialog function or the
 * application folder, are put back before it ends.
 */
#include "app/JyxApplication.h"

#include "app/CViewHolder.h"
#include "app/Jyx_RecentFileList.h"
#include "app/SU_IntroductionDlg.h"
#include "app/WqApplication.h"
#include "tests/app/AppTestSupport.h"

#include "gui/GUT_FileDialogs.h"
#include "gui/command/FocusSniffer.h"
#include "gui/command/GUT_ActionTargetList.h"
#include "gui/command/GUT_CommandRoute.h"
#include "render/views/CDrawingView.h"
#include "render/views/CInteractivePlaybackControl.h"
#include "render/views/JyxAppServices.h"
#include "render/views/JyxCanvasImplementation.h"
#include "render/views/CScrollDrawView.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/CAnimationSetObj.h"
#include "scene/document/JyxDocument.h"
#include "tools/framework/DT_DrawingToolManager.h"
#include "tools/framework/DT_DrawingToolOptions.h"

#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/render/GR_GraphicOps.h"
#include "platform/UT_CommandHistory.h"

#include "platform/PR_PrefsGUI.h"
#include "platform/PR_PrefsRend.h"
#include "platform/UT_ResourceFolders.h"
#include "platform/UT_UnzipMgr.h"
#include "platform/UT_MessageHandlerScope.h"
#include "tests/support/MessageRecorder.h"

#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include "gui/FUI_FontTabDlg.h"
#include "gui/GUI_StyleSheetEditor.h"
#include "gui/GUT_MenuHandlers.h"
#include "gui/command/GUT_PopupMenu.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// The names of the canvas hosts in the main window's central area.
QStringList HostNames(const JyxApplication& application) {
    // Searches the whole widget tree below the central widget, so a host counts however deeply the
    // layout has nested it. A host that exists but was placed nowhere is not found.
    QStringList names;
    for (const CScrollDrawView* host : application.GetMainWindow()->centralWidget()->findChildren<CScrollDrawView*>())
        names << host->objectName();
    // findChildren follows the order of the object tree, which depends on how the layout was put
    // together. Sorting lets a test compare against a fixed list.
    names.sort();
    return names;
}

// A whole run of the program in this process, with a message recorder and a private world.
class ApplicationRun : public AppRunTest {
protected:
    // Being a fixture member, it outlives the application and the handler scope that are locals of
    // a test body. It hears nothing until a test installs it with a UT_MessageHandlerScope.
    MessageRecorder recorder;
};

// Follows one application through its life in order: start-up, repeated layout builds at several
// user levels, removal of the views, and closing of the project. Later steps rely on the state the
// earlier ones left, so they cannot be reordered freely.
TEST_F(ApplicationRun, ANewProjectStartsAndEachLayoutBuildReplacesTheCentralArea) {
    // Declared before the application so that it is destroyed after it: Qt requires argc and argv
    // to stay valid for as long as the application object lives.
    AppCommandLine commandLine;
    // Turns the overflow trap on before start-up. Traps are normally off in a new process, so
    // without this line the later check that fegetexcept() returns 0 would prove nothing.
    feenableexcept(FE_OVERFLOW);
    WqApplication application(commandLine.argc, commandLine.argv.data());
    const UT_MessageHandlerScope scope(&recorder);  // after the start-up's own messages
    // The constructor alone opens no project; the document comes while the wait below runs. Code
    // that needs a document must not run straight after construction.
    EXPECT_EQ(application.GetDocument(), nullptr);
    // An ASSERT, because the following lines dereference the document and would crash if the wait
    // had run out.
    ASSERT_TRUE(RunUntil([&] { return application.GetDocument() != nullptr; }));
    EXPECT_NE(application.GetDocument()->GetAnimationSet(), nullptr);
    QFrame* first = application.GetLayoutFrame();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(application.GetMainWindow()->centralWidget()->isAncestorOf(first));
    EXPECT_FALSE(first->children().isEmpty());  // the second level's layout was loaded into it
    EXPECT_NE(first->findChild<FUI_FontTabDlg*>(), nullptr);  // in its font frame

    EXPECT_NE(application.findChild<FocusSniffer*>(), nullptr);  // where commands start
    // The start-up masked the processor's floating-point traps.
    EXPECT_EQ(fegetexcept(), 0);
    const QStringList help = QDir::searchPaths(QString::fromLatin1(JyxApplication::kContextHelpPrefix));
    ASSERT_FALSE(help.isEmpty());
    EXPECT_TRUE(help.back().endsWith(QStringLiteral("help/context-sensitivePC"))) << help.back().toStdString();

    // The four view records exist; the drawing and camera views show in their frames.
    for (const auto view : {JyxApplication::kDrawingView, JyxApplication::kCameraView, JyxApplication::kTopView,
                            JyxApplication::kSideView})
        ASSERT_NE(application.GetViewHolder(view), nullptr) << view;
    // The top view has a record with a title although it has no host in the central area: the next
    // check finds just the camera and drawing hosts there.
    EXPECT_EQ(application.GetViewHolder(JyxApplication::kTopView)->title, QStringLiteral("Top View"));
    EXPECT_EQ(HostNames(application), (QStringList{QStringLiteral("CameraViewWindow"), QStringLiteral("DrawingViewWindow")}));
    EXPECT_EQ(application.GetViewHolder(JyxApplication::kDrawingView)->host,
              application.GetMainWindow()->findChild<CScrollDrawView*>(QStringLiteral("DrawingViewWindow")));
    ASSERT_NE(application.GetPlaybackControl(), nullptr);

    // Another build replaces the frames and the views; the other observers of the current cell
    // hear the new timeline's reload take the current cell (a move and a refresh), then the
    // build's refresh and move.
    QPointer<QFrame> old = first;
    // A QPointer turns null when its object is destroyed, which is how the test sees that the old
    // frame and host are really gone and not just hidden.
    QPointer<CScrollDrawView> oldHost = application.GetCanvasHosts().front();
    // Created right before the build, so it records the notifications of this one build and none
    // from start-up.
    CellRecorder cell;
    application.BuildLayout();
    // Objects released with deleteLater live until their deferred-delete event is delivered. The
    // test is not inside an event loop here, so it delivers those events itself; otherwise the
    // null checks below could meet objects still waiting. The raw pointer first must not be used
    // from here on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    EXPECT_TRUE(oldHost.isNull());
    EXPECT_TRUE(application.GetMainWindow()->centralWidget()->isAncestorOf(application.GetLayoutFrame()));
    // Comparing the whole vector fixes the number and the order of the notifications, so one
    // extra, missing or swapped update fails the test.
    EXPECT_EQ(cell.updates, (std::vector<std::pair<int, int>>{{1, -1}, {0, -1}, {2, -1}, {1, -1}}));
    EXPECT_EQ(application.GetCanvasHosts().size(), 2U);

    // The first level loops its playback; at level 0 the views exist but are placed nowhere.
    application.SetUserLevel(1);
    // Each level change in this test is followed by a build before anything is checked, since it
    // is the build that lays out the views for the level.
    application.BuildLayout();
    EXPECT_TRUE(application.GetPlaybackControl()->IsLooping());
    application.SetUserLevel(0);
    application.BuildLayout();
    // At level 0 a view record is present while the host list is empty, so a non-null record does
    // not imply a visible canvas.
    EXPECT_NE(application.GetViewHolder(JyxApplication::kDrawingView), nullptr);
    EXPECT_TRUE(application.GetCanvasHosts().empty());
    EXPECT_TRUE(HostNames(application).isEmpty());
    // Returns to level 2 so that the teardown below has placed views to remove, and so that the
    // level check after closing has a known value to compare with.
    application.SetUserLevel(2);
    application.BuildLayout();

    // The views go with the document; the command road has no document after them.
    application.TearDownViews();
    EXPECT_EQ(application.GetViewHolder(JyxApplication::kDrawingView), nullptr);
    EXPECT_EQ(application.GetPlaybackControl(), nullptr);
    EXPECT_TRUE(application.GetCanvasHosts().empty());
    // The command side loses its document as soon as the views are torn down, before OnFileClose
    // is called.
    EXPECT_EQ(GUT_GetCommandDocument(), nullptr);

    // Closing the unmodified project asks nothing; the menus without a project follow, and with
    // no welcome screen the working level stays.
    application.OnFileClose();
    // The document is gone when OnFileClose returns, but the menu bar is given time to change: the
    // next line waits until it has three top-level entries.
    EXPECT_EQ(application.GetDocument(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return application.GetMainWindow()->menuBar()->actions().size() == 3; }));
    EXPECT_EQ(application.GetUserLevel(), 2);
    // Reports each recorded message as its own failure together with its text, so a failing run
    // shows what the program said and not merely that it spoke.
    for (const UT_String& text : recorder.texts) ADD_FAILURE() << QString::fromStdU16String(text).toStdString();
}

TEST_F(ApplicationRun, TheTutorialsLanguageAndSkinMenusAreFilledWhenTheyOpen) {
    AppCommandLine commandLine;
    WqApplication application(commandLine.argc, commandLine.argv.data());
    ASSERT_TRUE(RunUntil([&] { return application.GetDocument() != nullptr; }));
    QMenuBar* bar = application.GetMainWindow()->menuBar();
    QMenu* goodies = GUT_FindSubMenu(bar, "Goodies");
    QMenu* language = GUT_FindSubMenu(bar, "Language");
    QMenu* skin = GUT_FindSubMenu(bar, "Skin");
    // Checks the three menus together and stops the test if one is missing, because their signals
    // are emitted through these pointers below.
    ASSERT_TRUE(goodies && language && skin);
    // Emitting the signal by hand triggers the filling of the menu without opening a popup, which
    // would wait for input. The same is done for the other two menus.
    emit goodies->aboutToShow();
    ASSERT_FALSE(goodies->actions().isEmpty());
    // The online entry is recognised by the id in its action's data and not by its text, and it
    // has to be the last one. The ASSERT above makes back() valid.
    EXPECT_EQ(goodies->actions().back()->data().toInt(), GUT_TutorialsMenuHandler::kOnlineItemId);
    emit language->aboutToShow();
    ASSERT_FALSE(language->actions().isEmpty());
    EXPECT_EQ(language->actions().front()->text(), QStringLiteral("English"));
    emit skin->aboutToShow();
    ASSERT_FALSE(skin->actions().isEmpty());
    EXPECT_EQ(skin->actions().front()->text(), QStringLiteral("Ormidge"));
}

TEST_F(ApplicationRun, TheStyleArgumentOpensTheStyleSheetEditorAndNamesNoProject) {
    AppCommandLine commandLine(AppRunArguments({"-styleeditor"}));
    WqApplication application(commandLine.argc, commandLine.argv.data());
    const UT_MessageHandlerScope scope(&recorder);
    // The editor is looked up before any wait, so the constructor itself must have created it.
    auto* editor = application.GetMainWindow()->findChild<GUI_StyleSheetEditor*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    // The editor is a descendant of the main window in the object tree and still a top-level
    // window of its own; both facts are required here.
    EXPECT_TRUE(editor->isWindow());
    // The editor has to start with the style sheet that is in force, so that editing continues
    // from what the user sees.
    EXPECT_EQ(qApp->styleSheet(), editor->GetSheetText()->toPlainText());
    ASSERT_TRUE(RunUntil([&] { return application.GetDocument() != nullptr; }));
    for (const UT_String& text : recorder.texts) ADD_FAILURE() << QString::fromStdU16String(text).toStdString();
    // Neither argument may be mistaken for a project path. The second one shows that an option
    // carrying a value is skipped as well.
    EXPECT_EQ(JyxApplication::ProjectArgument({u"-style", u"-stylesheet=x"}), UT_String());
}

TEST_F(ApplicationRun, AProjectThatFailsToOpenIsReportedDroppedFromTheRecentFilesAndReplacedByANewOne) {
    const std::filesystem::path broken = world.WriteFile("broken.zvp", "not a project");
    // Stored before the application is constructed, so that the recent file list starts with
    // exactly the broken project. Its count going from 1 to 0 below then shows that the failed
    // opening removed it.
    ASSERT_TRUE(PR_Preferences::WriteString(u"Recent Files List", u"File0", AppTestWorld::Text(broken)));
    // The path is the second argument, so this also covers a project name that follows an option.
    AppCommandLine commandLine(AppRunArguments({"-lxx", broken.string()}));
    WqApplication application(commandLine.argc, commandLine.argv.data());
    const UT_MessageHandlerScope scope(&recorder);  // after the start-up's own messages
    ASSERT_EQ(application.GetRecentFileList()->GetCount(), 1);
    // The path is only pending at this point. The opening happens during the wait below, after
    // which the pending path must be empty so that it is not tried again.
    EXPECT_EQ(application.GetFileToOpen(), AppTestWorld::Text(broken));
    ASSERT_TRUE(RunUntil([&] { return application.GetDocument() != nullptr; }));
    EXPECT_EQ(application.GetRecentFileList()->GetCount(), 0);
    EXPECT_TRUE(application.GetFileToOpen().empty());
    // The user was told once, and a new untitled project took its place.
    EXPECT_EQ(recorder.kinds, std::vector<UT_MessageKind>{UT_MessageKind::Critical});
    EXPECT_NE(application.GetDocument()->GetPrjFile().GetPath(), AppTestWorld::Text(broken));
    // Guards against a busy cursor that stays on the window after the failed opening.
    EXPECT_EQ(application.GetMainWindow()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(ApplicationRun, AProjectWithoutASceneFileIsReportedByTheApplication) {
    // A real archive whose folder holds no scene file: the document cannot say what is wrong.
    std::filesystem::create_directories(world.Path() / "empty" / "notes");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the folder is zipped.
    std::ofstream(world.Path() / "empty" / "notes" / "read.txt") << "nothing";
    const std::filesystem::path project = world.Path() / "files" / "empty.zvp";
    std::filesystem::create_directories(project.parent_path());
    // The archive has to be a valid one: a damaged file would fail earlier, while this test is
    // about an archive that unpacks but lacks a scene.
    ASSERT_TRUE(UT_UnzipMgr::Instance()->ZipFolder(AppTestWorld::Text(world.Path() / "empty"), AppTestWorld::Text(project)));
    AppCommandLine commandLine(AppRunArguments({project.string()}));
    WqApplication application(commandLine.argc, commandLine.argv.data());
    const UT_MessageHandlerScope scope(&recorder);  // after the start-up's own messages
    ASSERT_TRUE(RunUntil([&] { return application.GetDocument() != nullptr; }));
    // Stops the test unless there is exactly one message, because front() is read on the next
    // line.
    ASSERT_EQ(recorder.kinds, std::vector<UT_MessageKind>{UT_MessageKind::Critical});
    const QString text = QString::fromStdU16String(recorder.texts.front());
    EXPECT_TRUE(text.contains(QStringLiteral("empty.zvp"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("cannot be opened"))) << text.toStdString();
}

// The program from start to end on the display: a new untitled project in the second level's
// workspace, a picture of the main window, the settings written at exit and the window back
// where it was on the next start. Set PV_SCREENSHOT_DIR to keep the picture.
TEST_F(ApplicationRun, TheWorkspaceShowsItsViewsAndTheNextStartRestoresTheWindow) {
    // This size differs in purpose from the start-up one: it is applied just before the window
    // closes and is expected back in the second run.
    const QRect placed(60, 40, 960, 680);
    {
        // The inner block ends the first application completely before the second is constructed,
        // as Qt allows one application object at a time. It also gives the first run the chance to
        // write its settings on the way out.
        AppCommandLine commandLine;
        WqApplication application(commandLine.argc, commandLine.argv.data());
        JyxMainWindow* window = application.GetMainWindow();
        ASSERT_TRUE(RunUntil([&] { return application.GetDocument() != nullptr; }));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        QTest::qWait(200);  // the canvases draw their first frame
        EXPECT_EQ(application.GetUserLevel(), 2);
        EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("Kestrava Ormidge"))) << window->windowTitle().toStdString();
        EXPECT_FALSE(window->windowIcon().isNull());

        // The workspace's places are shown, inside the window, with the views in theirs.
        const QRect inside(QPoint(0, 0), window->size());
        for (const char* name : {"drawingViewFrame", "cameraViewFrame", "timelineview", "xsheet", "SidePanelStack",
                                 "DrawingViewWindow", "CameraViewWindow"}) {
            auto* place = window->findChild<QWidget*>(QString::fromLatin1(name));
            ASSERT_NE(place, nullptr) << name;
            EXPECT_TRUE(place->isVisible()) << name;
            // Translates the widget's rectangle into window coordinates. A nested widget's own
            // position is relative to its direct parent, so comparing that with the window's area
            // would be meaningless.
            const QRect area(place->mapTo(window, QPoint(0, 0)), place->size());
            EXPECT_FALSE(area.isEmpty()) << name;
            EXPECT_TRUE(inside.contains(area)) << name;
        }
        // Taken before the window is resized below, so the picture shows the workspace as start-up
        // laid it out.
        const QImage shot = window->grab().toImage();
        ASSERT_FALSE(shot.isNull());
        if (const char* folder = std::getenv("PV_SCREENSHOT_DIR")) {
            EXPECT_TRUE(shot.save(QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("workspace.png"))));
        }
        // A drawn workspace, not an empty window.
        std::set<QRgb> colors;
        // Looks at every fourth pixel in both directions, one in sixteen, to keep the scan short.
        // An image of 960 by 680 would give 240 times 170, or 40,800 samples.
        for (int y = 0; y < shot.height(); y += 4) {
            for (int x = 0; x < shot.width(); x += 4) colors.insert(shot.pixel(x, y));
        }
        // At least 17 different colours must turn up among the samples; a window filled with a
        // plain background has far fewer.
        EXPECT_GT(colors.size(), 16U);

        // The resize comes last, followed by a short wait so that the window system can apply the
        // new geometry before the window is closed and its place is stored.
        window->setGeometry(placed);
        QTest::qWait(50);
        EXPECT_TRUE(window->close());
        EXPECT_EQ(application.GetDocument(), nullptr);  // an unmodified project closes without a question
    }
    // Read after the first application has been destroyed, so these entries come from the stored
    // preferences and not from a running program.
    EXPECT_FALSE(PR_Preferences::ReadHexString(u"General", u"mainWindowPos", std::string()).empty());
    EXPECT_EQ(PR_Preferences::ReadString(u"Shortcut", u"fileQuit", u""), u"Ctrl+Q");

    AppCommandLine commandLine;
    WqApplication again(commandLine.argc, commandLine.argv.data());
    // Only the size, 960 by 680, is compared. The position is left out of the check.
    EXPECT_EQ(again.GetMainWindow()->size(), placed.size());
    for (const UT_String& text : recorder.texts) ADD_FAILURE() << QString::fromStdU16String(text).toStdString();
}

TEST_F(ApplicationRun, SavingTheNewUntitledProjectAsksForAPathAndWritesTheProjectThere) {
    AppCommandLine commandLine;
    WqApplication application(commandLine.argc, commandLine.argv.data());
    const UT_MessageHandlerScope scope(&recorder);
    ASSERT_TRUE(RunUntil([&] { return application.GetDocument() != nullptr; }));
    const std::filesystem::path target = world.Path() / "files" / "walk.zvp";
    std::filesystem::create_directories(target.parent_path());
    int asked = 0;
    // Installing a function returns the one it replaces, which is kept for restoring. The lambda
    // captures locals by reference, so it must not stay installed after this test.
    const GUT_FileDialogFunction previous =
        GUT_SetFileDialogFunction([&](GUT_FileDialogMode mode, QWidget* parent, const QString&, const QString&,
                                      const QString&) {
            ++asked;
            // The dialog has to be asked for in save mode and with the main window as its parent,
            // so that it would stack above the right window.
            EXPECT_EQ(mode, GUT_FileDialogMode::Save);
            EXPECT_EQ(parent, application.GetMainWindow());
            return QStringList{QString::fromStdString(target.string())};
        });
    // An EXPECT and not an ASSERT: a failure must not leave the test before the previous dialog
    // function is put back on the next line.
    EXPECT_TRUE(application.GetDocument()->saveAs());
    GUT_SetFileDialogFunction(previous);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(target));
    // What is remembered for the next dialog is the folder of the chosen file, here files, and not
    // the path of walk.zvp itself.
    EXPECT_EQ(GUT_GetUserFilePath("OpenSaveDoc", PL_FileSpec()).GetString(), AppTestWorld::Text(target.parent_path()));
    for (const UT_String& text : recorder.texts) ADD_FAILURE() << QString::fromStdU16String(text).toStdString();
}

TEST_F(ApplicationRun, TheIntroductionHoldsQuitAndItsSampleProjectIsOpenedOrReplaced) {
    // Must be written before the application starts, since it decides whether the introduction
    // dialog appears at all.
    ASSERT_TRUE(PR_Preferences::WriteInt(u"General", u"showIntroductionDlg", 1));
    AppCommandLine commandLine;
    WqApplication application(commandLine.argc, commandLine.argv.data());
    const UT_MessageHandlerScope scope(&recorder);
    // While the dialog runs, quitting does nothing; then the user asks for the sample project.
    bool shown = false;
    bool keptRunning = false;
    QTimer poll;
    // The dialog runs a modal loop, so the test body cannot reach it. The timer keeps firing in
    // that loop and acts once the active modal widget is the introduction; until then it returns
    // and tries again.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<SU_IntroductionDlg*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        // Stopped before anything is done to the dialog, so the handler cannot act a second time
        // while the calls below process events.
        poll.stop();
        shown = true;
        const JyxDocument* document = application.GetDocument();
        application.OnQuit();
        // Quitting must leave three things as they were: a document exists, it is the same object
        // as before the call, and the dialog is still visible.
        keptRunning = document != nullptr && application.GetDocument() == document && dialog->isVisible();
        dialog->findChild<QAbstractButton*>(QStringLiteral("OnBtnOpenSampleProject"))->click();
    });
    poll.start(20);
    const auto sampleOpen = [&] { return IsSampleProjectOpen(application); };
    // A recorded message ends the wait too. If the sample could not be opened, the test goes on at
    // once and prints the message instead of waiting for the time limit.
    ASSERT_TRUE(RunUntil([&] { return shown && (sampleOpen() || !recorder.texts.empty()); }));
    EXPECT_TRUE(keptRunning);
    // The sample project among the resources replaces the new project, without a message.
    EXPECT_TRUE(sampleOpen());
    for (const UT_String& text : recorder.texts) ADD_FAILURE() << QString::fromStdU16String(text).toStdString();
    EXPECT_EQ(application.GetMainWindow()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(application.GetFileToOpen().empty());
}

TEST_F(ApplicationRun, AMissingSampleProjectIsReportedAndTheNewProjectStays) {
    ASSERT_TRUE(PR_Preferences::WriteInt(u"General", u"showIntroductionDlg", 1));
    AppCommandLine commandLine;
    WqApplication application(commandLine.argc, commandLine.argv.data());
    const UT_MessageHandlerScope scope(&recorder);
    // The sample is looked for in the installation's resources; this one has lost it.
    const std::filesystem::path program = world.Path() / "program";
    std::filesystem::create_directories(program / "Resources");
    // Links every resource except the sample into a substitute folder, so that only this one file
    // is missing and the rest of the program still finds what it needs. The real folder is read
    // here, before the application folder is changed below.
    for (const auto& entry : std::filesystem::directory_iterator(QString::fromStdU16String(UT_GetResourcesFolder()).toStdString()))
        if (entry.path().filename() != "Bouncing_ball_sample.zvp")
            std::filesystem::create_symlink(entry.path(), program / "Resources" / entry.path().filename());
    UT_SetApplicationFolder(AppTestWorld::Text(program));
    // Resource folders are cached, so a changed application folder has no effect until the caches
    // are reset. The same pair of calls is needed when the setting is undone.
    UT_ResetResourceFolderCaches();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<SU_IntroductionDlg*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        poll.stop();
        dialog->findChild<QAbstractButton*>(QStringLiteral("OnBtnOpenSampleProject"))->click();
    });
    poll.start(20);
    // The result is kept instead of asserted on the spot, because an ASSERT would return from the
    // test and leave the substitute folder set for later tests in this process.
    const bool ended = RunUntil([&] { return !recorder.texts.empty() && application.GetDocument() != nullptr; });
    UT_SetApplicationFolder(UT_String());
    UT_ResetResourceFolderCaches();
    ASSERT_TRUE(ended);
    // Exactly one message is allowed, and it has to name the missing file so that the user knows
    // what was looked for.
    ASSERT_EQ(recorder.texts.size(), 1U);
    EXPECT_TRUE(QString::fromStdU16String(recorder.texts.front()).contains(QStringLiteral("Bouncing_ball_sample.zvp")));
    EXPECT_EQ(application.GetMainWindow()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(application.GetFileToOpen().empty());
}

TEST_F(ApplicationRun, ACancelledSaveQuestionKeepsTheProjectOpen) {
    AppCommandLine commandLine;
    WqApplication application(commandLine.argc, commandLine.argv.data());
    ASSERT_TRUE(RunUntil([&] { return application.GetDocument() != nullptr; }));
    const JyxDocument* document = application.GetDocument();
    // Marks the project as changed without an edit. An unmodified project closes without a
    // question, and the canceller would then never be asked.
    application.GetDocument()->GetAnimationSet()->SetModified(true);
    // The user cancels every save question.
    struct Canceller : MessageRecorder {
        // Returning 0 is the cancel answer: after it the caller has to abandon what it was doing
        // and leave the project as it is.
        int AskSaveChanges(QWidget* /*parent*/, const UT_String& /*name*/, const UT_String& /*further*/) override {
            ++asked;
            return 0;
        }
        int asked = 0;
    } canceller;
    {
        const UT_MessageHandlerScope scope(&canceller);
        // Four different ways of losing the project are tried in turn: quit, close the file, close
        // the window, and start a new one. Each must ask once and stop, which gives the count of 4
        // below. If one of them closed the project anyway, the next would act on changed state.
        application.OnQuit();
        application.OnFileClose();
        EXPECT_FALSE(application.GetMainWindow()->close());
        application.OnFileNewIndirect();
    }
    EXPECT_EQ(canceller.asked, 4);
    EXPECT_TRUE(canceller.texts.empty());
    EXPECT_EQ(application.GetDocument(), document);
    EXPECT_NE(application.GetViewHolder(JyxApplication::kDrawingView), nullptr);
    EXPECT_TRUE(application.GetMainWindow()->isVisible());
    EXPECT_TRUE(application.GetDocument()->GetAnimationSet()->IsModified());
    // Clears the mark before the application is destroyed. The canceller's scope has ended by now,
    // so a save question during shutdown would no longer be answered by it.
    application.GetDocument()->GetAnimationSet()->SetModified(false);
}

// The drawing view in the running program: the brush draws a stroke that one undo takes back,
// and the status bar follows the pointer in drawing coordinates.
TEST_F(ApplicationRun, TheBrushDrawsInTheHostedDrawingViewAndUndoTakesTheStrokeBack) {
    (void)PR_Preferences::WriteInt(u"DrawingTools", u"GapClosing", 1);
    AppCommandLine commandLine;
    WqApplication application(commandLine.argc, commandLine.argv.data());
    ASSERT_TRUE(RunUntil([&] { return application.GetDocument() != nullptr; }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(application.GetMainWindow()));
    const UT_MessageHandlerScope scope(&recorder);

    // The layout made the drawing tool manager: shared by the records, active, closing large gaps.
    DT_DrawingToolManager* tools = application.GetDrawingToolManager();
    ASSERT_NE(tools, nullptr);
    EXPECT_TRUE(tools->IsActive());
    EXPECT_EQ(tools->GetCurrentToolId(), DT_DrawingToolManager::kBrushTool);
    EXPECT_EQ(tools->GetOptions()->GetGapClosing(), DT_DrawingToolOptions::kGapLarge);
    EXPECT_EQ(PR_Preferences::ReadInt(u"DrawingTools", u"GapClosing", -1), DT_DrawingToolOptions::kGapLarge);
    EXPECT_EQ(application.GetViewHolder(JyxApplication::kCameraView)->drawingToolManager, tools);
    EXPECT_EQ(g_AppCommandInterface->GetCurrentToolManager(), tools);  // the camera view's while it draws
    CViewHolder* record = application.GetViewHolder(JyxApplication::kDrawingView);
    auto* view = dynamic_cast<CDrawingView*>(record->canvasView);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->objectName(), QStringLiteral("DrawingView"));
    // The view can be found by its object name in the list of action targets, which lets a command
    // reach it without a pointer. The end of the test checks that the entry disappears with the
    // view.
    EXPECT_EQ(GUT_ActionTargetList::Instance()->FindTarget("DrawingView"), view);
    EXPECT_NE(view->GetPopupMenu(), nullptr);  // the application loaded the canvas menus
    UI_MenuMap menus;
    g_AppCommandInterface->LoadMenus(u"canvas_popup_menus.xml", nullptr, menus);
    EXPECT_TRUE(menus.contains(u"drawing") && menus.contains(u"camera"));
    // The caller owns the menus that LoadMenus puts into the map, so they are deleted here.
    for (auto& entry : menus) delete entry.second.second;
    // The map still holds the entries of the first call, whose menus have just been deleted. The
    // call must empty the map even when the file cannot be loaded, or the stale pointers would
    // stay in it.
    g_AppCommandInterface->LoadMenus(u"no_such_menus.xml", nullptr, menus);  // said in the log
    EXPECT_TRUE(menus.empty());
    auto* host = qobject_cast<CScrollDrawView*>(record->host.data());
    ASSERT_NE(host, nullptr);
    QWidget* canvas = host->GetCanvasWidget();
    // The view may not take input straight after start-up, and mouse events sent too early would
    // be lost, so the test waits for it.
    ASSERT_TRUE(RunUntil([&] { return view->IsInputEnabled(); }));
    application.GetMainWindow()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(application.GetMainWindow()));
    EXPECT_TRUE(g_AppCommandInterface->IsDrawingViewActive());
    EXPECT_EQ(view->GetCanvasObjList()->GetCount(), CDrawingView::kCanvasObjectCount);

    // Repaints through the back end and lets pending events run before copying the canvas, so the
    // picture shows the current drawing. The fixed RGB32 format makes pixels from different grabs
    // directly comparable.
    const auto grab = [&] {
        host->GetBackEnd()->Repaint();
        QApplication::processEvents();
        return canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    // Counts the pixels that differ. Both images must have the same size, since the loops run over
    // the first one only.
    const auto differing = [](const QImage& a, const QImage& b) {
        int count = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y)) ++count;
        return count;
    };
    const auto save = [](const QImage& image, const char* name) {
        if (const char* folder = std::getenv("PV_SCREENSHOT_DIR")) {
            EXPECT_TRUE(image.save(QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromLatin1(name))));
        }
    };
    // The current cell gets its (empty) drawing first, as the first stroke on an empty cell would.
    bool existed = true;
    auto* drawing = dynamic_cast<GR_VectorDrawingObj*>(tools->EnsureDrawing(existed));
    ASSERT_NE(drawing, nullptr);
    EXPECT_FALSE(existed);
    // The reference picture is taken after the empty drawing exists, so a later difference comes
    // from the stroke and not from the cell receiving its drawing.
    const QImage empty = grab();
    save(empty, "drawing-empty.png");

    UT_CommandHistory& history = *application.GetDocument()->GetAnimationSet()->GetCommandHistory();
    // Counted after EnsureDrawing, so whatever that call may have recorded is not mistaken for the
    // stroke's step.
    const std::size_t steps = history.GetUndoCount();
    const QPoint centre = canvas->rect().center();
    canvas->setFocus();
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, centre - QPoint(60, 20));
    // Six moves of 20 across and 6 down. Relative to the centre the first reaches (-40, -14) and
    // the sixth (60, 16), which is where the button is released, so the stroke ends without a
    // jump.
    for (int step = 1; step <= 6; ++step) QTest::mouseMove(canvas, centre + QPoint(-60 + 20 * step, -20 + 6 * step));
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, centre + QPoint(60, 16));
    // The press, six moves and release together must make one undo step; a step per move would
    // force the user to undo a stroke piece by piece.
    EXPECT_EQ(history.GetUndoCount(), steps + 1);
    EXPECT_EQ(drawing->GetLayerCount(), 1);
    const QImage drawn = grab();
    save(drawn, "drawing-stroke.png");
    // The stroke shows along the drag and nowhere else.
    const int changed = differing(empty, drawn);
    EXPECT_GT(changed, 60);
    // The rectangle around the drag plus 8 pixels on each side for the width of the brush:
    // relative to the centre it covers x from -68 to 68 and y from -28 to 24.
    const QRect along = QRect(centre - QPoint(60, 20), centre + QPoint(60, 16)).adjusted(-8, -8, 8, 8);
    // If the count inside the rectangle equals the count over the whole canvas, no pixel outside
    // it has changed.
    EXPECT_EQ(differing(empty.copy(along), drawn.copy(along)), changed);

    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(history.GetUndoCount(), steps);
    EXPECT_EQ(drawing->GetLayerCount(), 0);
    // Undo has to restore the canvas pixel for pixel, including any trace of the stroke's preview.
    EXPECT_EQ(differing(empty, grab()), 0);

    // The status bar's fields show the drawing coordinates under the pointer.
    const QPoint at = centre + QPoint(37, -23);
    // A move with no button pressed, as in plain hovering, so the status bar is updated without
    // drawing anything.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(canvas->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
    // The expected values go through the view's own screen-to-world conversion, so the check holds
    // whatever zoom or scroll position the view has.
    const GR_Point2d world = view->GetGraphicOps()->ScreenToWorld(GR_Point2d(at.x(), at.y()));
    // The argument selects the field: false gives X and true gives Y.
    EXPECT_EQ(application.GetCoordinateField(false)->text(),
              QStringLiteral("X = %1").arg(CDrawingView::StatusCoordinate(world.x)));
    EXPECT_EQ(application.GetCoordinateField(true)->text(),
              QStringLiteral("Y = %1").arg(CDrawingView::StatusCoordinate(world.y)));
    EXPECT_GT(CDrawingView::StatusCoordinate(world.x), 0);

    // The views go with the document; the manager lets go of the view before it goes.
    application.TearDownViews();
    // From here on tools, view and host may point to destroyed objects and must not be used. The
    // checks ask the application and the target list again instead.
    EXPECT_EQ(application.GetDrawingToolManager(), nullptr);
    EXPECT_EQ(GUT_ActionTargetList::Instance()->FindTarget("DrawingView"), nullptr);
    for (const UT_String& text : recorder.texts) ADD_FAILURE() << QString::fromStdU16String(text).toStdString();
}

}  // namespace
