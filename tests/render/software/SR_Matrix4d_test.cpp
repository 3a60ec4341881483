/*
 * Checks a 4x4 double matrix in two halves: transforming and projecting points, and solving linear
 * systems through an LU decomposition. Elements are row-major and points multiply as columns, so
 * element 3 feeds x into the first output row's neighbour on the right only through w, the fourth
 * coordinate that projection divides by. The solver tests run decompose, then solve, passing the
 * overwritten array and its row permutation from one to the other, and keep an untouched copy
 * wherever the original system is needed afterwards.
 */
#include "render/software/SR_Matrix4d.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

namespace {

using Array = std::array<double, 16>;

[[nodiscard]] std::array<double, 4> multiply(const Array& a, const std::array<double, 4>& x) {
    // The zero initialisation matters, because each entry is built up by summing four products.
    std::array<double, 4> b{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) b[static_cast<std::size_t>(i)] += a[static_cast<std::size_t>(4 * i + j)] * x[static_cast<std::size_t>(j)];
    return b;
}

}  // namespace

TEST(SR_Matrix4d, BasicMatricesScaleAndTranslateAndOtherKindsChangeNothing) {
    SR_Matrix4d m;
    m.SetBasic(0, 2.0, 3.0, 4.0);
    const SR_Vector3d scaled = m.TransformPoint3d({1.0, 1.0, 1.0});
    EXPECT_EQ(scaled, (SR_Vector3d{2.0, 3.0, 4.0}));
    m.SetBasic(7, 9.0, 9.0, 9.0);
    EXPECT_EQ(m.TransformPoint3d({1.0, 1.0, 1.0}), scaled);
    // The call replaces the scaling instead of combining with it: 1 + 5 gives 6, where a kept
    // factor of 2 would give 7.
    m.SetBasic(1, 5.0, 6.0, 7.0);
    EXPECT_EQ(m.TransformPoint3d({1.0, 1.0, 1.0}), (SR_Vector3d{6.0, 7.0, 8.0}));
    EXPECT_EQ(m.TransformVector3d({1.0, 2.0, 3.0}), (SR_Vector3d{1.0, 2.0, 3.0}));
    EXPECT_EQ(m.ProjectOrigin(), (GR_Point2d{5.0, 6.0}));
}

TEST(SR_Matrix4d, AppendedTranslationMovesAfterTheMatrix) {
    SR_Matrix4d m;
    m.SetBasic(0, 2.0, 2.0, 1.0);
    m.AppendTranslation({1.0, 2.0, 0.0});
    // Scaling comes first, so x is 1 * 2 + 1 = 3; translating first would give (1 + 1) * 2 = 4.
    EXPECT_EQ(m.Project2d(1.0, 1.0), (GR_Point2d{3.0, 4.0}));
}

TEST(SR_Matrix4d, ProjectionDividesByTheFourthCoordinate) {
    SR_Matrix4d m;
    m[3] = 1.0;  // w = x + 1
    m.AppendTranslation({2.0, 0.0, 0.0});
    const GR_Point2d p = m.Project2d(GR_Point2d{1.0, 4.0});
    // With x = 1, w is 2. The translation is applied before the division and so is multiplied by
    // w: (1 + 2 * 2) / 2 = 2.5.
    EXPECT_DOUBLE_EQ(p.x, (1.0 + 2.0 * 2.0) / 2.0);
    EXPECT_DOUBLE_EQ(p.y, 2.0);
}

TEST(SR_Matrix4d, CrossProductIsRightHanded) {
    EXPECT_EQ(SR_Matrix4d::Cross3d({1, 0, 0}, {0, 1, 0}), (SR_Vector3d{0, 0, 1}));
    EXPECT_EQ(SR_Matrix4d::Cross3d({0, 1, 0}, {1, 0, 0}), (SR_Vector3d{0, 0, -1}));
}

TEST(SR_Matrix4d, IdentityDecomposesWithoutExchanges) {
    Array a = SR_Matrix4d().Elements();
    std::array<int, 4> permutation{};
    int parity = 0;
    ASSERT_TRUE(SR_Matrix4d::DecomposeLU(a, permutation, parity));
    EXPECT_EQ(permutation, (std::array<int, 4>{0, 1, 2, 3}));
    EXPECT_EQ(parity, 1);
    // The factors are written over the input, and those of the identity leave it unchanged.
    EXPECT_EQ(a, SR_Matrix4d().Elements());
}

TEST(SR_Matrix4d, SingularArraysAreRefused) {
    std::array<int, 4> permutation{};
    int parity = 0;
    Array tinyRow = SR_Matrix4d().Elements();
    // Row 2 becomes four equal tiny values. Its pivot is not exactly zero, yet the decomposition
    // must still refuse it.
    for (int j = 0; j < 4; ++j) tinyRow[static_cast<std::size_t>(8 + j)] = 5e-19;
    EXPECT_FALSE(SR_Matrix4d::DecomposeLU(tinyRow, permutation, parity));
    // Two equal rows: a zero pivot, no small value put in its place.
    Array equalRows{1, 2, 3, 4, 1, 2, 3, 4, 0, 1, 0, 0, 0, 0, 1, 0};
    EXPECT_FALSE(SR_Matrix4d::DecomposeLU(equalRows, permutation, parity));
}

TEST(SR_Matrix4d, RowExchangesFlipTheParity) {
    Array a{0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::array<int, 4> permutation{};
    int parity = 0;
    ASSERT_TRUE(SR_Matrix4d::DecomposeLU(a, permutation, parity));
    EXPECT_EQ(parity, -1);
    EXPECT_EQ(permutation[0], 1);
    std::array<double, 4> b{7, 8, 9, 10};
    SR_Matrix4d::SolveLU(a, permutation, b);
    // The matrix swaps the first two unknowns, so the solution is the right-hand side with 7 and 8
    // exchanged. SolveLU writes it over b.
    EXPECT_EQ(b, (std::array<double, 4>{8, 7, 9, 10}));
}

TEST(SR_Matrix4d, SolvingRandomSystemsGivesBackTheRightHandSide) {
    std::mt19937 random(84);
    std::uniform_real_distribution<double> element(-1.0, 1.0);
    for (int trial = 0; trial < 200; ++trial) {
        Array a{};
        for (double& e : a) e = element(random);
        // Index 5 * i walks the diagonal. Its entries end up between 3 and 5, while the other
        // three in a row sum to at most 3 in magnitude.
        for (int i = 0; i < 4; ++i) a[static_cast<std::size_t>(5 * i)] += 4.0;  // diagonally dominant
        const std::array<double, 4> x{element(random), element(random), element(random), element(random)};
        const std::array<double, 4> rhs = multiply(a, x);
        Array lu = a;
        std::array<int, 4> permutation{};
        int parity = 0;
        ASSERT_TRUE(SR_Matrix4d::DecomposeLU(lu, permutation, parity));
        std::array<double, 4> solved = rhs;
        SR_Matrix4d::SolveLU(lu, permutation, solved);
        const std::array<double, 4> back = multiply(a, solved);
        // This compares the residual, multiplying the solution by the original a, since lu no
        // longer holds the system.
        for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(back[i], rhs[i], 1e-12) << "trial " << trial;
    }
}

TEST(SR_Matrix4d, PivotingSolvesSystemsWithAZeroLeadingElement) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> element(-1.0, 1.0);
    for (int trial = 0; trial < 50; ++trial) {
        Array a{};
        for (double& e : a) e = element(random);
        // A zero here cannot serve as the first pivot, so elimination has to bring up another row
        // before it divides.
        a[0] = 0.0;
        a[5] += 3.0;
        a[10] += 3.0;
        a[15] += 3.0;
        a[4] += 3.0;  // row 1 carries the first column
        const std::array<double, 4> x{1.0, -2.0, 0.5, 3.0};
        std::array<double, 4> b = multiply(a, x);
        Array lu = a;
        std::array<int, 4> permutation{};
        int parity = 0;
        ASSERT_TRUE(SR_Matrix4d::DecomposeLU(lu, permutation, parity));
        SR_Matrix4d::SolveLU(lu, permutation, b);
        // Here the solution itself is compared with the known x, under a looser tolerance than the
        // residual test uses.
        for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(b[i], x[i], 1e-10);
    }
}
