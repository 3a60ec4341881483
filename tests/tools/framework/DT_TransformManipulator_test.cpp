// The texture and gradient manipulators' geometry: the matrix each handle's drag makes (held
// against Qt's own affine maths), the singular-result guard and the hit test of the handles.
#include "tools/framework/DT_LinearGradientManipulator.h"
#include "tools/framework/DT_RadialGradientManipulator.h"
#include "tools/framework/DT_TextureManipulator.h"

#include "drawing/render/GR_GraphicOps.h"
#include "canvas/VS_Matrix4.h"

#include <QtGui/QTransform>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Both classes use the same layout: A and B are where the x unit vector goes, C and D where the y
// unit vector goes. kSkewed, for example, takes (1, 0) to (130, 60) and (0, 1) to (95, 70).
QTransform toQt(const GR_Matrix2d& m) {
    return {m.GetA(), m.GetB(), m.GetC(), m.GetD(), m.GetTx(), m.GetTy()};
}

void expectMatrixNear(const GR_Matrix2d& actual, const QTransform& expected) {
    constexpr double kTolerance = 1e-9;
    EXPECT_NEAR(actual.GetA(), expected.m11(), kTolerance);
    EXPECT_NEAR(actual.GetB(), expected.m12(), kTolerance);
    EXPECT_NEAR(actual.GetC(), expected.m21(), kTolerance);
    EXPECT_NEAR(actual.GetD(), expected.m22(), kTolerance);
    EXPECT_NEAR(actual.GetTx(), expected.dx(), kTolerance);
    EXPECT_NEAR(actual.GetTy(), expected.dy(), kTolerance);
}

// A skewed, rotated mapping with an offset origin.
const GR_Matrix2d kSkewed(30.0, 10.0, -5.0, 20.0, 100.0, 50.0);

// A view of 200 x 200 pixels whose drawing units are its pixels.
GR_GraphicOps pixelView() {
    constexpr float kSide = 200.0F;
    GR_GraphicOps ops;
    ops.SetViewport(0, 200, 200, 0);
    VS_Matrix4 projection;
    projection.SetTranslation(-kSide / 2.0F, -kSide / 2.0F, 0.0F);
    VS_Matrix4 scale;
    scale.SetScale(2.0F / kSide, -2.0F / kSide, 1.0F);
    // The translation has to act before the scale: x = 0 moves to -100 and scales to -1, and x =
    // 200 ends at 1. In the other order the shift by 100 would come after the scaling and push the
    // view far off. The negative y scale puts y = 0 at 1 and y = 200 at -1.
    projection.SetProduct(projection, scale);
    ops.SetProjectionMatrix(projection);
    return ops;
}

// A product of Qt transforms applies its left factor first, so whatever is appended after the
// mapping acts in drawing units and not in the unit square. That is why the translation handle is
// expected to add the plain pointer movement, (11, -7.5).
TEST(DT_TransformManipulator, TranslationAndRotationHandlesAgreeWithQt) {
    const DT_TextureManipulator texture(kSkewed);
    const DT_LinearGradientManipulator linear(kSkewed);
    const GR_Point2d press{120.0, 70.0};
    const GR_Point2d current{131.0, 62.5};
    expectMatrixNear(texture.ComputeMatrix(1, press, current, false),
                     toQt(kSkewed) * QTransform::fromTranslate(11.0, -7.5));

    for (const DT_TransformManipulator* m : {static_cast<const DT_TransformManipulator*>(&texture),
                                             static_cast<const DT_TransformManipulator*>(&linear)}) {
        const bool isLinear = m == &linear;
        // Each kind turns about its own pivot: the linear gradient about the middle of its axis,
        // (115, 55), and the texture about its origin, (100, 50).
        const GR_Point2d c = isLinear ? m->Map(0.5, 0.0) : m->Map(0.0, 0.0);
        const double a = std::atan2(current.y - c.y, current.x - c.x) - std::atan2(press.y - c.y, press.x - c.x);
        for (const bool shift : {false, true}) {
            SCOPED_TRACE(isLinear ? "linear" : "texture");
            // Shift rounds to the nearest whole step, and floor with 0.5 added does so for
            // negative angles too. For the texture this drag turns by about -23 degrees, or -1.54
            // steps; adding 0.5 gives -1.04, whose floor is -2, so the result is -30 degrees.
            const double angle = shift ? std::floor(a / DT_TransformManipulator::kRotationStep + 0.5) *
                                             DT_TransformManipulator::kRotationStep
                                       : a;
            QTransform rotation;
            rotation.rotateRadians(angle);
            const QTransform expected =
                toQt(kSkewed) * QTransform::fromTranslate(-c.x, -c.y) * rotation * QTransform::fromTranslate(c.x, c.y);
            expectMatrixNear(m->ComputeMatrix(2, press, current, shift), expected);
        }
    }
}

TEST(DT_TransformManipulator, ShiftTurnsInWholeStepsOfFifteenDegrees) {
    const DT_TextureManipulator texture(GR_Matrix2d(10, 0, 0, 10, 0, 0));
    // 20 degrees from the x axis about the origin: 15 with Shift.
    const double twenty = 20.0 * std::numbers::pi / 180.0;
    // The press lies on the x axis, so the drag angle is the full 20 degrees: 1.33 steps, plus 0.5
    // is 1.83, floored to 1. A and B of the result hold the turned x axis, which is why their
    // atan2 gives the angle.
    const GR_Matrix2d turned =
        texture.ComputeMatrix(2, {10.0, 0.0}, {10.0 * std::cos(twenty), 10.0 * std::sin(twenty)}, true);
    EXPECT_NEAR(std::atan2(turned.GetB(), turned.GetA()), DT_TransformManipulator::kRotationStep, 1e-12);
}

TEST(DT_TransformManipulator, TheLinearAxisHandleProjectsFlipsAndKeepsTheYAxisSquare) {
    // Axis from (100, 50) to (130, 60); the y axis starts skewed.
    const DT_LinearGradientManipulator linear(kSkewed);
    struct Case {
        const char* name;
        GR_Point2d pointer;
        double expectedScale;  // of the old x axis
    };
    // The scale is the pointer's offset from (100, 50) projected on the old axis (30, 10). For
    // (155, 85) that is (55 * 30 + 35 * 10) / 1000 = 2, because the extra (-5, 15) is
    // perpendicular to the axis. For (70, 40) it is -1000 / 1000 = -1, so the axis turns round.
    for (const Case& c : {Case{"along the axis, twice as far", {160.0, 70.0}, 2.0},
                          Case{"off the axis, projected", {160.0 - 5.0, 70.0 + 15.0}, 2.0},
                          Case{"past the origin", {70.0, 40.0}, -1.0}}) {
        SCOPED_TRACE(c.name);
        const GR_Matrix2d m = linear.ComputeMatrix(3, {130.0, 60.0}, c.pointer, false);
        EXPECT_NEAR(m.GetA(), 30.0 * c.expectedScale, 1e-9);
        EXPECT_NEAR(m.GetB(), 10.0 * c.expectedScale, 1e-9);
        // y is x turned by +90 degrees: perpendicular and of the same length.
        EXPECT_NEAR(m.GetA() * m.GetC() + m.GetB() * m.GetD(), 0.0, 1e-9);
        EXPECT_NEAR(std::hypot(m.GetC(), m.GetD()), std::hypot(m.GetA(), m.GetB()), 1e-9);
        // Compared exactly: the origin is carried over from the old matrix and not worked out
        // again, so not even a rounding difference is allowed.
        EXPECT_EQ(m.GetTx(), 100.0);
        EXPECT_EQ(m.GetTy(), 50.0);
    }
}

TEST(DT_TransformManipulator, TextureHandlesScaleAndStretchAsQtMapsTheUnitSquare) {
    const DT_TextureManipulator texture(kSkewed);
    // This point is (130, 125). The corner drag has to find the factors 1.5 and 3 again by taking
    // the pointer back into the unit square. The expected scale stands to the left of the mapping
    // and so acts before the skew: the x axis becomes (45, 15) and the y axis (-15, 60).
    const GR_Point2d pointer = texture.Map(1.5, 3.0);
    // Corner: plain scaling by the pointer's unit-space position, uniform by the larger with Shift.
    expectMatrixNear(texture.ComputeMatrix(5, texture.Map(1, 1), pointer, false),
                     QTransform::fromScale(1.5, 3.0) * toQt(kSkewed));
    expectMatrixNear(texture.ComputeMatrix(5, texture.Map(1, 1), pointer, true),
                     QTransform::fromScale(3.0, 3.0) * toQt(kSkewed));
    // Axis handles: only their axis changes, to the pointer projected on it (the offsets
    // below are perpendicular to the axes).
    const GR_Matrix2d x = texture.ComputeMatrix(3, texture.Map(1, 0), texture.Map(2.0, 0.0) + GR_Point2d{-5.0, 15.0}, false);
    // The projected pointer lies at twice the x axis, so (30, 10) becomes (60, 20). C and D are
    // compared exactly because this handle must pass the y axis through untouched.
    EXPECT_NEAR(x.GetA(), 60.0, 1e-9);
    EXPECT_NEAR(x.GetB(), 20.0, 1e-9);
    EXPECT_EQ(x.GetC(), kSkewed.GetC());
    EXPECT_EQ(x.GetD(), kSkewed.GetD());
    const GR_Matrix2d y = texture.ComputeMatrix(4, texture.Map(0, 1), texture.Map(0.0, 0.5) + GR_Point2d{20.0, 5.0}, false);
    // Half of the old y axis (-5, 20). The offset (20, 5) adds nothing, since 20 * -5 + 5 * 20 =
    // 0.
    EXPECT_NEAR(y.GetC(), -2.5, 1e-9);
    EXPECT_NEAR(y.GetD(), 10.0, 1e-9);
    // Top and side handles: their point follows the pointer.
    const GR_Matrix2d top = texture.ComputeMatrix(6, texture.Map(0.5, 1), pointer, false);
    // What is checked is where the handle's own point lands: (0.5, 1) of the unit square has to
    // come out under the pointer at (130, 125).
    EXPECT_NEAR(top.TransformPoint({0.5, 1.0}).x, pointer.x, 1e-9);
    EXPECT_NEAR(top.TransformPoint({0.5, 1.0}).y, pointer.y, 1e-9);
    const GR_Matrix2d side = texture.ComputeMatrix(7, texture.Map(1, 0.5), pointer, false);
    EXPECT_NEAR(side.TransformPoint({1.0, 0.5}).x, pointer.x, 1e-9);
    EXPECT_NEAR(side.TransformPoint({1.0, 0.5}).y, pointer.y, 1e-9);
    // Unknown handles keep the matrix.
    EXPECT_EQ(texture.ComputeMatrix(9, {0, 0}, pointer, false), kSkewed);
}

TEST(DT_TransformManipulator, ADragThatWouldMakeTheMappingSingularKeepsThePreviousMatrix) {
    const DT_TextureManipulator texture(kSkewed);
    const DT_LinearGradientManipulator linear(kSkewed);
    const GR_Point2d origin = texture.Map(0, 0);
    // The projection of the origin on the axis is 0, so the x axis would shrink to nothing and the
    // determinant A * D - B * C would become 0. Such a matrix cannot be inverted, so the one the
    // manipulator was built with comes back instead.
    EXPECT_EQ(texture.ComputeMatrix(3, texture.Map(1, 0), origin, false), kSkewed);
    EXPECT_EQ(texture.ComputeMatrix(4, texture.Map(0, 1), origin, false), kSkewed);
    // Map(0, 2) has x = 0 in the unit square, so the corner would scale x by 0 and y by 2. One
    // lost axis is enough to refuse the whole change, the y part included.
    EXPECT_EQ(texture.ComputeMatrix(5, texture.Map(1, 1), texture.Map(0, 2), false), kSkewed);
    EXPECT_EQ(linear.ComputeMatrix(3, linear.Map(1, 0), origin, false), kSkewed);
    // The rotation of a singular mapping is as singular.
    const DT_TextureManipulator flat(GR_Matrix2d(1, 0, 2, 0, 0, 0));
    // The axes (1, 0) and (2, 0) lie on one line, and turning keeps the determinant at 1 * 0 - 0 *
    // 2 = 0. The guard therefore applies although the drag itself is an ordinary one.
    EXPECT_EQ(flat.ComputeMatrix(2, {5, 5}, {3, 7}, false), GR_Matrix2d(1, 0, 2, 0, 0, 0));
}

TEST(DT_TransformManipulator, HandlesAreHitWithinFourPixelsInTheirSearchOrder) {
    const GR_GraphicOps ops = pixelView();
    // With sides of 60 pixels the six handles of the loop lie at least 30 pixels apart, so the
    // search order plays no part until the tiny squares further down.
    const DT_TextureManipulator texture(GR_Matrix2d(60, 0, 0, 60, 40, 40));
    for (const auto& [id, at] : {std::pair{1, GR_Point2d{0, 0}}, std::pair{3, GR_Point2d{1, 0}},
                                 std::pair{4, GR_Point2d{0, 1}}, std::pair{5, GR_Point2d{1, 1}},
                                 std::pair{6, GR_Point2d{0.5, 1}}, std::pair{7, GR_Point2d{1, 0.5}}}) {
        const GR_ScreenPixel p = ops.ModelToScreenPixel(texture.Map(at.x, at.y));
        // The distance is taken on x and y separately: (3, -3) is about 4.24 pixels away and still
        // a hit, while 4 pixels along a single axis is a miss.
        EXPECT_EQ(texture.PickHandle({p.x + 3, p.y - 3}, ops), id);
        EXPECT_EQ(texture.PickHandle({p.x + 4, p.y}, ops), 0) << id;
        EXPECT_EQ(texture.PickHandle({p.x, p.y - 4}, ops), 0) << id;
    }
    // The rotation handle lies 15 pixels beyond M(1, 0) on the screen.
    const GR_ScreenPixel end = ops.ModelToScreenPixel(texture.Map(1, 0));
    EXPECT_EQ(texture.PickHandle({end.x + 15, end.y}, ops), 2);

    // Handles crowded into a few pixels: the search order decides.
    const DT_TextureManipulator tiny(GR_Matrix2d(2, 0, 0, 2, 40, 40));
    const GR_ScreenPixel middle = ops.ModelToScreenPixel(tiny.Map(0.5, 0.5));
    // The square is 2 pixels wide, so its corners are about one pixel from the middle on each axis
    // and several handles qualify at once. Handle 3 has to win over 1, 4 and 5.
    EXPECT_EQ(tiny.PickHandle({middle.x, middle.y}, ops), 3);
    const DT_RadialGradientManipulator radial(GR_Matrix2d(2, 0, 0, 2, 40, 40));
    EXPECT_EQ(radial.PickHandle({middle.x, middle.y}, ops), 3);
    const DT_LinearGradientManipulator linear(GR_Matrix2d(2, 0, 0, 2, 40, 40));
    EXPECT_EQ(linear.PickHandle({middle.x, middle.y}, ops), 3);
    const GR_ScreenPixel centre = ops.ModelToScreenPixel(linear.Map(0.5, 0));
    // Three pixels to the left of the middle is four from the end of this 2-pixel axis, so handle
    // 3 is just missed and the search goes on to handle 1.
    EXPECT_EQ(linear.PickHandle({centre.x - 3, centre.y}, ops), 1);
}

TEST(DT_TransformManipulator, HandleAnglesFollowTheAxesOnTheScreen) {
    const GR_GraphicOps ops = pixelView();
    const DT_TextureManipulator texture(GR_Matrix2d(10, 0, 0, 10, 50, 50));
    const GR_Point2d x = ops.ModelVectorToScreen({10, 0});
    const GR_Point2d d = ops.ModelVectorToScreen({10, 10});
    // The expected angle is in degrees and is the negated atan2 of the axis as it runs on the
    // screen. Handle 3 follows the x axis and handle 5 the diagonal of both axes, while the
    // translation handle has no direction and reports 0.
    EXPECT_NEAR(texture.GetHandleAngle(3, ops), -std::atan2(x.y, x.x) * 180.0 / std::numbers::pi, 1e-9);
    EXPECT_NEAR(texture.GetHandleAngle(5, ops), -std::atan2(d.y, d.x) * 180.0 / std::numbers::pi, 1e-9);
    EXPECT_EQ(texture.GetHandleAngle(1, ops), 0.0);
}

}  // namespace
