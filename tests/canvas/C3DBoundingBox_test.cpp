/*
 * Checks that a bounding box grows from its first point on, follows a matrix and joins with
 * another box, and that an empty box adds nothing to a result.
 */
#include "canvas/C3DBoundingBox.h"

#include "canvas/VS_Matrix4.h"

#include <gtest/gtest.h>

TEST(C3DBoundingBox, PointsWidenAnEmptyBoxFromTheFirstPointOn) {
    C3DBoundingBox box;
    EXPECT_TRUE(box.IsEmpty());
    box.AddPoint({5, -1, 2});
    EXPECT_FALSE(box.IsEmpty());
    EXPECT_EQ(box.GetMin(), (VS_Vec3{5, -1, 2}));  // not widened to take the origin
    EXPECT_EQ(box.GetMax(), (VS_Vec3{5, -1, 2}));
    // The two points need not be ordered corners: the smallest x and the largest y both come from
    // the first.
    box.AddPoints({-3, 4, 2}, {0, 0, 9});
    EXPECT_EQ(box.GetMin(), (VS_Vec3{-3, -1, 2}));
    EXPECT_EQ(box.GetMax(), (VS_Vec3{5, 4, 9}));
    box.Reset();
    EXPECT_EQ(box, C3DBoundingBox());
}

TEST(C3DBoundingBox, TransformBoundsTheMappedCorners) {
    C3DBoundingBox box;
    box.AddPoints({0, 0, 0}, {2, 1, 0});
    VS_Matrix4 rotate;  // a quarter turn about z: (x, y) -> (-y, x)
    rotate.SetIdentity();
    rotate.Set(0, 0, 0);
    rotate.Set(0, 1, 1);
    // The first index is the input axis and the second the output axis: this entry adds -y to x.
    rotate.Set(1, 0, -1);
    rotate.Set(1, 1, 0);
    box.Transform(rotate);
    // The corners (0,0), (2,0), (0,1) and (2,1) map to (0,0), (0,2), (-1,0) and (-1,2).
    EXPECT_EQ(box.GetMin(), (VS_Vec3{-1, 0, 0}));
    EXPECT_EQ(box.GetMax(), (VS_Vec3{0, 2, 0}));

    C3DBoundingBox empty;
    empty.Transform(rotate);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(C3DBoundingBox, UnionTakesTheOtherWhenOneIsEmpty) {
    C3DBoundingBox a;
    a.AddPoint({1, 1, 1});
    C3DBoundingBox b;
    b.AddPoint({-1, 2, 0});
    const C3DBoundingBox empty;
    EXPECT_EQ(a.Union(empty), a);
    EXPECT_EQ(empty.Union(b), b);
    const C3DBoundingBox both = a.Union(b);
    EXPECT_EQ(both.GetMin(), (VS_Vec3{-1, 1, 0}));
    EXPECT_EQ(both.GetMax(), (VS_Vec3{1, 2, 1}));
}
