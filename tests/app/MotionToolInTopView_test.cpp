// The motion tool on the main window's top view: Alt-clicks on a peg's motion path add key
// frames at whole frames; a point copied, another selected, and paste special through the
// real dialog with only the north-south box ticked changes only that point's north-south
// position, as one undo step. The pictures after each step are kept with the test artifacts.
#include "app/JyxApplication.h"
#include "app/WqApplication.h"
#include "tests/app/AppFirstRunSupport.h"
#include "tests/app/AppTestSupport.h"

#include "render/views/CPasteSpecialDialogs.h"

#include "commands/SP_ToolContext.h"
#include "drawing/render/GR_GraphicOps.h"
#include "functions/C3DFunction.h"
#include "functions/C3DFunctionPoint.h"
#include "gui/UI_OKCancelButtons.h"
#include "platform/UT_CommandHistory.h"
#include "canvas/VL_View.h"
#include "sceneplanning/SP_ScenePlanningToolManager.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_CellIteratorObserverData.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_PegLevelBase.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <cmath>

namespace motion_tool_top_view_test {

class MotionToolInTopView : public AppRunTest {};

// An Alt-click given to the current tool on the top view. The hosted views' pick does not
// find the levels yet: the click goes to the tool through the manager's context without the
// manager, so the press works on the peg the test selected.
void AltClick(SP_ScenePlanningToolManager& tools, JyxApplication& application, QPoint at) {
    CCanvasView* view = application.GetViewHolder(JyxApplication::kTopView)->canvasView;
    SP_ToolContext ctx = tools.GetToolContext();
    ctx.manager = nullptr;
    ctx.view = view->GetView();
    ctx.viewType = ctx.view->GetViewType();
    ctx.graphicOps = view->GetGraphicOps();
    ctx.canvasObjects = view->GetCanvasObjList();
    const PL_KeyModifiers alt = PL_KeyModifiers::FromBits(PL_KeyModifiers::kAlt);
    SP_SceneToolInterface& tool = *tools.GetCurrentTool();
    tool.OnPointerPress(ctx, alt, UT_Point{at.x(), at.y()}, 1.0f);
    tool.OnPointerRelease(ctx, alt, UT_Point{at.x(), at.y()});
    QTest::qWait(50);
}

void SelectPeg(AS_DopeSheetLevelObj& level) {
    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    cell.SelectLevel(level);
    const AS_ViewPosition column = cell.GetCompositionOrder()->GetViewPosition(1, level.GetId());
    cell.SetCurrentCell(cell.GetCurrentFrame(), column.kind, column.index);
    cell.NotifyObservers(nullptr, {AS_CellIteratorObserverData::kMoved, -1});
}

TEST_F(MotionToolInTopView, AltClicksAddKeyFramesAndPasteSpecialTakesOnlyTheNorthSouthPosition) {
    ProgramRun run;
    WqApplication& application = run.application;
    ASSERT_NO_FATAL_FAILURE(WaitForTheActiveMainWindow(application));
    QMainWindow* window = application.GetMainWindow();
    CAnimationSetObj* project = application.GetProject();
    ASSERT_NE(project, nullptr);

    // A peg whose path runs straight from east-west -300 to +300 over 24 frames.
    CDopeSheetObj& scene = *project->GetCurrentScene();
    auto made = CreatePegLevel(u"Walker", scene.NewLevelId(), 24);
    AS_PegLevelObj* pegLevel = made.get();
    scene.AddLevel(std::move(made));
    AS_PegLevelBase& peg = *AS_GetPegSide(pegLevel);
    C3DFunction& path = *peg.GetMotionPath();
    (void)path.SetPointPosition(0, C3DPoint(-300.0, 0.0, 0.0));
    (void)path.SetPointPosition(static_cast<std::int16_t>(path.GetPoints().size() - 1), C3DPoint(300.0, 0.0, 0.0));
    path.Rebuild(true);
    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    cell.Reset(&scene, scene.GetCompositionOrder());
    cell.ClearSelection();
    AS_DopeSheetUpdateData added;
    added.kind = 1;
    added.code = AS_DopeSheetUpdateData::kCodeLevelsAdded;
    project->GetNotifProxy()->NotifyObservers(nullptr, added);
    SP_ScenePlanningToolManager* tools = application.GetSceneToolManager();
    ASSERT_NE(tools, nullptr);
    UT_CommandHistory& history = *project->GetCommandHistory();

    QWidget* top = ShowViewCanvasForInput(application, "viewSwitchToTop", JyxApplication::kTopView);
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(TriggerCommandAction(application, "sceneMotionTool"));
    ASSERT_EQ(tools->GetCurrentToolId(), SP_ScenePlanningToolManager::kMotionTool);
    SelectPeg(*pegLevel);
    top->update();
    KeepWidgetPicture(window, QStringLiteral("motion-tool-1-path.png"), 100);

    // Two Alt-clicks near frames 6 and 16 of the path: key frames at exactly those frames.
    GR_GraphicOps* context = application.GetViewHolder(JyxApplication::kTopView)->canvasView->GetGraphicOps();
    for (const double t : {6.3, 15.8}) {
        const C3DPoint p = path.Evaluate(t);
        const VS_Vec3 s = context->WorldToScreen3d(VS_Vec3{static_cast<float>(p.x), static_cast<float>(p.y),
                                                           static_cast<float>(p.z)});
        const QPoint at(static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y)));
        ASSERT_TRUE(top->rect().contains(at)) << at.x() << "," << at.y();
        SelectPeg(*pegLevel);
        const std::size_t steps = history.GetUndoCount();
        AltClick(*tools, application, at);
        EXPECT_EQ(history.GetUndoCount(), steps + 1);
        // The new point is the selected one: a key frame on a whole frame near the click.
        const C3DFunctionPoint* added = cell.GetSelectedPathPoint();
        ASSERT_NE(added, nullptr) << t;
        EXPECT_TRUE(added->IsKeyFrame());
        EXPECT_EQ(added->GetFrame(), std::floor(added->GetFrame()));
        EXPECT_NEAR(added->GetFrame(), t, 1.5);
    }
    ASSERT_EQ(path.GetPoints().size(), 4U);
    top->update();
    KeepWidgetPicture(window, QStringLiteral("motion-tool-2-key-frames.png"), 100);

    // Copy the point at frame 6, lifted north by 150; paste only its north-south onto frame 16.
    (void)path.SetPointPosition(1, C3DPoint(path.GetPoint(1)->x, 150.0, path.GetPoint(1)->z));
    (void)cell.SelectPathPoint(*pegLevel, 1);
    tools->copy();
    (void)cell.SelectPathPoint(*pegLevel, 2);
    const C3DPoint before = path.GetPoint(2)->GetPosition();
    const std::size_t steps = history.GetUndoCount();
    bool answered = false;
    QTimer::singleShot(300, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr) return;
        for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
            if (box->isEnabled() && box->isChecked() != (box->objectName() == QStringLiteral("m_chMotionNS"))) box->click();
        KeepWidgetPicture(dialog, QStringLiteral("motion-tool-3-paste-special.png"), 100);
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->isDefault() || button->objectName().contains(QStringLiteral("OK"), Qt::CaseInsensitive)) {
                answered = true;
                button->click();
                return;
            }
        }
    });
    ASSERT_TRUE(TriggerCommandAction(application, "editPasteSpecial"));
    EXPECT_TRUE(answered);
    EXPECT_EQ(history.GetUndoCount(), steps + 1);
    const C3DPoint after = path.GetPoint(2)->GetPosition();
    EXPECT_NEAR(after.y, 150.0, 1e-3);
    EXPECT_NEAR(after.x, before.x, 1e-6);
    EXPECT_NEAR(after.z, before.z, 1e-6);
    top->update();
    KeepWidgetPicture(window, QStringLiteral("motion-tool-4-pasted.png"), 100);
    application.OnQuit();
}

}  // namespace motion_tool_top_view_test
