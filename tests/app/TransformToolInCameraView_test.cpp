// The static transform tool on the main window's camera view, driven as a user drives it: the
// tool chosen on the scene toolbar, a first press on a drawing element selects it, a second
// press and drag moves it by the drag as one undo step, the Edit menu's Undo and Redo give its
// offsets back and forth, and the camera view's context menu flips it. The pictures after each
// step are kept with the test artifacts.
#include "app/CViewHolder.h"
#include "app/JyxApplication.h"
#include "app/WqApplication.h"
#include "tests/app/AppFirstRunSupport.h"
#include "tests/app/AppTestScenes.h"
#include "tests/app/AppTestSupport.h"

#include "commands/DC_UpdateElementCommand.h"
#include "drawing/render/GR_GraphicOps.h"
#include "gui/GUT_ToolBar.h"
#include "gui/command/GUT_Action.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"
#include "canvas/VL_View.h"
#include "canvas/VS_Matrix4.h"
#include "render/views/CScrollDrawView.h"
#include "sceneplanning/SP_ScenePlanningToolManager.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_PegLevelBase.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QContextMenuEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <cmath>

namespace transform_tool_in_camera_view_test {

class TransformToolInTheCameraView : public AppRunTest {};

// Opens the canvas's context menu at the point and chooses the item of the command in its
// sub-menu; whether the item was there and enabled.
bool ChooseFromContextMenu(JyxApplication& application, QWidget* canvas, QPoint at, const char* submenu,
                           const char* id) {
    GUT_Action* command = application.GetActionTable().FindAction(QString::fromLatin1(id));
    if (command == nullptr) return false;
    QAction* wanted = command->GetAction();
    bool chosen = false;
    // The menu runs an event loop of its own until it closes: the choice is made from a timer
    // inside it.
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, canvas, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return;
        poll.stop();
        for (QAction* entry : menu->actions()) {
            if (entry->menu() == nullptr || entry->text() != QLatin1String(submenu)) continue;
            emit entry->menu()->aboutToShow();
            for (QAction* item : entry->menu()->actions()) {
                if (item != wanted || !item->isEnabled()) continue;
                chosen = true;
                item->trigger();
            }
        }
        menu->close();
    });
    poll.start();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, canvas->mapToGlobal(at));
    QApplication::sendEvent(canvas, &event);
    poll.stop();
    QApplication::processEvents();
    return chosen;
}

// One drawing element, a filled square of 500 units across at the origin, exposed at frames 0
// to 23 and unselected; its id.
std::int32_t BuildScene(CAnimationSetObj& project) {
    const std::int32_t id = AddSquareElement(project, CM_ColorRGBA(200, 40, 40, 255));
    CDopeSheetObj& scene = *project.GetCurrentScene();
    AS_CompositionOrder& order = *scene.GetCompositionOrder();
    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    cell.Reset(&scene, &order);
    cell.SetCurrentCell(0, 1, order.GetViewPosition(1, id).index);
    cell.ClearSelection();
    AS_DopeSheetUpdateData added;
    added.kind = 1;
    added.code = AS_DopeSheetUpdateData::kCodeLevelsAdded;
    project.GetNotifProxy()->NotifyObservers(nullptr, added);
    return id;
}

// The offsets of the element's peg side.
struct Offsets {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const Offsets&) const = default;
};

Offsets OffsetsOf(AS_DopeSheetLevelObj& element) {
    const AS_PegLevelBase* peg = AS_GetPegSide(&element);
    return peg != nullptr ? Offsets{peg->GetOffsetX(), peg->GetOffsetY()} : Offsets{};
}

// The x extent of a unit along the element's own x axis, in the scene at the frame: negative
// once the element is mirrored left to right.
double MirrorSign(const AS_DopeSheetLevelObj& element, std::int32_t frame) {
    VS_Matrix4 own = VS_Matrix4::MakeIdentity();
    element.GetMatrixAtFrame(own, frame);
    VS_Matrix4 parents = VS_Matrix4::MakeIdentity();
    AS_ComputeCurrentLevelMatrix(parents, frame, &element);
    VS_Matrix4 toWorld;
    toWorld.SetProduct(own, parents);
    return toWorld.TransformPoint(VS_Vec3{100, 0, 0}).x - toWorld.TransformPoint(VS_Vec3{}).x;
}

TEST_F(TransformToolInTheCameraView, ASecondPressDragsTheElementAsOneStepThatTheEditMenuUndoesAndRedoes) {
    ProgramRun run;
    WqApplication& application = run.application;
    ASSERT_TRUE(RunUntilLong([&] { return application.GetDocument() != nullptr; }));
    QMainWindow* window = application.GetMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    CAnimationSetObj* project = application.GetProject();
    ASSERT_NE(project, nullptr);
    const std::int32_t id = BuildScene(*project);
    AS_DopeSheetLevelObj* element = project->GetCurrentScene()->GetLevel(id);
    ASSERT_NE(element, nullptr);
    UT_CommandHistory* history = project->GetCommandHistory();
    ASSERT_NE(history, nullptr);
    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();

    CViewHolder* holder = nullptr;
    QWidget* canvas = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowCameraViewTakingInput(application, holder, canvas));
    SP_ScenePlanningToolManager* tools = application.GetSceneToolManager();
    ASSERT_NE(tools, nullptr);

    // The static transform tool, from its toolbar button.
    auto* bar = window->findChild<GUT_ToolBar*>(QStringLiteral("sceneToolsBar"), Qt::FindDirectChildrenOnly);
    ASSERT_NE(bar, nullptr);
    QAction* toolAction = application.GetActionTable().FindAction(QStringLiteral("sceneStaticTransformTool"))->GetAction();
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(toolAction));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(RunUntil([&] { return button->isEnabled(); }));
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(tools->IsActive());
    ASSERT_EQ(tools->GetCurrentToolId(), SP_ScenePlanningToolManager::kStaticTransformTool);

    // The element's centre on the canvas.
    GR_GraphicOps* context = holder->canvasView->GetGraphicOps();
    ASSERT_NE(context, nullptr);
    QApplication::processEvents();
    const VS_Vec3 origin = context->WorldToScreen3d(VS_Vec3{});
    const QPoint centre(static_cast<int>(std::lround(origin.x)), static_cast<int>(std::lround(origin.y)));
    ASSERT_TRUE(canvas->rect().contains(centre)) << centre.x() << ", " << centre.y();
    canvas->setFocus();
    KeepWidgetPicture(window, QStringLiteral("transform-tool-1-before.png"), 100);

    // The first press selects the element and moves nothing.
    const std::size_t steps = history->GetUndoCount();
    QTest::mouseMove(canvas, centre);
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, centre);
    ASSERT_TRUE(cell.IsLevelSelected(id)) << "the press on the element's body picked nothing";
    EXPECT_EQ(history->GetUndoCount(), steps);
    EXPECT_EQ(OffsetsOf(*element), Offsets{});
    KeepWidgetPicture(window, QStringLiteral("transform-tool-2-selected.png"), 100);

    // The second press and a drag move it by the drag, one step.
    const QPoint drag(60, -40);
    const float depth = origin.z;
    const VS_Vec3 from = context->ScreenToWorld3d(VS_Vec3{static_cast<float>(centre.x()), static_cast<float>(centre.y()), depth});
    const VS_Vec3 to = context->ScreenToWorld3d(
        VS_Vec3{static_cast<float>(centre.x() + drag.x()), static_cast<float>(centre.y() + drag.y()), depth});
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, centre);
    for (int step = 1; step <= 6; ++step) QTest::mouseMove(canvas, centre + drag * step / 6);
    QTest::qWait(50);
    KeepWidgetPicture(window, QStringLiteral("transform-tool-3-dragging.png"), 100);
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, centre + drag);
    ASSERT_EQ(history->GetUndoCount(), steps + 1);
    EXPECT_EQ(history->GetUndoLabel(), UT_GetLocalizedString("IDS_SC_TRANSFORM", "SceneCmd_Strings"));
    const Offsets moved = OffsetsOf(*element);
    EXPECT_NEAR(moved.x, to.x - from.x, 0.5);
    EXPECT_NEAR(moved.y, to.y - from.y, 0.5);
    EXPECT_GT(moved.x, 0.0);
    EXPECT_GT(moved.y, 0.0);  // up the screen is up the scene
    EXPECT_TRUE(cell.IsLevelSelected(id));
    KeepWidgetPicture(window, QStringLiteral("transform-tool-4-moved.png"), 100);

    // Edit > Undo gives the offsets back, Edit > Redo moves it again.
    ASSERT_NO_FATAL_FAILURE(ChooseFromMenuBar(application, "editUndo"));
    EXPECT_EQ(OffsetsOf(*element), Offsets{});
    EXPECT_EQ(history->GetUndoCount(), steps);
    KeepWidgetPicture(window, QStringLiteral("transform-tool-5-undone.png"), 100);
    ASSERT_NO_FATAL_FAILURE(ChooseFromMenuBar(application, "editRedo"));
    EXPECT_EQ(OffsetsOf(*element), moved);
    EXPECT_EQ(history->GetUndoCount(), steps + 1);
    KeepWidgetPicture(window, QStringLiteral("transform-tool-6-redone.png"), 100);

    // The context menu's horizontal flip on a current element flips the element itself, as one
    // step, which Undo takes back.
    const std::int32_t frame = cell.GetCurrentFrame();
    ASSERT_GT(MirrorSign(*element, frame), 0.0);
    ASSERT_TRUE(ChooseFromContextMenu(application, canvas, centre, "Transform", "sceneFlipHorizontal"));
    EXPECT_EQ(history->GetUndoCount(), steps + 2);
    EXPECT_EQ(history->GetUndoLabel(), DC_UpdateElementCommand::GetLabel(DC_ElementChange::kFlipHorizontal));
    EXPECT_LT(MirrorSign(*element, frame), 0.0);
    KeepWidgetPicture(window, QStringLiteral("transform-tool-7-flipped.png"), 100);
    ASSERT_NO_FATAL_FAILURE(ChooseFromMenuBar(application, "editUndo"));
    EXPECT_GT(MirrorSign(*element, frame), 0.0);
    EXPECT_EQ(OffsetsOf(*element), moved);
    application.OnQuit();
}

}  // namespace transform_tool_in_camera_view_test
