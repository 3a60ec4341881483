/*
 * Exercises GR_Bezier2d on curves of degree 0 to 3, from evaluation and splitting to bounds,
 * degree changes and tangents. curve() turns literal points into a curve, and arch() gives the
 * symmetric cubic that many of the tests start from. Expected values are either worked out by hand
 * or taken from Evaluate on an unchanged curve, so a change to Evaluate shows up in many tests at
 * once. Results that must come out exact use EXPECT_EQ, rounded ones PointsNear.
 */
#include "geometry/GR_Bezier2d.h"

#include "geometry/GR_Matrix2d.h"
#include "tests/geometry/GeometryTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The degree is one less than the number of points: one point gives degree 0, four give a cubic.
// The list must not be empty, since size() - 1 would wrap round to a huge value.
GR_Bezier2d curve(std::initializer_list<GR_Point2d> points, std::int32_t startClosed = 1, std::int32_t endClosed = 1) {
    GR_Bezier2d c(static_cast<unsigned>(points.size() - 1), startClosed, endClosed);
    unsigned i = 0;
    for (GR_Point2d p : points) c.SetControlPoint(i++, p);
    return c;
}

GR_Bezier2d arch() { return curve({{0, 0}, {10, 20}, {30, 20}, {40, 0}}); }

// Scaling by 1024, a power of two, adds no rounding, so the test is exact: 2.5 becomes 2560 and
// passes, 0.1 becomes about 102.4 and fails.
bool valueOnGrid(double v) { return v * 1024.0 == std::floor(v * 1024.0); }

} // namespace

TEST(GR_Bezier2d, EvaluateFollowsDeCasteljau) {
    const GR_Bezier2d c = arch();
    EXPECT_EQ(c.Evaluate(0), GR_Point2d(0, 0));
    EXPECT_EQ(c.Evaluate(1), GR_Point2d(40, 0));
    // At 0.5 the cubic weights are 1/8, 3/8, 3/8 and 1/8: x = (30 + 90 + 40) / 8 = 20 and y = (60
    // + 60) / 8 = 15.
    EXPECT_TRUE(PointsNear(c.Evaluate(0.5), {20, 15}));
    EXPECT_EQ(curve({{3, 4}}).Evaluate(0.7), GR_Point2d(3, 4));
    EXPECT_TRUE(PointsNear(curve({{0, 0}, {10, 0}}).Evaluate(0.25), {2.5, 0}));
}

TEST(GR_Bezier2d, EqualityIgnoresIntervalAndCacheButNotFlags) {
    GR_Bezier2d a = arch();
    GR_Bezier2d b = arch();
    b.SetInterval(0.2, 0.4);
    (void)b.GetBoundingBox();
    EXPECT_EQ(a, b);
    b.SetEndClosed(0);
    EXPECT_NE(a, b);
    GR_Bezier2d line = curve({{0, 0}, {1, 1}});
    GR_Bezier2d other = line;
    other.SetControlPoint(3, {9, 9});  // beyond the degree: not compared
    EXPECT_EQ(line, other);
}

TEST(GR_Bezier2d, SplitHalvesCoverTheCurveWithIntervalsAndFlags) {
    GR_Bezier2d c = curve({{0, 0}, {10, 20}, {30, 20}, {40, 0}}, 0, 0);
    c.SetInterval(2.0, 3.0);
    GR_Bezier2d left;
    GR_Bezier2d right;
    c.Split(0.25, left, right);
    // The split parameter runs from 0 to 1 whatever the interval, so 0.25 of the stretch from 2 to
    // 3 lands at 2 + 0.25 * 1 = 2.25.
    EXPECT_EQ(left.GetT0(), 2.0);
    EXPECT_EQ(left.GetT1(), 2.25);
    EXPECT_EQ(right.GetT0(), 2.25);
    EXPECT_EQ(right.GetT1(), 3.0);
    // The outer ends keep the open flags of the whole curve, while both new ends at the split are
    // closed.
    EXPECT_EQ(left.GetStartClosed(), 0);
    EXPECT_EQ(left.GetEndClosed(), 1);
    EXPECT_EQ(right.GetStartClosed(), 1);
    EXPECT_EQ(right.GetEndClosed(), 0);
    for (double t : {0.0, 0.3, 0.7, 1.0}) {
        EXPECT_TRUE(PointsNear(left.Evaluate(t), c.Evaluate(0.25 * t)));
        EXPECT_TRUE(PointsNear(right.Evaluate(t), c.Evaluate(0.25 + 0.75 * t)));
    }
    GR_Bezier2d self = c;
    self.Split(0.5, self, right);  // the halves may be the curve itself
    EXPECT_TRUE(PointsNear(self.GetEndPoint(), c.Evaluate(0.5)));
}

TEST(GR_Bezier2d, SnappedSplitPutsTheSplitPointOnTheGridInBothHalves) {
    const GR_Bezier2d c = curve({{0.1, 0.2}, {10.3, 20.7}, {30.1, 19.9}, {40.3, 0.1}});
    GR_Bezier2d left;
    GR_Bezier2d right;
    c.SplitSnapped(0.37, left, right);
    EXPECT_EQ(left.GetEndPoint(), right.GetStartPoint());
    EXPECT_TRUE(valueOnGrid(right.GetStartPoint().x) && valueOnGrid(right.GetStartPoint().y));
    EXPECT_TRUE(PointsNear(right.GetStartPoint(), c.Evaluate(0.37), 1.0 / 1024));
}

TEST(GR_Bezier2d, SubCurveKeepsThePartBetweenTwoParametersInEitherOrder) {
    GR_Bezier2d a = arch();
    // Despite its name, GetSubCurve cuts down the curve it is called on, so each call needs a
    // fresh arch.
    a.GetSubCurve(0.2, 0.6);
    GR_Bezier2d b = arch();
    b.GetSubCurve(0.6, 0.2);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(PointsNear(a.GetStartPoint(), arch().Evaluate(0.2)));
    EXPECT_TRUE(PointsNear(a.GetEndPoint(), arch().Evaluate(0.6)));
    EXPECT_NEAR(a.GetT0(), 0.2, 1e-12);
    EXPECT_NEAR(a.GetT1(), 0.6, 1e-12);
    GR_Bezier2d end = arch();
    end.GetSubCurve(1.0, 1.0);
    EXPECT_TRUE(PointsNear(end.GetStartPoint(), {40, 0}));
}

TEST(GR_Bezier2d, BoundsAddTheEndPointsByTheirFlags) {
    GR_Bezier2d c = curve({{0, 0}, {10, 20}, {30, 20}, {40, 0}}, 0, 1);
    const GR_BoundingBox& box = c.GetBoundingBox();
    EXPECT_EQ(box.GetMin(), GR_Point2d(0, 0));
    // The box encloses the control points, not just the curve: its top is 20, though the arch
    // itself peaks at 15.
    EXPECT_EQ(box.GetMax(), GR_Point2d(40, 20));
    // An edge is closed when a closed end lies on it. Only the open start touches x = 0, so XMin
    // is open.
    EXPECT_EQ(box.GetEdgeClosed(GR_BoundingBox::Edge::XMin), 0);
    EXPECT_EQ(box.GetEdgeClosed(GR_BoundingBox::Edge::XMax), 1);
    EXPECT_EQ(box.GetEdgeClosed(GR_BoundingBox::Edge::YMin), 1);  // (40, 0) is closed
    // The box has been computed by now, so changing a flag or a control point must make the next
    // request compute it again.
    c.SetStartClosed(1);
    EXPECT_EQ(c.CopyBoundingBox().GetEdgeClosed(GR_BoundingBox::Edge::XMin), 1);
    c.SetControlPoint(1, {10, 50});
    EXPECT_EQ(c.GetBoundingBox().GetYMax(), 50);
}

TEST(GR_Bezier2d, StraightnessIsExactAndNeedsInnerPointsBetweenTheEnds) {
    struct Case { GR_Bezier2d c; bool straight; };
    // Inner points may come in any order as long as each lies between the ends, as the third case
    // shows. The sixth is off by one ten-millionth and already fails, so there is no tolerance.
    const Case cases[] = {
        {curve({{0, 0}, {1, 1}}), true},
        {curve({{0, 0}, {1, 1}, {2, 2}, {3, 3}}), true},
        {curve({{0, 0}, {2, 2}, {1, 1}, {3, 3}}), true},
        {curve({{0, 0}, {-1, -1}, {2, 2}, {3, 3}}), false},    // before the start
        {curve({{0, 0}, {1, 1}, {4, 4}, {3, 3}}), false},      // beyond the end
        {curve({{0, 0}, {1, 1.0000001}, {3, 3}}), false},
        {curve({{1, 1}, {2, 2}, {1, 1}}), false},              // zero chord
    };
    for (const Case& c : cases) EXPECT_EQ(c.c.IsStraight(), c.straight);
    GR_Bezier2d line = curve({{0, 0}, {1, 1}, {2, 2}, {3, 3}});
    EXPECT_TRUE(line.ReduceToLine());
    EXPECT_EQ(line, curve({{0, 0}, {3, 3}}));
    // The result tells whether the curve was changed, so a second call on what is now a line gives
    // false.
    EXPECT_FALSE(line.ReduceToLine());
    GR_Bezier2d bent = arch();
    EXPECT_FALSE(bent.ReduceToLine());
}

TEST(GR_Bezier2d, ClassifyFindsTheLoopAndGivesZeroForCollinearOrLowDegree) {
    // Shape 4 stands for a curve that crosses itself, and HasLoop must agree with it in each case.
    struct Case { GR_Bezier2d c; int shape; };
    const Case cases[] = {
        {curve({{0, 0}, {1, 0}, {2, 0}, {3, 0}}), 0},          // collinear: g = 0
        {curve({{0, 0}, {3, 3}, {-2, 3}, {1, 0}}), 4},         // crosses itself
        {curve({{0, 0}, {10, 20}, {30, 20}, {40, 0}}), 0},     // simple arch
        {curve({{0, 0}, {10, 20}, {40, 0}}), 0},               // quadratic
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.c.Classify(), c.shape);
        EXPECT_EQ(c.c.HasLoop(), c.shape == 4);
    }
}

TEST(GR_Bezier2d, ElevatingAndReducingKeepTheCurve) {
    const GR_Bezier2d quad = curve({{0, 0}, {20, 40}, {40, 0}});
    GR_Bezier2d c = quad;
    // The argument is the number of degrees to add. The new inner points lie at thirds, such as
    // (40/3, 80/3), which are not exact in binary, so the comparisons below are near ones.
    c.ElevateDegree(1);
    ASSERT_EQ(c.GetDegree(), 3u);
    for (double t : {0.1, 0.5, 0.9}) EXPECT_TRUE(PointsNear(c.Evaluate(t), quad.Evaluate(t)));
    c.ReduceDegree(1);
    EXPECT_EQ(c.GetDegree(), 2u);
    for (unsigned i = 0; i <= 2; ++i) EXPECT_TRUE(PointsNear(c.GetControlPoint(i), quad.GetControlPoint(i)));
    GR_Bezier2d line = curve({{0, 0}, {6, 3}});
    line.ElevateDegree(2);
    EXPECT_TRUE(PointsNear(line.GetControlPoint(1), {2, 1}));
    EXPECT_TRUE(PointsNear(line.GetControlPoint(2), {4, 2}));
    line.ElevateDegree(1);  // already cubic: stays
    EXPECT_EQ(line.GetDegree(), 3u);
}

TEST(GR_Bezier2d, DerivativeIsTheHodograph) {
    GR_Bezier2d d;
    arch().GetDerivative(d);
    EXPECT_EQ(d.GetDegree(), 2u);
    // Each point is the degree times the step between neighbouring control points: 3 * (10, 20) =
    // (30, 60), then 3 * (20, 0) and 3 * (10, -20).
    EXPECT_EQ(d.GetControlPoint(0), GR_Point2d(30, 60));
    EXPECT_EQ(d.GetControlPoint(1), GR_Point2d(60, 0));
    EXPECT_EQ(d.GetControlPoint(2), GR_Point2d(30, -60));
    GR_Bezier2d point = curve({{5, 5}});
    point.GetDerivative(d);
    EXPECT_EQ(d.GetDegree(), 0u);
    EXPECT_EQ(d.GetControlPoint(0), GR_Point2d(0, 0));
}

TEST(GR_Bezier2d, ReversingSwapsFlagsMirrorsTheIntervalAndTwiceIsIdentity) {
    GR_Bezier2d c = curve({{0, 0}, {10, 20}, {30, 20}, {40, 0}}, 0, 1);
    c.SetInterval(0.25, 0.5);
    GR_Bezier2d r;
    c.GetReversed(r);
    EXPECT_EQ(r.GetStartPoint(), GR_Point2d(40, 0));
    EXPECT_EQ(r.GetStartClosed(), 1);
    EXPECT_EQ(r.GetEndClosed(), 0);
    // The interval is mirrored within 0 to 1: 0.25 to 0.5 becomes 1 - 0.5 = 0.5 to 1 - 0.25 =
    // 0.75.
    EXPECT_EQ(r.GetT0(), 0.5);
    EXPECT_EQ(r.GetT1(), 0.75);
    r.Reverse();
    EXPECT_EQ(r, c);
    EXPECT_EQ(r.GetT0(), c.GetT0());
}

TEST(GR_Bezier2d, TransformAndSnapMoveEveryControlPoint) {
    GR_Bezier2d c = curve({{1, 2}, {3, 4}});
    GR_Bezier2d t;
    c.SetInterval(0.3, 0.6);
    c.GetTransformed(t, GR_Matrix2d::Translation({10, 0}));
    EXPECT_EQ(t, curve({{11, 2}, {13, 4}}));
    EXPECT_EQ(t.GetT0(), 0.0);
    c.Transform(GR_Matrix2d::Scaling(2, 3));
    EXPECT_EQ(c, curve({{2, 6}, {6, 12}}));
    GR_Bezier2d s = curve({{0.26, 0.74}, {1.5, -0.5}});
    s.SnapToGrid(0.5);
    // 0.26 is 0.52 steps of 0.5 and rounds up to one step, 0.74 is 1.48 steps and rounds down to
    // one. The second point is on the grid already.
    EXPECT_EQ(s, curve({{0.5, 0.5}, {1.5, -0.5}}));
}

TEST(GR_Bezier2d, TangentsUseASmallEndPieceSoCoincidentHandlesStillGiveADirection) {
    // The first two points coincide, so the derivative at the start is zero and gives no
    // direction; the curve still sets off towards (100, 100).
    const GR_Bezier2d c = curve({{0, 0}, {0, 0}, {100, 100}, {100, 0}});
    const GR_Point2d start = c.GetStartTangent();
    EXPECT_FALSE(start.IsZero());
    EXPECT_GT(start.x, 0.0);
    EXPECT_GT(start.y, 0.0);
    const GR_Point2d end = arch().GetEndTangent();
    EXPECT_GT(end.x, 0.0);
    EXPECT_LT(end.y, 0.0);  // forward along the curve, coming down to (40, 0)
    EXPECT_EQ(curve({{1, 1}, {4, 5}}).GetStartTangent(), GR_Point2d(3, 4));
    EXPECT_EQ(curve({{1, 1}}).GetEndTangent(), GR_Point2d(0, 0));
}

TEST(GR_Bezier2d, PathPointHasZeroDirectionsAtTheEndsAndGridPositions) {
    const GR_Bezier2d c = arch();
    GR_PathPoint start;
    c.GetPathPointAt(0.0, start);
    EXPECT_TRUE(start.inDirection.IsZero());
    EXPECT_FALSE(start.outDirection.IsZero());
    EXPECT_EQ(start.position, GR_Point2d(0, 0));
    GR_PathPoint end;
    c.GetPathPointAt(1.0, end);
    EXPECT_TRUE(end.outDirection.IsZero());
    EXPECT_FALSE(end.inDirection.IsZero());
    GR_PathPoint inner;
    c.GetPathPointAt(0.3, inner);
    EXPECT_EQ(inner.parameter, 0.3);
    EXPECT_TRUE(valueOnGrid(inner.position.x) && valueOnGrid(inner.position.y));
    EXPECT_TRUE(PointsNear(inner.position, c.Evaluate(0.3), 1.0));  // on the chord of a piece below 32 units
    // inDirection points back along the curve and outDirection forward, so on a smooth stretch
    // their dot product is negative.
    EXPECT_LT(inner.inDirection.DotProduct(inner.outDirection), 0.0);
    GR_PathPoint middle;
    c.GetPathPointAt(0.5, middle);
    // The parameter 0.5 is held to one grid step, where 0.3 was allowed a whole unit for the
    // chord.
    EXPECT_TRUE(PointsNear(middle.position, {20, 15}, 1.0 / 1024));
}
