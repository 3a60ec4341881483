// The scene tools' toolbar buttons after a drawing tool: the brush chosen from the Tools menu
// takes the views' input (the camera view draws with it); pressing a scene tool's button in
// the scene tools' toolbar gives the input back to the scene tools, and choosing the brush
// again takes it once more.
#include "app/CViewHolder.h"
#include "app/JyxApplication.h"
#include "app/WqApplication.h"
#include "tests/app/AppTestSupport.h"

#include "gui/command/GUT_Action.h"
#include "render/views/CCanvasView.h"
#include "render/views/CScrollDrawView.h"
#include "sceneplanning/SP_ScenePlanningToolManager.h"
#include "scene/CAnimationSetObj.h"
#include "tools/framework/DT_DrawingToolManager.h"

#include "platform/UT_CommandHistory.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>

#include <gtest/gtest.h>

namespace scene_tools_after_the_brush_test {

class SceneToolsAfterTheBrush : public AppProjectTest {
protected:
    [[nodiscard]] GUT_Action* Command(const char* id) const {
        return application->GetActionTable().FindAction(QString::fromLatin1(id));
    }
};

TEST_F(SceneToolsAfterTheBrush, EveryScenePlanningToolButtonGivesTheViewsInputBackToTheSceneTools) {
    ASSERT_NO_FATAL_FAILURE(ShowTheMainWindowActive(*application));
    DT_DrawingToolManager* drawingTools = application->GetDrawingToolManager();
    SP_ScenePlanningToolManager* sceneTools = application->GetSceneToolManager();
    ASSERT_NE(drawingTools, nullptr);
    ASSERT_NE(sceneTools, nullptr);
    ASSERT_NE(Command("viewSwitchToCamera"), nullptr);
    Command("viewSwitchToCamera")->GetAction()->trigger();
    CViewHolder* holder = application->GetViewHolder(JyxApplication::kCameraView);
    ASSERT_NE(holder, nullptr);
    auto* host = qobject_cast<CScrollDrawView*>(holder->host.data());
    ASSERT_NE(host, nullptr);
    QWidget* canvas = host->GetCanvasWidget();
    ASSERT_TRUE(RunUntil([&] { return canvas->isVisible() && holder->canvasView->IsInputEnabled(); }));
    canvas->setFocus();
    QApplication::processEvents();
    UT_CommandHistory& history = *application->GetProject()->GetCommandHistory();

    const struct {
        const char* button;
        std::int32_t tool;
    } cases[] = {
        // The transform tools first: the select tool is refused while one of them is current.
        {"sceneTransformTool", SP_ScenePlanningToolManager::kTransformTool},
        {"sceneStaticTransformTool", SP_ScenePlanningToolManager::kStaticTransformTool},
        {"sceneRotateTool", SP_ScenePlanningToolManager::kRotateTool},
        {"sceneScaleTool", SP_ScenePlanningToolManager::kScaleTool},
        {"sceneSkewTool", SP_ScenePlanningToolManager::kSkewTool},
        {"sceneMotionTool", SP_ScenePlanningToolManager::kMotionTool},
        {"sceneSelectTool", SP_ScenePlanningToolManager::kSelectTool},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // The brush from the Tools menu: the drawing tools take the camera view's input.
        ASSERT_NO_FATAL_FAILURE(Choose("OnBrushTool"));
        ASSERT_EQ(drawingTools->GetCurrentToolId(), DT_DrawingToolManager::kBrushTool);
        ASSERT_TRUE(drawingTools->IsActive());
        EXPECT_FALSE(sceneTools->IsActive()) << "the scene tools give the input up";
        EXPECT_EQ(holder->canvasView->GetToolManager(), static_cast<CToolManagerInterface*>(drawingTools));

        canvas->setFocus();
        QApplication::processEvents();
        ASSERT_NO_FATAL_FAILURE(Press(c.button));
        EXPECT_EQ(sceneTools->GetCurrentToolId(), c.tool);
        EXPECT_TRUE(sceneTools->IsActive());
        EXPECT_FALSE(drawingTools->IsActive()) << "the brush gives the input back";
        EXPECT_EQ(holder->canvasView->GetToolManager(), static_cast<CToolManagerInterface*>(sceneTools));
        Command(c.button)->validateAction();
        EXPECT_TRUE(Command(c.button)->GetAction()->isChecked());
    }

    // A drag over the empty corner of the camera view is the select tool's (a selection
    // rectangle, no step), not a brush stroke.
    ASSERT_NO_FATAL_FAILURE(Choose("OnBrushTool"));
    ASSERT_NO_FATAL_FAILURE(Press("sceneSelectTool"));
    const std::size_t steps = history.GetUndoCount();
    const QPoint from(12, 12);
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 4; ++step) QTest::mouseMove(canvas, from + QPoint(10 * step, 6 * step));
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, from + QPoint(40, 24));
    QApplication::processEvents();
    EXPECT_EQ(history.GetUndoCount(), steps);
}

}  // namespace scene_tools_after_the_brush_test
