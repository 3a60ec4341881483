/*
 * Checks signed rectangles, whose two corners may lie in any order, and the copying of a bounding
 * box. Comparisons, intersections and unions must give the same answer for reversed corners, while
 * widths, heights and offsets keep the sign. Expected values are mostly exact binary fractions, so
 * whole rectangles can be compared with EXPECT_EQ.
 */
#include "geometry/GR_BoundingBox.h"
#include "geometry/GR_Rect2d.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(GR_Rect2d, NormalizeOrdersTheCorners) {
    GR_Rect2d r(5.5, 1, 2.75, 3);
    r.Normalize();
    EXPECT_EQ(r, GR_Rect2d(2.75, 1, 5.5, 3));
    GR_Rect2d both(4, 4, 1, 2);
    both.Normalize();
    EXPECT_EQ(both, GR_Rect2d(1, 2, 4, 4));
}

TEST(GR_Rect2d, SizesAreSignedAndTheCentreIsTheMiddle) {
    const GR_Rect2d r(4, 6, 1, 2);
    EXPECT_DOUBLE_EQ(r.GetWidth(), -3);
    EXPECT_DOUBLE_EQ(r.GetHeight(), -4);
    EXPECT_EQ(r.GetCenter(), GR_Point2d(2.5, 4));
    EXPECT_TRUE(GR_Rect2d(1, 1, 1, 1).IsNull());
    EXPECT_FALSE(GR_Rect2d(1, 1, 1, 2).IsNull());
}

TEST(GR_Rect2d, ContainsIsInclusiveWhicheverWayTheCornersLie) {
    for (const GR_Rect2d& r : {GR_Rect2d(0, 0, 2, 1), GR_Rect2d(2, 1, 0, 0)}) {
        EXPECT_TRUE(r.Contains({0, 0}));
        EXPECT_TRUE(r.Contains({2, 1}));
        EXPECT_TRUE(r.Contains({1, 0.5}));
        EXPECT_FALSE(r.Contains({2.0001, 0.5}));
        EXPECT_FALSE(r.Contains({1, -0.0001}));
    }
}

TEST(GR_Rect2d, StrictlyContainsExcludesTheSameRectangle) {
    const GR_Rect2d outer(0, 0, 10, 10);
    // Sharing three edges is allowed: strict here means contained but not equal, not clear of the
    // border.
    EXPECT_TRUE(outer.StrictlyContains(GR_Rect2d(0, 0, 10, 5)));
    EXPECT_FALSE(outer.StrictlyContains(outer));
    EXPECT_FALSE(outer.StrictlyContains(GR_Rect2d(5, 5, 11, 6)));
    EXPECT_TRUE(outer.ContainsRect({1, 1}, {9, 9}));
}

TEST(GR_Rect2d, OffsetAndInflate) {
    GR_Rect2d r(3, 4, 1, 2);
    r.Offset(1, -1);
    EXPECT_EQ(r, GR_Rect2d(4, 3, 2, 1));
    // Offset left the corners reversed as (4, 3, 2, 1). Inflate orders them first, to (2, 1, 4,
    // 3), and then widens by 0.5 and 1 on each side.
    r.Inflate(0.5, 1);
    EXPECT_EQ(r, GR_Rect2d(1.5, 0, 4.5, 4));
}

TEST(GR_Rect2d, IntersectionOfOverlappingTouchingAndApartRectangles) {
    GR_Rect2d result(9, 9, 9, 9);
    EXPECT_TRUE(result.SetIntersection(GR_Rect2d(0, 0, 4, 4), GR_Rect2d(6, 6, 2, 2)));  // second one reversed
    EXPECT_EQ(result, GR_Rect2d(2, 2, 4, 4));

    EXPECT_TRUE(result.SetIntersection(GR_Rect2d(0, 0, 2, 2), GR_Rect2d(2, 0, 5, 1)));
    EXPECT_EQ(result, GR_Rect2d(2, 0, 2, 1));
    EXPECT_DOUBLE_EQ(result.GetWidth(), 0);

    // A miss overwrites the previous result with zeros, so the return value is what tells it from
    // a real empty rectangle at the origin.
    EXPECT_FALSE(result.SetIntersection(GR_Rect2d(0, 0, 1, 1), GR_Rect2d(2, 0, 3, 1)));
    EXPECT_EQ(result, GR_Rect2d(0, 0, 0, 0));
    EXPECT_FALSE(result.SetIntersection(GR_Rect2d(0, 0, 1, 1), GR_Rect2d(0, 2, 1, 3)));
}

TEST(GR_Rect2d, UnionSpansAllCorners) {
    GR_Rect2d r;
    r.SetUnion(GR_Rect2d(3, 1, 1, 2), GR_Rect2d(-1, 5, 0, 4));
    EXPECT_EQ(r, GR_Rect2d(-1, 1, 3, 5));
    r.SetUnion(GR_Rect2d(10, 0, 10, 0));
    EXPECT_EQ(r, GR_Rect2d(-1, 0, 10, 5));
}

TEST(GR_Rect2d, IntegerRectangleRoundsOutwards) {
    EXPECT_EQ(GR_Rect2d(0.5, -0.5, 2.25, 3).ToIntRect(), (UT_IntRect{{0, -1}, {3, 3}}));
    EXPECT_EQ(GR_Rect2d(-2, -2, 2, 2).ToIntRect(), (UT_IntRect{{-2, -2}, {2, 2}}));
    // 1e12 is beyond the 32-bit range, so each coordinate stops at the nearest limit.
    EXPECT_EQ(GR_Rect2d(-1e12, 0, 1e12, 0).ToIntRect(), (UT_IntRect{{INT32_MIN, 0}, {INT32_MAX, 0}}));
}

TEST(GR_Rect2d, BoundingBoxCopyKeepsEveryMemberOfAnEmptyBox) {
    GR_BoundingBox box;
    // One edge alone leaves the box empty, yet its value and closed flag must survive the copy.
    box.SetEdge(GR_BoundingBox::Edge::XMax, 7.5, 0);
    const GR_BoundingBox copy = box;
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_DOUBLE_EQ(copy.GetXMax(), 7.5);
    EXPECT_EQ(copy.GetEdgeClosed(GR_BoundingBox::Edge::XMax), 0);
    EXPECT_EQ(copy, box);
}
