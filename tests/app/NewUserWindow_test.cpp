// What a new user meets in the first window, on the real main window under the virtual display:
// the first stroke in the drawing view, the four views and their zoom from the View menu, the
// new project with settings, the user level kept for the next start, the user guide that
// cannot open, the credits, and the drawing tools of the sample project. The pictures of the
// views with the sample open are kept in the build's "test-artifacts/app" folder.
#include "app/CViewHolder.h"
#include "app/JyxApplication.h"
#include "app/SU_AboutDlg.h"
#include "app/SU_CreditsPopup.h"
#include "app/WqApplication.h"
#include "app/JyxMenuBar.h"
#include "tests/app/AppFirstRunSupport.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/MessageRecorder.h"

#include "drawing/GR_VectorDrawingObj.h"
#include "canvas/VL_View.h"
#include "render/views/CScrollDrawView.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "tools/framework/DT_DrawingToolManager.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"
#include "platform/UT_ShellOpen.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QUrl>
#include <QtGui/QScreen>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Keeps a picture among the test's artifacts.
void KeepArtifact(const QImage& picture, const QString& name) {
    // PV_TEST_ARTIFACTS has to be a string literal, since QStringLiteral takes it at compile time.
    // mkpath(".") makes the folder itself and also succeeds when it is already there. A failed
    // ASSERT leaves only this helper: the calling test goes on, marked as failed.
    const QDir folder(QStringLiteral(PV_TEST_ARTIFACTS));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    EXPECT_TRUE(picture.save(folder.filePath(name))) << name.toStdString();
}

// What the canvas of the host shows now, as the user sees it: no redraw is asked for.
QImage Shown(CScrollDrawView* host) {
    // Events already queued are delivered before the grab. The conversion gives every picture the
    // same format, whatever the grab returned, so that two of them can be compared pixel by pixel.
    QApplication::processEvents();
    return host->GetCanvasWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Once SetUp has passed, the main window is exposed and active, the drawing canvas takes input and
// the camera view has its canvas, so a test can send mouse events straight away.
class NewUserWindow : public AppProjectTest {
protected:
    void SetUp() override {
        AppProjectTest::SetUp();
        // A skip or a failed ASSERT in the base SetUp returns only from that function, so it has
        // to be asked for here before the application is used.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(application->GetMainWindow()));
        application->GetMainWindow()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(application->GetMainWindow()));
        // The holder is tested for null before its canvas is asked, because the condition is tried
        // while the views may still be missing. Both views have to be ready in the same try.
        ASSERT_TRUE(RunUntilLong([&] {
            const CViewHolder* holder = application->GetViewHolder(JyxApplication::kDrawingView);
            return holder != nullptr && holder->canvasView->IsInputEnabled() &&
                   ViewCanvasHost(*application, JyxApplication::kCameraView) != nullptr;
        }));
    }
};

// The same with the sample project opened from the command line.
class SampleWindow : public NewUserWindow {
protected:
    // The sample's path is UTF-16 and becomes UTF-8 here, to be handed over among the program's
    // arguments.
    [[nodiscard]] std::vector<std::string> Arguments() const override {
        return AppRunArguments({QString::fromStdU16String(UT_GetResourcePath(u"Bouncing_ball_sample.zvp")).toStdString()});
    }
    void SetUp() override {
        NewUserWindow::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(RunUntilLong([&] { return IsSampleProjectOpen(*application); }));
        // The wait for input is repeated because the one in the base SetUp does not look at the
        // project: it may have been met before the sample was open.
        ASSERT_TRUE(RunUntilLong([&] {
            const CViewHolder* holder = application->GetViewHolder(JyxApplication::kDrawingView);
            return holder != nullptr && holder->canvasView->IsInputEnabled();
        }));
    }
};

// Runs of the program that start it themselves.
class UserLevelRun : public AppRunTest {};

TEST_F(NewUserWindow, TheFirstStrokeShowsInTheDrawingViewAtOnce) {
    CScrollDrawView* host = ViewCanvasHost(*application, JyxApplication::kDrawingView);
    ASSERT_NE(host, nullptr);
    QWidget* canvas = host->GetCanvasWidget();
    // Has to be taken before the press, as it is what the stroke is measured against.
    const QImage before = Shown(host);
    const QPoint centre = canvas->rect().center();
    canvas->setFocus();
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, centre - QPoint(60, 40));
    // Ten moves of (12, 8) lead from centre - (60, 40) to centre + (60, 40). At step 5 the offset
    // is -60 + 60 and -40 + 40, so the pointer passes exactly through the centre, the pixel
    // checked at the end.
    for (int step = 1; step <= 10; ++step) QTest::mouseMove(canvas, centre + QPoint(-60 + 12 * step, -40 + 8 * step));
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, centre + QPoint(60, 40));
    ASSERT_NE(application->GetDrawingToolManager()->GetCurrentDrawing(), nullptr);
    // Lets the event loop run for delayed updates. Repaint() is not called here, unlike in the
    // sample's tests, so the stroke has to reach the canvas without it.
    QTest::qWait(50);
    const QImage after = Shown(host);
    KeepArtifact(after, QStringLiteral("first-stroke-drawing-view.png"));
    // The stroke's pixels along the drag's diagonal.
    EXPECT_GT(Differing(before, after), 100);
    // The count above could be met by changes anywhere in the view; this ties them to the path of
    // the stroke.
    EXPECT_NE(after.pixel(centre), before.pixel(centre));
}

TEST_F(SampleWindow, OpensOnItsFirstDrawingWithTheDrawingToolsAtHand) {
    // The sample's first column is the peg that moves the ball: the ball's own column is current.
    const AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
    // The cell iterator is one global object, so it tells which cell the whole program holds as
    // current after opening the sample.
    EXPECT_EQ(cells.GetCurrentFrame(), 0);
    ASSERT_NE(cells.GetCurrentDrawingLevel(), nullptr);
    EXPECT_NE(cells.GetCurrentDrawing(), nullptr);
    DT_DrawingToolManager* manager = application->GetDrawingToolManager();
    for (const std::int32_t tool : {DT_DrawingToolManager::kBrushTool, DT_DrawingToolManager::kPaintTool,
                                    DT_DrawingToolManager::kEraserTool, DT_DrawingToolManager::kSelectTool}) {
        EXPECT_TRUE(manager->IsToolAvailable(tool)) << tool;
    }
    EXPECT_NE(manager->GetCurrentTool(), nullptr);
    // The drawing view shows the ball: more than its background.
    CScrollDrawView* host = ViewCanvasHost(*application, JyxApplication::kDrawingView);
    ASSERT_NE(host, nullptr);
    // Asks for a fresh picture first, since what the view contains matters here and not how soon
    // it is drawn.
    host->GetBackEnd()->Repaint();
    const QImage shown = Shown(host);
    KeepArtifact(shown, QStringLiteral("sample-first-drawing.png"));
    // A plain picture of the same size and format, filled with the colour of the top left pixel.
    // The count is then of pixels that differ from that colour, which relies on the corner showing
    // background and no artwork.
    QImage background(shown.size(), shown.format());
    background.fill(shown.pixel(0, 0));
    EXPECT_GT(Differing(shown, background), 100);
}

TEST_F(SampleWindow, EveryViewIsReachableFromTheViewMenuAndZoomsWithinItsLimits) {
    struct Case {
        const char* command;
        JyxApplication::ViewWindow window;
        std::int32_t viewType;
        const char* picture;
    };
    // Each row ties a menu command to the window it must open and the type its projection must
    // report. The drawing view has to stay first and the camera view second, because the
    // comparison after the loop takes pictures[0] and pictures[1].
    const Case cases[] = {
        {"viewSwitchToDrawing", JyxApplication::kDrawingView, VL_View::kDrawingView, "sample-drawing-view.png"},
        {"viewSwitchToCamera", JyxApplication::kCameraView, VL_View::kCameraView, "sample-camera-view.png"},
        {"viewSwitchToTop", JyxApplication::kTopView, VL_View::kTopView, "sample-top-view.png"},
        {"viewSwitchToSide", JyxApplication::kSideView, VL_View::kSideView, "sample-side-view.png"},
    };
    // The view choices are in the third level's View menu.
    application->SetUserLevel(3);
    // Comes after the level is set, so that the menus are built for that level.
    application->GetMenuBar().BuildMenuBar();
    std::vector<QImage> pictures;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_NO_FATAL_FAILURE(Choose(c.command));
        CViewHolder* holder = application->GetViewHolder(c.window);
        ASSERT_NE(holder, nullptr);
        auto* host = qobject_cast<CScrollDrawView*>(holder->host.data());
        ASSERT_NE(host, nullptr);
        // The holder and its host must point at each other, and the projection's type shows that
        // the command opened the expected view and not another.
        EXPECT_EQ(host->GetViewRecord(), holder);
        EXPECT_EQ(holder->projection->GetViewType(), c.viewType);
        EXPECT_TRUE(host->isVisible());
        host->GetBackEnd()->Repaint();
        const QImage shown = Shown(host);
        KeepArtifact(shown, QString::fromLatin1(c.picture));
        pictures.push_back(shown);

        // Zoom In, Zoom Out and Reset Zoom of the View menu act on the view just chosen,
        // up to its largest scale and back.
        VL_View* projection = holder->projection;
        // Read anew for each view, so no particular scale is assumed. The view has to open at the
        // scale that Reset Zoom gives, as both resets below are compared with this value.
        const double start = projection->GetZoomFactor();
        ASSERT_NO_FATAL_FAILURE(Choose("viewZoomIn"));
        const double larger = projection->GetZoomFactor();
        EXPECT_GT(larger, start);
        // For the camera view the larger scale must also be seen on the canvas, not only in the
        // projection's number.
        if (c.window == JyxApplication::kCameraView) {
            EXPECT_GT(Differing(shown, Shown(host)), 100);
        }
        // Sixty more steps are expected to reach the limit, after which one more must change
        // nothing. If the limit were further away, the equality check would fail. The steps call
        // the application directly; the menu command itself was tried once above.
        for (int press = 0; press < 60; ++press) application->OnCanvasZoomIn();
        const double largest = projection->GetZoomFactor();
        application->OnCanvasZoomIn();
        EXPECT_DOUBLE_EQ(projection->GetZoomFactor(), largest);
        // Back to the starting scale first, so that the zoom out below is measured from there and
        // not from the largest scale.
        ASSERT_NO_FATAL_FAILURE(Choose("viewResetZoom"));
        EXPECT_DOUBLE_EQ(projection->GetZoomFactor(), start);
        ASSERT_NO_FATAL_FAILURE(Choose("viewZoomOut"));
        EXPECT_LT(projection->GetZoomFactor(), start);
        for (int press = 0; press < 60; ++press) application->OnCanvasZoomOut();
        const double smallest = projection->GetZoomFactor();
        // Without this a scale that had shrunk to zero would also pass the check that one more
        // step changes nothing.
        EXPECT_GT(smallest, 0.0);
        application->OnCanvasZoomOut();
        EXPECT_DOUBLE_EQ(projection->GetZoomFactor(), smallest);
        ASSERT_NO_FATAL_FAILURE(Choose("viewResetZoom"));
        EXPECT_DOUBLE_EQ(projection->GetZoomFactor(), start);
    }
    // The camera view shows the scene: more than its background.
    EXPECT_GT(Differing(pictures[0], pictures[1]), 100);
}

TEST_F(NewUserWindow, NewProjectWithSettingsAsksForThemAndCancelKeepsTheProject) {
    application->SetUserLevel(3);
    application->GetMenuBar().BuildMenuBar();  // the third level's menus, as More Features gives them
    // With the flag cleared there are no changes to save, so the next dialog should be the
    // settings and not a question about saving. The title checked below confirms which one came.
    application->GetDocument()->GetAnimationSet()->SetModified(false);
    // Kept only to compare addresses. It is not dereferenced, since the document may be gone once
    // a new project has replaced it.
    JyxDocument* before = application->GetDocument();

    DialogAnswer cancelled;
    // Arranged before the command is chosen, because choosing it may not return until the dialog
    // has been closed.
    AnswerNextDialog(cancelled, false);
    ASSERT_NO_FATAL_FAILURE(Choose("fileNewWizard"));
    ASSERT_TRUE(RunUntilLong([&] { return cancelled.shown; }));
    // Gives a replacement of the document time to happen before the checks that nothing was
    // replaced.
    QTest::qWait(50);
    EXPECT_EQ(cancelled.title, QStringLiteral("Animation Settings"));
    EXPECT_EQ(application->GetDocument(), before);
    EXPECT_NE(MenuItem("viewZoomIn"), nullptr) << "the working menus stay";

    // A second record is needed: the first one's shown flag is already true and would end the wait
    // below at once.
    DialogAnswer accepted;
    // Fields are found by object name and filled as a user would type them, as text. The project
    // must give the same values back as numbers: 24, 800 and 450.
    AnswerNextDialog(accepted, true, [](QWidget* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("m_frameRateEdit"))->setText(QStringLiteral("24"));
        dialog->findChild<QLineEdit*>(QStringLiteral("m_cameraWidthEdit"))->setText(QStringLiteral("800"));
        dialog->findChild<QLineEdit*>(QStringLiteral("m_cameraHeightEdit"))->setText(QStringLiteral("450"));
    });
    ASSERT_NO_FATAL_FAILURE(Choose("fileNewWizard"));
    // The document may be null between the old project's closing and the new one's opening, so
    // being different from the old one is not enough.
    ASSERT_TRUE(RunUntilLong([&] { return accepted.shown && application->GetDocument() != nullptr && application->GetDocument() != before; }));
    CAnimationSetObj* project = application->GetDocument()->GetAnimationSet();
    EXPECT_EQ(project->GetFrameRate(), 24);
    EXPECT_EQ(project->GetCameraWidth(), 800);
    EXPECT_EQ(project->GetCameraHeight(), 450);
    // Applying the chosen settings must not leave a step that the user could undo in a brand new
    // project.
    EXPECT_TRUE(project->GetCommandHistory()->IsUndoEmpty());
    // The test does not end, and so tear down, before the new project's drawing view has its
    // canvas.
    ASSERT_TRUE(RunUntilLong([&] { return ViewCanvasHost(*application, JyxApplication::kDrawingView) != nullptr; }));
}

TEST_F(UserLevelRun, TheUserLevelChosenWithMoreFeaturesComesBackAtTheNextStart) {
    {
        // The inner block destroys the first application before the second is made. The command
        // line is declared before the application so that argc and argv outlive it, locals being
        // destroyed in reverse order.
        AppCommandLine commandLine;
        WqApplication application(commandLine.argc, commandLine.argv.data());
        ASSERT_TRUE(RunUntilLong([&] { return application.GetDocument() != nullptr; }));
        // Fixes the starting point, so that the level found at the second start can be put down to
        // the choice made in between.
        EXPECT_EQ(application.GetUserLevel(), WqApplication::kStartLevel);
        ASSERT_NO_FATAL_FAILURE(ChooseFromMenuBar(application, "fileNextUserLevel"));
        // Both are waited for together, as the next line uses the document.
        ASSERT_TRUE(RunUntilLong([&] { return application.GetUserLevel() == 3 && application.GetDocument() != nullptr; }));
        application.GetDocument()->GetAnimationSet()->SetModified(false);
        // Objects given to deleteLater() are deleted now, while the application still exists;
        // processEvents() alone does not deliver these events.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    AppCommandLine commandLine;
    WqApplication again(commandLine.argc, commandLine.argv.data());
    // Checked before the test runs any events, so the kept level has to be in force as soon as the
    // application is constructed.
    EXPECT_EQ(again.GetUserLevel(), 3);
    ASSERT_TRUE(RunUntilLong([&] { return again.GetDocument() != nullptr; }));
    EXPECT_NE(MenuBarItem(again, "fileNewWizard"), nullptr) << "the third level's menus";
    again.GetDocument()->GetAnimationSet()->SetModified(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(NewUserWindow, AUserGuideThatCannotOpenIsExplained) {
    MessageRecorder recorder;
    const UT_MessageHandlerScope scope(&recorder);
    std::vector<QUrl> asked;
    // Stands in for the desktop: it records each address and reports failure by returning false,
    // which has to lead to the warnings checked below.
    UT_SetUrlOpener([&asked](const QUrl& url) {
        asked.push_back(url);
        return false;  // a desktop without a browser
    });
    ASSERT_NO_FATAL_FAILURE(Choose("helpContents"));
    ASSERT_NO_FATAL_FAILURE(Choose("helpTakeATour"));
    // Removes the lambda before the list it refers to goes out of scope.
    UT_SetUrlOpener({});
    ASSERT_EQ(asked.size(), 2U);
    EXPECT_TRUE(asked[0].toLocalFile().endsWith(QStringLiteral("help/full/help.html")));
    ASSERT_EQ(recorder.texts.size(), 2U);
    // The recorder's texts and kinds run in parallel, one entry per message. Both texts are
    // compared with the first address, so the tour has to name the same page file as the help
    // contents.
    for (std::size_t index = 0; index < recorder.texts.size(); ++index) {
        const QString text = QString::fromStdU16String(recorder.texts[index]);
        EXPECT_EQ(recorder.kinds[index], UT_MessageKind::Warning);
        EXPECT_TRUE(text.contains(QStringLiteral("could not be opened"))) << text.toStdString();
        EXPECT_TRUE(text.contains(asked[0].toLocalFile())) << text.toStdString();
    }
    // The page itself is the program's guide, with its parts.
    QFile page(asked[0].toLocalFile());
    // The right address in a message does not show that the page exists, so the file itself is
    // opened and read.
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString guide = QString::fromUtf8(page.readAll());
    for (const char* part : {"Getting started", "The views", "Drawing", "Saving and opening", "Playback", "Shortcuts"})
        EXPECT_TRUE(guide.contains(QString::fromLatin1(part))) << part;
}

TEST_F(NewUserWindow, TheCreditsOpenCentredOverTheAboutBoxAndShowTheirText) {
    // Shown with show() and not run as a modal loop, so the test keeps control and can click the
    // button itself.
    SU_AboutDlg about(application->GetMainWindow(), QStringLiteral("aboutBox"), false, Qt::Dialog);
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    // Starts from the first button found and moves to one whose text is exactly "Credits". A null
    // therefore means that the box has no button at all.
    auto* credits = about.findChild<QPushButton*>();
    for (QPushButton* button : about.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Credits")) credits = button;
    ASSERT_NE(credits, nullptr);
    QTest::mouseClick(credits, Qt::LeftButton);
    SU_CreditsPopup* popup = about.GetCreditsPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    const QPoint aboutCentre = about.frameGeometry().center();
    const QPoint popupCentre = popup->frameGeometry().center();
    // The horizontal and vertical offsets are added up: (1, 1) passes and (2, 1) does not. Some
    // play is needed because QRect::center() gives whole pixels, so an odd and an even size cannot
    // share an exact centre.
    EXPECT_LE((aboutCentre - popupCentre).manhattanLength(), 2) << popupCentre.x() << "," << popupCentre.y();
    // Taken as soon as the popup is exposed, before the wait, to be compared with the picture
    // after the text has scrolled in.
    const QImage empty = popup->grab().toImage();
    // Within two seconds the credits' heading has scrolled into the window.
    QTest::qWait(2000);
    const QImage shown = popup->grab().toImage();
    KeepArtifact(shown, QStringLiteral("credits-popup.png"));
    // The whole screen, so that the picture shows how the two windows lie over each other. It is
    // kept for looking at; no check reads it.
    QImage screen = about.screen()->grabWindow(0).toImage();
    KeepArtifact(screen, QStringLiteral("credits-over-about.png"));
    EXPECT_GT(Differing(empty, shown), 500);
}

}  // namespace
