/*
 * Checks segments whose ends are each open or closed: where two of them meet, how a ray counts a
 * chord, distances, bounds, and the closest approach within a limit. Positions along a segment are
 * parameters from 0 at its start to 1 at its end. Gaps and limits are squared distances. Meetings
 * and approaches fill up to two records and return how many are valid, so each test checks the
 * count before it reads a record.
 */
#include "geometry/GR_PathIntersection.h"
#include "geometry/GR_PointOps.h"
#include "geometry/GR_Segment2d.h"

#include "tests/geometry/GeometryTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Both ends are closed unless a flag of 0 is passed; the flag sits next to its point in the
// segment, hence the changed order.
GR_Segment2d Seg(GR_Point2d p0, GR_Point2d p1, int startClosed = 1, int endClosed = 1) {
    return {p0, startClosed, p1, endClosed};
}

// Multiplying by 1024 only shifts the exponent, so the test adds no rounding of its own: 0.5 gives
// 512 and passes, 0.1 gives about 102.4 and fails.
bool ValueOnGrid(double v) { return std::floor(v * 1024.0) == v * 1024.0; }

// Both parameter lists must hold count entries, in the order of the records, because the loop
// indexes them up to count.
struct MeetingCase {
    std::string name;
    GR_Segment2d a;
    GR_Segment2d b;
    int count;
    std::vector<double> aParameters;
    std::vector<double> bParameters;
};

} // namespace

TEST(GR_Segment2d, MeetingsOfTwoSegmentsFollowTheEndFlags) {
    const GR_Segment2d a = Seg({0, 0}, {10, 0});
    // In the collinear overlap A covers x from 0 to 10 and B from 5 to 15, so they share 5 to 10:
    // 0.5 and 1.0 on A, 0.0 and 0.5 on B. Reversing B changes only B's parameters, as the records
    // follow A's direction. Collinear segments that touch in one point still give two records,
    // equal to each other. A segment of no length meets nothing, even when it lies on the other
    // one.
    const std::vector<MeetingCase> cases = {
        {"crossing in both interiors", a, Seg({5, -5}, {5, 5}), 1, {0.5}, {0.5}},
        {"touching at an open end of A", Seg({0, 0}, {10, 0}, 1, 0), Seg({10, -5}, {10, 5}), 0, {}, {}},
        {"touching at an open end of B", a, Seg({10, 0}, {10, 10}, 0, 1), 0, {}, {}},
        {"touching at closed ends", a, Seg({10, 0}, {10, 10}), 1, {1.0}, {0.0}},
        {"A's start on B's closed end", a, Seg({0, 10}, {0, 0}), 1, {0.0}, {1.0}},
        {"collinear overlap", a, Seg({5, 0}, {15, 0}), 2, {0.5, 1.0}, {0.0, 0.5}},
        {"collinear overlap, B reversed", a, Seg({15, 0}, {5, 0}), 2, {0.5, 1.0}, {1.0, 0.5}},
        {"collinear, B inside A and reversed", a, Seg({8, 0}, {2, 0}), 2, {0.2, 0.8}, {1.0, 0.0}},
        {"collinear, touching at closed ends", a, Seg({10, 0}, {20, 0}), 2, {1.0, 1.0}, {0.0, 0.0}},
        {"collinear, touching at an open end", a, Seg({10, 0}, {20, 0}, 0, 1), 0, {}, {}},
        {"collinear but apart", a, Seg({11, 0}, {20, 0}), 0, {}, {}},
        {"parallel but apart", a, Seg({0, 1}, {10, 1}), 0, {}, {}},
        {"lines cross beyond A", a, Seg({12, -5}, {12, 5}), 0, {}, {}},
        {"degenerate A", Seg({5, 0}, {5, 0}), Seg({5, -5}, {5, 5}), 0, {}, {}},
        {"degenerate B on A", a, Seg({5, 0}, {5, 0}), 0, {}, {}},
    };
    for (const MeetingCase& c : cases) {
        SCOPED_TRACE(c.name);
        GR_PathIntersection records[2];
        // This has to be fatal: a larger count would read past the ends of the parameter lists.
        ASSERT_EQ(c.a.GetIntersections(c.b, records[0], records[1]), c.count);
        EXPECT_EQ(c.a.IntersectsSegment(c.b), c.count > 0);
        for (int i = 0; i < c.count; ++i) {
            const GR_PathIntersection& r = records[i];
            // A few units of rounding are tolerated here, but the direction checks below compare
            // with 0.0 and 1.0 exactly. A meeting at an end must therefore come out at exactly 0
            // or 1.
            EXPECT_DOUBLE_EQ(r.a.parameter, c.aParameters[static_cast<std::size_t>(i)]);
            EXPECT_DOUBLE_EQ(r.b.parameter, c.bParameters[static_cast<std::size_t>(i)]);
            EXPECT_TRUE(PointsNear(r.a.position, r.b.position));
            EXPECT_EQ(r.gap, 0.0);
            EXPECT_TRUE(r.gapDirection.IsZero());
            // A direction leaving through an end of a segment is zero.
            EXPECT_EQ(r.a.inDirection.IsZero(), r.a.parameter == 0.0);
            EXPECT_EQ(r.a.outDirection.IsZero(), r.a.parameter == 1.0);
            EXPECT_EQ(r.b.inDirection.IsZero(), r.b.parameter == 0.0);
            EXPECT_EQ(r.b.outDirection.IsZero(), r.b.parameter == 1.0);
        }
    }
}

TEST(GR_Segment2d, CrossingCodeCountsInteriorsAndEndsWithTheTurnSign) {
    const GR_Segment2d ray = Seg({0, 0}, {100, 0});
    struct Case {
        const char* name;
        GR_Segment2d chord;
        bool crosses;
        int code;
        bool rayAtEnd;
        bool chordAtEnd;
    };
    // A crossing through both interiors counts 4, and each segment met at its end halves that: 2
    // for one end, 1 for both. The sign is positive when the chord passes from the right of the
    // ray to its left, which is upward here.
    const Case cases[] = {
        {"upward through both interiors", Seg({50, -10}, {50, 10}), true, 4, false, false},
        {"downward through both interiors", Seg({50, 10}, {50, -10}), true, -4, false, false},
        {"through the chord's end", Seg({50, 0}, {50, 10}), true, 2, false, true},
        {"chord through the ray's start", Seg({0, -10}, {0, 10}), true, 2, true, false},
        {"chord end on the ray's start", Seg({0, 0}, {0, 10}), true, 1, true, true},
        {"through an open chord end", Seg({50, 0}, {50, 10}, 0, 1), false, 0, false, false},
        {"parallel to the ray", Seg({10, 0}, {20, 0}), false, 0, false, false},
        {"beyond the ray's end", Seg({150, -10}, {150, 10}), false, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GR_Segment2d::Crossing crossing;
        ASSERT_EQ(ray.GetCrossingCode(c.chord, crossing), c.crosses);
        // Without a crossing only the return value is promised; the remaining columns of those
        // rows are fillers.
        if (!c.crosses) continue;
        EXPECT_EQ(crossing.code, c.code);
        EXPECT_EQ(crossing.aAtEnd, c.rayAtEnd);
        EXPECT_EQ(crossing.bAtEnd, c.chordAtEnd);
        // The ray lies on y = 0 and the chords that cross it are vertical, so the point follows
        // from the chord's x.
        EXPECT_TRUE(PointsNear(crossing.point, {c.chord.p0.x, 0}));
    }
}

TEST(GR_Segment2d, DistanceAndProjectionClampOnlyWhereAsked) {
    const GR_Segment2d s = Seg({0, 0}, {10, 0});
    double t = -1;
    EXPECT_DOUBLE_EQ(s.GetDistanceSquared({5, 3}, t), 9.0);
    EXPECT_DOUBLE_EQ(t, 0.5);
    // The foot of (-3, 4) would be at -0.3; it is held at 0, which leaves 3 * 3 + 4 * 4 = 25 to
    // the start.
    EXPECT_DOUBLE_EQ(s.GetDistanceSquared({-3, 4}, t), 25.0);
    EXPECT_EQ(t, 0.0);
    EXPECT_DOUBLE_EQ(s.GetDistanceSquared({13, 4}, t), 25.0);
    EXPECT_EQ(t, 1.0);
    // The projection is not clamped: 15 / 10 = 1.5 lies past the end. A segment of no length has
    // no direction to divide by and gives 0.
    EXPECT_DOUBLE_EQ(s.GetProjection({15, 7}), 1.5);
    EXPECT_EQ(Seg({2, 2}, {2, 2}).GetProjection({5, 5}), 0.0);
    EXPECT_EQ(Seg({2, 2}, {2, 2}).GetDistanceSquared({5, 6}, t), 25.0);
}

TEST(GR_Segment2d, BoundsAddEachEndByItsFlag) {
    // The open start leaves the box's low edges open, so (0, 0) is outside although it is a
    // corner.
    const GR_BoundingBox box = Seg({0, 0}, {10, 5}, 0, 1).GetBoundingBox();
    EXPECT_FALSE(box.Contains({0, 0}));
    EXPECT_TRUE(box.Contains({10, 5}));
    EXPECT_TRUE(box.Contains({5, 2}));
}

TEST(GR_Segment2d, ReversingExchangesEndsWithTheirFlags) {
    const GR_Segment2d s = Seg({1, 2}, {3, 4}, 0, 1);
    EXPECT_EQ(s.GetReversed(), Seg({3, 4}, {1, 2}, 1, 0));
    EXPECT_EQ(s.GetReversed().GetReversed(), s);
    EXPECT_EQ(GR_Segment2d::FromPointAndDirection({1, 2}, {2, 2}), Seg({1, 2}, {3, 4}));
    // The segment lies on y = x + 1. Left of its direction is positive, and (5, 6) counts as on
    // the line although it is past the end (3, 4).
    EXPECT_EQ(s.GetSideSign({0, 10}), 1);
    EXPECT_TRUE(s.IsRightOf({10, 0}));
    EXPECT_TRUE(s.IsOnLine({5, 6}));
}

TEST(GR_Segment2d, ClosestApproachOfParallelSegmentsGivesBothEndsOfTheCommonStretch) {
    const GR_Segment2d a = Seg({0, 0}, {10, 0});
    const GR_Segment2d b = Seg({4, 3}, {20, 3});
    GR_PathIntersection first;
    GR_PathIntersection second;
    // The segments are 3 apart, so the squared gap is 9 and a limit of exactly 9 still admits it.
    // They run side by side from x = 4 to x = 10, which is 0.4 to 1.0 on A and 0 to 6 / 16 on B.
    EXPECT_EQ(a.GetClosestApproach(b, 8.99, first, second), 0);
    ASSERT_EQ(a.GetClosestApproach(b, 9.0, first, second), 2);
    EXPECT_DOUBLE_EQ(first.a.parameter, 0.4);
    EXPECT_DOUBLE_EQ(first.b.parameter, 0.0);
    EXPECT_DOUBLE_EQ(second.a.parameter, 1.0);
    EXPECT_DOUBLE_EQ(second.b.parameter, 6.0 / 16.0);
    EXPECT_DOUBLE_EQ(first.gap, 9.0);
    EXPECT_DOUBLE_EQ(second.gap, 9.0);
    EXPECT_TRUE(PointsNear(second.gapDirection, {0, 3}));
}

// Exactly parallel segments where rounding puts the pair through A's end a hair further apart
// than the pair through its start: with the limit at the nearer pair, the further one is
// outside the gap and must not be reported.
TEST(GR_Segment2d, ClosestApproachOfParallelSegmentsKeepsEveryPairWithinTheLimit) {
    const GR_Segment2d a = Seg({-38.397446555179101, -47.225831843051324}, {-26.397446555179101, -19.225831843051324});
    const GR_Segment2d b = Seg({-82.651312951877685, -16.125557847691184}, {-58.651312951877685, 39.874442152308816});
    // Guards the data: if the directions were not exactly parallel, the test would no longer
    // exercise the case it is for.
    ASSERT_EQ(a.GetDirection().CrossProduct(b.GetDirection()), 0.0);
    GR_PathIntersection first;
    GR_PathIntersection second;
    // The huge limit lets both pairs through, so that the nearer gap can be taken as the limit of
    // the second call.
    ASSERT_EQ(a.GetClosestApproach(b, 1e300, first, second), 2);
    const double nearer = first.gap;
    ASSERT_GT(second.gap, nearer);
    ASSERT_EQ(a.GetClosestApproach(b, nearer, first, second), 1);
    EXPECT_LE(first.gap, nearer);
}

TEST(GR_Segment2d, ClosestApproachOfCrossingSegmentsIsTheCrossing) {
    GR_PathIntersection first;
    GR_PathIntersection second;
    ASSERT_EQ(Seg({0, 0}, {10, 0}).GetClosestApproach(Seg({5, -5}, {5, 5}), 0.0, first, second), 1);
    EXPECT_EQ(first.gap, 0.0);
    EXPECT_TRUE(first.gapDirection.IsZero());
    EXPECT_DOUBLE_EQ(first.a.parameter, 0.5);
    EXPECT_DOUBLE_EQ(first.b.parameter, 0.5);
}

TEST(GR_Segment2d, ClosestApproachBeyondAnEndUsesThatEnd) {
    GR_PathIntersection first;
    GR_PathIntersection second;
    // B's line crosses A's interior below B's start: the pair runs from A to B's start.
    ASSERT_EQ(Seg({0, 0}, {10, 0}).GetClosestApproach(Seg({4, 2}, {4, 10}), 4.0, first, second), 1);
    EXPECT_DOUBLE_EQ(first.a.parameter, 0.4);
    EXPECT_EQ(first.b.parameter, 0.0);
    EXPECT_DOUBLE_EQ(first.gap, 4.0);
    // Beyond A's end and beyond B's start: the nearer of the end pairs.
    ASSERT_EQ(Seg({0, 0}, {10, 0}).GetClosestApproach(Seg({12, 1}, {21, 10}), 10.0, first, second), 1);
    // From A's end (10, 0) to B's start (12, 1) the squared gap is 2 * 2 + 1 * 1 = 5, which a
    // limit of 4.9 shuts out.
    EXPECT_EQ(first.a.parameter, 1.0);
    EXPECT_EQ(first.b.parameter, 0.0);
    EXPECT_DOUBLE_EQ(first.gap, 5.0);
    EXPECT_EQ(Seg({0, 0}, {10, 0}).GetClosestApproach(Seg({12, 1}, {21, 10}), 4.9, first, second), 0);
}

TEST(GR_Segment2d, NearMissPositionsAreSnappedAwayFromEachOther) {
    const GR_Segment2d a = Seg({0.1, 0.1}, {10.1, 0.6});
    const GR_Segment2d b = Seg({5.3, 1.7}, {6.0, 20.0});
    GR_PathIntersection first;
    GR_PathIntersection second;
    ASSERT_EQ(a.GetClosestApproach(b, 4.0, first, second), 1);
    // A's point must be in its interior, since that is the one that gets rounded to the grid.
    ASSERT_GT(first.a.parameter, 0.0);
    ASSERT_LT(first.a.parameter, 1.0);
    EXPECT_EQ(first.b.parameter, 0.0);
    EXPECT_TRUE(ValueOnGrid(first.a.position.x) && ValueOnGrid(first.a.position.y));
    // B's start lies left of A; A's rounded position lies on A's line or right of it.
    EXPECT_EQ(a.GetSideSign(b.p0), 1);
    // Plain rounding could move the point to B's side of A and shrink the gap; rounding away from
    // B prevents that.
    EXPECT_LE(a.GetSideSign(first.a.position), 0);
    // An end is returned as it stands, not rounded: 5.3 * 1024 = 5427.2 is off the grid.
    EXPECT_EQ(first.b.position, b.p0);
    EXPECT_EQ(first.gapDirection, first.b.position - first.a.position);
    EXPECT_GT(first.gap, 0.0);
}

TEST(GR_PointOps, SnapAwayRoundsTowardsTheDirection) {
    const double g = 1.0 / 1024.0;
    const GR_Point2d p{0.3, -0.3};
    // A positive component rounds up: 307.2 becomes 308 and -307.2 becomes -307. A zero component
    // rounds down like a negative one, and a coordinate already on the grid stays put.
    EXPECT_EQ(GR_SnapAway(p, {1, 1}, g), GR_Point2d(std::ceil(0.3 * 1024) * g, std::ceil(-0.3 * 1024) * g));
    EXPECT_EQ(GR_SnapAway(p, {-1, 0}, g), GR_Point2d(std::floor(0.3 * 1024) * g, std::floor(-0.3 * 1024) * g));
    EXPECT_EQ(GR_SnapAway({2.0, 3.0}, {1, -1}, g), GR_Point2d(2.0, 3.0));
}
