// The hand, zoom and rotate tools on the real widgets: each is chosen through its action, then
// a click or a drag on the drawing view's canvas changes the view's zoom, pan or rotation and
// leaves the drawing alone. PV_SCREENSHOT_DIR keeps a picture after each gesture.
#include "app/CViewHolder.h"
#include "app/JyxApplication.h"
#include "app/WqApplication.h"
#include "tests/app/AppFirstRunSupport.h"
#include "tests/app/AppTestSupport.h"

#include "canvas/VL_View.h"
#include "render/views/CScrollDrawView.h"
#include "render/views/JyxCanvasImplementation.h"
#include "tools/framework/DT_DrawingToolManager.h"

#include "platform/UT_CommandHistory.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QMainWindow>

#include <gtest/gtest.h>

#include <cmath>

namespace {

class ViewToolsOnTheDrawingView : public AppRunTest {};

TEST_F(ViewToolsOnTheDrawingView, ZoomClickHandDragAndRotateDragChangeTheViewOnly) {
    ProgramRun run;
    WqApplication& application = run.application;
    ASSERT_TRUE(RunUntilLong([&] { return application.GetDocument() != nullptr; }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(application.GetMainWindow()));
    application.SetUserLevel(3);  // the hand is an expert's tool
    CViewHolder* holder = application.GetViewHolder(JyxApplication::kDrawingView);
    auto* host = qobject_cast<CScrollDrawView*>(holder->host.data());
    ASSERT_NE(host, nullptr);
    QWidget* canvas = host->GetCanvasWidget();
    application.GetMainWindow()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(application.GetMainWindow()));
    ASSERT_TRUE(RunUntilLong([&] { return holder->canvasView->IsInputEnabled(); }));
    VL_View* view = holder->canvasView->GetView();
    ASSERT_NE(view, nullptr);
    DT_DrawingToolManager* tools = application.GetDrawingToolManager();
    ASSERT_NE(tools, nullptr);
    const std::size_t undo = application.GetDocument() != nullptr ? tools->GetProject()->GetCommandHistory()->GetUndoCount() : 0;
    const QPoint centre = canvas->rect().center();
    canvas->setFocus();

    // Zoom: one click off the centre zooms in one step.
    ASSERT_TRUE(TriggerCommandAction(application, "OnZoomTool"));
    ASSERT_EQ(tools->GetCurrentToolId(), DT_DrawingToolManager::kZoomTool);
    const double zoom = view->GetZoomFactor();
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, centre + QPoint(60, -40));
    EXPECT_NEAR(view->GetZoomFactor(), zoom * 1.3333333333333333, 1e-9);
    QTest::qWait(100);
    Keep(application.GetMainWindow()->grab().toImage(), "view-tools-1-zoom-click.png");

    // Hand: a drag pans the view once, at the release.
    ASSERT_TRUE(TriggerCommandAction(application, "OnGrabberTool"));
    ASSERT_EQ(tools->GetCurrentToolId(), DT_DrawingToolManager::kHandTool);
    double x0 = 0.0;
    double y0 = 0.0;
    view->GetPan(x0, y0);
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, centre);
    for (int step = 1; step <= 6; ++step) QTest::mouseMove(canvas, centre + QPoint(10 * step, 5 * step));
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, centre + QPoint(60, 30));
    double x1 = 0.0;
    double y1 = 0.0;
    view->GetPan(x1, y1);
    EXPECT_TRUE(x1 != x0 || y1 != y0);
    QTest::qWait(100);
    Keep(application.GetMainWindow()->grab().toImage(), "view-tools-2-hand-drag.png");

    // Rotate, through "OnRotateTool()": a quarter turn about the viewport's centre.
    ASSERT_TRUE(TriggerCommandAction(application, "OnRotateTool"));
    ASSERT_EQ(tools->GetCurrentToolId(), DT_DrawingToolManager::kRotateTool);
    const double rotation = view->GetRotation();
    const QPoint from = centre + QPoint(80, 0);
    const QPoint to = centre + QPoint(0, 80);
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(canvas, centre + QPoint(57, 57));
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, to);
    // Widget rows grow downwards: the turn is a quarter, its sign the press angle minus the release's.
    EXPECT_NEAR(std::abs(view->GetRotation() - rotation), 90.0, 2.0);
    QTest::qWait(100);
    Keep(application.GetMainWindow()->grab().toImage(), "view-tools-3-rotate-drag.png");

    EXPECT_EQ(tools->GetProject()->GetCommandHistory()->GetUndoCount(), undo) << "view tools record no undo step";
    application.OnQuit();
}

}  // namespace
