/*
 * Checks the rotate and scale canvas tools twice over: first their static arithmetic with plain
 * numbers, then whole pointer and key gestures against a real project. The gesture tests share one
 * fixture, which builds a small peg hierarchy, binds the process-wide cell selection to it and
 * hands the tools a context from a manager over a fake view. A test selects a level, decides what
 * the view will report as picked, and then sends press, drag and release. Results are read back
 * from the level values, the undo history and the tool's busy state, so both the edit and its
 * recording as a single step are covered.
 */
#include "sceneplanning/SP_CanvasRotateTool.h"
#include "sceneplanning/SP_CanvasScaleTool.h"

#include "sceneplanning/SP_PickableBaseLevelObj.h"
#include "sceneplanning/SP_PickableHandle.h"
#include "sceneplanning/SP_PickablePegLevelObj.h"

#include "tests/commands/CommandTestSupport.h"
#include "tests/sceneplanning/SceneToolTestSupport.h"

#include "commands/DC_InteractiveRotateCommand.h"
#include "functions/CFunctionBase.h"
#include "scene/AS_BaseLevelElement.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_PegLevelBase.h"
#include "platform/UT_LocalizedString.h"

#include <QtCore/Qt>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <memory>

namespace sp_rotate_scale_tools_test {

using Scale = SP_CanvasScaleTool;

// Angles are judged by their distance from the nearest full turn, with both limits included. So
// 370 counts as 10 and is away, while 719.95 is 0.05 short of two turns and is not. Negative
// angles mirror the positive ones.
TEST(SP_CanvasRotateToolMaths, APivotPegNeedsATurnOfTenTo350Degrees) {
    const struct {
        double degrees;
        bool away;
    } cases[] = {{0, false},  {9.9, false}, {10, true},   {180, true},   {350, true},
                 {350.1, false}, {-10, true}, {-9.9, false}, {370, true}, {719.95, false}};
    for (const auto& test : cases) EXPECT_EQ(SP_CanvasRotateTool::IsAngleAwayFromZero(test.degrees), test.away) << test.degrees;
    // Without a level there is no rotation to measure, and the answer is false rather than a
    // crash.
    EXPECT_FALSE(SP_CanvasRotateTool::IsRotatedAwayFromZero(nullptr));
}

// Each cursor covers a band 15 degrees wide whose lower edge belongs to it: -7.5 and 7.4 give 51,
// while 7.5 already gives 52. The steep ends meet in 57, from 82.5 upwards and below -82.5,
// because a line at 90 degrees looks the same as one at -90.
TEST(SP_CanvasScaleToolMaths, ResizeCursorsByScreenAngle) {
    const struct {
        double d;
        int cursor;
    } cases[] = {{0, 51},   {-7.5, 51}, {-7.6, 58}, {7.4, 51},   {7.5, 52},   {22.5, 53}, {37.5, 54},  {60, 55},
                 {67.5, 56}, {82.4, 56}, {82.5, 57}, {90, 57},    {-22.6, 59}, {-40, 60},  {-60, 61},
                 {-70, 62},  {-82.5, 62}, {-82.6, 57}, {-90, 57}};
    for (const auto& test : cases) EXPECT_EQ(Scale::CursorForAngle(test.d), test.cursor) << test.d;
    // d = -atan(dy / dx) * 180 / 3.1416; 90 for a vertical direction.
    EXPECT_DOUBLE_EQ(Scale::ScreenAngle(0.0, 5.0), 90.0);
    // The sign of a vertical direction does not matter here, since 90 and -90 both fall into the
    // band of cursor 57.
    EXPECT_EQ(Scale::CursorForAngle(Scale::ScreenAngle(0.0, -5.0)), 57);
    // The expected value carries the same rounded 3.1416 as the formula. It comes to about
    // 44.9999, so a comparison with a plain 45 would fail at this tolerance.
    EXPECT_NEAR(Scale::ScreenAngle(1.0, -1.0), 45.0 * std::numbers::pi / 3.1416, 1e-9);
    EXPECT_EQ(Scale::CursorForAngle(Scale::ScreenAngle(1.0, -1.0)), 54);
    EXPECT_EQ(Scale::CursorForAngle(Scale::ScreenAngle(1.0, 1.0)), 60);
}

TEST(SP_CanvasScaleToolMaths, SmallBoxesGrowRightAndUpTo500) {
    // The box is 50 wide and 90 high, both under 500. The left and bottom edges stay put and the
    // other two move: 10 + 500 = 510 for the right and 20 + 500 = 520 for the top.
    const Scale::Box small = Scale::WidenBox({10, 110, 60, 20});  // left, top, right, bottom
    EXPECT_DOUBLE_EQ(small.x0, 10);
    EXPECT_DOUBLE_EQ(small.x1, 510);
    EXPECT_DOUBLE_EQ(small.y1, 20);
    EXPECT_DOUBLE_EQ(small.y0, 520);
    // At 800 by 900 both sides already exceed the minimum, so the box comes back unchanged.
    const Scale::Box big = Scale::WidenBox({0, 900, 800, 0});
    EXPECT_DOUBLE_EQ(big.x1, 800);
    EXPECT_DOUBLE_EQ(big.y0, 900);
    // The anchors lie on the edges away from the point.
    const Scale::Anchors a = Scale::GetBoxAnchors({0, 500, 500, 0}, 10, 10);
    // The point (10, 10) lies near the left and bottom edges, so the far edges are those at 500.
    // Each anchor sits in the middle of its edge, hence the 250 in its other coordinate.
    EXPECT_DOUBLE_EQ(a.farX, 500);
    EXPECT_DOUBLE_EQ(a.farY, 500);
    EXPECT_FLOAT_EQ(a.horizontal.y, 250);
    EXPECT_FLOAT_EQ(a.vertical.x, 250);
    // The same box seen from the opposite corner: 490 is closer to 500, so the far edge switches
    // to 0.
    EXPECT_DOUBLE_EQ(Scale::GetBoxAnchors({0, 500, 500, 0}, 490, 490).farX, 0);
}

// The factors are absolute, not multiplied onto the start scale: the point's distance from the
// pivot is divided by that of the far edge, so 1000 / 500 = 2 and 250 / 500 = 0.5. An edge handle
// leaves the other axis at its start value unless proportions are kept.
TEST(SP_CanvasScaleToolMaths, ScaleFactorsFollowTheFarEdge) {
    Scale::ScaleInput in;
    in.box = {0, 500, 500, 0};
    const struct {
        std::int32_t handle;
        bool shift;
        bool keep;
        // With Shift these set the ratio. Starting from 2 and 1, the point (250, 1500) asks for
        // 0.5 and 3, which are relative changes of 0.25 and 3; the larger one applies to both,
        // giving 6 and 3.
        double startX, startY;
        double px, py;
        // The magnitude has a floor of 0.001 and keeps its sign: 0.1 / 500 = 0.0002 becomes 0.001.
        // An exact 0 comes out as -0.001.
        double horizontal, vertical;
    } cases[] = {
        {Scale::kCornerHandle, false, false, 1, 1, 1000, 250, 2.0, 0.5},
        {Scale::kHorizontalHandle, false, false, 1, 1, 1000, 250, 2.0, 1.0},
        {Scale::kVerticalHandle, false, false, 1, 1, 1000, 250, 1.0, 0.5},
        // Keep proportions: equal magnitudes, the larger relative change wins.
        {Scale::kHorizontalHandle, false, true, 1, 1, 1000, 250, 2.0, 2.0},
        {Scale::kCornerHandle, false, true, 1, 1, -250, 750, -1.5, 1.5},
        // Shift keeps the start ratio (2 : 1).
        {Scale::kCornerHandle, true, false, 2, 1, 1000, 250, 2.0, 1.0},
        {Scale::kCornerHandle, true, false, 2, 1, 250, 1500, 6.0, 3.0},
        // Onto the pivot: never 0.
        {Scale::kCornerHandle, false, false, 1, 1, 0, 0, -0.001, -0.001},
        {Scale::kCornerHandle, false, false, 1, 1, 0.1, -0.1, 0.001, -0.001},
    };
    // The input is reused between rows, so every field that varies is written again; only the box
    // carries over.
    for (const auto& test : cases) {
        in.handle = test.handle;
        in.shift = test.shift;
        in.keepProportions = test.keep;
        in.startX = test.startX;
        in.startY = test.startY;
        // None of the rows expects 0, so an output that ComputeScale failed to write would show up
        // as a mismatch.
        double h = 0.0;
        double v = 0.0;
        Scale::ComputeScale(in, test.px, test.py, h, v);
        EXPECT_NEAR(h, test.horizontal, 1e-9) << test.handle << " " << test.px << "," << test.py;
        EXPECT_NEAR(v, test.vertical, 1e-9) << test.handle << " " << test.px << "," << test.py;
    }
}

// Tools whose Alt and Shift keys the test holds.
class TestRotateTool : public SP_CanvasRotateTool {
public:
    // Separate from the modifiers passed with a pointer event. A test that simulates an Alt click
    // sets both, so that the tool sees the key by either route.
    bool alt = false;

protected:
    [[nodiscard]] bool IsAltHeld() const override { return alt; }
};

class TestScaleTool : public SP_CanvasScaleTool {
public:
    bool shift = false;

protected:
    // OnKeyPress receives no modifiers, so this override is how the arrow key test gets Shift to
    // the tool without depending on the real keyboard.
    [[nodiscard]] bool IsShiftHeld() const override { return shift; }
};

// Scene 1 of the command tests' project: a peg with a vector element below it and a lone
// element; a manager over a camera view without widget.
class RotateScaleToolTest : public CommandTest {
protected:
    // The levels are created and parented before the global cell is reset onto the scene and its
    // order. The child inherits the peg's transform; the lone element is there to show that an
    // edit stays with its own level.
    RotateScaleToolTest() : manager(project.get()) {
        pegId = AddPegLevel(1, u"Peg");
        childId = AddVectorLevel(1, u"Child");
        loneId = AddVectorLevel(1, u"Lone");
        Reparent(1, childId, pegId);
        AS_CellIteratorObservable::GetGlobal().Reset(&Scene(1), &Order(1));
        AS_CellIteratorObservable::GetGlobal().SetCurrentFrame(1);
        AS_CellIteratorObservable::GetGlobal().ClearSelection();
        manager.SetActiveView(&view);
        // Points at the manager's own context, so a test that writes viewType through it changes
        // what the tools are given.
        ctx = &manager.GetToolContext();
    }
    // The cell observable outlives the fixture. Unbinding it here keeps it from pointing at a
    // scene that is destroyed together with the project.
    ~RotateScaleToolTest() override { AS_CellIteratorObservable::GetGlobal().Reset(nullptr, nullptr); }

    [[nodiscard]] AS_DopeSheetLevelObj* Level(std::int32_t id) const { return Scene(1).GetLevel(id); }
    // Also used for drawing elements, whose transform values are reached through their peg side.
    // The result is dereferenced unchecked, so the id must belong to a level that has one.
    [[nodiscard]] AS_PegLevelBase& Peg(std::int32_t id) const { return *AS_GetPegSide(Level(id)); }
    // Moves the current cell as well as the selection, so that both refer to the same level, at
    // the row it has in frame 1.
    void Select(std::int32_t id) {
        AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
        cell.SelectLevel(*Level(id));
        const AS_ViewPosition at = Order(1).GetViewPosition(1, id);
        cell.SetCurrentCell(cell.GetCurrentFrame(), at.kind, at.index);
    }
    // Sets up only what the next pick returns; the selection is left as it is. The previous
    // pickable is destroyed here, so a pointer to it must not be kept.
    void PointAt(std::int32_t id) {
        if (Level(id)->GetKind() == AS_DopeSheetLevelObj::kPeg)
            pickable = std::make_unique<SP_PickablePegLevelObj>(Level(id), 0);
        else
            pickable = std::make_unique<SP_PickableBaseLevelObj>(Level(id));
        view.picked = pickable.get();
    }
    // The screen point of a point in a level's own space at the current frame.
    [[nodiscard]] UT_Point OnScreen(std::int32_t id, const VS_Vec3& local) const {
        // The level's own matrix is applied first and those of its parents after it. Both are read
        // at the time of the call, so the same local point can give another pixel after a gesture.
        VS_Matrix4 own = VS_Matrix4::MakeIdentity();
        Level(id)->GetMatrixAtFrame(own, 1);
        VS_Matrix4 parents = VS_Matrix4::MakeIdentity();
        AS_ComputeCurrentLevelMatrix(parents, 1, Level(id));
        VS_Matrix4 m;
        m.SetProduct(own, parents);
        const VS_Vec3 s = view.context.WorldToScreen3d(m.TransformPoint(local));
        // Rounding to whole pixels can shift a point by half a pixel, which is why tests built on
        // these points compare with a tolerance.
        return UT_Point{static_cast<std::int32_t>(std::lround(s.x)), static_cast<std::int32_t>(std::lround(s.y))};
    }
    // Sends a single drag sample that already lies at the release point, so the whole movement
    // arrives in one event.
    template <class T>
    void Gesture(T& tool, UT_Point from, UT_Point to, PL_KeyModifiers keys = PL_KeyModifiers()) {
        tool.OnPointerPress(*ctx, keys, from, 1.0f);
        const float pressure = 1.0f;
        tool.OnPointerDrag(*ctx, keys, &to, &pressure, 1);
        tool.OnPointerRelease(*ctx, keys, to);
    }
    // Goes through the same string table as the command labels, so the tests hold in whichever
    // language is loaded.
    [[nodiscard]] static UT_String Label(const char* key) { return UT_GetLocalizedString(key, "SceneCmd_Strings"); }

    std::int32_t pegId = -1;
    std::int32_t childId = -1;
    std::int32_t loneId = -1;
    scene_tool_test::FakeSceneView view;
    scene_tool_test::TestManager manager;
    SP_ToolContext* ctx = nullptr;
    // Owns what PointAt puts into view.picked. Tests that aim at a handle use a local object
    // instead, which has to live until the gesture is over.
    std::unique_ptr<SP_PickableObj> pickable;
};

// ---- Rotate.

TEST_F(RotateScaleToolTest, TheMainHandleTurnsThePegAsOneStep) {
    TestRotateTool tool;
    Select(pegId);
    PointAt(pegId);
    // Builds the command before any press, because the handle and pivot positions needed for
    // aiming are read from it.
    tool.EnsureRotateCommand();
    ASSERT_NE(tool.GetCommand(), nullptr);
    tool.DrawOverlay(view.context);
    const C3DPoint h = tool.GetCommand()->GetHandleStart();
    const VS_Vec3 hs = view.context.WorldToScreen3d(VS_Vec3{h.x, h.y, h.z});
    C3DPoint pivot;
    (void)tool.GetCommand()->GetPivot(pivot);
    const VS_Vec3 ps = view.context.WorldToScreen3d(VS_Vec3{pivot.x, pivot.y, pivot.z});
    const UT_Point from{static_cast<std::int32_t>(std::lround(hs.x)), static_cast<std::int32_t>(std::lround(hs.y))};
    // A quarter turn: the handle's offset from the pivot turned by 90 degrees on the screen.
    const UT_Point to{static_cast<std::int32_t>(std::lround(ps.x + (hs.y - ps.y))),
                      static_cast<std::int32_t>(std::lround(ps.y - (hs.x - ps.x)))};
    // For a pivot at (200, 150) and a handle at (260, 150), the target works out as (200 + 0, 150
    // - 60) = (200, 90), straight above the pivot at the same distance.
    tool.OnPointerPress(*ctx, PL_KeyModifiers(), from, 1.0f);
    ASSERT_TRUE(tool.IsBusy());
    EXPECT_EQ(tool.GetCursorId(*ctx, from), 5);  // an even handle: rotate
    const float pressure = 1.0f;
    tool.OnPointerDrag(*ctx, PL_KeyModifiers(), &to, &pressure, 1);
    tool.OnPointerRelease(*ctx, PL_KeyModifiers(), to);
    EXPECT_FALSE(tool.IsBusy());
    EXPECT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), Label("IDS_SC_ROTATE_PEG"));
    // Only the size of the turn is checked, not its direction. The 2 degrees absorb the rounding
    // of both points to pixels.
    EXPECT_NEAR(std::abs(Peg(pegId).GetRotationAt(1)), 90.0, 2.0);
    // The pivot is an odd handle: the move cursor.
    const UT_Point onPivot{static_cast<std::int32_t>(std::lround(ps.x)), static_cast<std::int32_t>(std::lround(ps.y))};
    // The pivot's screen point from before the turn is still valid, since a rotation leaves its
    // own centre in place.
    tool.OnPointerPress(*ctx, PL_KeyModifiers(), onPivot, 1.0f);
    ASSERT_TRUE(tool.IsBusy());
    EXPECT_EQ(tool.GetCommand()->GetPickedPart(), DC_InteractiveRotateCommand::kPivotPart);
    EXPECT_EQ(tool.GetCursorId(*ctx, onPivot), 3);
    tool.CancelGesture(*ctx);
    EXPECT_FALSE(tool.IsBusy());
}

TEST_F(RotateScaleToolTest, APressInTheTopOrSideViewNeverRotates) {
    TestRotateTool tool;
    Select(pegId);
    PointAt(pegId);
    tool.EnsureRotateCommand();
    tool.DrawOverlay(view.context);
    const C3DPoint h = tool.GetCommand()->GetHandleStart();
    const VS_Vec3 hs = view.context.WorldToScreen3d(VS_Vec3{h.x, h.y, h.z});
    const UT_Point at{static_cast<std::int32_t>(std::lround(hs.x)), static_cast<std::int32_t>(std::lround(hs.y))};
    // The press lands exactly on the rotate handle, where a drag would turn the peg in the camera
    // view.
    for (const std::int32_t viewType : {SP_ToolContext::kSideView, SP_ToolContext::kTopView}) {
        ctx->viewType = viewType;
        Gesture(tool, at, {at.x + 40, at.y + 40});
        EXPECT_EQ(Peg(pegId).GetRotationAt(1), 0.0) << viewType;
        EXPECT_EQ(History().GetUndoCount(), 0U);
    }
    ctx->viewType = SP_ToolContext::kCameraView;
    // The counter-check: the same point does start a gesture here, so the loop above failed to
    // rotate because of the view and not because it missed the handle.
    tool.OnPointerPress(*ctx, PL_KeyModifiers(), at, 1.0f);
    EXPECT_TRUE(tool.IsBusy());
    tool.CancelGesture(*ctx);
}

TEST_F(RotateScaleToolTest, ASelectionChangeAtThePressDropsTheCommand) {
    TestRotateTool tool;
    Select(pegId);
    PointAt(loneId);  // the pick selects another level
    Gesture(tool, {330, 60}, {360, 100});
    EXPECT_TRUE(AS_CellIteratorObservable::GetGlobal().IsLevelSelected(loneId));
    // The command was meant for the peg, and the press moved the selection to another level.
    // Neither the old nor the new selection may be turned by the rest of this drag.
    EXPECT_EQ(tool.GetCommand(), nullptr);
    EXPECT_EQ(History().GetUndoCount(), 0U);
    EXPECT_EQ(Peg(pegId).GetRotationAt(1), 0.0);
    EXPECT_EQ(Peg(loneId).GetRotationAt(1), 0.0);
}

TEST_F(RotateScaleToolTest, AltClickTakesAPivotPegOnlyFromATurnedLevel) {
    const struct {
        double turn;
        bool taken;
    } cases[] = {{9.9, false}, {10.0, true}, {350.0, true}, {350.1, false}};
    for (const auto& test : cases) {
        // A fresh tool for each row, so a pivot peg taken in one cannot be mistaken for the result
        // of the next.
        TestRotateTool tool;
        tool.alt = true;
        // The turn is put on the peg while the pick reports its child, so it is the parent's
        // rotation that decides.
        Peg(pegId).SetRotationOffset(test.turn);
        Select(pegId);
        PointAt(childId);
        tool.OnPointerPress(*ctx, PL_KeyModifiers::FromBits(PL_KeyModifiers::kAlt), {330, 60}, 1.0f);
        EXPECT_EQ(tool.GetPivotPeg() != nullptr, test.taken) << test.turn;
        EXPECT_EQ(tool.IsBusy(), test.taken) << test.turn;
        if (test.taken) {
            EXPECT_EQ(tool.GetCursorId(*ctx, {330, 60}), 3);
        }
        EXPECT_TRUE(AS_CellIteratorObservable::GetGlobal().IsLevelSelected(pegId));  // the selection stays
        // Sent in both outcomes, so a release after a press that took nothing is exercised too.
        tool.OnPointerRelease(*ctx, PL_KeyModifiers(), {330, 60});
    }
}

TEST_F(RotateScaleToolTest, RotateHoverCursors) {
    TestRotateTool tool;
    Select(pegId);
    PointAt(pegId);
    // The rotate cursor appears over a selected and an unselected level alike; the top view falls
    // back to 1.
    EXPECT_EQ(tool.GetCursorIdForPick(*ctx, pickable.get()), 2);
    PointAt(loneId);
    EXPECT_EQ(tool.GetCursorIdForPick(*ctx, pickable.get()), 2);
    ctx->viewType = SP_ToolContext::kTopView;
    EXPECT_EQ(tool.GetCursorIdForPick(*ctx, pickable.get()), 1);
    EXPECT_FALSE(tool.OnKeyPress(*ctx, Qt::Key_Up, false));
}

// ---- Scale.

TEST_F(RotateScaleToolTest, ThePegCornerHandleScalesAsOneStep) {
    TestScaleTool tool;
    Select(pegId);
    // The peg's box: (0, 500) to (500, 0) from its origin; the corner handle at (500, 500).
    const UT_Point corner = OnScreen(pegId, VS_Vec3{500, 500, 0});
    const UT_Point twice = OnScreen(pegId, VS_Vec3{1000, 1000, 0});
    SP_PickableHandle handle(Scale::kCornerHandle);
    view.picked = &handle;
    Gesture(tool, corner, twice);
    EXPECT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), Label("IDS_SC_SCALE_PEG"));
    EXPECT_NEAR(Peg(pegId).GetScaleXAt(1), 2.0, 0.02);
    EXPECT_NEAR(Peg(pegId).GetScaleYAt(1), 2.0, 0.02);
}

// The pivot drag of an element starts from the element's own pivot, whatever another pivot
// drag left behind: a drag of 10 pixels moves it by 10 pixels on the screen.
TEST_F(RotateScaleToolTest, AnElementPivotDragStartsFromItsOwnPivot) {
    TestScaleTool tool;
    auto* element = dynamic_cast<AS_BaseLevelElement*>(Level(loneId));
    ASSERT_NE(element, nullptr);
    // A pivot away from the origin together with a scale of 2 makes local units and screen pixels
    // differ, so a wrong start point or a missed scale would show in the distance moved.
    element->SetScalePivot({40.0f, 30.0f, 0.0f});
    element->SetScaleFactorX(2.0);
    element->SetScaleFactorY(2.0);
    Select(loneId);
    SP_PickableHandle handle(Scale::kPivotHandle);
    view.picked = &handle;
    const UT_Point pivot = OnScreen(loneId, VS_Vec3{40, 30, 0});
    Gesture(tool, pivot, {pivot.x + 10, pivot.y});
    EXPECT_EQ(History().GetUndoCount(), 1U);
    const AS_BaseLevelElement::Point3& moved = element->GetScalePivot();
    // Uses the level's matrix after the drag, so the check covers where the pivot appears and not
    // just its stored value.
    const UT_Point after = OnScreen(loneId, VS_Vec3{moved[0], moved[1], moved[2]});
    EXPECT_NEAR(after.x - pivot.x, 10, 1);
    EXPECT_NEAR(after.y - pivot.y, 0, 1);
    // Undo gives the old pivot back.
    ASSERT_TRUE(History().Undo());
    EXPECT_FLOAT_EQ(element->GetScalePivot()[0], 40.0f);
}

TEST_F(RotateScaleToolTest, ArrowKeysScaleBy1Point3) {
    TestScaleTool tool;
    auto* element = dynamic_cast<AS_BaseLevelElement*>(Level(loneId));
    ASSERT_NE(element, nullptr);
    Select(loneId);
    // Shift: one proportional step on both axes.
    tool.shift = true;
    EXPECT_TRUE(tool.OnKeyPress(*ctx, Qt::Key_Right, false));
    EXPECT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), Label("IDS_SC_SCALE_DRAWING"));
    EXPECT_NEAR(element->GetScaleFactorX(), 1.3, 1e-9);
    EXPECT_NEAR(element->GetScaleFactorY(), 1.3, 1e-9);
    // Without Shift one axis.
    tool.shift = false;
    // The down arrow takes back one step of the vertical factor, 1.3 / 1.3 = 1, and leaves the
    // horizontal one at 1.3.
    EXPECT_TRUE(tool.OnKeyPress(*ctx, Qt::Key_Down, false));
    EXPECT_NEAR(element->GetScaleFactorY(), 1.0, 1e-9);
    EXPECT_NEAR(element->GetScaleFactorX(), 1.3, 1e-9);
    EXPECT_FALSE(tool.OnKeyPress(*ctx, Qt::Key_A, false));
    // A peg: one step of two peg changes, keyed at the current frame.
    Select(pegId);
    // The history already holds the element's steps, so the peg is measured against this count.
    const std::size_t steps = History().GetUndoCount();
    EXPECT_TRUE(tool.OnKeyPress(*ctx, Qt::Key_Up, false));
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
    EXPECT_EQ(History().GetUndoLabel(), Label("IDS_SC_SCALE_PEG"));
    EXPECT_NEAR(Peg(pegId).GetScaleYAt(1), 1.3, 1e-6);
    EXPECT_NEAR(Peg(pegId).GetScaleXAt(1), 1.0, 1e-6);
    // The scale functions count frames from the start of the level: with a start frame of 1, scene
    // frame 1 is 0 here.
    const double rel = 1 - Peg(pegId).GetStartFrame();
    EXPECT_TRUE(Peg(pegId).GetScaleY()->IsKeyFrame(rel));
    // The horizontal scale gets a key as well, although its value stays at 1.
    EXPECT_TRUE(Peg(pegId).GetScaleX()->IsKeyFrame(rel));
    ASSERT_TRUE(History().Undo());
    EXPECT_NEAR(Peg(pegId).GetScaleYAt(1), 1.0, 1e-6);
}

TEST_F(RotateScaleToolTest, APressBesideTheHandlesBeginsNothing) {
    TestScaleTool tool;
    Select(pegId);
    view.picked = nullptr;
    tool.OnPointerPress(*ctx, PL_KeyModifiers(), {3, 3}, 1.0f);
    EXPECT_FALSE(tool.IsBusy());
    // A release without a gesture behind it must not record a step.
    tool.OnPointerRelease(*ctx, PL_KeyModifiers(), {60, 60});
    EXPECT_EQ(History().GetUndoCount(), 0U);
    // A peg whose pivot does not apply to scaling has no pivot to drag.
    Select(pegId);
    // The pick still reports the pivot handle, so it is this flag that makes the tool turn the
    // press down.
    Peg(pegId).SetPivotAppliesToScaling(false);
    SP_PickableHandle pivot(Scale::kPivotHandle);
    view.picked = &pivot;
    const UT_Point origin = OnScreen(pegId, VS_Vec3{0, 0, 0});
    tool.OnPointerPress(*ctx, PL_KeyModifiers(), origin, 1.0f);
    EXPECT_FALSE(tool.IsBusy());
    EXPECT_EQ(tool.GetCommand(), nullptr);
    tool.OnPointerRelease(*ctx, PL_KeyModifiers(), origin);
    EXPECT_EQ(History().GetUndoCount(), 0U);
}

}  // namespace sp_rotate_scale_tools_test
