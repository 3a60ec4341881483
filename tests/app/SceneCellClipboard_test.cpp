// The cell clipboard of the scene views in the main window: with the camera view active, the
// edit menu's copy takes the current element's cell at frame 3 and its paste puts it at frame
// 8; the element then shows the same drawing at both frames, and the paste is one undo step.
// The picture after the paste is kept with the test artifacts.
#include "app/CViewHolder.h"
#include "app/JyxApplication.h"
#include "app/WqApplication.h"
#include "tests/app/AppFirstRunSupport.h"
#include "tests/app/AppTestSupport.h"
#include "tests/scene/SquareDrawing.h"

#include "commands/DC_DopeClipboard.h"
#include "render/views/CScrollDrawView.h"
#include "sceneplanning/SP_ScenePlanningToolManager.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CellIteratorObserverData.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorDrawingObj.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"

#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QMainWindow>

#include <gtest/gtest.h>

namespace scene_cell_clipboard_test {

constexpr std::int32_t kSceneView = 1;

class SceneCellClipboardInTheMainWindow : public AppRunTest {};

// The half side of the square a drawing shows; -1 without one.
double HalfSide(AS_DopeSheetDrawingObj* drawing) {
    auto* content = drawing != nullptr ? dynamic_cast<GR_VectorDrawingObj*>(drawing->GetDrawing()) : nullptr;
    if (content == nullptr || content->GetFirstLayerNode() == nullptr) return -1.0;
    const GR_BoundingBox box = content->GetFirstLayerNode()->GetLayer()->GetBoundingBox();
    return (box.GetXMax() - box.GetXMin()) / 2.0;
}

// The first drawing element of the scene; null without one.
AS_DrawingLevelObj* FirstDrawingLevel(CDopeSheetObj& scene) {
    AS_CompositionOrder* order = scene.GetCompositionOrder();
    for (std::int32_t i = 0; i < order->GetViewCount(kSceneView); ++i)
        if (auto* level = dynamic_cast<AS_DrawingLevelObj*>(order->GetViewLevel({kSceneView, i}))) return level;
    return nullptr;
}

TEST_F(SceneCellClipboardInTheMainWindow, ACellCopiedAtFrame3InTheCameraViewIsPastedAtFrame8) {
    ProgramRun run;
    WqApplication& application = run.application;
    ASSERT_TRUE(RunUntilLong([&] { return application.GetDocument() != nullptr; }));
    QMainWindow* window = application.GetMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    CViewHolder* holder = nullptr;
    QWidget* canvas = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowCameraViewTakingInput(application, holder, canvas));
    SP_ScenePlanningToolManager* tools = application.GetSceneToolManager();
    ASSERT_NE(tools, nullptr);
    ASSERT_TRUE(TriggerCommandAction(application, "sceneStaticTransformTool"));
    ASSERT_TRUE(tools->IsActive());

    // The element shows a drawing of its own at each of the frames 0 to 9.
    CAnimationSetObj* project = application.GetProject();
    ASSERT_NE(project, nullptr);
    CDopeSheetObj* scene = project->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    AS_DrawingLevelObj* level = FirstDrawingLevel(*scene);
    ASSERT_NE(level, nullptr);
    const UT_UniqueId color = AddSolidColor(*project->GetPaletteList(), {20, 120, 220, 255});
    for (std::int32_t f = 0; f < 10; ++f) {
        AS_DopeSheetDrawingObj* drawing = level->NewDrawingAuto();
        drawing->SetDrawing(MakeSquareDrawing(color, 200.0 + 100.0 * f));
        level->SetCell(drawing->GetId(), f);
    }
    const std::int32_t column = scene->GetCompositionOrder()->GetViewPosition(kSceneView, level->GetId()).index;
    AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
    QGuiApplication::clipboard()->clear();

    canvas->setFocus();
    cells.ClearSelection();
    cells.SetCurrentCell(3, kSceneView, column);
    cells.NotifyObservers(nullptr, {AS_CellIteratorObserverData::kMoved, -1});
    const std::int32_t copied = level->GetDrawingIdAtFrame(3);
    ASSERT_TRUE(TriggerCommandAction(application, "editCopy"));
    ASSERT_TRUE(RunUntilLong([] { return DC_IsDopeClipboardDataAvailable(); }));

    cells.SetCurrentCell(8, kSceneView, column);
    cells.NotifyObservers(nullptr, {AS_CellIteratorObserverData::kMoved, -1});
    const std::size_t steps = project->GetCommandHistory()->GetUndoCount();
    // The paste goes to the view that the paste action's last update chose: the camera view.
    ASSERT_TRUE(RunUntilLong([&] {
        if (project->GetCommandHistory()->GetUndoCount() == steps) (void)TriggerCommandAction(application, "editPaste");
        return project->GetCommandHistory()->GetUndoCount() == steps + 1;
    }));
    EXPECT_EQ(project->GetCommandHistory()->GetUndoLabel(), UT_GetLocalizedString("IDS_DC_PASTE", "DC_Strings"));
    AS_DopeSheetDrawingObj* at3 = level->GetDrawingAtFrame(3);
    AS_DopeSheetDrawingObj* at8 = level->GetDrawingAtFrame(8);
    ASSERT_NE(at3, nullptr);
    ASSERT_NE(at8, nullptr);
    EXPECT_EQ(at3->GetId(), copied);
    EXPECT_NE(at8->GetId(), copied);  // pasted as a drawing of its own
    // The same artwork at both frames; frame 9 kept its own (overwritten, nothing inserted).
    EXPECT_DOUBLE_EQ(HalfSide(at8), HalfSide(at3));
    EXPECT_DOUBLE_EQ(HalfSide(level->GetDrawingAtFrame(9)), 1100.0);
    QTest::qWait(100);
    KeepWidgetPicture(window, QStringLiteral("scene-cell-clipboard-pasted-at-8.png"));
    application.OnQuit();
}

}  // namespace scene_cell_clipboard_test
