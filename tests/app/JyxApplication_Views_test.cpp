#include "app/JyxApplication.h"

#include "app/CViewHolder.h"
#include "app/JyxMainWindow.h"
#include "timeline/TL_StrivelTimeline.h"
#include "app/WqApplication.h"
#include "app/JyxArtLibraryCommands.h"

#include "tests/app/AppNavigationFixture.h"
#include "tests/app/AppWiringFixture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/RecordingCanvas.h"

#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "scene/DS_BkgAutoExtention.h"
#include "drawing/GR_PenStyleManager.h"
#include "gui/GUT_FileDialogs.h"
#include "gui/UI_ActionTable.h"
#include "render/views/CCanvasView.h"
#include "render/views/CInteractivePlaybackControl.h"
#include "render/views/CScrollDrawView.h"
#include "render/views/CameraListWidget.h"
#include "render/views/JyxAppServices.h"
#include "render/views/JyxCanvasImplementation.h"
#include "sceneplanning/SP_ScenePlanningToolManager.h"
#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/document/JyxDocument.h"
#include "tools/framework/DT_DrawingToolManager.h"

#include "platform/GUT_CmdUI.h"
#include "render/views/JyxAppCommandInterface.h"
#include "platform/PR_PrefsGUI.h"
#include "platform/PR_PrefsRend.h"
#include "platform/QT_MoviesError.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_Config.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"
#include "platform/UT_ShellOpen.h"

#include <QtCore/QScopeGuard>
#include <QtCore/QUrl>
#include <QtGui/QWindowStateChangeEvent>
#include <QtCore/QElapsedTimer>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractSlider>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QWhatsThis>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A canvas view that counts its redraws.
class CountingView : public CCanvasView {
public:
    using CCanvasView::CCanvasView;
    // Only counts and paints nothing, so a redraw can be observed without a real canvas behind the
    // view.
    void Refresh() override { ++refreshes; }
    void GetHScrollRange(std::int32_t&, std::int32_t&) override {}
    void GetVScrollRange(std::int32_t&, std::int32_t&) override {}
    void GetPageSizes(std::int32_t&, std::int32_t&) override {}
    void GetScrollPosition(std::int32_t&, std::int32_t&) override {}
    void SetScrollPosition(std::int32_t, std::int32_t) override {}
    void SetVScrollPosition(std::int32_t) override {}
    void SetHScrollPosition(std::int32_t) override {}
    std::int32_t GetHScrollStep() override { return 1; }
    std::int32_t GetVScrollStep() override { return 1; }
    CToolManagerInterface* GetToolManager() override { return nullptr; }
    void DrawScene(GR_GraphicOps&) override {}
    int refreshes = 0;
};

// A scene-planning tool manager as far as the application sees one.
class SceneTools : public DT_ToolManager {
public:
    // The methods do nothing because the test that uses this type only compares its address with
    // the manager the application picks.
    SceneTools() : DT_ToolManager(QStringLiteral("sceneTools")) {}
    void Reset() override {}
    void Suspend() override {}
    void Resume() override {}
    void OnKeyUp(PL_KeyCode) override {}
    void OnKeyDown(PL_KeyCode, bool, const std::u16string&) override {}
    bool OnPointerEvent(std::int32_t, PL_KeyModifiers, const UT_Point*, const float*, std::int32_t,
                        const PL_WindowRef&) override {
        return false;
    }
    void UpdateCursor(UT_Point) override {}
};

}  // namespace

TEST_F(Navigation, TheCommandServicesAnswerFromTheLiveApplication) {
    JyxMainWindow* window = application->GetMainWindow();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto* drawingHost =
        qobject_cast<CScrollDrawView*>(application->GetViewHolder(JyxApplication::kDrawingView)->host.data());
    ASSERT_NE(drawingHost, nullptr);
    // The main window had to become active first, since a widget receives the keyboard focus only
    // inside the active window.
    drawingHost->GetCanvasWidget()->setFocus();
    ASSERT_TRUE(RunUntil([&] { return QApplication::focusWidget() == drawingHost->GetCanvasWidget(); }));
    EXPECT_NE(g_AppCommandInterface->GetFocusedCanvasView(), nullptr);
    EXPECT_TRUE(g_AppCommandInterface->IsDrawingViewActive());
    // A text field with the focus: no canvas.
    auto* field = new QLineEdit(window->centralWidget());
    field->show();
    field->setFocus();
    ASSERT_TRUE(RunUntil([&] { return QApplication::focusWidget() == field; }));
    EXPECT_EQ(g_AppCommandInterface->GetFocusedCanvasView(), nullptr);
    // Deleted by hand, because the field belongs to the central widget and would otherwise live on
    // with it.
    delete field;
    // Another window active: the drawing view is not.
    QWidget other;
    other.resize(100, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(g_AppCommandInterface->IsDrawingViewActive());
    // A tool about to give the keyboard to a widget of the main window brings that window back.
    g_AppRenderInterface->OnWindowFocus(drawingHost->GetCanvasWidget(), false);
    EXPECT_TRUE(other.isActiveWindow());
    g_AppRenderInterface->OnWindowFocus(drawingHost->GetCanvasWidget(), true);
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_TRUE(g_AppCommandInterface->IsDrawingViewActive());
    other.hide();

    EXPECT_EQ(g_AppCommandInterface->IsArtLibraryVisible(), application->GetArtLibraryCommands().IsArtLibraryVisible());
    // The panel can be null, in which case only the comparison above applies. Visibility is
    // flipped rather than set, so the check works from either starting state.
    if (QWidget* library = application->GetArtLibraryCommands().GetArtLibraryPanel()) {
        library->setVisible(!library->isVisible());
        EXPECT_EQ(g_AppCommandInterface->IsArtLibraryVisible(), library->isVisible());
    }
    EXPECT_FALSE(g_AppCommandInterface->IsPlaying());
    application->GetPlaybackControl()->OnPlayStop();
    EXPECT_TRUE(g_AppCommandInterface->IsPlaying());
    // The same command starts and stops, so the second call ends the playback begun above.
    application->GetPlaybackControl()->OnPlayStop();
}

TEST_F(Navigation, AModalAcquisitionKeepsEveryCanvasHostInertUntilItEnds) {
    const std::vector<CScrollDrawView*> hosts = application->GetCanvasHosts();
    ASSERT_GE(hosts.size(), 2U);
    // A host matches only if both of its states agree: enabled with no modal run, or disabled with
    // one. A host caught halfway fails for either value.
    const auto all = [&](bool enabled) {
        for (const CScrollDrawView* host : hosts)
            if (host->isEnabled() != enabled || host->IsModalRunning() == enabled) return false;
        return true;
    };
    // Start and end calls are balanced like a count: false, false, true, true gives 1, 2, 1, 0,
    // and the hosts wake only at 0. The extra true at the end must not push the count below 0.
    g_AppCommandInterface->NotifyCanvasHosts(false);
    EXPECT_TRUE(all(false));
    // A nested acquisition: the first end leaves them inert.
    g_AppCommandInterface->NotifyCanvasHosts(false);
    g_AppCommandInterface->NotifyCanvasHosts(true);
    EXPECT_TRUE(all(false));
    g_AppCommandInterface->NotifyCanvasHosts(true);
    EXPECT_TRUE(all(true));
    // An end without a start changes nothing.
    g_AppCommandInterface->NotifyCanvasHosts(true);
    EXPECT_TRUE(all(true));
}

TEST_F(Wiring, TheKeyboardIsBusyInATextFieldOrWhileAFileDialogIsOpenAndShortcutsWaitThen) {
    // The shortcut handler asks the command services, which answer from here.
    EXPECT_FALSE(application->IsKeyboardBusy());
    EXPECT_FALSE(g_AppCommandInterface->AreShortcutsBlocked());
    GUT_FileDialogOpen = true;
    EXPECT_TRUE(application->IsKeyboardBusy());
    EXPECT_TRUE(g_AppCommandInterface->AreShortcutsBlocked());
    // Cleared before the text field comes in; left set, it would keep the keyboard busy and the
    // second half would pass whatever the focus was.
    GUT_FileDialogOpen = false;
    auto* field = new QLineEdit(application->GetMainWindow()->centralWidget());
    field->show();
    application->GetMainWindow()->activateWindow();
    field->setFocus();
    ASSERT_TRUE(RunUntil([&] { return QApplication::focusWidget() == field; }));
    EXPECT_TRUE(application->IsKeyboardBusy());
    EXPECT_TRUE(g_AppCommandInterface->AreShortcutsBlocked());
    delete field;
}

TEST_F(Wiring, RedrawRequestsOfOneEventMakeOneRedrawOfTheOtherViewsOnceTheEventIsHandled) {
    // The views of the camera, top and side windows stand aside for counting ones meanwhile.
    QWidget window;
    // Declared before the guard below. Locals are destroyed in reverse order, so the holders get
    // their own views back before the counting views and the spare window disappear.
    std::vector<std::unique_ptr<CountingView>> owned;
    std::vector<CountingView*> views;
    // The host is kept in a QPointer, which turns null if the widget is deleted meanwhile, so no
    // stale address is put back.
    std::vector<std::pair<CCanvasView*, QPointer<QWidget>>> kept;
    std::vector<CViewHolder*> holders;
    for (const auto kind : {JyxApplication::kCameraView, JyxApplication::kTopView, JyxApplication::kSideView}) {
        CViewHolder* holder = application->GetViewHolder(kind);
        ASSERT_NE(holder, nullptr);
        holders.push_back(holder);
        kept.emplace_back(holder->canvasView, holder->host);
        owned.push_back(std::make_unique<CountingView>(project, true, QStringLiteral("counting")));
        views.push_back(owned.back().get());
        holder->canvasView = views.back();
        // A holder without a host borrows the spare widget, so that all three views count as
        // hosted and take part in the redraw.
        if (holder->host.isNull()) holder->host = &window;
    }
    const auto restore = qScopeGuard([&] {
        for (std::size_t i = 0; i < holders.size(); ++i) {
            holders[i]->canvasView = kept[i].first;
            holders[i]->host = kept[i].second;
        }
    });
    CountingView* camera = views[0];
    const auto counts = [&] {
        std::vector<int> result;
        for (const CountingView* view : views) result.push_back(view->refreshes);
        return result;
    };
    // A burst of requests from one view, as one stroke's changes make them: nothing is redrawn
    // while the event that asked is being handled, and the pending redraw is done by the
    // event loop's next pass over the posted events, with no timer to wait for.
    std::vector<int> before = counts();
    // Both requests come from the camera view, which is then left out of the shared redraw: the
    // counts rise by 0, 1 and 1 for camera, top and side, and by 1 rather than 2 despite the two
    // requests.
    application->RefreshAllEditorsLater(camera);
    application->RefreshAllEditorsLater(camera);
    EXPECT_TRUE(application->IsEditorRefreshPending());
    EXPECT_EQ(counts(), before);
    // Delivers only the queued calls addressed to the application, which makes the moment of the
    // redraw exact and independent of timing.
    QCoreApplication::sendPostedEvents(application.get(), QEvent::MetaCall);
    EXPECT_FALSE(application->IsEditorRefreshPending());
    EXPECT_EQ(counts(), (std::vector<int>{before[0], before[1] + 1, before[2] + 1}));
    // Two asking views: every view is redrawn, once.
    before = counts();
    application->RefreshAllEditorsLater(camera);
    // With a second asker no view can be left out any more: the camera needs the redraw for the
    // top view's change and the top view for the camera's. Three requests still add just 1 to each
    // count.
    application->RefreshAllEditorsLater(views[1]);
    application->RefreshAllEditorsLater(camera);
    QCoreApplication::sendPostedEvents(application.get(), QEvent::MetaCall);
    EXPECT_EQ(counts(), (std::vector<int>{before[0] + 1, before[1] + 1, before[2] + 1}));
    // A view with a button held over it is drawn by its gesture: the redraw passes it by.
    QWidget canvasWidget;
    canvasWidget.resize(200, 100);
    RecordingCanvas canvas;
    RecordingCanvas picking;
    camera->SetCanvasWidget(&canvasWidget, &canvas, &picking);
    // Created after the two canvases and the widget, so it runs before they are destroyed and the
    // view never holds on to canvases that are gone.
    const auto detach = qScopeGuard([&] { camera->SetCanvasWidget(nullptr, nullptr, nullptr); });
    camera->Activate();  // a view takes input once it has been drawn
    QTest::mousePress(&canvasWidget, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    ASSERT_TRUE(camera->IsPointerGestureRunning());
    before = counts();
    application->RefreshAllEditorsLater(views[1]);
    QCoreApplication::sendPostedEvents(application.get(), QEvent::MetaCall);
    // The top view asked and is skipped for that, the camera is skipped for its held button, so
    // only the side view's count rises.
    EXPECT_EQ(counts(), (std::vector<int>{before[0], before[1], before[2] + 1}));
    QTest::mouseRelease(&canvasWidget, Qt::LeftButton, Qt::NoModifier, QPoint(60, 50));
    EXPECT_FALSE(camera->IsPointerGestureRunning());
}

TEST_F(Wiring, APressedShortcutRunsItsCommandUnlessATextFieldHasTheFocus) {
    UI_ActionTable& table = application->GetActionTable();
    UI_ShortcutSettings original;
    table.GetCurrentShortcuts(original);
    // The table belongs to the application, so the shortcuts read above are put back on every way
    // out of the test, including a failed ASSERT.
    const auto restore = qScopeGuard([&] { table.ApplyShortcuts(original); });
    UI_ShortcutSettings shortcuts = original;
    const QKeySequence key(Qt::Key_F9);
    // Takes F9 away from any other command first. Qt treats a key shared by two actions as
    // ambiguous and would trigger neither in the normal way.
    for (auto& [id, setting] : shortcuts)
        if (setting.keySequence == key) setting.keySequence = QKeySequence();
    // Checked before the assignment, because the index operator would quietly add a missing entry
    // and hide a wrong name.
    ASSERT_TRUE(shortcuts.contains(QStringLiteral("viewStatusBar")));
    shortcuts[QStringLiteral("viewStatusBar")].keySequence = key;
    table.ApplyShortcuts(shortcuts);

    JyxMainWindow* window = application->GetMainWindow();
    QStatusBar* status = window->statusBar();
    // Shown explicitly so that the start is known: the first key press must hide the bar and the
    // second must show it again.
    status->show();
    window->activateWindow();
    window->setFocus();
    QTest::keyClick(window, Qt::Key_F9);
    EXPECT_FALSE(status->isVisible());
    QTest::keyClick(window, Qt::Key_F9);
    EXPECT_TRUE(status->isVisible());

    // Typing into a text field is not a command.
    auto* field = new QLineEdit(window->centralWidget());
    const auto dropField = qScopeGuard([field] { delete field; });
    field->show();
    field->setFocus();
    ASSERT_TRUE(RunUntil([&] { return QApplication::focusWidget() == field; }));
    QTest::keyClick(field, Qt::Key_F9);
    // One more toggle would have hidden the bar, so its being visible proves that the key press
    // did not reach the command.
    EXPECT_TRUE(status->isVisible());
}

TEST_F(Wiring, WithAnotherWindowActiveTheCameraViewsIdleDrawingManagerGivesWayToTheSceneManager) {
    CViewHolder* camera = application->GetViewHolder(JyxApplication::kCameraView);
    ASSERT_NE(camera, nullptr);
    SceneTools scene;
    DT_DrawingToolManager idle(project);
    // The manager does hold a tool, so when it is passed over below the reason is its inactive
    // state and not the lack of a tool.
    ASSERT_NE(idle.GetCurrentToolId(), 0);
    CToolManagerInterface* const drawing = camera->drawingToolManager;
    CToolManagerInterface* const planning = camera->sceneToolManager;
    camera->drawingToolManager = &idle;
    camera->sceneToolManager = &scene;
    QWidget other;
    other.show();
    other.activateWindow();
    // The choice tested here applies while the drawing view is not active, so the other window
    // must really have become the active one.
    ASSERT_TRUE(RunUntil([&] { return QApplication::activeWindow() == &other; }));
    EXPECT_FALSE(application->IsDrawingViewActive());
    // The same manager is tried in both states: while active it is chosen even though the scene
    // manager is there, and once inactive it gives way.
    idle.SetActive(true);
    EXPECT_EQ(application->GetCurrentToolManager(), &idle);
    idle.SetActive(false);
    EXPECT_EQ(application->GetCurrentToolManager(), &scene);
    camera->drawingToolManager = drawing;
    camera->sceneToolManager = planning;
}

TEST_F(Wiring, CanvasCommandsGoToTheFirstHostedViewThatHasThem) {
    // The leading 1 is the mark that Qt's SLOT macro puts before a slot signature, so the commands
    // are passed here in the form SLOT would produce.
    EXPECT_TRUE(application->ForwardToCanvasHosts("1OnCanvasZoomIn()"));
    EXPECT_TRUE(application->ForwardToCanvasHosts("1OnResetCanvasTransform()"));
    // A command that none of the hosted views has must be reported as false, so that the caller
    // can tell it was not carried out.
    EXPECT_FALSE(application->ForwardToCanvasHosts("1OnNoSuchCommand()"));
}
