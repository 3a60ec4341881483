/*
 * Checks how matrices combine, invert and project points. Most inputs are values that floats hold
 * exactly, so plain equality can be used; the inverse round trip allows 1e-5.
 */
#include "render/canvas/VS_Matrix4.h"

#include <gtest/gtest.h>

TEST(VS_Matrix4, ProductAppliesTheFirstOperandFirst) {
    VS_Matrix4 move;
    move.SetTranslation(1, 2, 0);
    VS_Matrix4 scale;
    scale.SetScale(2, 3, 1);
    VS_Matrix4 m;
    // Move first: (1,1) becomes (2,3), then scaling gives (4,9). The other order would give (3,5).
    m.SetProduct(move, scale);
    EXPECT_EQ(m.TransformPoint(VS_Vec3{1, 1, 0}), (VS_Vec3{4, 9, 0}));
    // Scale then Translate append steps after the matrix so far.
    VS_Matrix4 built = VS_Matrix4::MakeIdentity();
    built.Translate3(1, 2, 0);
    built.Scale(2, 3, 1);
    EXPECT_EQ(built, m);
    // A vector takes the scale but not the translation.
    EXPECT_EQ(m.TransformVector(VS_Vec3{1, 1, 0}), (VS_Vec3{2, 3, 0}));
}

TEST(VS_Matrix4, InversionUndoesTheMatrixAndRefusesSingularOnes) {
    VS_Matrix4 m;
    m.SetTranslation(5, -3, 2);
    m.Scale(4, 0.5f, 2);
    VS_Matrix4 inverse = VS_Matrix4::MakeIdentity();
    ASSERT_TRUE(inverse.Invert(m));
    const VS_Vec3 p = inverse.TransformPoint(m.TransformPoint(VS_Vec3{1.5f, -2, 7}));
    EXPECT_NEAR(p.x, 1.5f, 1e-5);
    EXPECT_NEAR(p.y, -2.0f, 1e-5);
    EXPECT_NEAR(p.z, 7.0f, 1e-5);

    VS_Matrix4 identity = VS_Matrix4::MakeIdentity();
    VS_Matrix4 out;
    ASSERT_TRUE(out.Invert(identity));
    EXPECT_EQ(out, identity);

    VS_Matrix4 singular = VS_Matrix4::MakeIdentity();
    singular.Set(2, 2, 0.0f);  // a row of zeros
    // Starts as a usable matrix, so the last check shows that a refused inversion leaves its
    // target as it was.
    VS_Matrix4 kept = m;
    EXPECT_FALSE(kept.Invert(singular));
    EXPECT_EQ(kept, m);
}

TEST(VS_Matrix4, PointAtInfinityIsReported) {
    VS_Matrix4 m = VS_Matrix4::MakeIdentity();
    m.Set(2, 3, -1.0f);  // w = 1 - z
    // At z = 1 w is 0; at 0.5 it is 0.5.
    EXPECT_TRUE(m.IsAtInfinity(VS_Vec3{0, 0, 1}));
    EXPECT_FALSE(m.IsAtInfinity(VS_Vec3{0, 0, 0.5f}));
}
