/*
 * Checks the transform tool in two layers. The first feeds a centre, a press point and a pointer
 * position to its static functions and tests the resulting factors, matrices, cursors and nudge
 * offsets as plain numbers. The second runs whole gestures on a small project: a test points the
 * fake view at a pickable, sends press, drag and release through the fixture, then reads the level
 * offsets, the selection in the global cell iterator and the undo history. That iterator is shared
 * by the whole process, so the fixture attaches it to the scene at the start and detaches it at
 * the end.
 */
#include "sceneplanning/SP_CanvasTransformTool.h"

#include "sceneplanning/SP_PickableBaseLevelObj.h"
#include "sceneplanning/SP_PickableHandle.h"
#include "sceneplanning/SP_PickablePegLevelObj.h"

#include "tests/commands/CommandTestSupport.h"
#include "tests/scene/ProjectTestSupport.h"
#include "tests/scene/SquareDrawing.h"
#include "tests/sceneplanning/SceneToolTestSupport.h"
#include "tests/support/RecordingCanvas.h"

#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_PegLevelBase.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "render/views/VL_Views.h"
#include "scene/SP_CameraDrawingObj.h"
#include "platform/UT_Config.h"
#include "platform/UT_LocalizedString.h"

#include <QtCore/Qt>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sp_transform_tool_test {

using scene_tool_test::FakeSceneView;
using Tool = SP_CanvasTransformTool;

// ---- The drag maths.
// The signed angle a is measured from the pointer to the press, so a counter-clockwise turn
// has a negative a: Shift snaps a downwards, which turns a counter-clockwise drag up to the
// next multiple of 15 degrees and a clockwise one back to the previous.

struct ScaleCase {
    // Input and expected factors of one scale drag about a common centre. A factor is the
    // pointer's offset from the centre divided by the press's offset, taken for each axis on its
    // own.
    std::int32_t handle;
    VS_Vec3 press;
    VS_Vec3 now;
    bool shift;
    double sx;
    double sy;
};

TEST(SP_CanvasTransformToolMaths, ScaleHandlesScaleTheirAxesAboutTheCentre) {
    const VS_Vec3 c{10, 20, 0};
    // With the centre at (10, 20), a press at (20, 30) is offset by (10, 10). A pointer at (40,
    // 50) is offset by (30, 30), which gives 3 on both axes; one at (30, 10) is offset by (20,
    // -10), which gives 2 and -1. The literal 10.0000001f rounds to 10 as a float, so its x offset
    // is 0 and the lower limit of 0.0001 applies, while a pointer at the centre on both axes gives
    // 1 and 1.
    const ScaleCase cases[] = {
        {Tool::kScaleYHandle, {20, 30, 0}, {40, 50, 0}, false, 1.0, 3.0},
        {Tool::kScaleXHandle, {20, 30, 0}, {40, 50, 0}, false, 3.0, 1.0},
        {Tool::kScaleCornerHandle, {20, 30, 0}, {40, 50, 0}, false, 3.0, 3.0},
        {Tool::kScaleOtherCornerHandle, {20, 30, 0}, {30, 10, 0}, false, 2.0, -1.0},
        // Shift: both magnitudes become the larger, each keeps its sign.
        {Tool::kScaleOtherCornerHandle, {20, 30, 0}, {30, 10, 0}, true, 2.0, -2.0},
        // Below 0.0001 in magnitude: 0.0001, positive.
        {Tool::kScaleXHandle, {20, 30, 0}, {10.0000001f, 50, 0}, false, 0.0001, 1.0},
        // The press lies on the centre's vertical line: x keeps 1 (no division by zero).
        {Tool::kScaleCornerHandle, {10, 30, 0}, {40, 50, 0}, false, 1.0, 3.0},
        // And on its horizontal line: y keeps 1.
        {Tool::kScaleCornerHandle, {20, 20, 0}, {40, 50, 0}, false, 3.0, 1.0},
        // The pointer on the centre: no scale.
        {Tool::kScaleCornerHandle, {20, 30, 0}, c, false, 1.0, 1.0},
    };
    for (const ScaleCase& test : cases) {
        double sx = 0.0;
        double sy = 0.0;
        Tool::ComputeScaleFactors(test.handle, c, test.press, test.now, test.shift, sx, sy);
        EXPECT_NEAR(sx, test.sx, 1e-6) << test.handle;
        EXPECT_NEAR(sy, test.sy, 1e-6) << test.handle;
        // The matrix is built from the same inputs and must agree with the factors: it keeps the
        // centre fixed and carries a point one unit away on both axes to the centre plus (sx, sy).
        const VS_Matrix4 m = Tool::ComputeDragMatrix(test.handle, c, test.press, test.now, test.shift);
        const VS_Vec3 centre = m.TransformPoint(c);
        EXPECT_NEAR(centre.x, c.x, 1e-4);
        EXPECT_NEAR(centre.y, c.y, 1e-4);
        const VS_Vec3 moved = m.TransformPoint(VS_Vec3{c.x + 1, c.y + 1, 0});
        EXPECT_NEAR(moved.x - c.x, sx, 1e-4);
        EXPECT_NEAR(moved.y - c.y, sy, 1e-4);
    }
}

TEST(SP_CanvasTransformToolMaths, RotationFollowsThePointerAndShiftSnapsDownTo15Degrees) {
    const VS_Vec3 c{0, 0, 0};
    const VS_Vec3 p{10, 0, 0};
    // Pointers lie on the circle of radius 10 that holds the press point, so the turned press
    // point can be compared directly with the position at the expected angle.
    const auto at = [](double degrees) {
        const double a = degrees * std::numbers::pi / 180.0;
        return VS_Vec3{static_cast<float>(10 * std::cos(a)), static_cast<float>(10 * std::sin(a)), 0};
    };
    // Worked through for Shift: a pointer at 40 has a = -40, which snaps down to -45 and turns the
    // box by 45. A pointer at -40 has a = 40, which snaps down to 30 and turns it by -30. At -14,
    // a = 14 drops to 0 and nothing turns.
    const struct {
        double pointer;
        bool shift;
        double turned;  // counter-clockwise, degrees
    } cases[] = {{40, false, 40}, {40, true, 45}, {-40, false, -40}, {-40, true, -30}, {14, true, 15}, {-14, true, 0}};
    for (const auto& test : cases) {
        double shown = 0.0;
        const VS_Matrix4 m = Tool::ComputeDragMatrix(Tool::kRotateHandle, c, p, at(test.pointer), test.shift, &shown);
        const VS_Vec3 turned = m.TransformPoint(p);
        const VS_Vec3 expected = at(test.turned);
        EXPECT_NEAR(turned.x, expected.x, 1e-3) << test.pointer << " " << test.shift;
        EXPECT_NEAR(turned.y, expected.y, 1e-3) << test.pointer << " " << test.shift;
        // Only the size of the reported angle is compared; its sign is left open here.
        EXPECT_NEAR(std::abs(shown), std::abs(test.turned), 1e-3);
    }
    // The pointer on the centre turns nothing.
    const VS_Matrix4 none = Tool::ComputeDragMatrix(Tool::kRotateHandle, c, p, c, false);
    EXPECT_NEAR(none.TransformPoint(p).x, 10.0, 1e-6);
}

TEST(SP_CanvasTransformToolMaths, AMoveTranslatesAndSkewKeepsTheCentre) {
    // Without a handle the drag is a plain translation by pointer minus press: (4 - 1, 6 - 2, 3 -
    // 3) = (3, 4, 0).
    const VS_Matrix4 move = Tool::ComputeDragMatrix(Tool::kNoHandle, {}, {1, 2, 3}, {4, 6, 3}, false);
    const VS_Vec3 moved = move.TransformPoint(VS_Vec3{0, 0, 0});
    EXPECT_NEAR(moved.x, 3, 1e-6);
    EXPECT_NEAR(moved.y, 4, 1e-6);
    const VS_Vec3 c{5, 5, 0};
    // The press is 10 above the centre and moves 3 to the right, so each unit of height shifts x
    // by about 0.3 and the centre, at height 0, stays.
    const VS_Matrix4 skew = Tool::ComputeDragMatrix(Tool::kSkewXHandle, c, {5, 15, 0}, {8, 15, 0}, false);
    EXPECT_NEAR(skew.TransformPoint(c).x, 5, 1e-4);
    EXPECT_GT(skew.TransformPoint(VS_Vec3{5, 15, 0}).x, 5.5F);  // the top edge leans right
}

// The skew handles: the press point follows the pointer along the handle's axis only, the
// centre and the line through it along that axis stay where they are.
TEST(SP_CanvasTransformToolMaths, SkewHandlesLeanTheBoxAlongTheirAxis) {
    // The lean is the pointer's movement along the axis divided by the press's distance from the
    // centre line. In the off centre case that is 5 / 10, so a point 10 above the centre moves by
    // 5 while (20, 6), level with the centre, stays. A press on the centre line would divide by
    // zero; there the matrix must leave the press point where it is.
    const struct {
        const char* what;
        std::int32_t handle;
        VS_Vec3 c;
        VS_Vec3 press;
        VS_Vec3 now;
        VS_Vec3 pressGoesTo;
        VS_Vec3 fixed;  // a point of the base line
    } cases[] = {
        {"top edge right", Tool::kSkewXHandle, {0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 10, 0}, {5, 0, 0}},
        {"top edge left", Tool::kSkewXHandle, {0, 0, 0}, {0, 10, 0}, {-10, 10, 0}, {-10, 10, 0}, {5, 0, 0}},
        // Below the centre the lean is measured the other way round.
        {"bottom edge right", Tool::kSkewXHandle, {0, 0, 0}, {0, -10, 0}, {10, -10, 0}, {10, -10, 0}, {-7, 0, 0}},
        // Only the x of the pointer counts: a vertical drag leaves the box as it is.
        {"top edge up", Tool::kSkewXHandle, {0, 0, 0}, {0, 10, 0}, {0, 30, 0}, {0, 10, 0}, {5, 0, 0}},
        {"off centre", Tool::kSkewXHandle, {4, 6, 0}, {4, 16, 0}, {9, 16, 0}, {9, 16, 0}, {20, 6, 0}},
        {"right edge up", Tool::kSkewYHandle, {0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {10, 5, 0}, {0, 5, 0}},
        {"left edge up", Tool::kSkewYHandle, {0, 0, 0}, {-10, 0, 0}, {-10, 5, 0}, {-10, 5, 0}, {0, -8, 0}},
        {"right edge sideways", Tool::kSkewYHandle, {0, 0, 0}, {10, 0, 0}, {30, 0, 0}, {10, 0, 0}, {0, 5, 0}},
        // The press on the centre's line gives nothing to lean.
        {"press on the base", Tool::kSkewXHandle, {0, 0, 0}, {3, 0, 0}, {8, 0, 0}, {3, 0, 0}, {5, 0, 0}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        const VS_Matrix4 m = Tool::ComputeDragMatrix(test.handle, test.c, test.press, test.now, false);
        const VS_Vec3 pressed = m.TransformPoint(test.press);
        EXPECT_NEAR(pressed.x, test.pressGoesTo.x, 1e-3);
        EXPECT_NEAR(pressed.y, test.pressGoesTo.y, 1e-3);
        const VS_Vec3 centre = m.TransformPoint(test.c);
        EXPECT_NEAR(centre.x, test.c.x, 1e-4);
        EXPECT_NEAR(centre.y, test.c.y, 1e-4);
        const VS_Vec3 fixed = m.TransformPoint(test.fixed);
        EXPECT_NEAR(fixed.x, test.fixed.x, 1e-4);
        EXPECT_NEAR(fixed.y, test.fixed.y, 1e-4);
    }
}

TEST(SP_CanvasTransformToolMaths, HandleCursors) {
    // Both variants of the tool agree on each handle listed except 0, where the static one gives 7
    // and the other 1. Handles 3 and 8 share a cursor, as do 4 and 7, and the ids 9 and -1 give 1
    // in both variants.
    const struct {
        std::int32_t handle;
        int staticCursor;
        int dynamicCursor;
    } cases[] = {{0, 7, 1}, {1, 3, 3}, {2, 5, 5}, {3, 57, 57}, {8, 57, 57}, {4, 51, 51},
                 {7, 51, 51}, {5, 54, 54}, {6, 60, 60}, {9, 1, 1}, {-1, 1, 1}};
    for (const auto& test : cases) {
        EXPECT_EQ(Tool::GetHandleCursor(test.handle, true), test.staticCursor) << test.handle;
        EXPECT_EQ(Tool::GetHandleCursor(test.handle, false), test.dynamicCursor) << test.handle;
    }
}

TEST(SP_CanvasTransformToolMaths, NudgeSteps) {
    // The last argument is the zoom factor, here 2. A step is 50 / zoom with Shift and 5 / zoom
    // without, hence 25 and 2.5. In the camera view Alt turns up and down into depth, with up
    // going to negative z. The side view lays z along the horizontal keys and the top view along
    // the vertical ones. A key that is not an arrow gives no offset.
    const struct {
        std::int32_t view;
        int key;
        bool shift;
        bool alt;
        VS_Vec3 offset;
    } cases[] = {
        {SP_ToolContext::kCameraView, Qt::Key_Up, true, false, {0, 25, 0}},
        {SP_ToolContext::kCameraView, Qt::Key_Up, false, false, {0, 2.5f, 0}},
        {SP_ToolContext::kCameraView, Qt::Key_Up, false, true, {0, 0, -2.5f}},
        {SP_ToolContext::kCameraView, Qt::Key_Down, false, true, {0, 0, 2.5f}},
        {SP_ToolContext::kCameraView, Qt::Key_Left, true, false, {-25, 0, 0}},
        {SP_ToolContext::kSideView, Qt::Key_Right, true, false, {0, 0, -25}},
        {SP_ToolContext::kSideView, Qt::Key_Left, true, false, {0, 0, 25}},
        {SP_ToolContext::kTopView, Qt::Key_Up, true, false, {0, 0, -25}},
        {SP_ToolContext::kTopView, Qt::Key_Right, true, false, {25, 0, 0}},
        {SP_ToolContext::kCameraView, Qt::Key_A, true, false, {0, 0, 0}},
    };
    for (const auto& test : cases) {
        const VS_Vec3 offset = Tool::GetNudgeOffset(test.view, test.key, test.shift, test.alt, 2.0);
        EXPECT_NEAR(offset.x, test.offset.x, 1e-5) << test.view << " " << test.key;
        EXPECT_NEAR(offset.y, test.offset.y, 1e-5) << test.view << " " << test.key;
        EXPECT_NEAR(offset.z, test.offset.z, 1e-5) << test.view << " " << test.key;
    }
}

// ---- The tool on a project.

// A transform tool whose Shift and Alt keys the test holds.
class TestTool : public SP_CanvasTransformTool {
public:
    using SP_CanvasTransformTool::SP_CanvasTransformTool;
    bool shift = false;

protected:
    // The nudge asks the tool for the held keys, since OnKeyPress takes no modifiers. Overriding
    // both queries keeps the real keyboard out of the result.
    [[nodiscard]] bool IsShiftHeld() const override { return shift; }
    [[nodiscard]] bool IsAltHeld() const override { return false; }
};

// Scene 1 of the command tests' project: a peg with a vector element below it, and a second
// vector element on its own; a manager over a camera view without widget.
class TransformToolTest : public CommandTest {
protected:
    TransformToolTest() : manager(project.get()) {
        pegId = AddPegLevel(1, u"Peg");
        childId = AddVectorLevel(1, u"Child");
        loneId = AddVectorLevel(1, u"Lone");
        Reparent(1, childId, pegId);
        // Attached only after the levels are added and the child is below its peg, so the iterator
        // starts on the finished order.
        AS_CellIteratorObservable::GetGlobal().Reset(&Scene(1), &Order(1));
        AS_CellIteratorObservable::GetGlobal().SetCurrentFrame(1);
        AS_CellIteratorObservable::GetGlobal().ClearSelection();
        manager.SetActiveView(&view);
        ctx = &manager.GetToolContext();
    }
    // The scene belongs to the project held by the base class, which is destroyed after this body.
    // Detaching here keeps the global iterator from pointing at a scene that is gone.
    ~TransformToolTest() override { AS_CellIteratorObservable::GetGlobal().Reset(nullptr, nullptr); }

    [[nodiscard]] AS_DopeSheetLevelObj* Level(std::int32_t id) const { return Scene(1).GetLevel(id); }
    // Works for vector elements as well as pegs, because it goes through the level's peg side; the
    // tests read a drawing's own offset this way. The id must name an existing level, as the
    // result is dereferenced without a check.
    [[nodiscard]] AS_PegLevelBase& Peg(std::int32_t id) const { return *AS_GetPegSide(Level(id)); }
    // Sets what the fake view reports as hit, whatever the screen position of the next press. The
    // fixture owns the pickable and the view holds a bare pointer, so both must change together.
    void PointAt(std::int32_t id) {
        if (Level(id)->GetKind() == AS_DopeSheetLevelObj::kPeg)
            pickable = std::make_unique<SP_PickablePegLevelObj>(Level(id), 0);
        else
            pickable = std::make_unique<SP_PickableBaseLevelObj>(Level(id));
        view.picked = pickable.get();
    }
    // One complete gesture with a single drag event. The drag and the release share the same end
    // point, and equal from and to points make a click that still sends a drag.
    void Gesture(SP_CanvasTransformTool& tool, UT_Point from, UT_Point to, PL_KeyModifiers keys = PL_KeyModifiers()) {
        tool.OnPointerPress(*ctx, keys, from, 1.0f);
        const float pressure = 1.0f;
        tool.OnPointerDrag(*ctx, keys, &to, &pressure, 1);
        tool.OnPointerRelease(*ctx, keys, to);
    }
    // A vector element whose drawing is a filled square of the half size at the origin,
    // exposed at frames 0 to 2; its id.
    std::int32_t AddSquare(double half = 50.0) {
        CDopeSheetObj& scene = Scene(1);
        auto square = AS_VectorGraphicLevelObj::Create(u"Square", scene.NewLevelId());
        AS_DopeSheetDrawingObj* drawing = square->NewDrawingNamed(u"1");
        drawing->SetDrawing(
            MakeSquareDrawing(AddSolidColor(*project->GetPaletteList(), CM_ColorRGBA(0, 0, 200, 255)), half));
        square->SetCells(drawing->GetId(), 0, 3);
        // The id is read before the level is moved into the scene, since square is empty
        // afterwards.
        const std::int32_t id = square->GetId();
        (void)scene.AddLevel(std::move(square));
        // The fixture attached the iterator before this level existed, so it is attached again to
        // the order that now holds it.
        AS_CellIteratorObservable::GetGlobal().Reset(&scene, &Order(1));
        return id;
    }
    // Rounds to whole pixels, as pointer events carry integers. Comparisons that go back to the
    // world must allow for up to half a pixel.
    [[nodiscard]] UT_Point OnScreen(float x, float y) {
        const VS_Vec3 screen = view.context.WorldToScreen3d(VS_Vec3{x, y, 0.0F});
        return {static_cast<std::int32_t>(std::lround(screen.x)), static_cast<std::int32_t>(std::lround(screen.y))};
    }
    [[nodiscard]] static UT_String TransformLabel() {
        return UT_GetLocalizedString("IDS_SC_TRANSFORM", "SceneCmd_Strings");
    }
    // World distance in x that a pixel drag covers in the plane of the world origin. Both points
    // are unprojected at the origin's screen depth, because in a perspective view the same pixels
    // cover a different distance at another depth.
    [[nodiscard]] double WorldDx(UT_Point from, UT_Point to) {
        const float depth = view.context.WorldToScreen3d(VS_Vec3{}).z;
        return view.context.ScreenToWorld3d({static_cast<float>(to.x), static_cast<float>(to.y), depth}).x -
               view.context.ScreenToWorld3d({static_cast<float>(from.x), static_cast<float>(from.y), depth}).x;
    }

    std::int32_t pegId = -1;
    std::int32_t childId = -1;
    std::int32_t loneId = -1;
    // Declared before manager, which is given its address, so the view outlives the manager.
    FakeSceneView view;
    scene_tool_test::TestManager manager;
    SP_ToolContext* ctx = nullptr;
    std::unique_ptr<SP_PickableObj> pickable;
};

TEST_F(TransformToolTest, TheFirstPressSelectsTheSecondMovesAsOneUndoStep) {
    TestTool tool(true);
    PointAt(loneId);
    // The press finds the element unselected, so this gesture selects it and its 40 pixels of drag
    // are ignored.
    Gesture(tool, {200, 150}, {240, 150});
    EXPECT_TRUE(AS_CellIteratorObservable::GetGlobal().IsLevelSelected(loneId));
    EXPECT_EQ(History().GetUndoCount(), 0U);
    EXPECT_EQ(Peg(loneId).GetOffsetX(), 0.0);
    EXPECT_FALSE(tool.IsBusy());

    // Taken after the selection and before the move, so that undo must give back the same bytes
    // and redo the bytes of the finished move.
    const std::vector<std::uint8_t> before = State();
    Gesture(tool, {200, 150}, {240, 150});
    EXPECT_FALSE(tool.IsBusy());
    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), TransformLabel());
    const double moved = Peg(loneId).GetOffsetX();
    EXPECT_NEAR(moved, WorldDx({200, 150}, {240, 150}), 1e-3);
    // Keeps the comparison above from passing with zero on both sides.
    EXPECT_NE(moved, 0.0);
    const std::vector<std::uint8_t> after = State();
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(State(), before);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(State(), after);
}

TEST_F(TransformToolTest, AnElementUnderASelectedPegDragsThePeg) {
    TestTool tool(true);
    PointAt(pegId);
    // A click without movement: the peg becomes selected but keeps its offset, so the offset
    // checked at the end comes from the next gesture alone.
    Gesture(tool, {200, 150}, {200, 150});
    ASSERT_TRUE(AS_CellIteratorObservable::GetGlobal().IsLevelSelected(pegId));
    PointAt(childId);
    Gesture(tool, {200, 150}, {200, 100});
    EXPECT_TRUE(AS_CellIteratorObservable::GetGlobal().IsLevelSelected(pegId));
    EXPECT_FALSE(AS_CellIteratorObservable::GetGlobal().IsLevelSelected(childId));
    // The drag began on the child, yet the offset lands on the selected peg and the child's own
    // offset stays 0. The child follows on screen through its parent.
    EXPECT_NE(Peg(pegId).GetOffsetY(), 0.0);
    EXPECT_EQ(Peg(childId).GetOffsetY(), 0.0);
    EXPECT_EQ(History().GetUndoCount(), 1U);
}

TEST_F(TransformToolTest, AVectorElementWithAPegOrAnEffectCannotBeTransformed) {
    TestTool tool(true);
    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    cell.SelectLevel(*Level(loneId));
    EXPECT_TRUE(tool.CanTransformSelection());
    // Adds the peg's column to the selection, so a peg and a vector element are selected together
    // and the tool must refuse.
    cell.AddColumn(1, Order(1).GetViewPosition(1, pegId).index);
    EXPECT_FALSE(tool.CanTransformSelection());
    // Pressing on the mixed selection moves nothing.
    PointAt(loneId);
    Gesture(tool, {200, 150}, {260, 150});
    EXPECT_EQ(History().GetUndoCount(), 0U);
    EXPECT_EQ(Peg(loneId).GetOffsetX(), 0.0);
}

TEST_F(TransformToolTest, ArrowKeysNudgeUntilTheReleaseAsOneStep) {
    TestTool tool(true);
    tool.shift = true;
    AS_CellIteratorObservable::GetGlobal().SelectLevel(*Level(loneId));
    view.view.UpdateZoom();
    // The zoom is read after the update and taken from the same view the tool works in, so the
    // expected step of 50 / zoom matches the one the tool uses.
    const double zoom = view.view.GetZoomFactor();
    EXPECT_TRUE(tool.OnKeyPress(*ctx, Qt::Key_Right, false));
    // The last argument marks an automatic repeat of a held key. The repeat moves the level again
    // but joins the nudge in progress, so two steps of 50 / zoom end up as one undo step.
    EXPECT_TRUE(tool.OnKeyPress(*ctx, Qt::Key_Right, true));
    EXPECT_TRUE(tool.IsNudging());
    // The offset is already on the level while the key is down; the release below closes the undo
    // step and moves nothing further.
    EXPECT_NEAR(Peg(loneId).GetOffsetX(), 2 * 50.0 / zoom, 1e-3);
    EXPECT_TRUE(tool.OnKeyRelease(*ctx, Qt::Key_Right));
    EXPECT_FALSE(tool.IsNudging());
    EXPECT_FALSE(tool.IsBusy());
    EXPECT_EQ(History().GetUndoCount(), 1U);
    EXPECT_NEAR(Peg(loneId).GetOffsetX(), 2 * 50.0 / zoom, 1e-3);
}

// The key release reaches only the current tool: a deactivation during a nudge ends it.
TEST_F(TransformToolTest, LeavingTheToolDuringANudgeEndsItAsOneStep) {
    TestTool tool(true);
    AS_CellIteratorObservable::GetGlobal().SelectLevel(*Level(loneId));
    EXPECT_TRUE(tool.OnKeyPress(*ctx, Qt::Key_Up, false));
    tool.OnSuspend();
    EXPECT_FALSE(tool.IsNudging());
    EXPECT_FALSE(tool.IsBusy());
    EXPECT_EQ(History().GetUndoCount(), 1U);
    // The tool can start a new nudge after a suspension. Ending this one through OnDeactivate adds
    // a second step instead of extending the first.
    EXPECT_TRUE(tool.OnKeyPress(*ctx, Qt::Key_Up, false));
    tool.OnDeactivate();
    EXPECT_FALSE(tool.IsBusy());
    EXPECT_EQ(History().GetUndoCount(), 2U);
}

TEST_F(TransformToolTest, FlipMirrorsTheSelectionAsOneStep) {
    TestTool tool(true);
    AS_CellIteratorObservable::GetGlobal().SelectLevel(*Level(pegId));
    const std::vector<std::uint8_t> before = State();
    EXPECT_TRUE(tool.Flip(*ctx, true, false));
    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), TransformLabel());
    // Shows that the flip really changed the project, without which the comparison after the undo
    // would prove nothing.
    EXPECT_NE(State(), before);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(State(), before);
}

// The static tool's field-of-view handle: the field of view follows the handle under the
// pointer as the camera drawable maps it, one camera step that undo takes back; a press on the
// handle that does not move changes nothing.
TEST_F(TransformToolTest, TheFieldOfViewHandleFollowsThePointerAsOneStep) {
    TestTool tool(true);
    auto created = CreateDefaultCameraLevel(u"Camera", Scene(1).NewLevelId());
    // Kept because ownership moves into the scene on the next line; the scene keeps the camera
    // alive for the rest of the test.
    AS_CameraLevelObj* camera = created.get();
    (void)Scene(1).AddLevel(std::move(created));
    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    cell.Reset(&Scene(1), &Order(1));
    cell.SelectLevel(*camera);
    cell.SetCurrentCell(1, 1, Order(1).GetViewPosition(1, camera->GetId()).index);
    // The camera must be the only kind selected, as the mixed selection test shows that other
    // kinds can make the tool refuse.
    ASSERT_EQ(cell.GetSelectedKinds(), AS_CellIterator::kCameraBit);
    ASSERT_TRUE(tool.CanTransformSelection());
    const double before = camera->GetFieldOfView(1);
    SP_PickableHandle handle(Tool::kFieldOfViewHandle);
    view.picked = &handle;

    // The handle's place on screen for a field of view.
    const auto handleX = [&](double fov) {
        // The handle lies in the plane 4000 in front of the camera, towards negative z. Its x is
        // the camera's own x plus the offset for the given field of view.
        const double depth = camera->GetFrontBack() - 4000.0;
        const VS_Vec3 world{static_cast<float>(camera->GetEastWest() + SP_CameraDrawingObj::GetFovHandleOffset(fov)),
                            static_cast<float>(camera->GetNorthSouth()), static_cast<float>(depth)};
        return static_cast<std::int32_t>(std::lround(view.context.WorldToScreen3d(world).x));
    };
    const std::int32_t at = handleX(before);
    // At 80 degrees the handle offset is 0, so this target is the camera's centre line whatever
    // the width of the field, and the drag ends at a known value.
    const std::int32_t wide = handleX(80.0);
    ASSERT_GT(std::abs(wide - at), 4) << "the field is too narrow on screen to drag along";

    // The press lands on the nearest pixel of the handle: the field of view stays within a
    // hundredth of a degree (a pixel is far less in this view).
    Gesture(tool, {at, 150}, {at, 150});
    EXPECT_NEAR(camera->GetFieldOfView(1), before, 0.01);
    EXPECT_FALSE(tool.IsBusy());

    // Read again after the click, because rounding the handle to a pixel may have shifted the
    // value slightly. The undo below must return to this value, and the step count starts here for
    // the same reason.
    const double pressed = camera->GetFieldOfView(1);
    const std::size_t steps = History().GetUndoCount();
    Gesture(tool, {at, 150}, {wide, 150});
    EXPECT_FALSE(tool.IsBusy());
    // The drag must give what the drawable computes for that pixel, so the comparison is tight.
    // The one with 80 is looser, since the target was rounded to a pixel.
    EXPECT_NEAR(camera->GetFieldOfView(1), SP_CameraDrawingObj(camera, nullptr).GetFovFromPointer(view.context, 1, wide),
                1e-6);
    EXPECT_NEAR(camera->GetFieldOfView(1), 80.0, 0.01);
    // Only the field of view: the camera stays where it was.
    EXPECT_EQ(camera->GetEastWest(), 0.0);
    ASSERT_EQ(History().GetUndoCount(), steps + 1);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(camera->GetFieldOfView(1), pressed);
}

TEST_F(TransformToolTest, OnlyTheCameraViewDrawsTheSelectionBox) {
    TestTool tool(true);
    const std::int32_t squareId = AddSquare();
    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    cell.SelectLevel(*Level(squareId));
    cell.SetCurrentCell(1, 1, Order(1).GetViewPosition(1, squareId).index);
    tool.OnActivate();
    // An empty box would leave nothing to draw in the camera view, and the checks for the side and
    // top views would say nothing.
    ASSERT_FALSE(tool.GetSelectionBox().IsEmpty());

    RecordingCanvas canvas;
    GR_GraphicOps context;
    context.SetCanvas(&canvas);
    context.SetViewport(0, 0, FakeSceneView::kWidth, FakeSceneView::kHeight);
    VL_CameraView camera;
    VL_SideView side;
    VL_TopView top;
    const struct {
        const char* what;
        VL_View* view;
        bool drawn;
    } cases[] = {{"camera", &camera, true}, {"side", &side, false}, {"top", &top, false}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        test.view->SetupRenderContext(context, 1.0);
        // Cleared after the view is set up, so that only calls made by the overlay are counted.
        canvas.Clear();
        tool.DrawOverlay(context);
        const auto strips = std::count_if(canvas.GetCalls().begin(), canvas.GetCalls().end(),
                                          [](const RecordingCanvas::Call& call) { return call.op.starts_with("Begin"); });
        if (test.drawn)
            EXPECT_GT(strips, 0);
        else
            EXPECT_EQ(strips, 0);
    }
}

// The edition whose transform tools select by rectangle and add to the selection with Shift.
class RectangleSelectionConfig : public ProjectTestConfig {
protected:
    bool FillTables() override {
        // The base fills its tables first and the flag goes on top, so the base cannot overwrite
        // it.
        ProjectTestConfig::FillTables();
        SetFlag(SP_CanvasTransformTool::kRectangleSelectionFlag, true);
        return true;
    }
};

// With configuration flag 3 a press on nothing in the camera view starts a rubber band that
// selects the elements it meets, and Shift adds a pressed element to the selection; without
// the flag neither.
TEST_F(TransformToolTest, TheRectangleSelectionFlagGivesARubberBandAndShiftAddsToTheSelection) {
    const bool hadConfig = UT_Config::Instance() != nullptr;
    const std::int32_t squareId = AddSquare();
    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    // The square reaches from -50 to 50. The band starts outside its upper left corner, is still
    // clear of it at c, and at b overlaps one quarter of it. Meeting the element is therefore
    // enough; the band does not have to enclose it.
    const UT_Point a = OnScreen(-80.0F, 80.0F);
    const UT_Point b = OnScreen(0.0F, 0.0F);
    const UT_Point c = OnScreen(-60.0F, 60.0F);
    const PL_KeyModifiers shift = PL_KeyModifiers::FromBits(PL_KeyModifiers::kShift);
    // The pass without the flag comes first, on the configuration already in place. The second
    // pass replaces that configuration before its tool is built, and it stays until the end of the
    // test.
    for (const bool flag : {false, true}) {
        SCOPED_TRACE(flag ? "flag on" : "flag off");
        if (flag) UT_Config::SetInstance(new RectangleSelectionConfig());
        TestTool tool(true);
        cell.ClearSelection();
        view.picked = nullptr;
        const float pressure = 1.0F;
        tool.OnPointerPress(*ctx, PL_KeyModifiers(), a, 1.0F);
        EXPECT_EQ(tool.IsRubberBandActive(), flag);
        tool.OnPointerDrag(*ctx, PL_KeyModifiers(), &c, &pressure, 1);
        tool.OnPointerDrag(*ctx, PL_KeyModifiers(), &b, &pressure, 1);
        tool.OnPointerRelease(*ctx, PL_KeyModifiers(), b);
        EXPECT_FALSE(tool.IsRubberBandActive());
        EXPECT_EQ(cell.IsLevelSelected(squareId), flag);
        // Selecting with the band changes no project data, so it must leave no undo step.
        EXPECT_EQ(History().GetUndoCount(), 0U);

        // Shift and a press on another element: added with the flag, chosen alone without.
        cell.SelectLevel(*Level(squareId));
        PointAt(loneId);
        tool.OnPointerPress(*ctx, shift, a, 1.0F);
        tool.OnPointerRelease(*ctx, shift, a);
        EXPECT_TRUE(cell.IsLevelSelected(loneId));
        EXPECT_EQ(cell.IsLevelSelected(squareId), flag);
    }
    // Puts back a plain test configuration if there was one and none otherwise, so the flag does
    // not carry over into later tests.
    UT_Config::SetInstance(hadConfig ? new ProjectTestConfig() : nullptr);
}

TEST_F(TransformToolTest, APressOnNothingClearsTheSelection) {
    // Runs on the other variant of the tool, built with false. Clearing the selection is not an
    // undoable step there.
    TestTool tool(false);
    AS_CellIteratorObservable::GetGlobal().SelectLevel(*Level(loneId));
    view.picked = nullptr;
    Gesture(tool, {10, 10}, {10, 10});
    EXPECT_TRUE(AS_CellIteratorObservable::GetGlobal().IsSelectionEmpty());
    EXPECT_EQ(History().GetUndoCount(), 0U);
}

}  // namespace sp_transform_tool_test
