/*
 * Checks on small hand-worked values that GR_Matrix2d maps, composes and inverts as expected.
 */
#include "geometry/GR_Matrix2d.h"

#include "tests/geometry/GeometryTestHelpers.h"

#include <gtest/gtest.h>

#include <numbers>

TEST(GR_Matrix2d, MapsPointsAndComposesInApplicationOrder) {
    GR_Matrix2d m;
    EXPECT_TRUE(m.IsIdentity());
    m.Scale(2, 3);
    m.Translate({1, 1});
    EXPECT_EQ(m.TransformPoint({1, 1}), GR_Point2d(3, 4));  // scaled first, then moved
    // A vector is scaled but not moved, unlike the point above.
    EXPECT_EQ(m.TransformVector({1, 1}), GR_Point2d(2, 3));
    const GR_Matrix2d r = GR_Matrix2d::Rotation(std::numbers::pi / 2);
    EXPECT_TRUE(PointsNear(r.TransformPoint({1, 0}), {0, 1}));
    // The receiver is applied first: the origin moves to (1, 0), then turns to (0, 1). The other
    // order would leave it at (1, 0).
    const GR_Matrix2d both = GR_Matrix2d::Translation({1, 0}).Multiply(r);
    EXPECT_TRUE(PointsNear(both.TransformPoint({0, 0}), {0, 1}));
    GR_Matrix2d product;
    product.SetProduct(GR_Matrix2d::Translation({1, 0}), r);
    EXPECT_EQ(product, both);
    GR_Point2d p{2, 0};
    GR_Matrix2d::ShearX(1).TransformPointInPlace(p);
    // The shear adds y to x, so a point with y = 0 stays put.
    EXPECT_EQ(p, GR_Point2d(2, 0));
    EXPECT_EQ(GR_Matrix2d::ShearX(1).TransformPoint({0, 2}), GR_Point2d(2, 2));
}

TEST(GR_Matrix2d, InvertingUndoesTheMapAndRefusesASingularMatrix) {
    const GR_Matrix2d m(2, 1, -1, 3, 5, -7);
    GR_Matrix2d inverse;
    ASSERT_TRUE(inverse.Invert(m));
    EXPECT_TRUE(PointsNear(inverse.TransformPoint(m.TransformPoint({3, 4})), {3, 4}, 1e-12));
    GR_Matrix2d kept(1, 2, 3, 4, 5, 6);
    // The determinant is 1 * 4 - 2 * 2 = 0; a refused inversion must leave the target's old
    // values.
    EXPECT_FALSE(kept.Invert(GR_Matrix2d(1, 2, 2, 4, 0, 0)));
    EXPECT_EQ(kept, GR_Matrix2d(1, 2, 3, 4, 5, 6));
}
