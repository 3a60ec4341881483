#include "geometry/GR_PathIntersection.h"
#include "geometry/GR_PointOps.h"

#include <gtest/gtest.h>

namespace {

using PI = GR_PathIntersection;

// A record at a crossing of A with B, from the four directions.
PI Crossing(GR_Point2d aIn, GR_Point2d aOut, GR_Point2d bIn, GR_Point2d bOut, double parameter = 0.5) {
    PI r;
    r.a.inDirection = aIn;
    r.a.outDirection = aOut;
    r.b.inDirection = bIn;
    r.b.outDirection = bOut;
    r.a.parameter = parameter;
    return r;
}

} // namespace

TEST(GR_PointOps, CompareAnglesOrdersByPolarAngleFromMinusPiToPi) {
    // Ascending angle, -pi excluded and pi last.
    const GR_Point2d ordered[] = {{-1, -1e-9}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
    for (const GR_Point2d& a : ordered) {
        for (const GR_Point2d& b : ordered) {
            const bool aFirst = &a < &b;
            EXPECT_EQ(GR_CompareAngles(a, b), aFirst) << a.x << "," << a.y << " vs " << b.x << "," << b.y;
        }
    }
    // Equal angles are not ordered.
    EXPECT_FALSE(GR_CompareAngles({1, 1}, {2, 2}));
    EXPECT_FALSE(GR_CompareAngles({-1, 0}, {-3, 0}));
}

TEST(GR_PointOps, TurnsBeforeMeasuresCounterClockwiseFromTheReference) {
    const GR_Point2d r{1, 0};
    struct Case {
        GR_Point2d ref;
        GR_Point2d a;
        GR_Point2d b;
        bool before;
    };
    const Case cases[] = {
        {r, {0, 1}, {-1, 0}, true},    // 90 before 180
        {r, {-1, 0}, {0, 1}, false},
        {r, {0, -1}, {0, 1}, false},   // 270 after 90
        {r, {1, -1}, {0, -1}, false},  // 315 after 270
        {r, {0, -1}, {1, -1}, true},
        {r, {2, 0}, {0, 1}, true},     // along r comes first
        {r, {-1, 0}, {2, 0}, false},
        {r, {2, 0}, {-1, 0}, true},
        {r, {2, 0}, {3, 0}, false},    // same angle: not before
        {r, {0, 0}, {0, 1}, false},    // a zero
        {{0, 0}, {0, 1}, {1, 0}, true},  // r zero
        {r, {0, 1}, {0, 0}, true},     // b zero
        {{0, -1}, {-1, 0}, {1, 0}, false},  // from -90: 180 is at 270, 0 at 90
    };
    for (const Case& c : cases)
        EXPECT_EQ(GR_TurnsBefore(c.ref, c.a, c.b), c.before) << c.a.x << "," << c.a.y << " / " << c.b.x << "," << c.b.y;
}

TEST(GR_PathIntersection, DirectionOrderSortsNonZeroDirectionsAndFlagsEqualOnes) {
    // A runs right and B up through the point; B's out-direction equals A's out-direction turned.
    PI r = Crossing({-1, 0}, {1, 0}, {0, -1}, {0, 1});
    r.BuildDirectionOrder();
    ASSERT_EQ(r.GetDirectionCount(), 4);
    EXPECT_EQ(r.GetDirectionEntry(0).kind, PI::kBIn);   // -90
    EXPECT_EQ(r.GetDirectionEntry(1).kind, PI::kAOut);  // 0
    EXPECT_EQ(r.GetDirectionEntry(2).kind, PI::kBOut);  // 90
    EXPECT_EQ(r.GetDirectionEntry(3).kind, PI::kAIn);   // 180
    EXPECT_EQ(r.GetNextDirection(PI::kAIn), PI::kBIn);
    EXPECT_EQ(r.GetNextDistinctDirection(PI::kAOut), PI::kBOut);

    // B leaves along A's out-direction: the two share an angle; the later insert goes first.
    PI same = Crossing({-1, 0}, {1, 0}, {0, -1}, {2, 0});
    same.BuildDirectionOrder();
    ASSERT_EQ(same.GetDirectionCount(), 4);
    EXPECT_EQ(same.GetDirectionEntry(1).kind, PI::kAOut);
    EXPECT_TRUE(same.GetDirectionEntry(1).sameAsNext);
    EXPECT_EQ(same.GetDirectionEntry(2).kind, PI::kBOut);
    EXPECT_EQ(same.GetNextDistinctDirection(PI::kAOut), PI::kAIn);
    EXPECT_EQ(same.GetNextDistinctDirection(PI::kBIn), PI::kAOut);

    // Zero directions are left out; an absent kind has no successor.
    PI end = Crossing({-1, 0}, {0, 0}, {0, -1}, {0, 1});
    EXPECT_EQ(end.GetNextDirection(PI::kAOut), PI::kNoDirection);
    EXPECT_EQ(end.GetNextDistinctDirection(PI::kAOut), PI::kNoDirection);
    EXPECT_EQ(end.GetNextDistinctDirection(PI::kAIn), PI::kBIn);

    // All directions pointing one way: no distinct successor.
    PI collapsed = Crossing({1, 0}, {2, 0}, {0, 0}, {3, 0});
    EXPECT_EQ(collapsed.GetNextDistinctDirection(PI::kAIn), PI::kNoDirection);
    EXPECT_EQ(collapsed.GetNextDistinctDirection(PI::kBOut), PI::kNoDirection);
}

TEST(GR_PathIntersection, GapTakesThePlaceOfBsDirections) {
    PI r = Crossing({-1, 0}, {1, 0}, {0, -1}, {0, 1});
    r.gap = 4.0;
    r.gapDirection = {0, -2};
    r.BuildDirectionOrder();
    ASSERT_EQ(r.GetDirectionCount(), 3);
    EXPECT_EQ(r.GetDirectionEntry(0).kind, PI::kGap);
    EXPECT_TRUE(r.HasGap());
    EXPECT_EQ(r.GetNextDistinctDirection(PI::kAIn), PI::kGap);
}

TEST(GR_PathIntersection, RankingPrefersTheNearerParameterWhenBArrivesOnTheRight) {
    // B passing on the right of A's walk (met first turning counter-clockwise from A's in).
    const PI early = Crossing({-1, 0}, {1, 0}, {0, -1}, {0, 1}, 0.3);
    const PI late = Crossing({-1, 0}, {1, 0}, {0, -1}, {0, 1}, 0.7);
    EXPECT_TRUE(early.IsBeforeNext(late));
    EXPECT_FALSE(late.IsBeforeNext(early));
    EXPECT_TRUE(late.IsBeforePrevious(early));
    EXPECT_FALSE(early.IsBeforePrevious(late));
    // A near miss whose gap lies left of the walk is not a candidate going forward.
    PI left = Crossing({-1, 0}, {1, 0}, {0, 0}, {0, 0}, 0.1);
    left.gap = 1.0;
    left.gapDirection = {0, 1};
    EXPECT_FALSE(left.IsBeforeNext(late));
    EXPECT_TRUE(left.IsBeforePrevious(Crossing({-1, 0}, {1, 0}, {0, -1}, {0, 1}, 0.05)));
}

TEST(GR_PathIntersection, RankingAtOneParameterPrefersTheEarlierTurn) {
    // Both at 0.5; from A's in-direction (180 degrees) B's in at -90 is met before B's out at -45.
    const PI vertical = Crossing({-1, 0}, {1, 0}, {0, -1}, {0, 1});
    const PI diagonal = Crossing({-1, 0}, {1, 0}, {-1, 1}, {1, -1});
    EXPECT_TRUE(vertical.IsBeforeNext(diagonal));
    EXPECT_FALSE(diagonal.IsBeforeNext(vertical));
    // Against a best without a usable direction any candidate wins.
    PI bare;
    bare.a.parameter = 0.5;
    EXPECT_TRUE(diagonal.IsBeforeNext(bare));
}

TEST(GR_PathIntersection, SwappingSidesExchangesHalvesAndTurnsTheGap) {
    PI r = Crossing({-1, 0}, {1, 0}, {0, -1}, {0, 1});
    r.a.position = {1, 2};
    r.b.position = {1, 3};
    r.gapDirection = {0, 1};
    r.gap = 1.0;
    PI s = r;
    s.SwapSides();
    EXPECT_EQ(s.a, r.b);
    EXPECT_EQ(s.b, r.a);
    EXPECT_EQ(s.gapDirection, GR_Point2d(0, -1));
}

TEST(GR_PathIntersection, SideTestsTellWhichWayTheOtherArrives) {
    // B comes up from below: its in-direction points down, first after A's in turning
    // counter-clockwise.
    const PI up = Crossing({-1, 0}, {1, 0}, {0, -1}, {0, 1});
    EXPECT_TRUE(up.OtherInFollowsIn());
    EXPECT_FALSE(up.OtherInFollowsOut());
    const PI down = Crossing({-1, 0}, {1, 0}, {0, 1}, {0, -1});
    EXPECT_FALSE(down.OtherInFollowsIn());
    EXPECT_TRUE(down.OtherInFollowsOut());
    // With a gap, the test is made from B's side towards A.
    PI gap = Crossing({-1, 0}, {1, 0}, {0, 1}, {0, -1});
    gap.gap = 1.0;
    gap.gapDirection = {0, -1};
    PI swapped = gap;
    swapped.SwapSides();
    EXPECT_EQ(gap.OtherInFollowsIn(), swapped.GetNextDistinctDirection(PI::kGap) == PI::kAIn);
    EXPECT_EQ(gap.OtherInFollowsOut(), gap.OtherInFollowsIn());
}

TEST(GR_PathIntersection, SequencedRecordsSortInWalkingOrderThenByDiscovery) {
    const PI first = Crossing({-1, 0}, {1, 0}, {0, -1}, {0, 1}, 0.3);
    const PI second = Crossing({-1, 0}, {1, 0}, {0, -1}, {0, 1}, 0.7);
    const GR_SequencedIntersection early{second, 0};
    const GR_SequencedIntersection late{first, 1};
    EXPECT_TRUE(GR_SequencedIntersection::LessNext(late, early));
    EXPECT_FALSE(GR_SequencedIntersection::LessNext(early, late));
    EXPECT_TRUE(GR_SequencedIntersection::LessPrevious(early, late));
    // Equal records keep the order in which they were found.
    const GR_SequencedIntersection again{first, 2};
    EXPECT_TRUE(GR_SequencedIntersection::LessNext(late, again));
    EXPECT_FALSE(GR_SequencedIntersection::LessNext(again, late));
}
