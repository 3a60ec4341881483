#include "geometry/GR_BezierPath2d.h"
#include "geometry/GR_BezierPathIntersection.h"
#include "geometry/GR_GapTest.h"
#include "geometry/GR_NearIntersection.h"

#include "tests/geometry/GeometryTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

bool PointOnGrid(GR_Point2d p) { return std::floor(p.x * 1024.0) == p.x * 1024.0 && std::floor(p.y * 1024.0) == p.y * 1024.0; }

class RejectAll : public GR_GapTest {
public:
    bool Accept(GR_PathIntersection& /*candidate*/) override {
        ++m_asked;
        return false;
    }
    int m_asked = 0;
};

} // namespace

TEST(GR_NearIntersection, ParallelStrokesMeetOnlyWhenTheGapSpansTheirDistance) {
    const GR_BezierPath2d a = Polyline({{0, 0}, {100, 0}});
    // B runs 3 below A, on the side a forward walk turns to first, from an x off the grid.
    const GR_BezierPath2d b = Polyline({{50.1, -3}, {150.1, -3}});
    GR_GapTest acceptAll;
    GR_PathIntersection best = Unbounded(true);
    EXPECT_FALSE(GR_FindNextNearIntersection(a, b, At(-1), 2.0, acceptAll, best));
    EXPECT_EQ(best.a.parameter, std::numeric_limits<double>::max());

    ASSERT_TRUE(GR_FindNextNearIntersection(a, b, At(-1), 4.0, acceptAll, best));
    EXPECT_NEAR(best.gap, 9.0, 1e-9);
    EXPECT_NEAR(best.a.parameter, 0.501, 1e-6);
    EXPECT_EQ(best.b.parameter, 0.0);
    // A's point lies inside A: it is put on the grid, on A's far side from B.
    EXPECT_TRUE(PointOnGrid(best.a.position));
    EXPECT_EQ(best.a.position.y, 0.0);
    EXPECT_LE(best.a.position.x, b.GetFirstPoint().x);
    // B's point is B's start, where the directions are taken from the whole stroke.
    EXPECT_EQ(best.b.position, b.GetFirstPoint().Snapped());
    // The gap direction joined the two points before B's was put on the grid.
    EXPECT_TRUE(PointsNear(best.gapDirection, best.b.position - best.a.position, GR_Point2d::kGridStep));
    EXPECT_TRUE(best.HasGap());
}

TEST(GR_NearIntersection, ANearPointInsideAStrokeIsSnappedAwayFromTheOther) {
    // A runs right to left off the grid; the corner of a V comes within 1 of A's middle, on
    // the side a forward walk along A turns to first.
    const GR_BezierPath2d a = Polyline({{60.1, -20.8}, {20.1, -20.8}});
    const GR_BezierPath2d v = Polyline({{0.3, 0.2}, {40.3, -19.8}, {80.3, 0.2}});
    GR_GapTest acceptAll;
    GR_PathIntersection best = Unbounded(true);
    ASSERT_TRUE(GR_FindNextNearIntersection(a, v, At(-1), 2.0, acceptAll, best));
    EXPECT_NEAR(best.gap, 1.0, 1e-5);
    EXPECT_NEAR(best.a.parameter, 0.495, 1e-6);
    EXPECT_EQ(best.b.parameter, 1.0);
    EXPECT_TRUE(PointOnGrid(best.a.position));
    // Rounded downwards, away from the V above it.
    EXPECT_LE(best.a.position.y, a.GetFirstPoint().y);
    EXPECT_TRUE(PointsNear(best.gapDirection, best.b.position - best.a.position, GR_Point2d::kGridStep));
    EXPECT_GT(best.gapDirection.y, 0.0);
}

TEST(GR_NearIntersection, ACrossingInsideTheGapIsAnExactRecord) {
    const GR_BezierPath2d a = Polyline({{0, 0}, {100, 0}});
    const GR_BezierPath2d b = Polyline({{50, -50}, {50, 50}});
    GR_GapTest acceptAll;
    GR_PathIntersection nearBest = Unbounded(true);
    ASSERT_TRUE(GR_FindNextNearIntersection(a, b, At(-1), 2.0, acceptAll, nearBest));
    EXPECT_EQ(nearBest.gap, 0.0);
    EXPECT_TRUE(nearBest.gapDirection.IsZero());
    GR_PathIntersection exactBest = Unbounded(true);
    ASSERT_TRUE(GR_FindNextIntersection(a, b, At(-1), exactBest));
    EXPECT_EQ(nearBest.a, exactBest.a);
    EXPECT_EQ(nearBest.b, exactBest.b);
}

TEST(GR_NearIntersection, TheGapTestVetoesCandidates) {
    const GR_BezierPath2d a = Polyline({{0, 0}, {100, 0}});
    const GR_BezierPath2d b = Polyline({{50, -50}, {50, 50}});
    RejectAll reject;
    GR_PathIntersection best = Unbounded(true);
    EXPECT_FALSE(GR_FindNextNearIntersection(a, b, At(-1), 2.0, reject, best));
    EXPECT_FALSE(GR_FindPreviousNearIntersection(a, b, At(10), 2.0, reject, best));
    EXPECT_GT(reject.m_asked, 0);
    EXPECT_EQ(best.a.parameter, std::numeric_limits<double>::max());
    GR_PathIntersection any = At(0.5);
    GR_GapTest base;
    EXPECT_TRUE(base.Accept(any));
}

TEST(GR_NearIntersection, PreviousSearchWalksBackwards) {
    const GR_BezierPath2d a = Polyline({{0, 0}, {100, 0}, {200, 0}});
    // Short strokes 1 above A, each crossing left to right over A's walk.
    const GR_BezierPath2d b = Polyline({{20, 1}, {30, 1}, {130, 1}, {140, 1}});
    GR_GapTest acceptAll;
    GR_PathIntersection best = At(std::numeric_limits<double>::lowest());
    ASSERT_TRUE(GR_FindPreviousNearIntersection(a, b, At(5), 1.5, acceptAll, best));
    EXPECT_NEAR(best.a.parameter, 1.4, 1e-9);
    EXPECT_NEAR(best.gap, 1.0, 1e-9);
    best = At(std::numeric_limits<double>::lowest());
    ASSERT_TRUE(GR_FindPreviousNearIntersection(a, b, At(1.3), 1.5, acceptAll, best));
    EXPECT_LT(best.a.parameter, 1.3);
}

TEST(GR_NearIntersection, ASelfSearchSkipsPartsThatAreCloseAlongThePath) {
    // A hook whose tip comes back to 1.5 above its own first segment.
    const GR_BezierPath2d hook = Polyline({{0, 0}, {100, 0}, {100, 50}, {50, 50}, {50, 1.5}});
    GR_GapTest acceptAll;
    GR_PathIntersection best = Unbounded(true);
    ASSERT_TRUE(GR_FindNextNearIntersection(hook, hook, At(-1), 2.0, acceptAll, best));
    // Not the corners between neighbouring segments (gap 0 at 1, 2, 3) but the tip.
    EXPECT_EQ(best.a.parameter, 4.0);
    EXPECT_NEAR(best.b.parameter, 0.5, 1e-9);
    EXPECT_NEAR(best.gap, 2.25, 1e-9);

    // A short fold: the parts 1 apart are only 1 apart along the path, within 2 * gap.
    const GR_BezierPath2d fold = Polyline({{0, 0}, {100, 0}, {100, 1}, {0, 1}});
    best = Unbounded(true);
    EXPECT_FALSE(GR_FindNextNearIntersection(fold, fold, At(-1), 2.0, acceptAll, best));
    // Against a copy that is not the same path, the same fold is found.
    GR_BezierPath2d other = fold;
    other.AddPoint({0, 5}, true);
    best = Unbounded(true);
    EXPECT_TRUE(GR_FindNextNearIntersection(fold, other, At(-1), 2.0, acceptAll, best));
}

TEST(GR_NearIntersection, AnchorDistanceRunsAlongTheControlPolygon) {
    const GR_BezierPath2d path = Polyline({{0, 0}, {3, 4}, {3, 10}, {10, 10}});
    std::vector<double> distances;
    const GR_SegmentRange first{0, 1, 1, 1};
    const GR_SegmentRange last{2, 3, 1, 1};
    EXPECT_DOUBLE_EQ(GR_GetAnchorDistance(path, first, last, distances), 6.0);
    EXPECT_DOUBLE_EQ(GR_GetAnchorDistance(path, last, first, distances), 6.0);
    EXPECT_EQ(GR_GetAnchorDistance(path, first, GR_SegmentRange{1, 2, 1, 1}, distances), 0.0);
    EXPECT_EQ(GR_GetAnchorDistance(path, first, GR_SegmentRange{0, 3, 1, 1}, distances), 0.0);
    EXPECT_EQ(distances, (std::vector<double>{0.0, 5.0, 11.0, 18.0}));
}
