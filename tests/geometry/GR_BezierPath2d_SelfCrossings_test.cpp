/*
 * Checks which meetings FindSelfCrossings counts on straight-sided paths, by its return value and
 * the records it fills. Its first argument decides whether a closed path's end meeting its start
 * counts.
 */
#include "geometry/GR_BezierPath2d.h"

#include "tests/geometry/GeometryTestHelpers.h"

#include <gtest/gtest.h>

TEST(BezierPath2dSelfCrossingsTest, AFigureEightCrossesItselfOnceAtItsMiddle) {
    const GR_BezierPath2d eight = Polyline({{0, 0}, {10, 10}, {10, 0}, {0, 10}});
    GR_PathIntersectionList records;
    ASSERT_EQ(eight.FindSelfCrossings(0, records), 1);
    EXPECT_EQ(records[0].a.position, GR_Point2d(5, 5));
    // Which side comes first is left open, so the parameters are sorted. Segments 0 and 2 cross at
    // their middles, giving 0 + 0.5 and 2 + 0.5.
    const double low = std::min(records[0].a.parameter, records[0].b.parameter);
    const double high = std::max(records[0].a.parameter, records[0].b.parameter);
    EXPECT_DOUBLE_EQ(low, 0.5);
    EXPECT_DOUBLE_EQ(high, 2.5);
}

TEST(BezierPath2dSelfCrossingsTest, AClosedPathDoesNotMeetItselfWhereItReturnsUnlessAsked) {
    const GR_BezierPath2d square = Polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    GR_PathIntersectionList records;
    EXPECT_EQ(square.FindSelfCrossings(0, records), 0);
    EXPECT_TRUE(records.empty());
    EXPECT_GT(square.FindSelfCrossings(1, records), 0);  // the end meets the start
    for (const GR_PathIntersection& record : records) EXPECT_EQ(record.a.position, GR_Point2d(0, 0));

    records.clear();
    // Paths with fewer than two segments have nothing to cross.
    EXPECT_EQ(Polyline({{3, 3}}).FindSelfCrossings(0, records), 0);
    EXPECT_EQ(GR_BezierPath2d().FindSelfCrossings(0, records), 0);
    EXPECT_EQ(Polyline({{0, 0}, {10, 0}}).FindSelfCrossings(0, records), 0);
}
