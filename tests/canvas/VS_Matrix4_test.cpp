/*
 * Checks matrix and vector arithmetic against results small enough to work out by hand. Points and
 * directions are sent through built matrices, and some tests read raw entries through Data, where
 * storage row r starts at index 4 * r. Invert writes into the object it is called on and reports
 * failure through its return value, so that value is tested before the result is used.
 */
#include "canvas/VS_Matrix4.h"

#include <gtest/gtest.h>

TEST(VS_Matrix4, ProductAppliesTheFirstOperandFirst) {
    VS_Matrix4 move;
    move.SetTranslation(1, 2, 0);
    VS_Matrix4 scale;
    scale.SetScale(2, 3, 1);
    VS_Matrix4 m;
    // The point moves to (2, 3, 0) and is then scaled to (4, 9, 0); scaling first would give (3,
    // 5, 0), so the result tells the two orders apart.
    m.SetProduct(move, scale);
    EXPECT_EQ(m.TransformPoint(VS_Vec3{1, 1, 0}), (VS_Vec3{4, 9, 0}));
    // Scale then Translate append steps after the matrix so far.
    VS_Matrix4 built = VS_Matrix4::MakeIdentity();
    built.Translate3(1, 2, 0);
    built.Scale(2, 3, 1);
    EXPECT_EQ(built, m);
    // A vector is a direction, so the translation leaves it alone.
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
    // Starting from m rather than the identity makes a partly written result show up in the
    // comparison below.
    VS_Matrix4 kept = m;
    EXPECT_FALSE(kept.Invert(singular));
    EXPECT_EQ(kept, m);
}

TEST(VS_Matrix4, PointAtInfinityIsReported) {
    VS_Matrix4 m = VS_Matrix4::MakeIdentity();
    // At z = 1 this w is 0 and the divide has no finite result; at z = 0.5 it is still 0.5.
    m.Set(2, 3, -1.0f);  // w = 1 - z
    EXPECT_TRUE(m.IsAtInfinity(VS_Vec3{0, 0, 1}));
    EXPECT_FALSE(m.IsAtInfinity(VS_Vec3{0, 0, 0.5f}));
}

TEST(VS_Matrix4, BuildersFillTheDocumentedEntries) {
    VS_Matrix4 ortho;
    // The upper y limit comes before the lower one, so y keeps its sign; the depth of 2 gives z
    // the factor -2 / 2 = -1.
    ortho.SetOrtho(-1, 1, 1, -1, -1, 1);
    VS_Matrix4 expected = VS_Matrix4::MakeIdentity();
    expected.Data()[10] = -1.0f;
    EXPECT_EQ(ortho, expected);

    VS_Matrix4 frustum;
    frustum.SetFrustum(-1, 1, 1, -1, 1, 3);
    // This entry makes w equal to -z, so at z = -3 the projected 6 - 3 = 3 is divided by 3 and
    // gives depth 1.
    EXPECT_EQ(frustum.Data()[11], -1.0f);
    EXPECT_EQ(frustum.Data()[14], -3.0f);  // -2 far near / (far - near)
    EXPECT_EQ(frustum.Data()[15], 0.0f);
    // The near plane maps to depth -1, the far one to 1.
    EXPECT_NEAR(frustum.TransformPoint(VS_Vec3{0, 0, -1}).z, -1.0f, 1e-6);
    EXPECT_NEAR(frustum.TransformPoint(VS_Vec3{0, 0, -3}).z, 1.0f, 1e-6);

    struct Case {
        const char* name;
        void (*build)(VS_Matrix4&);
        VS_Vec3 in;
        VS_Vec3 out;
    };
    // A positive quarter turn about z takes +x to -y. The skews tilt an axis but keep its length:
    // at 30 degrees (0, 2) becomes (2 sin 30, 2 cos 30) = (1, 1.732), where a plain shear would
    // leave y at 2. In the rotate case, turning first would leave the origin at (1, 0, 0) instead.
    const Case cases[] = {
        {"rotation z", [](VS_Matrix4& m) { m.SetRotationZ(1.5707963f); }, {1, 0, 0}, {0, -1, 0}},
        {"skew x", [](VS_Matrix4& m) { m.SetSkewX(0.5235988f); }, {0, 2, 0}, {1, 1.7320508f, 0}},
        {"skew y", [](VS_Matrix4& m) { m.SetSkewY(0.5235988f); }, {2, 0, 0}, {1.7320508f, 1, 0}},
        {"uniform scale", [](VS_Matrix4& m) { m.SetUniformScale(3); }, {1, 2, 3}, {3, 6, 9}},
        {"translation", [](VS_Matrix4& m) { m.SetTranslationVec({1, 2, 3}); }, {1, 1, 1}, {2, 3, 4}},
        // Translate, then rotate after it.
        {"rotate after", [](VS_Matrix4& m) { m.SetTranslation(1, 0, 0); m.RotateZ(1.5707963f); }, {0, 0, 0}, {0, -1, 0}},
        // The eye at (0, 0, 5) looking at the origin sees the origin 5 units ahead.
        {"look at", [](VS_Matrix4& m) { m.SetLookAt({0, 0, 5}, {0, 0, 0}, {0, 1, 0}, 0); }, {1, 2, 0}, {1, 2, -5}},
    };
    for (const Case& c : cases) {
        VS_Matrix4 m;
        c.build(m);
        const VS_Vec3 p = m.TransformPoint(c.in);
        EXPECT_NEAR(p.x, c.out.x, 1e-5) << c.name;
        EXPECT_NEAR(p.y, c.out.y, 1e-5) << c.name;
        EXPECT_NEAR(p.z, c.out.z, 1e-5) << c.name;
    }
}

TEST(VS_Matrix4, InversionOfATinyRowFailsAndKeepsTheDestination) {
    VS_Matrix4 tiny = VS_Matrix4::MakeIdentity();
    // These values are not zero as floats, so the refusal rests on a threshold and not on a test
    // for exact zero.
    for (int c = 0; c < 4; ++c) tiny.Data()[4 + c] = 5e-19f;  // storage row 1, all below 1e-18
    VS_Matrix4 destination;
    destination.SetTranslation(7, 8, 9);
    const VS_Matrix4 before = destination;
    EXPECT_FALSE(destination.Invert(tiny));
    EXPECT_EQ(destination, before);

    // A perspective projection inverts too (a zero first pivot needs the row exchange).
    VS_Matrix4 frustum;
    frustum.SetFrustum(-2, 2, 1, -1, 1, 10);
    VS_Matrix4 inverse;
    ASSERT_TRUE(inverse.Invert(frustum));
    VS_Matrix4 product;
    product.SetProduct(frustum, inverse);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(product.Data()[i], i % 5 == 0 ? 1.0f : 0.0f, 1e-5) << i;
}

TEST(VS_Vec3, OperationsAndTheirNullCases) {
    const VS_Vec3 a{1, 2, 3};
    const VS_Vec3 b{4, 5, 6};
    EXPECT_EQ(a.Plus(b), (VS_Vec3{5, 7, 9}));
    EXPECT_EQ(a.Minus(b), (VS_Vec3{-3, -3, -3}));
    EXPECT_EQ(a.ScaledBy(2), (VS_Vec3{2, 4, 6}));
    EXPECT_EQ(a.Negated(), (VS_Vec3{-1, -2, -3}));
    EXPECT_EQ(a.Dot(b), 32.0f);
    EXPECT_EQ(a.Cross(b), (VS_Vec3{-3, 6, -3}));
    EXPECT_EQ((VS_Vec3{3, 4, 0}).Length(), 5.0f);
    EXPECT_EQ((VS_Vec3{0, 0, 2}).Normalized(), (VS_Vec3{0, 0, 1}));
    // Never a division by zero.
    EXPECT_EQ(VS_Vec3{}.Normalized(), VS_Vec3{});
    EXPECT_EQ(a.DividedBy(0), VS_Vec3{});
}

TEST(VS_Matrix4, TwoDimensionalTransformsAndQueries) {
    VS_Matrix4 m;
    m.SetScale(VS_Vec3{2, 3, 4});
    // Added after the scale, the offset stays unscaled: x = 1 * 2 + 10 = 12 and y = 1 * 3 + 20 =
    // 23.
    m.Translate3(10, 20, 0);
    double x = 0;
    double y = 0;
    m.TransformPoint2D(1, 1, x, y);
    EXPECT_EQ(x, 12.0);
    EXPECT_EQ(y, 23.0);
    m.TransformVector2D(1, 1, x, y);
    EXPECT_EQ(x, 2.0);
    EXPECT_EQ(y, 3.0);
    EXPECT_EQ(m.GetScale(), (VS_Vec3{2, 3, 4}));
    EXPECT_EQ(m.GetTranslation(), (VS_Vec3{10, 20, 0}));
    VS_Matrix4 copy;
    copy.CopyFrom(m);
    VS_Matrix4 out;
    VS_Matrix4 move;
    move.SetTranslation(1, 0, 0);
    // The receiver acts before the argument: 10 + 1 = 11, where the other order would give 1 * 2 +
    // 10 = 12.
    EXPECT_EQ(copy.MultiplyTo(move, out).GetTranslation(), (VS_Vec3{11, 20, 0}));
}
