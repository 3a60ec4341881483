// A drop shadow on the main window's camera view, driven as a user drives it: a drop-shadow
// effect over a drawing element, selected, makes the shadow tool stand for the static
// transform tool; a drag of the shadow's x-axis handle stretches the shadow as one undo step
// and the docked drop-shadow panel follows; a drag of the panel's opacity slider is one more
// step. The pictures after each step are kept with the test artifacts.
#include "app/CViewHolder.h"
#include "app/JyxApplication.h"
#include "app/JyxPanelBuilder.h"
#include "app/WqApplication.h"
#include "tests/app/AppFirstRunSupport.h"
#include "tests/app/AppTestScenes.h"
#include "tests/app/AppTestSupport.h"

#include "drawing/render/GR_GraphicOps.h"
#include "gui/command/GUT_Action.h"
#include "panels/effects/FXUI_DropShadow.h"
#include "platform/UT_CommandHistory.h"
#include "canvas/VS_Matrix4.h"
#include "render/views/CScrollDrawView.h"
#include "sceneplanning/SP_ScenePlanningToolManager.h"
#include "scene/AS_EffectLevel.h"
#include "scene/CAnimationSetObj.h"
#include "scene/FX_DropShadow.h"

#include <QtGui/QAction>
#include <QtGui/QCursor>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QSlider>
#include <QtWidgets/QTabWidget>

#include <gtest/gtest.h>

#include <cmath>

namespace drop_shadow_in_camera_view_test {

class DropShadowInTheCameraView : public AppRunTest {};

// A filled square of 500 units across at the origin under a drop-shadow effect, the effect
// selected at frame 0; the effect's id.
std::int32_t BuildScene(CAnimationSetObj& project) {
    const std::int32_t square = AddSquareElement(project);
    return AddSelectedDropShadow(project, square)->GetId();
}

QPoint OnCanvas(const GR_GraphicOps& context, const VS_Vec3& world) {
    const VS_Vec3 s = context.WorldToScreen3d(world);
    return {static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y))};
}

TEST_F(DropShadowInTheCameraView, TheAxisHandleDragStretchesTheShadowAndThePanelFollows) {
    ProgramRun run;
    WqApplication& application = run.application;
    ASSERT_TRUE(RunUntilLong([&] { return application.GetDocument() != nullptr; }));
    QMainWindow* window = application.GetMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    CAnimationSetObj* project = application.GetProject();
    ASSERT_NE(project, nullptr);
    const std::int32_t shadowId = BuildScene(*project);
    auto* level = dynamic_cast<AS_EffectLevel*>(project->GetCurrentScene()->GetLevel(shadowId));
    ASSERT_NE(level, nullptr);
    auto* shadow = dynamic_cast<FX_DropShadow*>(level->GetEffect());
    ASSERT_NE(shadow, nullptr);
    UT_CommandHistory* history = project->GetCommandHistory();
    ASSERT_NE(history, nullptr);

    CViewHolder* holder = nullptr;
    QWidget* canvas = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowCameraViewTakingInput(application, holder, canvas));
    SP_ScenePlanningToolManager* tools = application.GetSceneToolManager();
    ASSERT_NE(tools, nullptr);

    // The docked drop-shadow panel, its tab brought to the front.
    JyxPropertyDock* dock = application.GetPanelBuilder().GetPropertyDock();
    ASSERT_NE(dock, nullptr);
    auto* panel = dock->findChild<FXUI_DropShadow*>();
    ASSERT_NE(panel, nullptr);
    dock->show();
    dock->GetTabs()->setCurrentWidget(panel);
    QApplication::processEvents();
    panel->UpdatePanel();
    auto* xAxisX = panel->findChild<QLineEdit*>(QStringLiteral("_xAxisXLE"));
    ASSERT_NE(xAxisX, nullptr);
    EXPECT_EQ(xAxisX->text(), QStringLiteral("1"));

    // The static transform tool chosen with the effect selected: the shadow tool.
    GUT_Action* toolCommand = application.GetActionTable().FindAction(QStringLiteral("sceneStaticTransformTool"));
    ASSERT_NE(toolCommand, nullptr);
    toolCommand->GetAction()->trigger();
    ASSERT_EQ(tools->GetCurrentToolId(), SP_ScenePlanningToolManager::kShadowTool);
    GR_GraphicOps* context = holder->canvasView->GetGraphicOps();
    ASSERT_NE(context, nullptr);
    QApplication::processEvents();
    KeepWidgetPicture(window, QStringLiteral("drop-shadow-1-before.png"), 100);

    // The x-axis handle, at (500, 250) of the shadow's plane, dragged 60 pixels to the right. The
    // drag stays on the canvas: leaving it lets the toolkit send a move of its own at the real
    // pointer, which these synthetic events leave behind at the press.
    const QPoint handle = OnCanvas(*context, shadow->GetShadowMatrix().TransformPoint(VS_Vec3{500.0f, 250.0f, 0.0f}));
    ASSERT_TRUE(canvas->rect().contains(handle)) << handle.x() << ", " << handle.y();
    ASSERT_TRUE(canvas->rect().contains(handle + QPoint(60, 0))) << handle.x() << ", " << canvas->width();
    const std::size_t steps = history->GetUndoCount();
    canvas->setFocus();
    // The display's own pointer goes along with the synthetic events: a view that redraws while
    // the drag runs may take the pointer's position from the display.
    const auto moveTo = [canvas](QPoint at) {
        QCursor::setPos(canvas->mapToGlobal(at));
        QTest::mouseMove(canvas, at);
    };
    moveTo(handle);
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, handle);
    for (int step = 1; step <= 3; ++step) moveTo(handle + QPoint(20 * step, 0));
    KeepWidgetPicture(window, QStringLiteral("drop-shadow-2-dragging.png"), 100);
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, handle + QPoint(60, 0));
    QApplication::processEvents();
    EXPECT_EQ(history->GetUndoCount(), steps + 1);
    EXPECT_GT(shadow->GetXAxis().x, 1.05);
    EXPECT_NEAR(shadow->GetYAxis().x, 1.0, 1e-9);
    panel->UpdatePanel();
    EXPECT_EQ(xAxisX->text().toDouble(), std::floor(shadow->GetXAxis().x * 100.0 + 0.5) / 100.0);
    KeepWidgetPicture(window, QStringLiteral("drop-shadow-3-stretched.png"), 100);

    // The opacity slider dragged by its handle: one more step.
    QSlider* alpha = panel->GetAlphaSlider();
    ASSERT_NE(alpha, nullptr);
    ASSERT_TRUE(alpha->isVisible());
    EXPECT_EQ(alpha->value(), 127);
    const QPoint grab = SliderHandleCentre(alpha);
    QTest::mousePress(alpha, Qt::LeftButton, Qt::NoModifier, grab);
    for (int step = 1; step <= 5; ++step) QTest::mouseMove(alpha, grab + QPoint(step * alpha->width() / 12, 0));
    QTest::mouseRelease(alpha, Qt::LeftButton, Qt::NoModifier, grab + QPoint(5 * alpha->width() / 12, 0));
    QApplication::processEvents();
    EXPECT_GT(alpha->value(), 127);
    EXPECT_EQ(history->GetUndoCount(), steps + 2);
    EXPECT_FLOAT_EQ(shadow->GetAlpha(), static_cast<float>(alpha->value()) / 255.0F);
    KeepWidgetPicture(window, QStringLiteral("drop-shadow-4-opacity.png"), 100);
    application.OnQuit();
}

}  // namespace drop_shadow_in_camera_view_test
