/*
 * Checks how the motion tool turns clicks, drags, keys and pasted records into edits of a peg's
 * motion path. Two groups of tests call its static geometry functions directly; the others send
 * input through the fixture and look at the path, the selection, the undo history and the beep
 * count. Many are tables of cases run on one shared scene, so the editing cases undo their change
 * before the next one starts. A tool is usually created afresh for each case, which keeps state
 * from an earlier gesture out of the next.
 */
#include "sceneplanning/SP_CanvasControlPointTool.h"

#include "tests/sceneplanning/MotionToolTestSupport.h"

#include "render/views/SP_SplinePointClip.h"
#include "sceneplanning/SP_PickableSplinePointObj.h"

#include "commands/DC_SplineCommands.h"
#include "functions/C3DFunctionPoint.h"
#include "functions/CCatmullPoint.h"
#include "platform/UT_Beep.h"

#include <QtCore/Qt>

#include <cmath>

namespace sp_motion_tool_test {

using motion_tool_test::MotionToolTest;
using motion_tool_test::TestMotionTool;
using Tool = SP_CanvasControlPointTool;

const PL_KeyModifiers kNone;
const PL_KeyModifiers kShift = PL_KeyModifiers::FromBits(PL_KeyModifiers::kShift);
const PL_KeyModifiers kAlt = PL_KeyModifiers::FromBits(PL_KeyModifiers::kAlt);

// Rectangles are given as their least and greatest corners. Sharing just an edge gives no result
// rather than an empty rectangle.
TEST(SP_CanvasControlPointToolGeometry, RectanglesMeetOnlyWithAnArea) {
    const struct {
        UT_IntRect a, b;
        bool meet;
    } cases[] = {
        {{{0, 0}, {10, 10}}, {{5, 5}, {20, 20}}, true},
        {{{0, 0}, {10, 10}}, {{10, 0}, {20, 10}}, false},  // touching edges
        {{{0, 0}, {10, 10}}, {{2, 10}, {4, 12}}, false},
        {{{0, 0}, {10, 10}}, {{3, 3}, {4, 4}}, true},
    };
    for (const auto& test : cases) EXPECT_EQ(Tool::IntersectRects(test.a, test.b).has_value(), test.meet);
    // The result takes the greater of the two least corners, (5, 6), and the lesser of the two
    // greatest, (10, 10).
    const auto r = Tool::IntersectRects({{0, 0}, {10, 10}}, {{5, 6}, {20, 20}});
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, (UT_IntRect{{5, 6}, {10, 10}}));
}

// A segment crossing the depth plane of the camera can be hit in front of it only.
TEST_F(MotionToolTest, ThePathBehindTheCameraPlaneCannotBeHit) {
    // Depth runs evenly from -1000 to 1000 while the parameter runs from 0 to 10, so z = -1000 +
    // 200t. Depth -500 is therefore at 2.5, depth 500 at 7.5, and the plane at depth 0 cuts the
    // segment at 5.
    const std::vector<C3DSample> samples{{C3DPoint(0.0, 0.0, -1000.0), 0.0}, {C3DPoint(0.0, 0.0, 1000.0), 10.0}};
    const VS_Matrix4 identity = VS_Matrix4::MakeIdentity();
    // Gives the pixel at which a depth on the z axis appears in the top view, so each hit is aimed
    // at a known parameter.
    auto screen = [&](float z) {
        const VS_Vec3 s = top.context.WorldToScreen3d(VS_Vec3{0.0f, 0.0f, z});
        return UT_Point{static_cast<std::int32_t>(std::lround(s.x)), static_cast<std::int32_t>(std::lround(s.y))};
    };
    const VS_Vec3 eye{0.0f, 0.0f, 5000.0f};
    const auto front = Tool::HitPath(samples, identity, top.context, screen(-500.0f), SP_ToolContext::kTopView, 0.0f, eye);
    ASSERT_TRUE(front);
    // A tolerance of 0.2 is 40 units of depth here, which leaves room for the pixel rounding and
    // for the search along the segment.
    EXPECT_NEAR(front->t, 2.5, 0.2);
    // Same segment, same plane, but a pixel beyond the cut: the part behind the plane doesn't
    // count.
    EXPECT_FALSE(Tool::HitPath(samples, identity, top.context, screen(500.0f), SP_ToolContext::kTopView, 0.0f, eye));
    // Without the plane the far half is there to hit.
    const auto far = Tool::HitPath(samples, identity, top.context, screen(500.0f), SP_ToolContext::kTopView, std::nullopt, eye);
    ASSERT_TRUE(far);
    EXPECT_NEAR(far->t, 7.5, 0.2);
    // Wholly behind: nothing at all.
    const std::vector<C3DSample> behind{{C3DPoint(0.0, 0.0, 100.0), 0.0}, {C3DPoint(0.0, 0.0, 900.0), 10.0}};
    EXPECT_FALSE(Tool::HitPath(behind, identity, top.context, screen(500.0f), SP_ToolContext::kTopView, 0.0f, eye));
}

// Shift adds a point at the exact parameter, Alt a key frame at the nearest whole frame, Alt
// on an existing point beeps, a plain click adds nothing. Each addition is one undo step.
TEST_F(MotionToolTest, ClicksOnThePathAddPointsByTheModifiers) {
    // Frame and parameter agree on this path, so 6.3 gives a point at 6.3 with Shift and at 6 with
    // Alt. With Alt, 4.4 rounds to 4, where the path already has its key, so nothing is added and
    // the tool beeps.
    const struct {
        const char* what;
        double t;
        PL_KeyModifiers keys;
        bool adds;
        double frame;  // of the new point
        bool beeps;
    } cases[] = {
        {"shift", 6.3, kShift, true, 6.3, false},
        {"alt", 6.3, kAlt, true, 6.0, false},
        {"alt at 4.4 rounds onto the key at 4", 4.4, kAlt, false, 0.0, true},
        {"no modifier", 6.3, kNone, false, 0.0, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        TestMotionTool tool;
        Cell().ClearSelection();
        AimAtPeg();
        // The beep count is global and would carry over from the previous case.
        UT_ResetBeepCount();
        const std::int32_t before = PointCount();
        const std::size_t steps = History().GetUndoCount();
        Click(tool, ScreenAt(test.t), test.keys);
        EXPECT_EQ(UT_GetBeepCount(), test.beeps ? 1 : 0);
        if (!test.adds) {
            EXPECT_EQ(PointCount(), before);
            // A refused click must not leave an empty step in the undo history either.
            EXPECT_EQ(History().GetUndoCount(), steps);
            continue;
        }
        ASSERT_EQ(PointCount(), before + 1);
        EXPECT_EQ(History().GetUndoCount(), steps + 1);
        // The new point becomes the whole selection; no column or other kind stays selected beside
        // it.
        ASSERT_EQ(Cell().GetSelectedKinds(), AS_CellIterator::kPathPointMask);
        const C3DFunctionPoint* added = Cell().GetSelectedPathPoint();
        ASSERT_NE(added, nullptr);
        // Alt lands on a whole frame, so it is held to an exact value. Shift takes its parameter
        // from a rounded pixel and gets 0.15 of leeway.
        EXPECT_NEAR(added->GetFrame(), test.frame, test.keys.IsAltDown() ? 1e-9 : 0.15);
        // Takes the path back to three points, which the next case counts from.
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(PointCount(), before);
    }
}

TEST_F(MotionToolTest, DeleteAndBackspaceDeleteInnerPointsOnlyAndSelectTheFollowingOne) {
    TestMotionTool tool;
    const std::int32_t count = PointCount();
    ASSERT_EQ(count, 3);
    // The end points can't be deleted, yet the key still counts as handled, so it isn't passed on
    // to another handler as a delete of something else.
    for (const std::int32_t end : {0, count - 1}) {
        SelectPoint(end);
        EXPECT_TRUE(tool.OnKeyPress(*ctx, Qt::Key_Delete, false));
        EXPECT_EQ(PointCount(), count);
    }
    for (const int key : {Qt::Key_Delete, Qt::Key_Backspace}) {
        SelectPoint(1);
        EXPECT_TRUE(tool.OnKeyPress(*ctx, key, false));
        EXPECT_EQ(PointCount(), count - 1);
        // The point at frame 9 had index 2 and moves down to 1 when the middle point goes. The
        // index looks unchanged, but it now means the following point.
        EXPECT_EQ(Cell().GetSelectedPathPointIndex(), 1);  // the one that followed
        EXPECT_EQ(History().GetUndoLabel(), DC_DeleteSplinePointCommand::GetLabel());
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(PointCount(), count);
    }
    // Without a selected point the keys are not the tool's.
    Cell().ClearSelection();
    EXPECT_FALSE(tool.OnKeyPress(*ctx, Qt::Key_Delete, false));
}

// Keys at one place: the path holds its key at 4 again at 6 and 8 (and at 9 elsewhere). The
// pick reports the key drawn on top (8); the press takes the key of the current frame when it
// is one of those at that place, and the picked one otherwise.
TEST_F(MotionToolTest, APressOnKeysAtOnePlaceTakesTheKeyOfTheCurrentFrame) {
    C3DFunction& path = Path();
    const C3DPoint place = path.GetPoint(path.FindPointAtFrame(4.0))->GetPosition();
    // Adds two more key frames at exactly the position of the key at 4. The path then has points
    // at frames 0, 4, 6, 8 and 9, three of them in one place.
    for (const double frame : {6.0, 8.0}) {
        C3DPointInsertion record;
        record.frame = frame;
        record.position = place;
        record.keyFrame = true;
        path.InsertPoint(record);
        path.SetKeyFrame(path.FindPointAtFrame(frame), frame, true);
        (void)path.SetPointPosition(path.FindPointAtFrame(frame), place);
    }
    path.Rebuild(true);
    // This index hides the fixture's top view for the rest of the test, so the name means the
    // point at frame 8 from here on.
    const std::int32_t top = path.FindPointAtFrame(8.0);
    // Frames 4, 6 and 8 each have a key at the place and win when current. Frame 5 has no key, and
    // the key at 9 is somewhere else, so both fall back to the picked key at 8.
    const struct {
        std::int32_t currentFrame;
        double expectedFrame;
    } cases[] = {{6, 6.0}, {4, 4.0}, {8, 8.0}, {5, 8.0}, {9, 8.0}};
    for (const auto& test : cases) {
        Cell().SetCurrentFrame(test.currentFrame);
        Cell().ClearSelection();
        TestMotionTool tool;
        // The target names the point at frame 8 in every case; a different outcome can come just
        // from the current frame.
        pickable = std::make_unique<SP_PickableSplinePointObj>(Level(pegId), top);
        Aim(pickable.get());
        Click(tool, {200, 150}, kNone);
        const C3DFunctionPoint* chosen = Path().GetPoint(Cell().GetSelectedPathPointIndex());
        // Stops here when nothing was selected, as the next line reads through the pointer.
        ASSERT_NE(chosen, nullptr) << test.currentFrame;
        EXPECT_EQ(chosen->GetFrame(), test.expectedFrame) << "at frame " << test.currentFrame;
    }
}

TEST_F(MotionToolTest, SuspendAndResumeKeepTheSelectedPoint) {
    TestMotionTool tool;
    SelectPoint(1);
    tool.OnSuspend();
    // Stands in for whatever happens between suspend and resume. Without it the selection would
    // still be in place and the resume would have nothing to prove.
    MakeCameraCurrent();
    tool.OnResume();
    EXPECT_EQ(Cell().GetSelectedKinds(), AS_CellIterator::kPathPointMask);
    EXPECT_EQ(Cell().GetCurrentLevel(), Level(pegId));
    EXPECT_EQ(Cell().GetSelectedPathPointIndex(), 1);
    // A peg selected without a point comes back as its column.
    Cell().SelectLevel(*Level(pegId));
    tool.OnSuspend();
    MakeCameraCurrent();
    tool.OnResume();
    EXPECT_TRUE(Cell().IsLevelSelected(pegId));
    // An index of -1 means that no path point is selected, so the peg itself came back and no
    // point was made up for it.
    EXPECT_EQ(Cell().GetSelectedPathPointIndex(), -1);
}

// Dragging the peg's child moves the peg's point at the current frame (4, the key frame):
// x and z in the top view, y and z in the side view, x and y in the camera view.
TEST_F(MotionToolTest, ChildDragsMoveThePointInTheViewPlane) {
    // The three flags say which coordinates must change. The others are checked as well: a drag in
    // the top view has to leave y alone.
    const struct {
        scene_tool_test::FakeSceneView* view;
        bool x, y, z;
    } cases[] = {{&top, true, false, true}, {&side, false, true, true}, {&camera, true, true, false}};
    for (const auto& test : cases) {
        UseView(*test.view);
        TestMotionTool tool;
        // The peg is selected while the pointer is aimed at its child, so the drag has to be
        // passed from the child to the peg's point.
        Cell().SelectLevel(*Level(pegId));
        AimAtChild();
        const C3DPoint before = Path().GetPoint(1)->GetPosition();
        const std::size_t steps = History().GetUndoCount();
        // The pointer moves 40 pixels along both screen axes, so both coordinates of the view's
        // plane have to change.
        Drag(tool, {200, 150}, {240, 110});
        const C3DPoint after = Path().GetPoint(1)->GetPosition();
        EXPECT_EQ(History().GetUndoCount(), steps + 1) << ctx->viewType;
        // Comparing the outcome with the flag covers both directions: a coordinate that should
        // move and didn't fails just as one that moved and shouldn't have.
        EXPECT_EQ(std::abs(after.x - before.x) > 1e-3, test.x) << ctx->viewType;
        EXPECT_EQ(std::abs(after.y - before.y) > 1e-3, test.y) << ctx->viewType;
        EXPECT_EQ(std::abs(after.z - before.z) > 1e-3, test.z) << ctx->viewType;
        ASSERT_TRUE(History().Undo());
    }
}

TEST_F(MotionToolTest, AltDragsTheDepthThirtyUnitsPerPixelInTheCameraView) {
    UseView(camera);
    TestMotionTool tool;
    Cell().SelectLevel(*Level(pegId));
    AimAtChild();
    const C3DPoint before = Path().GetPoint(1)->GetPosition();
    // The pointer goes 30 pixels right and 10 down. The vertical part alone sets the depth: 10
    // times 30 gives 300. The sideways part is ignored, so x and y stay put.
    Drag(tool, {200, 150}, {230, 160}, kAlt);
    const C3DPoint after = Path().GetPoint(1)->GetPosition();
    EXPECT_NEAR(after.z - before.z, 30.0 * 10, 1e-2);
    EXPECT_NEAR(after.x, before.x, 1e-3);
    EXPECT_NEAR(after.y, before.y, 1e-3);
}

TEST_F(MotionToolTest, CursorsFollowTheModifiersAndTheView) {
    TestMotionTool tool;
    EXPECT_EQ(tool.GetCursorId(*ctx, {0, 0}), 50);
    EXPECT_EQ(tool.GetCursorIdForPick(*ctx, nullptr), 1);
    // The modifiers change the peg cursor, while the point and camera cursors depend on the view
    // as well: with Alt held they are 3 in the top view and 9 in the camera view.
    const struct {
        bool shift, alt;
        std::int32_t view;
        int peg, point, camera;
    } cases[] = {
        {false, false, SP_ToolContext::kTopView, 1, 3, 3},
        {true, false, SP_ToolContext::kTopView, 50, 3, 3},
        {false, true, SP_ToolContext::kTopView, 49, 3, 3},
        {false, true, SP_ToolContext::kCameraView, 49, 9, 9},
    };
    for (const auto& test : cases) {
        tool.shift = test.shift;
        tool.alt = test.alt;
        ctx->viewType = test.view;
        (void)tool.GetCursorIdForPick(*ctx, nullptr);  // takes the view type
        EXPECT_EQ(tool.GetPegCursorId(0), test.peg);
        EXPECT_EQ(tool.GetSplinePointCursorId(1), test.point);
        EXPECT_EQ(tool.GetCameraCursorId(), test.camera);
        // A frame point's cursor depends on its index: -2 gives the same cursor as a path point, 3
        // the same as the peg. A handle's cursor stays 1 in all the rows.
        EXPECT_EQ(tool.GetFramePointCursorId(-2), test.point);
        EXPECT_EQ(tool.GetFramePointCursorId(3), test.peg);
        EXPECT_EQ(tool.GetHandleCursorId(0), 1);
    }
}

// The paste parts by option: the position less the peg's offsets, the curve values, the
// pivot, the angle and the scales, only those asked for; with the dialog one undo step.
TEST_F(MotionToolTest, PasteSpecialAppliesTheChosenPartsAsOneStep) {
    TestMotionTool tool;
    // The offsets are what the pasted position is reduced by: x becomes 110 - 10 = 100, y 220 - 20
    // = 200 and z 330 - 30 = 300.
    Peg().SetOffsetX(10.0);
    Peg().SetOffsetY(20.0);
    Peg().SetOffsetZ(30.0);
    SP_SplinePointClip clip;
    clip.x = 110.0f;
    clip.y = 220.0f;
    clip.z = 330.0f;
    clip.tension = 0.5f;
    clip.continuity = -0.25f;
    clip.bias = 0.75f;
    clip.pivotX = 7.0f;
    clip.pivotY = 8.0f;
    clip.pivotZ = 9.0f;
    clip.rotation = 45.0f;
    clip.scaleEW = 2.0f;
    clip.scaleNS = 3.0f;
    const auto bytes = clip.ToBytes();
    // The path counts frames from the peg's start, while the scale and rotation getters take scene
    // frames. Point 1 sits at relative frame 4, hence the sum.
    const std::int32_t frame = Peg().GetStartFrame() + 4;
    // The options go by position: 0 to 2 are x, y and z, 3 the curve values, 6 the pivot, 7 the
    // rotation, 8 and 9 the two scales. The single-part rows show that a part left out keeps its
    // value.
    const struct {
        const char* what;
        SP_SceneToolInterface::PasteOptions options;
    } cases[] = {
        {"north-south only", {false, true, false, false, false, false, false, false, false, false}},
        {"everything", {true, true, true, true, true, true, true, true, true, true}},
        {"east-west scale alone", {false, false, false, false, false, false, false, false, true, false}},
        {"north-south scale alone", {false, false, false, false, false, false, false, false, false, true}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        SelectPoint(1);
        // Values are read afresh for each case, as they are the expected result for the parts that
        // weren't asked for.
        const C3DPoint before = Path().GetPoint(1)->GetPosition();
        const double scaleEW = Peg().GetScaleXAt(frame);
        const double scaleNS = Peg().GetScaleYAt(frame);
        const double rotation = Peg().GetRotationAt(frame);
        const std::size_t steps = History().GetUndoCount();
        ASSERT_TRUE(tool.PasteSpecial(*ctx, bytes, test.options, true));
        // However many parts are pasted, they form one group, so a single undo takes them all
        // back.
        EXPECT_EQ(History().GetUndoCount(), steps + 1);
        EXPECT_EQ(History().GetUndoLabel(), Text("IDS_SPT_PASTE_SPECIAL_COMMAND", "SPT_Strings"));
        const C3DFunctionPoint& point = *Path().GetPoint(1);
        const auto& o = test.options;
        EXPECT_NEAR(point.x, o[0] ? 100.0 : before.x, 1e-4);
        EXPECT_NEAR(point.y, o[1] ? 200.0 : before.y, 1e-4);
        EXPECT_NEAR(point.z, o[2] ? 300.0 : before.z, 1e-4);
        // Curve values exist on Catmull points alone, so this check applies just when the point is
        // of that class and the option is on.
        if (const auto* catmull = dynamic_cast<const CCatmullPoint*>(&point); catmull != nullptr && o[3]) {
            EXPECT_FLOAT_EQ(catmull->GetTension(), 0.5f);
            EXPECT_FLOAT_EQ(catmull->GetContinuity(), -0.25f);
            EXPECT_FLOAT_EQ(catmull->GetBias(), 0.75f);
        }
        EXPECT_NEAR(Peg().GetRotationAt(frame), o[7] ? 45.0 : rotation, 1e-6);
        EXPECT_NEAR(Peg().GetScaleXAt(frame), o[8] ? 2.0 : scaleEW, 1e-6);
        EXPECT_NEAR(Peg().GetScaleYAt(frame), o[9] ? 3.0 : scaleNS, 1e-6);
        if (o[6]) {
            C3DPoint pivot;
            (void)Peg().GetPivotPosition(pivot, frame, true);
            EXPECT_NEAR(pivot.x, 7.0, 1e-4);
            EXPECT_NEAR(pivot.z, 9.0, 1e-4);
        }
        // Undo has to restore the path point as well as the peg's scale, and it gives the next
        // case its starting values.
        ASSERT_TRUE(History().Undo());
        EXPECT_NEAR(Path().GetPoint(1)->y, before.y, 1e-9);
        EXPECT_NEAR(Peg().GetScaleXAt(frame), scaleEW, 1e-9);
    }
}

TEST_F(MotionToolTest, PasteWithoutTheDialogForcesThePositionAndMakesNoGroup) {
    TestMotionTool tool;
    SP_SplinePointClip clip;
    clip.x = 1.0f;
    clip.y = 2.0f;
    clip.z = 3.0f;
    clip.scaleEW = 5.0f;
    SP_SceneToolInterface::PasteOptions none{};
    // Asks for the east-west scale and not for the position, the opposite of what a paste without
    // the dialog does.
    none[8] = true;
    SelectPoint(1);
    const double scaleEW = Peg().GetScaleXAt(Peg().GetStartFrame() + 4);
    ASSERT_TRUE(tool.PasteSpecial(*ctx, clip.ToBytes(), none, false));
    EXPECT_EQ(History().GetUndoLabel(), Text("IDS_SPT_PASTE_POINT", "SPT_Strings"));
    // The position arrives although its options are off, and the scale in the next check stays as
    // it was although its option is on. No offsets are set in this test, so y becomes the record's
    // 2.
    EXPECT_NEAR(Path().GetPoint(1)->y, 2.0, 1e-6);
    EXPECT_NEAR(Peg().GetScaleXAt(Peg().GetStartFrame() + 4), scaleEW, 1e-9);
    // Without a selected point, or with a record that is not one, nothing is pasted.
    Cell().ClearSelection();
    EXPECT_FALSE(tool.PasteSpecial(*ctx, clip.ToBytes(), none, false));
    SelectPoint(1);
    // A point is selected again, so the refusal is due to the record, which is cut off after 47
    // bytes. The bytes are a temporary that lasts until the call has returned, so the span stays
    // valid.
    EXPECT_FALSE(tool.PasteSpecial(*ctx, std::span<const std::byte>(clip.ToBytes()).first(47), none, false));
}

// A selected point means something to this tool in particular, so on leaving it the selection is
// widened to the peg's column, and the point no longer counts as selected.
TEST_F(MotionToolTest, DeactivatingLeavesThePegSelectedInsteadOfItsPoint) {
    TestMotionTool tool;
    SelectPoint(1);
    tool.OnDeactivate();
    EXPECT_TRUE(Cell().IsLevelSelected(pegId));
    EXPECT_EQ(Cell().GetSelectedKinds(), AS_CellIterator::kPegBit);
}

}  // namespace sp_motion_tool_test
