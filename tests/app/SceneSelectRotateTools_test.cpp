// The select and rotate tools on the main window's scene views, driven by the mouse: over a
// peg carrying a square drawing element, the select tool drags the peg in the top view (east-
// west and front-back change, north-south does not) and then in the camera view (east-west
// and north-south change, front-back does not); the rotate tool turns the element by about 45
// degrees with its handle, pressed and dragged with the mouse. Each press lands where the view's
// own pick finds the peg or the element; the top view's move is undone first, so that the element
// is back inside the camera field when the camera view is clicked. Each gesture is one undo step. The pictures after each step are kept with the test
// artifacts.
#include "app/JyxApplication.h"
#include "app/WqApplication.h"
#include "tests/app/AppFirstRunSupport.h"
#include "tests/app/AppTestSupport.h"
#include "tests/scene/SquareDrawing.h"

#include "sceneplanning/SP_CanvasRotateTool.h"
#include "sceneplanning/SP_PickableFramePointObj.h"
#include "sceneplanning/SP_PickableLevelObj.h"

#include "commands/DC_InteractiveRotateCommand.h"
#include "commands/SPO_SettingsMgr.h"
#include "drawing/render/GR_GraphicOps.h"
#include "platform/UT_CommandHistory.h"
#include "canvas/VL_View.h"
#include "render/views/CSceneView.h"
#include "sceneplanning/SP_ScenePlanningToolManager.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CellIteratorObserverData.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_PegLevelBase.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QMainWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>

namespace scene_select_rotate_tools_test {

class SceneSelectRotateTools : public AppRunTest {};

// The screen point of a world point in a view, as the last painting left its projection.
QPoint OnScreen(JyxApplication& application, JyxApplication::ViewWindow which, const VS_Vec3& world) {
    GR_GraphicOps* context = application.GetViewHolder(which)->canvasView->GetGraphicOps();
    const VS_Vec3 s = context->WorldToScreen3d(world);
    return {static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y))};
}

// A press, some moves and a release of the left button on a view's canvas, as the user gives
// them.
void Drag(QWidget* canvas, QPoint from, QPoint to, int steps = 6) {
    QTest::mouseMove(canvas, from);
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= steps; ++i) QTest::mouseMove(canvas, from + (to - from) * i / steps);
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, to);
    QTest::qWait(50);
}

// The level a pickable stands for: an element, a peg's path or one of its marks.
const AS_DopeSheetLevelObj* LevelOf(SP_PickableObj* picked) {
    if (const auto* level = dynamic_cast<const SP_PickableLevelObj*>(picked)) return level->GetLevel();
    if (const auto* mark = dynamic_cast<const SP_PickableFramePointObj*>(picked)) return mark->GetLevel();
    return nullptr;
}

// The canvas point nearest to the given one, within the reach, where the view's own pick finds
// the level; none when it finds it nowhere there.
std::optional<QPoint> WherePicked(JyxApplication& application, JyxApplication::ViewWindow which,
                                  const AS_DopeSheetLevelObj* level, QPoint around, int reach = 60) {
    auto* view = dynamic_cast<CSceneView*>(application.GetViewHolder(which)->canvasView);
    if (view == nullptr) return std::nullopt;
    std::optional<QPoint> best;
    for (int dy = -reach; dy <= reach; dy += 2) {
        for (int dx = -reach; dx <= reach; dx += 2) {
            if (best.has_value() && dx * dx + dy * dy >= QPoint::dotProduct(*best - around, *best - around)) continue;
            const QPoint at = around + QPoint(dx, dy);
            if (LevelOf(view->Pick(UT_Point{at.x(), at.y()}, false)) == level) best = at;
        }
    }
    return best;
}

// Where the peg places its children at the frame: its path position plus its offsets.
C3DPoint Placed(const AS_PegLevelBase& peg, std::int32_t frame) {
    C3DPoint position;
    (void)peg.GetPosition(position, frame);
    return {static_cast<float>(position.x + peg.GetOffsetX()), static_cast<float>(position.y + peg.GetOffsetY()),
            static_cast<float>(position.z + peg.GetOffsetZ())};
}

// Makes the level the selection and the current column, as a click on it would.
void Select(AS_DopeSheetLevelObj& level) {
    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    cell.SelectLevel(level);
    const AS_ViewPosition column = cell.GetCompositionOrder()->GetViewPosition(1, level.GetId());
    cell.SetCurrentCell(cell.GetCurrentFrame(), column.kind, column.index);
    cell.NotifyObservers(nullptr, {AS_CellIteratorObserverData::kMoved, -1});
}

struct Scene {
    AS_PegLevelBase* peg = nullptr;
    AS_DopeSheetLevelObj* pegLevel = nullptr;
    AS_DopeSheetLevelObj* element = nullptr;
};

// A peg at the origin carrying a square drawing element, 600 units wide.
Scene BuildScene(CAnimationSetObj& project) {
    CDopeSheetObj& scene = *project.GetCurrentScene();
    const UT_UniqueId color = AddSolidColor(*project.GetPaletteList(), CM_ColorRGBA(20, 120, 40, 255));
    auto peg = CreatePegLevel(u"Carrier", scene.NewLevelId(), 24);
    Scene built;
    built.peg = peg.get();
    built.pegLevel = peg.get();
    const std::int32_t pegId = peg->GetId();
    scene.AddLevel(std::move(peg));
    AS_CompositionOrder& order = *scene.GetCompositionOrder();
    auto element = AS_VectorGraphicLevelObj::Create(u"Square", scene.NewLevelId());
    AS_DopeSheetDrawingObj* drawing = element->NewDrawingNamed(u"1");
    drawing->SetDrawing(MakeSquareDrawing(color, 300));
    element->SetCells(drawing->GetId(), 0, 24);
    built.element = element.get();
    const std::int32_t id = element->GetId();
    scene.AddLevel(std::move(element));
    (void)order.Reparent(order.FindLevelIndex(id), order.FindLevelIndex(pegId));
    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    cell.Reset(&scene, &order);
    cell.ClearSelection();
    cell.SetCurrentFrame(2);
    AS_DopeSheetUpdateData added;
    added.kind = 1;
    added.code = AS_DopeSheetUpdateData::kCodeLevelsAdded;
    project.GetNotifProxy()->NotifyObservers(nullptr, added);
    return built;
}

TEST_F(SceneSelectRotateTools, TheSelectToolDragsAPegInTheTopAndCameraViewsAndTheRotateToolTurnsAnElement) {
    ProgramRun run;
    WqApplication& application = run.application;
    ASSERT_NO_FATAL_FAILURE(WaitForTheActiveMainWindow(application));
    QMainWindow* window = application.GetMainWindow();
    CAnimationSetObj* project = application.GetProject();
    ASSERT_NE(project, nullptr);
    const Scene scene = BuildScene(*project);
    SP_ScenePlanningToolManager* tools = application.GetSceneToolManager();
    ASSERT_NE(tools, nullptr);
    UT_CommandHistory& history = *project->GetCommandHistory();
    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();

    const std::int32_t frame = cell.GetCurrentFrame();

    // The top view: east-west and front-back follow the pointer, north-south stays.
    QWidget* top = ShowViewCanvasForInput(application, "viewSwitchToTop", JyxApplication::kTopView);
    ASSERT_NE(top, nullptr);
    // The select tool cannot be chosen over a transform tool (the first start's tool): the
    // rotate tool first.
    ASSERT_TRUE(TriggerCommandAction(application, "sceneRotateTool"));
    ASSERT_TRUE(TriggerCommandAction(application, "sceneSelectTool"));
    ASSERT_EQ(tools->GetCurrentToolId(), SP_ScenePlanningToolManager::kSelectTool);
    KeepWidgetPicture(window, QStringLiteral("select-rotate-1-top-before.png"), 100);
    std::size_t steps = history.GetUndoCount();
    const QPoint origin = OnScreen(application, JyxApplication::kTopView, VS_Vec3{});
    ASSERT_TRUE(top->rect().contains(origin)) << origin.x() << "," << origin.y();
    const std::optional<QPoint> onPeg = WherePicked(application, JyxApplication::kTopView, scene.pegLevel, origin);
    ASSERT_TRUE(onPeg.has_value()) << "the top view's pick finds the peg near its place";
    const C3DPoint before = Placed(*scene.peg, frame);
    Drag(top, *onPeg, *onPeg + QPoint(60, 40));
    EXPECT_EQ(cell.GetCurrentLevel(), scene.pegLevel);
    EXPECT_EQ(history.GetUndoCount(), steps + 1);
    const C3DPoint moved = Placed(*scene.peg, frame);
    EXPECT_NE(moved.x, before.x);
    EXPECT_NE(moved.z, before.z);
    EXPECT_EQ(moved.y, before.y);
    KeepWidgetPicture(window, QStringLiteral("select-rotate-2-top-dragged.png"), 100);

    // The camera view: east-west and north-south follow, front-back stays.
    QWidget* camera = ShowViewCanvasForInput(application, "viewSwitchToCamera", JyxApplication::kCameraView);
    ASSERT_NE(camera, nullptr);
    KeepWidgetPicture(window, QStringLiteral("select-rotate-3-camera-before.png"), 100);
    // The top view's move undone, the element is back inside the camera field.
    ASSERT_TRUE(history.Undo());
    ASSERT_EQ(Placed(*scene.peg, frame).x, before.x);
    camera->update();
    QTest::qWait(100);
    steps = history.GetUndoCount();
    // A click on the element picks it; the drag then moves the element's level as picked.
    const QPoint placed = OnScreen(application, JyxApplication::kCameraView, VS_Vec3{before.x, before.y, before.z});
    ASSERT_TRUE(camera->rect().contains(placed)) << placed.x() << "," << placed.y();
    const std::optional<QPoint> onElement =
        WherePicked(application, JyxApplication::kCameraView, scene.element, placed);
    ASSERT_TRUE(onElement.has_value()) << "the camera view's pick finds the element where it is drawn";
    const C3DPoint pegBefore = Placed(*scene.peg, frame);
    const C3DPoint elementBefore = Placed(*AS_GetPegSide(scene.element), frame);
    Drag(camera, *onElement, *onElement + QPoint(-50, 30));
    // The press selects the level the pick found or the peg that carries it; the drag moves
    // what it selected.
    AS_DopeSheetLevelObj* dragged = cell.GetCurrentLevel();
    ASSERT_TRUE(dragged == scene.element || dragged == scene.pegLevel);
    EXPECT_EQ(history.GetUndoCount(), steps + 1);
    const C3DPoint start = dragged == scene.pegLevel ? pegBefore : elementBefore;
    const C3DPoint after = Placed(*AS_GetPegSide(dragged), frame);
    EXPECT_NE(after.x, start.x);
    EXPECT_NE(after.y, start.y);
    EXPECT_EQ(after.z, start.z);
    KeepWidgetPicture(window, QStringLiteral("select-rotate-4-camera-dragged.png"), 100);

    Select(*scene.element);
    // The rotate tool on the element: its handle turned by 45 degrees about the pivot.
    ASSERT_TRUE(TriggerCommandAction(application, "sceneRotateTool"));
    ASSERT_EQ(tools->GetCurrentToolId(), SP_ScenePlanningToolManager::kRotateTool);
    auto* rotate = dynamic_cast<SP_CanvasRotateTool*>(tools->GetCurrentTool());
    ASSERT_NE(rotate, nullptr);
    camera->update();
    ASSERT_TRUE(RunUntilLong([&] { return rotate->GetCommand() != nullptr; }));
    QTest::qWait(200);
    KeepWidgetPicture(window, QStringLiteral("select-rotate-5-rotate-handles.png"), 100);
    const C3DPoint h = rotate->GetCommand()->GetHandleStart();
    C3DPoint p;
    (void)rotate->GetCommand()->GetPivot(p);
    const QPoint handle = OnScreen(application, JyxApplication::kCameraView, VS_Vec3{h.x, h.y, h.z});
    const QPoint pivot = OnScreen(application, JyxApplication::kCameraView, VS_Vec3{p.x, p.y, p.z});
    const double a = std::numbers::pi / 4.0;
    const double dx = handle.x() - pivot.x();
    const double dy = handle.y() - pivot.y();
    ASSERT_GT(std::hypot(dx, dy), 10.0);
    // Counter-clockwise on the screen (y grows downwards).
    const QPoint turned(pivot.x() + static_cast<int>(std::lround(dx * std::cos(a) + dy * std::sin(a))),
                        pivot.y() + static_cast<int>(std::lround(-dx * std::sin(a) + dy * std::cos(a))));
    steps = history.GetUndoCount();
    // Several moves: the turn follows the pointer whether or not the view paints between them.
    Drag(camera, handle, turned);
    EXPECT_EQ(history.GetUndoCount(), steps + 1);
    auto* turnedSide = AS_GetPegSide(scene.element);
    ASSERT_NE(turnedSide, nullptr);
    EXPECT_NEAR(turnedSide->GetRotationAt(frame) + turnedSide->GetRotationOffset(), -45.0, 3.0);
    KeepWidgetPicture(window, QStringLiteral("select-rotate-6-rotated.png"), 100);
    application.OnQuit();
}

}  // namespace scene_select_rotate_tools_test
