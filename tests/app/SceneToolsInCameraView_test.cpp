// The scene tools on the main window's camera view: with the static transform tool chosen,
// holding Space gives the hand (its open-hand cursor) and a drag pans the view; releasing Space
// gives the chosen tool back; the zoom tool's dragged rectangle comes to fill the view. The
// pictures after each step are kept with the test artifacts.
#include "app/CViewHolder.h"
#include "app/JyxApplication.h"
#include "app/WqApplication.h"
#include "tests/app/AppFirstRunSupport.h"
#include "tests/app/AppTestSupport.h"

#include "drawing/render/GR_GraphicOps.h"
#include "gui/GUT_ToolBar.h"
#include "gui/command/GUT_Action.h"
#include "canvas/VL_View.h"
#include "render/views/CScrollDrawView.h"
#include "sceneplanning/SP_ScenePlanningToolManager.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

namespace scene_tools_in_camera_view_test {

// Both tests start a whole program run, wait for its document and its exposed window, and then
// work the tools through command actions and simulated mouse and key events. The results are read
// back from the tool manager, which tells the current tool and cursor, and from the view or the
// toolbar. The first test compares pan and zoom before and after each gesture, so each starting
// value is read before the press that changes it. The second goes from the toolbar's button to the
// same manager. Each run ends with OnQuit().
class SceneToolsInTheCameraView : public AppRunTest {};

TEST_F(SceneToolsInTheCameraView, SpaceGivesTheHandForADragAndTheZoomToolFramesARectangle) {
    ProgramRun run;
    WqApplication& application = run.application;
    ASSERT_TRUE(RunUntilLong([&] { return application.GetDocument() != nullptr; }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(application.GetMainWindow()));
    CViewHolder* holder = nullptr;
    QWidget* canvas = nullptr;
    // The helper fills holder and canvas through references. A fatal failure inside it returns
    // only from the helper, so without this wrapper the test would go on with null pointers.
    ASSERT_NO_FATAL_FAILURE(ShowCameraViewTakingInput(application, holder, canvas));
    SP_ScenePlanningToolManager* tools = application.GetSceneToolManager();
    ASSERT_NE(tools, nullptr);
    VL_View* view = holder->canvasView->GetView();
    ASSERT_NE(view, nullptr);
    QWidget* window = application.GetMainWindow();

    ASSERT_TRUE(TriggerCommandAction(application, "sceneStaticTransformTool"));
    ASSERT_TRUE(tools->IsActive());
    ASSERT_EQ(tools->GetCurrentToolId(), SP_ScenePlanningToolManager::kStaticTransformTool);
    // Kept before Space is pressed, so that the release can be checked to give back this very tool
    // object.
    SP_SceneToolInterface* chosen = tools->GetCurrentTool();
    const QPoint centre = canvas->rect().center();
    canvas->setFocus();
    QTest::mouseMove(canvas, centre);

    // Space held: the hand, with its open hand.
    QTest::keyPress(canvas, Qt::Key_Space);
    EXPECT_EQ(tools->GetCurrentTool(), tools->GetTool(SP_ScenePlanningToolManager::kSceneHandTool));
    // The override changes what GetCurrentTool() returns but not the id, which still names the
    // chosen tool. The two getters therefore disagree for as long as Space is held.
    EXPECT_EQ(tools->GetCurrentToolId(), SP_ScenePlanningToolManager::kStaticTransformTool);
    EXPECT_EQ(tools->GetShownCursorId(), 12);
    EXPECT_EQ(canvas->cursor().hotSpot(), QPoint(15, 12));
    double x0 = 0.0;
    double y0 = 0.0;
    view->GetPan(x0, y0);
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, centre);
    // The press alone switches the cursor from id 12 to id 11, before the mouse has moved.
    EXPECT_EQ(tools->GetShownCursorId(), 11);
    // Six moves of (15, 10) end at (90, 60) from the centre, which is the point where the button
    // is then released.
    for (int step = 1; step <= 6; ++step) QTest::mouseMove(canvas, centre + QPoint(15 * step, 10 * step));
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, centre + QPoint(90, 60));
    double x1 = 0.0;
    double y1 = 0.0;
    view->GetPan(x1, y1);
    // A change on either axis is enough. The direction and the length of the pan are not checked.
    EXPECT_GT(std::abs(x1 - x0) + std::abs(y1 - y0), 0.0);
    QTest::qWait(100);
    KeepWidgetPicture(window, QStringLiteral("scene-tools-1-space-hand-drag.png"));

    // Space released: the chosen tool again.
    QTest::keyRelease(canvas, Qt::Key_Space);
    EXPECT_EQ(tools->GetCurrentTool(), chosen);
    EXPECT_FALSE(tools->IsOverrideActive());

    // Zoom: a rectangle of a quarter of the view's width and height comes to fill it.
    ASSERT_TRUE(TriggerCommandAction(application, "sceneZoomTool"));
    ASSERT_EQ(tools->GetCurrentToolId(), SP_ScenePlanningToolManager::kSceneZoomTool);
    GR_GraphicOps* context = holder->canvasView->GetGraphicOps();
    ASSERT_NE(context, nullptr);
    const QPoint quarter(canvas->width() / 4, canvas->height() / 4);
    // With integer division, the quarter exceeds 24 only when the canvas is at least 100 pixels
    // wide.
    ASSERT_GT(quarter.x(), 24);
    // The rectangle's middle lies 30 pixels left of the view's centre and 20 above it, so filling
    // the view needs a pan as well as a zoom. On an 800 x 600 canvas the centre is (399, 299) and
    // the quarter (200, 150), so the drag runs from (269, 204) to (469, 354).
    const QPoint from = centre - quarter / 2 + QPoint(-30, -20);
    const QPoint to = from + quarter;
    // The middle is converted before the drag because the mapping from screen to camera changes
    // with the zoom and pan. Afterwards the same pixel would give another point.
    const GR_Point2d framed = context->ScreenToCamera(GR_Point2d((from.x() + to.x()) / 2, (from.y() + to.y()) / 2));
    const std::int32_t step = view->GetState().zoomStep;
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, from);
    // Multiplying before dividing puts the last move, i = 4, exactly on the end corner.
    for (int i = 1; i <= 4; ++i) QTest::mouseMove(canvas, from + (to - from) * i / 4);
    QTest::qWait(50);
    KeepWidgetPicture(window, QStringLiteral("scene-tools-2-zoom-rectangle.png"));
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, to);
    // A factor of about 4: four steps of 4/3.
    EXPECT_GE(view->GetState().zoomStep, step + 3) << canvas->width() << " x " << canvas->height();
    double panX = 0.0;
    double panY = 0.0;
    view->GetPan(panX, panY);
    // The pan is the negated camera point that sits at the view's centre: a framed x of 1.5 needs
    // a pan of -1.5.
    EXPECT_NEAR(panX, -framed.x, 1e-6);
    EXPECT_NEAR(panY, -framed.y, 1e-6);
    QTest::qWait(100);
    KeepWidgetPicture(window, QStringLiteral("scene-tools-3-zoomed.png"));
    application.OnQuit();
}

TEST_F(SceneToolsInTheCameraView, TheSceneToolbarsZoomButtonMakesTheZoomToolCurrent) {
    ProgramRun run;
    WqApplication& application = run.application;
    ASSERT_TRUE(RunUntilLong([&] { return application.GetDocument() != nullptr; }));
    QMainWindow* window = application.GetMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Only a direct child of the window is accepted; a bar of that name deeper in the tree gives
    // null here.
    auto* bar = window->findChild<GUT_ToolBar*>(QStringLiteral("sceneToolsBar"), Qt::FindDirectChildrenOnly);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(window->toolBarArea(bar), Qt::TopToolBarArea);
    EXPECT_EQ(bar->windowTitle(), QStringLiteral("Scene Tools"));
    // The tools, the hand and zoom, and the display options, each a button with its icon.
    const char* const tools[] = {"sceneSelectTool", "sceneTransformTool", "sceneStaticTransformTool",
                                 "sceneRotateTool", "sceneScaleTool",     "sceneSkewTool",
                                 "sceneMotionTool", "sceneGrabberTool",   "sceneZoomTool"};
    for (const char* id : tools) {
        GUT_Action* command = application.GetActionTable().FindAction(QString::fromLatin1(id));
        ASSERT_NE(command, nullptr) << id;
        // The bar must hold the command's own QAction, not a copy, so that its enabled and checked
        // states reach the button.
        EXPECT_TRUE(bar->actions().contains(command->GetAction())) << id;
        EXPECT_FALSE(command->GetAction()->icon().isNull()) << id;
    }

    SP_ScenePlanningToolManager* manager = application.GetSceneToolManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->IsActive());
    ASSERT_TRUE(TriggerCommandAction(application, "viewSwitchToCamera"));
    // The result of FindAction() is used unchecked because the loop above has already asserted
    // that this id exists.
    QAction* zoom = application.GetActionTable().FindAction(QStringLiteral("sceneZoomTool"))->GetAction();
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(zoom));
    ASSERT_NE(button, nullptr);
    // A disabled button ignores a click, so the test waits until the switch to the camera view has
    // enabled it.
    ASSERT_TRUE(RunUntil([&] { return button->isEnabled(); }));
    EXPECT_FALSE(button->isChecked());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(manager->IsActive());
    EXPECT_EQ(manager->GetCurrentToolId(), SP_ScenePlanningToolManager::kSceneZoomTool);
    EXPECT_EQ(manager->GetCurrentTool(), manager->GetTool(SP_ScenePlanningToolManager::kSceneZoomTool));
    // The enablers check the button of the current tool only.
    EXPECT_TRUE(RunUntil([&] { return button->isChecked(); }));
    QAction* hand = application.GetActionTable().FindAction(QStringLiteral("sceneGrabberTool"))->GetAction();
    EXPECT_FALSE(hand->isChecked());

    // The window menu's item hides and shows the toolbar.
    ASSERT_TRUE(TriggerCommandAction(application, "windowSceneToolbar"));
    // The same command works both ways: the first trigger hides the bar and the second shows it,
    // so the picture is taken with the bar visible.
    EXPECT_FALSE(bar->isVisible());
    ASSERT_TRUE(TriggerCommandAction(application, "windowSceneToolbar"));
    EXPECT_TRUE(bar->isVisible());
    KeepWidgetPicture(window, QStringLiteral("scene-tools-4-toolbar.png"));
    application.OnQuit();
}

}  // namespace scene_tools_in_camera_view_test
