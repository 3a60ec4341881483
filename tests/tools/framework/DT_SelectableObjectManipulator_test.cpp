/*
 * Drives the manipulator with presses and drags in screen pixels and compares the drawing-space
 * matrix it builds with one worked out independently through QTransform. A press picks the handle
 * and mode, BeginDrag fixes the starting point, and DragTo derives the matrix or the pivot from
 * the pointer; that order matters, because a drag begun without a handle becomes a move. Expected
 * transforms that are easier to state in screen coordinates go through modelOf first. The mode
 * returns to idle between separate drags, through SetMode or EndTransform.
 */
#include "tools/framework/DT_SelectableObjectManipulator.h"

#include "canvas/VS_Matrix4.h"

#include "drawing/render/GR_GraphicOps.h"

#include <QPointF>
#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using Mode = DT_SelectableObjectManipulator::Mode;

// A 512 by 256 pixel view at one pixel per drawing unit, the drawing's origin at screen
// (256, 128), drawing y up.
GR_GraphicOps manipulatorView() {
    GR_GraphicOps ops;
    ops.SetViewport(0, 0, 512, 256);
    VS_Matrix4 projection = VS_Matrix4::MakeIdentity();
    // Drawing x from -256 to 256 and y from -128 to 128 fill the range -1 to 1, which makes one
    // unit one pixel and puts the origin in the middle.
    projection.Scale(2.0f / 512, 2.0f / 256, 1.0f);
    ops.SetProjectionMatrix(projection);
    return ops;
}

// The selection box: on screen x 206 to 306, y 103 to 153, its middle (256, 128).
const GR_BoundingBox kBox(-50, -25, 50, 25);

// A drawing-space QTransform equal to the screen-space one, for screen (x, y) = (256 + x, 128 - y).
QTransform modelOf(const QTransform& screen) {
    const QTransform toScreen(1, 0, 0, -1, 256, 128);
    // QTransform products apply the left factor first: to the screen, through the transform, and
    // back. A scale about screen x 206 thus becomes the same scale about drawing x -50.
    return toScreen * screen * toScreen.inverted();
}

// The view's matrices are single precision.
constexpr double kTolerance = 1.0 / 1024;

void expectSameMapping(const GR_Matrix2d& matrix, const QTransform& expected) {
    // Two opposite box corners, the centre between them and one point off that diagonal are enough
    // to tell any two affine mappings apart.
    for (const QPointF p : {QPointF(-50, 25), QPointF(50, -25), QPointF(13, 7), QPointF(0, 0)}) {
        const GR_Point2d actual = matrix.TransformPoint({p.x(), p.y()});
        const QPointF wanted = expected.map(p);
        EXPECT_NEAR(actual.x, wanted.x(), kTolerance) << p.x() << ',' << p.y();
        EXPECT_NEAR(actual.y, wanted.y(), kTolerance) << p.x() << ',' << p.y();
    }
}

class ManipulatorTest : public ::testing::Test {
protected:
    // Presses at the screen point and drags to another; true when the press hit a handle.
    bool PressAndDrag(UT_Point press, UT_Point to, PL_KeyModifiers keyboard = PL_KeyModifiers()) {
        // A press that misses still goes on to drag, and would then move the selection, so callers
        // assert the result before trusting the matrix.
        const bool hit = manipulator.PressHandle(press, ops, kBox, keyboard);
        manipulator.BeginDrag(press, ops, false);
        manipulator.DragTo(to, ops, kBox, overlay, keyboard);
        return hit;
    }
    static PL_KeyModifiers Keys(std::uint32_t bits) { return PL_KeyModifiers::FromBits(bits); }

    GR_GraphicOps ops = manipulatorView();
    // DragTo asks for a second set of graphics operations; no test reads anything back from it.
    GR_GraphicOps overlay;
    DT_SelectableObjectManipulator manipulator;
};

TEST_F(ManipulatorTest, HandlesAreHitWithinThreePixelsOneAboveThePointer) {
    struct Case {
        UT_Point point;
        std::int32_t handle;
    };
    // Handles 1 to 8 run down the left side, then top and bottom of the middle, then down the
    // right side. Handle 9 sits 20 pixels right of the box, at x 326, and 10 is the pivot. The
    // corner at y 103 is hit from pointer y 101 to 107, since y - 1 must be within 3 of it.
    const std::vector<Case> cases = {
        {{206, 104}, 1}, {{203, 104}, 1}, {{209, 104}, 1}, {{202, 104}, 0}, {{210, 104}, 0},
        {{206, 107}, 1}, {{206, 108}, 0}, {{206, 101}, 1}, {{206, 100}, 0},  // y' = y - 1
        {{206, 129}, 2}, {{206, 154}, 3}, {{256, 104}, 4}, {{256, 154}, 5},
        {{306, 104}, 6}, {{306, 129}, 7}, {{306, 154}, 8},
        {{323, 129}, 9}, {{329, 129}, 9}, {{322, 129}, 0}, {{330, 129}, 0}, {{325, 133}, 0},
        {{256, 129}, 10}, {{240, 140}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DT_SelectableObjectManipulator::PickHandle(c.point, ops, kBox, {0, 0}), c.handle)
            << c.point.x << ',' << c.point.y;
    // the pivot wins over the corner it covers
    EXPECT_EQ(DT_SelectableObjectManipulator::PickHandle({306, 104}, ops, kBox, {50, 25}), 10);
}

TEST_F(ManipulatorTest, ATinySelectionGetsABoxOfAbout32Pixels) {
    // The box grows about its centre: 16 pixels either side of x 256.5 puts the right side at 272.
    // PickHandle is given the ungrown box below and has to enlarge it itself.
    const GR_BoundingBox tiny(0, 0, 1, 1);
    const GR_BoundingBox screen = ops.ModelBoxToScreenBox(DT_SelectableObjectManipulator::GrowBoxToMinimum(ops, tiny));
    // 32 times the single-precision length of a pixel, truncated: 31 or 32
    EXPECT_NEAR(screen.GetMax().x - screen.GetMin().x, 31.5, 0.5);
    EXPECT_NEAR(screen.GetMax().y - screen.GetMin().y, 31.5, 0.5);
    // the right-middle handle of the grown box, at x 272 and mid height
    EXPECT_EQ(DT_SelectableObjectManipulator::PickHandle({272, 129}, ops, tiny, {100, 100}), 7);
}

TEST_F(ManipulatorTest, APressOutsideEveryHandleChangesNothing) {
    EXPECT_FALSE(manipulator.PressHandle({100, 100}, ops, kBox, PL_KeyModifiers()));
    EXPECT_EQ(manipulator.GetMode(), Mode::kIdle);
    EXPECT_EQ(manipulator.GetHandle(), 0);
    const std::vector<std::pair<UT_Point, Mode>> modes = {
        {{206, 104}, Mode::kScale},          {{306, 129}, Mode::kScaleHorizontally},
        {{256, 154}, Mode::kScaleVertically}, {{325, 129}, Mode::kRotate},
        {{256, 129}, Mode::kMovePivot},
    };
    // The presses follow each other without a return to idle, so each must replace the mode left
    // by the one before.
    for (const auto& [point, mode] : modes) {
        EXPECT_TRUE(manipulator.PressHandle(point, ops, kBox, PL_KeyModifiers()));
        EXPECT_EQ(manipulator.GetMode(), mode);
    }
}

TEST_F(ManipulatorTest, TheRightMiddleHandleKeepsTheLeftSideOrWithAltThePivot) {
    // The press is 100 pixels from the left side and the pointer ends 150 from it, a factor of
    // 1.5.
    ASSERT_TRUE(PressAndDrag({306, 129}, {356, 129}));
    expectSameMapping(manipulator.GetMatrix(), modelOf(QTransform::fromTranslate(206, 0).scale(1.5, 1).translate(-206, 0)));

    manipulator.SetMode(Mode::kIdle);
    ASSERT_TRUE(PressAndDrag({306, 129}, {356, 129}, Keys(PL_KeyModifiers::kAlt)));
    // About the pivot at x 256 the distance goes from 50 to 100, a factor of 2. The matrix holds
    // this scale alone, so nothing of the first drag is carried over.
    expectSameMapping(manipulator.GetMatrix(), modelOf(QTransform::fromTranslate(256, 0).scale(2, 1).translate(-256, 0)));
}

TEST_F(ManipulatorTest, ACornerWithShiftScalesEquallyKeepingSignsAndPastTheAnchorMirrors) {
    // corner 8 (bottom right) scales about corner 1 at screen (206, 103)
    const QTransform about = QTransform::fromTranslate(206, 103);
    // Distances count from the press, not from the corner: x gives 150/100 = 1.5 and y gives
    // 61/51, about 1.2. With Shift the larger size is used for both axes.
    ASSERT_TRUE(PressAndDrag({306, 154}, {356, 164}, Keys(PL_KeyModifiers::kShift)));
    expectSameMapping(manipulator.GetMatrix(), modelOf(QTransform(about).scale(1.5, 1.5).translate(-206, -103)));

    manipulator.SetMode(Mode::kIdle);
    ASSERT_TRUE(PressAndDrag({306, 154}, {156, 164}, Keys(PL_KeyModifiers::kShift)));
    const double sy = 61.0 / 51.0;
    // Here x gives -50/100 = -0.5 and y 61/51. The size of y wins, but x keeps its own minus sign,
    // so the result is a mirror of equal proportions.
    expectSameMapping(manipulator.GetMatrix(), modelOf(QTransform(about).scale(-sy, sy).translate(-206, -103)));
    EXPECT_LT(manipulator.GetMatrix().Determinant(), 0) << "a mirror";

    manipulator.SetMode(Mode::kIdle);
    ASSERT_TRUE(PressAndDrag({306, 154}, {156, 164}));
    expectSameMapping(manipulator.GetMatrix(), modelOf(QTransform(about).scale(-0.5, sy).translate(-206, -103)));
}

TEST_F(ManipulatorTest, APointerOnTheAnchorGivesOneOverTheDistanceNeverZero) {
    ASSERT_TRUE(PressAndDrag({306, 129}, {206, 129}));
    // The pointer's distance from the left side is 0, which would flatten the selection and leave
    // a matrix without an inverse. It counts as 1 pixel instead, giving 1/100.
    EXPECT_NEAR(manipulator.GetMatrix().GetA(), 1.0 / 100, 1e-9);
    EXPECT_NE(manipulator.GetMatrix().Determinant(), 0);
}

TEST_F(ManipulatorTest, RotationTurnsThePressDirectionOntoThePointerAndSnapsWithShift) {
    // rotation handle at drawing (69, -1); the pointer at drawing (40, 60), about the pivot (0, 0)
    ASSERT_TRUE(PressAndDrag({325, 129}, {296, 68}));
    // About 56.3 degrees less -0.8, so a turn of about 57.1 degrees. The press lies slightly below
    // the axis, and measuring from the axis itself would be off by that 0.8.
    const double turn = std::atan2(60.0, 40.0) - std::atan2(-1.0, 69.0);
    expectSameMapping(manipulator.GetMatrix(), QTransform().rotateRadians(turn));

    manipulator.SetMode(Mode::kIdle);
    manipulator.SetSnapRotation(true);
    ASSERT_TRUE(PressAndDrag({325, 129}, {296, 68}));
    // The same 57.1 degree drag is snapped to 60, here through the setting, with no key held.
    expectSameMapping(manipulator.GetMatrix(), QTransform().rotate(60));

    // with Alt the centre of the box is the anchor even when the pivot is elsewhere
    manipulator.SetMode(Mode::kIdle);
    manipulator.SetSnapRotation(false);
    manipulator.SetPivotOffset({30, 0});
    ASSERT_TRUE(PressAndDrag({325, 129}, {296, 68}, Keys(PL_KeyModifiers::kAlt)));
    // The pivot lies at (30, 0), so an anchor at the origin can only come from the box centre.
    EXPECT_EQ(manipulator.GetAnchor(), (GR_Point2d{0, 0}));
}

TEST_F(ManipulatorTest, MovesFollowThePointerClampedToTheViewWhenAsked) {
    // No handle was pressed, so the drag starts as a move. The last argument tells whether the
    // selection is empty.
    manipulator.BeginDrag({256, 128}, ops, false);
    ASSERT_EQ(manipulator.GetMode(), Mode::kMove);
    manipulator.DragTo({600, -40}, ops, kBox, overlay, PL_KeyModifiers());
    expectSameMapping(manipulator.GetMatrix(), QTransform::fromTranslate(344, 168));
    manipulator.SetClamp(true);
    manipulator.DragTo({600, -40}, ops, kBox, overlay, PL_KeyModifiers());
    // The pointer is held to (512, 0), the edge of the view, which is 256 right of and 128 above
    // the press. The shift is measured from the press again, so the earlier, longer one is
    // replaced and not added to.
    expectSameMapping(manipulator.GetMatrix(), QTransform::fromTranslate(256, 128));
    // an empty selection starts nothing
    manipulator.SetMode(Mode::kIdle);
    manipulator.BeginDrag({256, 128}, ops, true);
    EXPECT_EQ(manipulator.GetMode(), Mode::kIdle);
}

TEST_F(ManipulatorTest, AfterAScaleThePivotStaysAfterAMoveItTravels) {
    manipulator.SetPivotOffset({10, 5});
    ASSERT_TRUE(PressAndDrag({306, 129}, {356, 129}));
    const GR_BoundingBox scaled(-50, -25, 100, 25);  // centre (25, 0)
    // EndTransform takes the box as it is after the transform. The centre went from (0, 0) to (25,
    // 0), so the offset must become (-15, 5) for the pivot to stay at (10, 5).
    manipulator.EndTransform(scaled);
    EXPECT_EQ(manipulator.GetMode(), Mode::kIdle);
    EXPECT_EQ(scaled.GetCenter() + manipulator.GetPivotOffset(), (GR_Point2d{10, 5}));

    // The scale has changed the offset, so it is set again before the move.
    manipulator.SetPivotOffset({10, 5});
    manipulator.BeginDrag({256, 140}, ops, false);
    manipulator.DragTo({266, 140}, ops, kBox, overlay, PL_KeyModifiers());
    manipulator.EndTransform(GR_BoundingBox(-40, -25, 60, 25));
    // The box moved by 10, and an unchanged offset from its centre means the pivot went from (10,
    // 5) to (20, 5).
    EXPECT_EQ(manipulator.GetPivotOffset(), (GR_Point2d{10, 5})) << "the pivot moved with the box";

    // dragging the pivot handle moves the pivot alone
    ASSERT_TRUE(PressAndDrag({266, 124}, {286, 98}));
    EXPECT_EQ(manipulator.GetMode(), Mode::kMovePivot);
    // The pivot goes to the pointer itself, drawing (30, 30). Adding the drag of (20, 26) to the
    // old offset would give (30, 31), as the press was one pixel below the pivot.
    EXPECT_EQ(manipulator.GetPivotOffset(), (GR_Point2d{30, 30}));
    EXPECT_TRUE(manipulator.GetMatrix().IsIdentity());
}

TEST_F(ManipulatorTest, ResetKeepsModeAndHandle) {
    ASSERT_TRUE(PressAndDrag({306, 129}, {356, 129}));
    // An offset other than zero gives Reset something to clear besides the matrix.
    manipulator.SetPivotOffset({3, 3});
    manipulator.Reset();
    EXPECT_TRUE(manipulator.GetMatrix().IsIdentity());
    EXPECT_EQ(manipulator.GetPivotOffset(), (GR_Point2d{0, 0}));
    EXPECT_EQ(manipulator.GetMode(), Mode::kScaleHorizontally);
    EXPECT_EQ(manipulator.GetHandle(), 7);
}

}  // namespace
