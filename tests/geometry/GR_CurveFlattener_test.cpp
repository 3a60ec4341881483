/*
 * Checks the flattener that turns a Bezier curve into a polyline whose density depends on an
 * output scale. Start computes the points for one curve and returns their number; they are then
 * read together through GetPoints or one at a time through Next. The helpers build curves from
 * point lists and measure how far a sample of the curve lies from the polyline. The tests cover
 * accuracy, the handling of open and closed ends, very small curves and lines, and input whose
 * size or values could upset the stepping.
 */
#include "geometry/GR_CurveFlattener.h"

#include "tests/geometry/GeometryTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// The degree is one less than the number of points, so the list must not be empty: zero points
// would wrap round to a huge degree.
GR_Bezier2d makeCurve(std::initializer_list<GR_Point2d> points, int startClosed = 1, int endClosed = 1) {
    GR_Bezier2d curve(static_cast<unsigned>(points.size() - 1), startClosed, endClosed);
    unsigned i = 0;
    for (GR_Point2d p : points) curve.SetControlPoint(i++, p);
    return curve;
}

std::vector<GR_Point2d> flatten(const GR_Bezier2d& curve, double scale) {
    GR_CurveFlattener flattener(scale);
    flattener.Start(curve);
    const auto points = flattener.GetPoints();
    // The points are copied out because the flattener is local and ends with this call.
    return {points.begin(), points.end()};
}

double distanceToPolyline(GR_Point2d q, const std::vector<GR_Point2d>& polyline) {
    // A single point has no segment, so the loop below would not run and would leave infinity as
    // the answer. An empty polyline does give infinity.
    if (polyline.size() == 1) return q.GetDistance(polyline.front());
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i + 1 < polyline.size(); ++i)
        best = std::min(best, DistanceToSegment(q, polyline[i], polyline[i + 1]));
    return best;
}

// Curves of the shapes strokes are made of (arcs, S-bends, long flat waves) and degenerate
// ones: a cusp, a loop that closes on its start, straight curves that run back along their own
// line. The midpoint test samples the curve only at its steps, so cubics with several tight
// turns inside one step are not held to the bound.
std::vector<GR_Bezier2d> sampleCurves() {
    // None of these is tiny at the scales used, and both ends are closed by default, which the
    // tests on end points and on dropped ends rely on.
    return {
        makeCurve({{0, 0}, {0, 50}, {100, 50}, {100, 0}}),
        makeCurve({{0, 0}, {100, 100}, {0, 100}, {100, 0}}),          // cusp
        makeCurve({{0, 0}, {120, 120}, {-120, 120}, {0, 0}}),        // closed loop
        makeCurve({{0, 0}, {300, -40}, {-200, 60}, {90, 10}}),       // S with a loop
        makeCurve({{0, 0}, {100, 0}, {0, 0}}),                       // straight, back and forth
        makeCurve({{0, 0}, {60, 0}, {-20, 0}, {40, 0}}),             // straight, doubling back
        makeCurve({{5, 5}, {40, 80}, {75, 5}}),
        makeCurve({{-3000, 20}, {-1000, 900}, {1500, -700}, {3000, 40}}),
        makeCurve({{100, 0}, {100, 55.2285}, {55.2285, 100}, {0, 100}}),  // quarter circle
        makeCurve({{0, 0}, {100, 60}, {200, -60}, {300, 0}}),
        makeCurve({{0, 0}, {30, 2}, {70, 2}, {100, 0}}),
    };
}

} // namespace

TEST(GR_CurveFlattener, StraightEvenlySpacedCubicGivesJustItsEnds) {
    // All three ends lie 100 from the origin, along an axis or on a 60-80-100 slant, so only the
    // direction changes. With inner points at the thirds the curve moves at constant speed and has
    // no bend to subdivide.
    for (const GR_Point2d end : {GR_Point2d(100, 0), GR_Point2d(60, 80), GR_Point2d(0, -100)}) {
        const GR_Bezier2d curve = makeCurve({{0, 0}, end * (1.0 / 3.0), end * (2.0 / 3.0), end});
        const std::vector<GR_Point2d> points = flatten(curve, 1.0);
        ASSERT_EQ(points.size(), 2U);
        EXPECT_EQ(points.front(), GR_Point2d(0, 0));
        EXPECT_EQ(points.back(), end);
    }
}

TEST(GR_CurveFlattener, LargerScaleGivesMorePointsWithExactEnds) {
    const GR_Bezier2d curve = makeCurve({{0, 0}, {0, 50}, {100, 50}, {100, 0}});
    const std::vector<GR_Point2d> coarse = flatten(curve, 1.0);
    const std::vector<GR_Point2d> fine = flatten(curve, 5.0);
    EXPECT_GT(fine.size(), coarse.size());
    for (const auto* points : {&coarse, &fine}) {
        // Stops the test here if there are too few points, since front and back may not be called
        // on an empty vector.
        ASSERT_GE(points->size(), 2U);
        EXPECT_EQ(points->front(), GR_Point2d(0, 0));
        EXPECT_EQ(points->back(), GR_Point2d(100, 0));
    }
}

TEST(GR_CurveFlattener, EveryPointOfTheCurveLiesNearThePolyline) {
    // The step is halved wherever the middle point lies coarse (0.9 output units) or more off
    // its chord, so no part of the curve may stray further than that from the polyline.
    for (const GR_Bezier2d& curve : sampleCurves()) {
        for (const double scale : {0.1, 0.5, 1.0, 5.0, 40.0}) {
            const std::vector<GR_Point2d> points = flatten(curve, scale);
            ASSERT_GE(points.size(), 2U);
            EXPECT_EQ(points.front(), curve.GetStartPoint());
            EXPECT_EQ(points.back(), curve.GetEndPoint());
            double worst = 0.0;
            for (int i = 0; i <= 2000; ++i)
                worst = std::max(worst, distanceToPolyline(curve.Evaluate(i / 2000.0), points));
            // Distances are in curve units and the threshold is in output units, hence the factor.
            // At scale 40 the curve may stray only 0.9 / 40 = 0.0225 of its own units.
            EXPECT_LE(worst * scale, GR_CurveFlattener::kDefaultCoarse)
                << "degree " << curve.GetDegree() << " from (" << curve.GetControlPoint(1).x << ", "
                << curve.GetControlPoint(1).y << ") at scale " << scale;
        }
    }
}

TEST(GR_CurveFlattener, TinyCurveGivesOnlyItsEnds) {
    // Scaled control polygon 1.5 and chord 0.5: together not above 2.
    const GR_Point2d p0(10, 10), p1(10.5, 10.5), p2(10.5, 10), p3(10.5, 10);
    // The lengths in question add |dx| and |dy|: the polygon gives 1 + 0.5 + 0 and the chord 0.5.
    // The sum is exactly 2, so these cases sit on the limit itself and show that it still counts
    // as tiny.
    struct Case { int startClosed; int endClosed; std::vector<GR_Point2d> expected; };
    // Each closed flag contributes its own end point, so a tiny curve with both ends open yields
    // nothing and Start returns 0.
    const Case cases[] = {{0, 1, {p3}}, {1, 1, {p0, p3}}, {1, 0, {p0}}, {0, 0, {}}};
    for (const Case& c : cases) {
        const GR_Bezier2d curve = makeCurve({p0, p1, p2, p3}, c.startClosed, c.endClosed);
        GR_CurveFlattener flattener(1.0);
        EXPECT_EQ(flattener.Start(curve), static_cast<int>(c.expected.size()));
        const auto points = flattener.GetPoints();
        // Passing both end iterators makes the comparison fail on different lengths too.
        EXPECT_TRUE(std::equal(points.begin(), points.end(), c.expected.begin(), c.expected.end()))
            << "flags " << c.startClosed << c.endClosed;
    }
}

TEST(GR_CurveFlattener, LineGivesAtMostItsTwoPoints) {
    // At scale 100 the line is about 30000 output units long and still gets no inner points:
    // length alone does not subdivide a line.
    for (const double scale : {0.01, 1.0, 100.0}) {
        for (int startClosed = 0; startClosed <= 1; ++startClosed)
            for (int endClosed = 0; endClosed <= 1; ++endClosed) {
                const std::vector<GR_Point2d> points =
                    flatten(makeCurve({{0, 0}, {300, 40}}, startClosed, endClosed), scale);
                std::vector<GR_Point2d> expected;
                if (startClosed) expected.emplace_back(0, 0);
                if (endClosed) expected.emplace_back(300, 40);
                EXPECT_EQ(points, expected);
            }
    }
}

TEST(GR_CurveFlattener, OpenEndsDropExactlyTheirPoint) {
    for (const GR_Bezier2d& closed : sampleCurves()) {
        for (const double scale : {0.3, 2.0}) {
            const std::vector<GR_Point2d> full = flatten(closed, scale);
            GR_Bezier2d open = closed;
            open.SetStartClosed(0);
            open.SetEndClosed(0);
            const std::vector<GR_Point2d> inner = flatten(open, scale);
            // Must come before the comparison below, which reads as many elements from the full
            // list, after its first, as the inner list holds. Adding 2 on the left also avoids an
            // unsigned wrap if the full list were short.
            ASSERT_EQ(inner.size() + 2, full.size());
            // The inner points must match exactly: the flags decide whether the ends are emitted,
            // not where the steps fall.
            EXPECT_TRUE(std::equal(inner.begin(), inner.end(), full.begin() + 1));
        }
    }
}

TEST(GR_CurveFlattener, NextHandsOutThePointsInOrderThenStops) {
    GR_CurveFlattener flattener(2.0);
    GR_Point2d p;
    EXPECT_FALSE(flattener.Next(p));  // nothing started
    const GR_Bezier2d curve = makeCurve({{0, 0}, {0, 50}, {100, 50}, {100, 0}});
    const int count = flattener.Start(curve);
    // Copied before any call to Next, as the reference for what Next hands out.
    const std::vector<GR_Point2d> expected(flattener.GetPoints().begin(), flattener.GetPoints().end());
    std::vector<GR_Point2d> handed;
    while (flattener.Next(p)) handed.push_back(p);
    EXPECT_EQ(static_cast<int>(handed.size()), count);
    EXPECT_EQ(handed, expected);
    // Asking again after the end keeps returning false and does not wrap round to the first point.
    EXPECT_FALSE(flattener.Next(p));
    EXPECT_EQ(flattener.Start(curve), count);  // a new start begins again
    ASSERT_TRUE(flattener.Next(p));
    EXPECT_EQ(p, GR_Point2d(0, 0));
}

TEST(GR_CurveFlattener, ThresholdsDecideTheDensity) {
    const GR_Bezier2d curve = makeCurve({{0, 0}, {0, 50}, {100, 50}, {100, 0}});
    // Passed in place of the default thresholds. Larger values tolerate more deviation, so the
    // same curve at the same scale needs fewer points.
    const double loose[] = {1.5, 5.0, 9.0};
    GR_CurveFlattener defaults(1.0);
    GR_CurveFlattener coarse(1.0, loose);
    EXPECT_LT(coarse.Start(curve), defaults.Start(curve));
}

TEST(GR_CurveFlattener, OutOfRangeCoordinatesEndInFewPoints) {
    // The bad values sit only in inner control points. The ends stay finite, so the last point can
    // be compared; a NaN end would never equal itself. In the third case the coordinates are
    // finite, but their squares overflow to infinity.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const GR_Bezier2d cases[] = {
        makeCurve({{0, 0}, {nan, 5}, {10, 10}, {20, 0}}),
        makeCurve({{0, 0}, {inf, 5}, {10, 10}, {20, 0}}),
        makeCurve({{0, 0}, {1e300, 1e300}, {-1e300, 1e300}, {1, 0}}),
    };
    for (const GR_Bezier2d& curve : cases) {
        GR_CurveFlattener flattener(1.0);
        // Two is the number of closed ends: such a curve falls back to its end points.
        EXPECT_EQ(flattener.Start(curve), 2);
        EXPECT_EQ(flattener.GetPoints().back(), curve.GetEndPoint());
    }
}

TEST(GR_CurveFlattener, HugeCurvesStayBounded) {
    // Far more output units than the first step may cover, and rounding noise above the
    // thresholds: the step is capped, so the walk ends with a bounded number of points.
    const GR_Bezier2d curve = makeCurve({{0, 0}, {3e7, 4e7}, {-2e7, 5e7}, {1e7, 0}});
    GR_CurveFlattener flattener(1e4);
    const int count = flattener.Start(curve);
    // More than two points shows that the curve was really walked and did not take the fallback
    // for out-of-range coordinates. At this scale its control points reach 4e11 output units.
    EXPECT_GT(count, 2);
    EXPECT_LE(count, 1 << 22);
    EXPECT_EQ(flattener.GetPoints().back(), curve.GetEndPoint());
}
