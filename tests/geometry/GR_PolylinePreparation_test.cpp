/*
 * Resampling, smoothing and removal of collinear points are run on small polylines with
 * hand-computed results. The four resampling functions differ only in taking or giving a point
 * list or a path, so one case table drives them all. Resampling replaces what the output held,
 * smoothing works in place, and collinear removal appends.
 */
#include "geometry/GR_PolylinePreparation.h"

#include "tests/geometry/GeometryTestHelpers.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

std::vector<GR_Point2d> pointsOf(const GR_BezierPath2d& path) {
    std::vector<GR_Point2d> points;
    for (int i = 0; i < path.GetPointCount(); ++i) points.push_back(path.GetPoint(i));
    return points;
}

void expectPointsNear(const std::vector<GR_Point2d>& actual, const std::vector<GR_Point2d>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_TRUE(PointsNear(actual[i], expected[i])) << "point " << i;
}

} // namespace

TEST(GR_PolylinePreparation, ResamplingBoundsTheSpacingAndKeepsTheInputPoints) {
    struct Case { double step; std::vector<GR_Point2d> input; std::vector<GR_Point2d> expected; };
    // A gap is split into floor(length / step) + 1 equal parts. The first is about 10.2 long,
    // giving 4 parts of (2.5, 0.5). The gap of 6 in the next case gives 3 parts of 2, not 2 parts
    // of exactly 3.
    const std::vector<Case> cases = {
        {3.0, {{0, 0}, {10, 2}}, {{0, 0}, {2.5, 0.5}, {5, 1}, {7.5, 1.5}, {10, 2}}},
        {3.0, {{0, 0}, {0, -6}, {1, -6}}, {{0, 0}, {0, -2}, {0, -4}, {0, -6}, {1, -6}}},
        {3.0, {{4, 4}}, {{4, 4}}},
        {3.0, {{1, 1}, {1, 1}}, {{1, 1}, {1, 1}}},        // duplicates stay
        {0.0, {{0, 0}, {10, 2}}, {{0, 0}, {10, 2}}},      // step 0 copies
        {-1.0, {{0, 0}, {10, 2}}, {{0, 0}, {10, 2}}},
        {3.0, {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<GR_Point2d> fromList{{99, 99}};
        ResamplePoints(c.step, c.input, fromList);
        expectPointsNear(fromList, c.expected);
        std::vector<GR_Point2d> fromPath;
        ResamplePolyline(c.step, Polyline(c.input), fromPath);
        expectPointsNear(fromPath, c.expected);
        GR_BezierPath2d path = Polyline({{7, 7}});
        ResamplePointsToPath(c.step, c.input, path);
        expectPointsNear(pointsOf(path), c.expected);
        EXPECT_TRUE(path.IsPolyline());
        ResamplePolylineToPath(c.step, Polyline(c.input), path);
        expectPointsNear(pointsOf(path), c.expected);
    }
}

TEST(GR_PolylinePreparation, ResamplingANonFiniteGapDoesNotRunAway) {
    std::vector<GR_Point2d> out;
    const double inf = std::numeric_limits<double>::infinity();
    ResamplePoints(1.0, {{0, 0}, {1e308, 0}, {inf, 0}}, out);
    // Three of these are input points, so kMaxPointCount - 1 were inserted, all in the first gap:
    // the last two entries are input points, with nothing between 1e308 and infinity.
    ASSERT_EQ(out.size(), static_cast<std::size_t>(GR_BezierPath2d::kMaxPointCount) + 2);
    EXPECT_EQ(out[out.size() - 2], GR_Point2d(1e308, 0));
    EXPECT_EQ(out.back(), GR_Point2d(inf, 0));
    GR_BezierPath2d path;
    ResamplePointsToPath(1e-300, {{0, 0}, {1, 1}}, path);
    // A path cannot go past its own point limit, unlike the plain vector above.
    EXPECT_EQ(path.GetPointCount(), GR_BezierPath2d::kMaxPointCount);
}

TEST(GR_PolylinePreparation, SmoothingKeepsTheEndsAndAnEvenStraightLine) {
    GR_BezierPath2d line = Polyline({{0, 0}, {1, 2}, {2, 4}, {3, 6}, {4, 8}});
    SmoothPolyline(line, 5);
    EXPECT_EQ(line, Polyline({{0, 0}, {1, 2}, {2, 4}, {3, 6}, {4, 8}}));

    GR_BezierPath2d zigzag = Polyline({{0, 0}, {1, 4}, {2, 0}, {3, 4}});
    SmoothPolyline(zigzag, 1);
    // An inner point becomes a quarter of each neighbour plus half of itself: y is (0 + 2 * 4 + 0)
    // / 4 = 2, then (4 + 2 * 0 + 4) / 4 = 2. The second value uses the neighbour's old 4; with the
    // new 2 it would be 1.5.
    expectPointsNear(pointsOf(zigzag), {{0, 0}, {1, 2}, {2, 2}, {3, 4}});
    EXPECT_TRUE(zigzag.IsPolyline());

    GR_BezierPath2d pair = Polyline({{0, 0}, {5, 5}});
    SmoothPolyline(pair, 10);
    EXPECT_EQ(pair, Polyline({{0, 0}, {5, 5}}));
}

TEST(GR_PolylinePreparation, RemovingCollinearPointsIsExactAndAppends) {
    GR_BezierPath2d out = Polyline({{-1, -1}});
    RemoveCollinearPoints(Polyline({{0, 0}, {1, 0}, {2, 0}, {3, 1e-9}, {4, 0}}), out);
    // (1, 0) goes because it lies exactly between its neighbours. (2, 0) stays since the next
    // point is off the line by 1e-9: there is no tolerance.
    expectPointsNear(pointsOf(out), {{-1, -1}, {0, 0}, {2, 0}, {3, 1e-9}, {4, 0}});
    EXPECT_EQ(out.GetPoint(3).y, static_cast<double>(1e-9F));
    GR_BezierPath2d pair;
    RemoveCollinearPoints(Polyline({{0, 0}, {0, 0}}), pair);
    // Coinciding end points both survive, so a two-point path keeps its two points.
    EXPECT_EQ(pair.GetPointCount(), 2);
}
