/*
 * Drives the select tool through clicks, drags, arrow keys and hover queries, and checks which
 * level values move, which stay exact and what reaches the undo history. Pure key mapping is
 * tested on its own; the rest runs on a fixture with a peg, its child, a lone element and a
 * camera, seen through camera, side and top views. One view at a time is made active by rewriting
 * the shared tool context, while the picked object is set on all three, so a test can change views
 * and keep its target. The global cell selection links the parts: clicks write it and key nudges
 * act on it.
 */
#include "sceneplanning/SP_CanvasSelectTool.h"

#include "sceneplanning/SP_PickableBaseLevelObj.h"
#include "sceneplanning/SP_PickableCameraLevelObj.h"
#include "sceneplanning/SP_PickableFramePointObj.h"
#include "sceneplanning/SP_PickableHandle.h"
#include "sceneplanning/SP_PickablePegLevelObj.h"

#include "tests/commands/CommandTestSupport.h"
#include "tests/sceneplanning/SceneToolTestSupport.h"

#include "commands/DC_InteractiveSelectCommand.h"
#include "functions/C3DFunction.h"
#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_PegLevelBase.h"
#include "platform/UT_LocalizedString.h"

#include <QtCore/Qt>

#include <gtest/gtest.h>

#include <memory>

namespace sp_select_tool_test {

using Tool = SP_CanvasSelectTool;

// View 1 moves in x and y, view 2 in y and z, view 3 in x and z. Alt changes up and down in view 1
// to depth but leaves left and right alone. An unknown view or key gives a zero vector.
TEST(SP_CanvasSelectToolKeys, ArrowKeysMapToTheAxesOfEachView) {
    const struct {
        std::int32_t view;
        int key;
        bool alt;
        VS_Vec3 d;
    } cases[] = {
        {1, Qt::Key_Up, false, {0, 5, 0}},     {1, Qt::Key_Down, false, {0, -5, 0}},
        {1, Qt::Key_Up, true, {0, 0, -5}},     {1, Qt::Key_Down, true, {0, 0, 5}},
        {1, Qt::Key_Right, false, {5, 0, 0}},  {1, Qt::Key_Left, true, {-5, 0, 0}},
        {2, Qt::Key_Up, false, {0, 5, 0}},     {2, Qt::Key_Right, false, {0, 0, -5}},
        {2, Qt::Key_Left, false, {0, 0, 5}},   {3, Qt::Key_Up, false, {0, 0, -5}},
        {3, Qt::Key_Down, false, {0, 0, 5}},   {3, Qt::Key_Left, false, {-5, 0, 0}},
        {4, Qt::Key_Up, false, {0, 0, 0}},     {1, Qt::Key_A, false, {0, 0, 0}},
    };
    for (const auto& test : cases) {
        const VS_Vec3 d = Tool::MapArrowKey(test.view, test.key, 5.0, test.alt);
        EXPECT_FLOAT_EQ(d.x, test.d.x) << test.view << " " << test.key;
        EXPECT_FLOAT_EQ(d.y, test.d.y) << test.view << " " << test.key;
        EXPECT_FLOAT_EQ(d.z, test.d.z) << test.view << " " << test.key;
    }
    // The step is 5 divided by the zoom, times ten with Shift: 5 * 10 / 2 = 25 in the last case.
    EXPECT_DOUBLE_EQ(Tool::NudgeStep(false, 1.0), 5.0);
    EXPECT_DOUBLE_EQ(Tool::NudgeStep(true, 1.0), 50.0);
    EXPECT_DOUBLE_EQ(Tool::NudgeStep(true, 2.0), 25.0);
}

// A select tool whose Shift and Alt keys the test holds.
class TestTool : public SP_CanvasSelectTool {
public:
    // Read for key nudges, since OnKeyPress has no modifier argument. The drag tests pass Shift
    // and Alt with the pointer events instead and leave these flags false.
    bool shift = false;
    bool alt = false;

protected:
    [[nodiscard]] bool IsShiftHeld() const override { return shift; }
    [[nodiscard]] bool IsAltHeld() const override { return alt; }
};

// A scene view without a widget for any view kind: the kind's projection over 400 x 300.
template <class View>
class FakeView : public scene_tool_test::FakeSceneView {
public:
    // Fills the inherited context from the view's own projection. The member is already
    // constructed when this body runs.
    FakeView() { typed.SetupRenderContext(context, 0.0); }
    // Gives callers the view of the chosen kind, from which UseView takes the view type.
    VL_View* GetView() override { return &typed; }
    View typed;
};

// Scene 1 of the command tests' project: a peg with a vector element below it, a second
// element on its own and a camera; a manager over a view of the test's kind.
class SelectToolTest : public CommandTest {
protected:
    SelectToolTest() : manager(project.get()) {
        pegId = AddPegLevel(1, u"Peg");
        childId = AddVectorLevel(1, u"Child");
        loneId = AddVectorLevel(1, u"Lone");
        Reparent(1, childId, pegId);
        // The camera joins the scene before the side and top views are set up again, because their
        // first setup in FakeView ran without one.
        cameraId = Scene(1).NewLevelId();
        (void)Scene(1).AddLevel(CreateCameraLevel(u"Cam", cameraId, 10, 640, 480));
        // Bound once all levels exist; the selection starts empty, so each test picks its own
        // target.
        AS_CellIteratorObservable::GetGlobal().Reset(&Scene(1), &Order(1));
        AS_CellIteratorObservable::GetGlobal().SetCurrentFrame(1);
        AS_CellIteratorObservable::GetGlobal().ClearSelection();
        // The side and top views look at the scene only with a camera.
        auto* cam = dynamic_cast<AS_CameraLevelObj*>(Level(cameraId));
        side.typed.SetCameraElement(cam);
        side.typed.SetupRenderContext(side.context, 0.0);
        top.typed.SetCameraElement(cam);
        top.typed.SetupRenderContext(top.context, 0.0);
        UseView(camera);
    }
    ~SelectToolTest() override { AS_CellIteratorObservable::GetGlobal().Reset(nullptr, nullptr); }

    // The type, graphics and view pointers in the context must describe the same view, so they are
    // replaced together. They are written after SetActiveView so that these values are the ones
    // that remain.
    void UseView(scene_tool_test::FakeSceneView& view) {
        active = &view;
        manager.SetActiveView(&view);
        ctx = &manager.GetToolContext();
        ctx->viewType = view.GetView()->GetViewType();
        ctx->graphicOps = &view.context;
        ctx->view = view.GetView();
    }
    [[nodiscard]] AS_DopeSheetLevelObj* Level(std::int32_t id) const { return Scene(1).GetLevel(id); }
    [[nodiscard]] AS_PegLevelBase& Peg(std::int32_t id) const { return *AS_GetPegSide(Level(id)); }
    // Chooses the pickable class by the kind of level, as a pick in the scene would deliver it.
    // The old pickable is destroyed, and Aim replaces the pointer in every view at once.
    void PointAt(std::int32_t id) {
        AS_DopeSheetLevelObj* level = Level(id);
        if (level->GetKind() == AS_DopeSheetLevelObj::kPeg)
            pickable = std::make_unique<SP_PickablePegLevelObj>(level, 0);
        else if (auto* cam = dynamic_cast<AS_CameraLevelObj*>(level))
            pickable = std::make_unique<SP_PickableCameraLevelObj>(cam);
        else
            pickable = std::make_unique<SP_PickableBaseLevelObj>(level);
        Aim(pickable.get());
    }
    // Null stands for a pick that hits nothing.
    void Aim(SP_PickableObj* picked) {
        camera.picked = picked;
        side.picked = picked;
        top.picked = picked;
    }
    // With equal points no drag event is sent, which makes the gesture a plain click.
    void Gesture(Tool& tool, UT_Point from, UT_Point to, PL_KeyModifiers keys = PL_KeyModifiers()) {
        tool.OnPointerPress(*ctx, keys, from, 1.0f);
        const float pressure = 1.0f;
        if (from.x != to.x || from.y != to.y) tool.OnPointerDrag(*ctx, keys, &to, &pressure, 1);
        tool.OnPointerRelease(*ctx, keys, to);
    }
    [[nodiscard]] static UT_String Label(const char* key) { return UT_GetLocalizedString(key, "SceneCmd_Strings"); }

    std::int32_t pegId = -1;
    std::int32_t childId = -1;
    std::int32_t loneId = -1;
    std::int32_t cameraId = -1;
    FakeView<VL_CameraView> camera;
    FakeView<VL_SideView> side;
    FakeView<VL_TopView> top;
    scene_tool_test::FakeSceneView* active = nullptr;
    scene_tool_test::TestManager manager;
    SP_ToolContext* ctx = nullptr;
    std::unique_ptr<SP_PickableObj> pickable;
};

// Each view keeps one axis: the camera view front-back, the side view east-west, the top
// view north-south. One drag is one undo step that gives the old offsets back.
TEST_F(SelectToolTest, EachViewLeavesItsDepthAxisAlone) {
    const struct {
        scene_tool_test::FakeSceneView* view;
        bool x, y, z;  // which offsets change
    } cases[] = {{&camera, true, true, false}, {&side, false, true, true}, {&top, true, false, true}};
    for (const auto& test : cases) {
        UseView(*test.view);
        // Three different values other than 0 make a change on any axis visible, and setting them
        // in each pass gives every view the same start.
        Peg(pegId).SetOffsetX(11.0);
        Peg(pegId).SetOffsetY(12.0);
        Peg(pegId).SetOffsetZ(13.0);
        TestTool tool;
        PointAt(pegId);
        const std::size_t steps = History().GetUndoCount();
        // The drag goes 40 pixels right and 40 up, so both axes that the view can move receive a
        // share.
        Gesture(tool, {200, 150}, {240, 110});
        EXPECT_EQ(History().GetUndoCount(), steps + 1) << ctx->viewType;
        EXPECT_EQ(History().GetUndoLabel(), Label("IDS_SC_MOVE_PEG"));
        // Exact comparison is intended: the axis that a view leaves alone must keep its value to
        // the last bit.
        EXPECT_EQ(Peg(pegId).GetOffsetX() != 11.0, test.x) << ctx->viewType;
        EXPECT_EQ(Peg(pegId).GetOffsetY() != 12.0, test.y) << ctx->viewType;
        EXPECT_EQ(Peg(pegId).GetOffsetZ() != 13.0, test.z) << ctx->viewType;
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(Peg(pegId).GetOffsetX(), 11.0);
        EXPECT_EQ(Peg(pegId).GetOffsetZ(), 13.0);
    }
}

TEST_F(SelectToolTest, AltDragsDepthThirtyUnitsPerPixelInTheCameraViewOnly) {
    TestTool tool;
    PointAt(loneId);
    const PL_KeyModifiers alt = PL_KeyModifiers::FromBits(PL_KeyModifiers::kAlt);
    // Alt at the press is what makes this a depth drag; the command reports it before the pointer
    // has moved.
    tool.OnPointerPress(*ctx, alt, {200, 150}, 1.0f);
    ASSERT_NE(tool.GetCommand(), nullptr);
    EXPECT_TRUE(tool.GetCommand()->IsDepthDrag());
    EXPECT_EQ(tool.GetMoveCursorId(), 9);
    const UT_Point to{230, 160};
    const float pressure = 1.0f;
    tool.OnPointerDrag(*ctx, alt, &to, &pressure, 1);
    tool.OnPointerRelease(*ctx, alt, to);
    // Only the vertical travel counts. The pointer goes from y 150 to 160, so 10 pixels * 30 =
    // 300, and the 30 pixels sideways are ignored.
    EXPECT_NEAR(Peg(loneId).GetOffsetZ(), 30.0 * 10, 1e-3);
    EXPECT_EQ(Peg(loneId).GetOffsetX(), 0.0);
    EXPECT_EQ(Peg(loneId).GetOffsetY(), 0.0);
    EXPECT_EQ(History().GetUndoLabel(), Label("IDS_SC_MOVE_DRAWING"));
    // In the top view Alt is a plain drag.
    UseView(top);
    // PointAt aimed all views at the element, so it is still the target here. The movement is
    // purely horizontal, which leaves the 300 of depth from before and changes x.
    Gesture(tool, {200, 150}, {230, 150}, alt);
    EXPECT_NEAR(Peg(loneId).GetOffsetZ(), 300.0, 1e-3);
    EXPECT_NE(Peg(loneId).GetOffsetX(), 0.0);
}

TEST_F(SelectToolTest, ShiftSnapsTheDragTo15Degrees) {
    TestTool tool;
    PointAt(loneId);
    // 60 pixels across and 2 down is an angle of about 1.9 degrees. The nearest multiple of 15 is
    // 0, so the small vertical part is dropped.
    Gesture(tool, {200, 150}, {260, 152}, PL_KeyModifiers::FromBits(PL_KeyModifiers::kShift));
    EXPECT_NE(Peg(loneId).GetOffsetX(), 0.0);
    EXPECT_NEAR(Peg(loneId).GetOffsetY(), 0.0, 1e-3);  // 2 degrees off the horizontal
}

TEST_F(SelectToolTest, AClickSelectsWithoutAStep) {
    TestTool tool;
    PointAt(childId);
    // Taken before the click, to show that selecting changes neither the project state nor the
    // history.
    const std::vector<std::uint8_t> before = State();
    Gesture(tool, {200, 150}, {200, 150});
    EXPECT_TRUE(AS_CellIteratorObservable::GetGlobal().IsLevelSelected(childId));
    EXPECT_EQ(AS_CellIteratorObservable::GetGlobal().GetCurrentLevel(), Level(childId));
    EXPECT_EQ(History().GetUndoCount(), 0U);
    EXPECT_EQ(State(), before);
    EXPECT_FALSE(tool.IsBusy());
    // A press on nothing clears the selection.
    Aim(nullptr);
    Gesture(tool, {10, 10}, {10, 10});
    EXPECT_TRUE(AS_CellIteratorObservable::GetGlobal().IsSelectionEmpty());
}

TEST_F(SelectToolTest, ACameraFieldOfViewDragChangesOnlyTheFieldOfView) {
    TestTool tool;
    auto* cam = dynamic_cast<AS_CameraLevelObj*>(Level(cameraId));
    ASSERT_NE(cam, nullptr);
    // Recognisable offsets, so that a field of view drag that also moved the camera would be
    // noticed on any axis.
    cam->SetOffsets(5.0, 6.0, 700.0);
    PointAt(cameraId);
    // The camera has to be selected first, because the handle picked below carries no level of its
    // own and acts on the selection.
    Gesture(tool, {200, 150}, {200, 150});
    ASSERT_EQ(AS_CellIteratorObservable::GetGlobal().GetSelectedKinds(), AS_CellIterator::kCameraBit);
    SP_PickableHandle handle(0);
    Aim(&handle);
    EXPECT_EQ(tool.GetCursorIdForPick(*ctx, &handle), 7);
    Gesture(tool, {200, 150}, {300, 100});
    EXPECT_EQ(cam->GetEastWest(), 5.0);
    EXPECT_EQ(cam->GetNorthSouth(), 6.0);
    EXPECT_EQ(cam->GetFrontBack(), 700.0);
    // A drag on the camera itself moves it.
    PointAt(cameraId);
    // Same camera, but now picked as a level: a horizontal drag changes east-west, while
    // front-back stays as the camera view's depth axis.
    Gesture(tool, {200, 150}, {260, 150});
    EXPECT_NE(cam->GetEastWest(), 5.0);
    EXPECT_EQ(cam->GetFrontBack(), 700.0);
    EXPECT_EQ(History().GetUndoLabel(), Label("IDS_SC_MOVE_CAMERA"));
}

TEST_F(SelectToolTest, NudgesAreOneStepEachAndShiftGoesTenTimesAsFar) {
    TestTool tool;
    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    // Brings the zoom up to date before it is read, since the expected distances below are divided
    // by it.
    camera.typed.UpdateZoom();
    const double zoom = camera.typed.GetZoomFactor();
    const struct {
        std::int32_t id;
        const char* label;
    } kinds[] = {{loneId, "IDS_SC_MOVE_DRAWING"}, {pegId, "IDS_SC_MOVE_PEG"}, {cameraId, "IDS_SC_MOVE_CAMERA"}};
    for (const auto& kind : kinds) {
        cell.SelectLevel(*Level(kind.id));
        const std::size_t steps = History().GetUndoCount();
        EXPECT_TRUE(tool.OnKeyPress(*ctx, Qt::Key_Right, false));
        // The differing last argument does not merge the two key presses: each adds a step of its
        // own.
        EXPECT_TRUE(tool.OnKeyPress(*ctx, Qt::Key_Right, true));
        EXPECT_EQ(History().GetUndoCount(), steps + 2) << kind.label;
        EXPECT_EQ(History().GetUndoLabel(), Label(kind.label));
    }
    EXPECT_NEAR(Peg(loneId).GetOffsetX(), 2 * 5.0 / zoom, 1e-4);
    // The loop ended with the camera selected, and a nudge moves whatever is selected.
    cell.SelectLevel(*Level(loneId));
    tool.shift = true;
    EXPECT_TRUE(tool.OnKeyPress(*ctx, Qt::Key_Left, false));
    // Two steps right and one Shift step left: 10 / zoom - 50 / zoom leaves -40 / zoom.
    EXPECT_NEAR(Peg(loneId).GetOffsetX(), 2 * 5.0 / zoom - 50.0 / zoom, 1e-4);
    // Other keys are not used.
    EXPECT_FALSE(tool.OnKeyPress(*ctx, Qt::Key_A, false));
}

TEST_F(SelectToolTest, APathPointNudgeMovesThePoint) {
    TestTool tool;
    AS_PegLevelBase& peg = Peg(pegId);
    C3DPointInsertion record;
    record.position = C3DPoint(10.0f, 20.0f, 0.0f);
    record.frame = 1;
    peg.GetMotionPath()->SetKeyAtFrame(record);
    const std::int16_t index = peg.GetMotionPath()->FindPointAtFrame(1);
    // A negative index would mean that no key was found at the frame, and the index is used for
    // GetPoint below.
    ASSERT_GE(index, 0);
    (void)AS_CellIteratorObservable::GetGlobal().SelectPathPoint(*Level(pegId), index);
    EXPECT_TRUE(tool.OnKeyPress(*ctx, Qt::Key_Up, false));
    EXPECT_EQ(History().GetUndoLabel(), Label("IDS_SC_MOVE_POINT"));
    // Only the direction is checked, as the distance depends on the zoom.
    EXPECT_GT(peg.GetMotionPath()->GetPoint(index)->y, 20.0f);
}

TEST_F(SelectToolTest, ArrowKeysAreSwallowedDuringADrag) {
    TestTool tool;
    PointAt(loneId);
    tool.OnPointerPress(*ctx, PL_KeyModifiers(), {200, 150}, 1.0f);
    ASSERT_TRUE(tool.IsBusy());
    // True means the key was consumed. During a drag that holds even for a key the idle tool
    // returns false for, and the nudge itself is not carried out.
    EXPECT_TRUE(tool.OnKeyPress(*ctx, Qt::Key_Right, false));
    EXPECT_TRUE(tool.OnKeyPress(*ctx, Qt::Key_A, false));
    EXPECT_EQ(Peg(loneId).GetOffsetX(), 0.0);
    // Cancelling leaves no trace in the history, unlike a release after a movement.
    tool.CancelGesture(*ctx);
    EXPECT_FALSE(tool.IsBusy());
    EXPECT_EQ(History().GetUndoCount(), 0U);
}

TEST_F(SelectToolTest, ADragLockedDrawingShowsTheArrowAndDoesNotMove) {
    TestTool tool;
    // The lock is set on the parent peg, yet it is the drawing below it that can no longer be
    // dragged. The lone element has no locked parent and stays free.
    AS_SetDragLock(&Peg(pegId), true);
    bool first = false;
    EXPECT_TRUE(AS_IsDragLockedDrawing(Level(childId), &first));
    EXPECT_TRUE(first);
    EXPECT_FALSE(AS_IsDragLockedDrawing(Level(loneId)));
    PointAt(childId);
    EXPECT_EQ(tool.GetCursorIdForPick(*ctx, pickable.get()), 1);
    Gesture(tool, {200, 150}, {260, 150});
    EXPECT_EQ(Peg(childId).GetOffsetX(), 0.0);
    EXPECT_EQ(History().GetUndoCount(), 0U);
    // With the same pick, clearing the lock brings the move cursor back, so the arrow came from
    // the lock alone.
    AS_SetDragLock(&Peg(pegId), false);
    EXPECT_EQ(tool.GetCursorIdForPick(*ctx, pickable.get()), 3);
}

TEST_F(SelectToolTest, AFramePointBecomesItsPathPointAtTheRelease) {
    TestTool tool;
    AS_PegLevelBase& peg = Peg(pegId);
    C3DPointInsertion record;
    record.position = C3DPoint(0.0f, 0.0f, 0.0f);
    // Motion path keys are counted from the start of the peg, so scene frame 1 has to be converted
    // both when the key is set and when it is looked up.
    record.frame = 1 - peg.GetStartFrame();
    peg.GetMotionPath()->SetKeyAtFrame(record);
    const std::int16_t index = peg.GetMotionPath()->FindPointAtFrame(1 - peg.GetStartFrame());
    ASSERT_GE(index, 0);
    SP_PickableFramePointObj marker(Level(pegId), SP_PickableFramePointObj::kPositionMarker, 0);
    Aim(&marker);
    Gesture(tool, {200, 150}, {200, 150});
    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    // The pick was a frame marker, but what ends up selected is the path point with the key at
    // that frame, identified by its index, with the peg as the current level.
    EXPECT_EQ(cell.GetSelectedKinds(), AS_CellIterator::kPathPointMask);
    EXPECT_EQ(cell.GetSelectedPathPointIndex(), index);
    EXPECT_EQ(cell.GetCurrentLevel(), Level(pegId));
}

}  // namespace sp_select_tool_test
