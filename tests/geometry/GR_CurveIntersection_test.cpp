#include "geometry/GR_Bezier2d.h"
#include "geometry/GR_CurveIntersection.h"
#include "geometry/GR_Segment2d.h"

#include "tests/geometry/GeometryTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

GR_Bezier2d Cubic(GR_Point2d p0, GR_Point2d p1, GR_Point2d p2, GR_Point2d p3) {
    GR_Bezier2d c(3, 1, 1);
    c.SetControlPoint(0, p0);
    c.SetControlPoint(1, p1);
    c.SetControlPoint(2, p2);
    c.SetControlPoint(3, p3);
    return c;
}

GR_Bezier2d Line(GR_Point2d p0, GR_Point2d p1) {
    GR_Bezier2d c(1, 1, 1);
    c.SetControlPoint(0, p0);
    c.SetControlPoint(1, p1);
    return c;
}

// An arch from (0, 0) up to y = 75 and down to (100, 0).
GR_Bezier2d Arch() { return Cubic({0, 0}, {0, 100}, {100, 100}, {100, 0}); }

// A cubic whose ends cross over: a loop through (100, 85.73).
GR_Bezier2d Loop(double scale) {
    return Cubic(GR_Point2d(0, 0) * scale, GR_Point2d(300, 200) * scale, GR_Point2d(-100, 200) * scale,
                 GR_Point2d(200, 0) * scale);
}

// Chords of flat pieces lie within this of the curve for the gentle curves used here.
constexpr double kChordTolerance = 1.0;

} // namespace

TEST(GR_CurveIntersection, ALargeLoopReportsItsSelfCrossingAndASmallOneDoesNot) {
    const GR_Bezier2d loop = Loop(1.0);
    ASSERT_EQ(loop.Classify(), GR_Bezier2d::kLoop);
    GR_PathIntersectionList records;
    ASSERT_EQ(GR_IntersectSelf(loop, records), 1);
    ASSERT_EQ(records.size(), 1U);
    const GR_PathIntersection& r = records[0];
    EXPECT_LT(r.a.parameter, 0.5);
    EXPECT_GT(r.b.parameter, 0.5);
    EXPECT_TRUE(PointsNear(r.a.position, {100, 85.73}, 0.05));
    EXPECT_TRUE(PointsNear(loop.Evaluate(r.a.parameter), r.a.position, kChordTolerance));
    EXPECT_TRUE(PointsNear(loop.Evaluate(r.b.parameter), r.a.position, kChordTolerance));

    // Scaled until 2 * (width + height) is below 32: still a loop, but too small to report.
    const GR_Bezier2d small = Loop(0.02);
    ASSERT_EQ(small.Classify(), GR_Bezier2d::kLoop);
    records.clear();
    EXPECT_EQ(GR_IntersectSelf(small, records), 0);
    EXPECT_TRUE(records.empty());
    // A curve without a loop has no self-crossing.
    EXPECT_EQ(GR_IntersectSelf(Arch(), records), 0);
}

TEST(GR_CurveIntersection, CurvesMeetAtTheirCrossingsWithParametersInTheirIntervals) {
    GR_Bezier2d arch = Arch();
    arch.SetInterval(2.0, 3.0);
    const GR_Bezier2d line = Line({-10, 50}, {110, 50});
    GR_PathIntersectionList records;
    ASSERT_EQ(GR_IntersectCurve(arch, line, records), 2);
    ASSERT_EQ(records.size(), 2U);
    for (const GR_PathIntersection& r : records) {
        EXPECT_NEAR(r.a.position.y, 50.0, 1e-9);
        EXPECT_GT(r.a.parameter, 2.0);
        EXPECT_LT(r.a.parameter, 3.0);
        EXPECT_TRUE(PointsNear(Arch().Evaluate(r.a.parameter - 2.0), r.a.position, kChordTolerance));
        EXPECT_NEAR(r.b.parameter, (r.a.position.x + 10.0) / 120.0, 1e-9);
    }
    EXPECT_TRUE(GR_IntersectsCurve(arch, line));
    EXPECT_FALSE(GR_IntersectsCurve(arch, Line({-10, 80}, {110, 80})));

    // The same against a segment: B's parameters are the segment's own.
    const GR_Segment2d segment({-10, 50}, 1, {110, 50}, 1);
    GR_PathIntersectionList onSegment;
    ASSERT_EQ(GR_IntersectSegment(arch, segment, onSegment), 2);
    for (const GR_PathIntersection& r : onSegment) EXPECT_NEAR(r.b.parameter, (r.b.position.x + 10.0) / 120.0, 1e-9);
    EXPECT_TRUE(GR_HitsSegment(arch, segment));
    EXPECT_FALSE(GR_HitsSegment(arch, GR_Segment2d({-10, 80}, 1, {110, 80}, 1)));
}

TEST(GR_CurveIntersection, CrossingNumberSumsSignedCodesAndNotesTouches) {
    const GR_Bezier2d arch = Arch();
    bool touched = true;
    double nearest = std::numeric_limits<double>::max();
    // From inside the arch to the right: the arch comes down across the ray once.
    const GR_Segment2d ray({50, 40}, 1, {150, 40}, 1);
    EXPECT_EQ(GR_GetCrossingNumber(arch, ray, touched, nearest), -4);
    EXPECT_FALSE(touched);
    EXPECT_GT(nearest, 0.3);
    EXPECT_LT(nearest, 0.5);
    // From the left, through both legs: up then down.
    nearest = std::numeric_limits<double>::max();
    EXPECT_EQ(GR_GetCrossingNumber(arch, GR_Segment2d({-50, 40}, 1, {150, 40}, 1), touched, nearest), 0);
    // A ray starting on the curve's end point touches it.
    nearest = std::numeric_limits<double>::max();
    GR_GetCrossingNumber(arch, GR_Segment2d({0, 0}, 1, {-50, 0}, 1), touched, nearest);
    EXPECT_TRUE(touched);
    EXPECT_EQ(nearest, 0.0);
}

// Damaged coordinates: a curve 2e30 units long lying along the ray. Halving down to the size
// of a flat piece would visit about 2^96 pieces; a piece of a millionth of the curve counts as
// flat, so the calls end; a curve lying on the ray does not cross it, and the nearest-point
// search (whose chords lose all precision at this size) keeps its answer and limit consistent.
TEST(GR_CurveIntersection, CrossingNumberOfAHugeCurveAlongTheRayEnds) {
    const GR_Bezier2d huge = Cubic({-1e30, 0}, {-3e29, 0}, {3e29, 0}, {1e30, 0});
    bool touched = false;
    double nearest = std::numeric_limits<double>::max();
    EXPECT_EQ(GR_GetCrossingNumber(huge, GR_Segment2d({-2e30, 0}, 1, {2e30, 0}, 1), touched, nearest), 0);
    double limit = 1.0;
    double parameter = -1.0;
    const bool found = GR_FindNearestPoint(huge, {0.0, 0.5}, limit, parameter);
    EXPECT_EQ(found, limit < 1.0);
}

TEST(GR_CurveIntersection, NearestPointIsFoundOnlyWithinTheLimit) {
    const GR_Bezier2d arch = Arch();
    double limit = 100.0;
    double parameter = -1.0;
    EXPECT_FALSE(GR_FindNearestPoint(arch, {50, 100}, limit, parameter));
    EXPECT_EQ(limit, 100.0);
    EXPECT_EQ(parameter, -1.0);
    limit = 1000.0;
    ASSERT_TRUE(GR_FindNearestPoint(arch, {50, 100}, limit, parameter));
    EXPECT_NEAR(std::sqrt(limit), 25.0, kChordTolerance);
    EXPECT_NEAR(parameter, 0.5, 0.01);
    // Beyond an end the parameter is that end's.
    limit = 1000.0;
    ASSERT_TRUE(GR_FindNearestPoint(arch, {-3, -4}, limit, parameter));
    EXPECT_EQ(parameter, 0.0);
    EXPECT_DOUBLE_EQ(limit, 25.0);
}
