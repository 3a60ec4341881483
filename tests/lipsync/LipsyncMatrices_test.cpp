/*
 * Exercises the matrix routines on inputs small enough to check by hand: binary reading, LU
 * decomposition and solving, inversion with its log-determinant, clearing, copying, printing and
 * use counts. Each test begins by declaring a LipsyncMemoryManager, because vectors and matrices
 * take their storage from it and must be gone before it is. MakeMatrix builds the inputs, and
 * FatalReport turns a fatal error into a text and a code that can be compared.
 */
#include "lipsync/LipsyncMemoryManager.h"
#include "lipsync/Matrix.h"
#include "lipsync/SVector.h"
#include "lipsync/frontend/LipsyncShell.h"
#include "lipsync/models/LipsyncLinearAlgebra.h"
#include "lipsync/models/LipsyncVectorIO.h"
#include <gtest/gtest.h>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <vector>

namespace lipsync_matrices_test {

// Lays the floats end to end in the machine's own byte order, without a count, so a reader has to
// take the dimensions from the object it fills.
std::string FloatBytes(std::initializer_list<float> values) {
    std::string bytes;
    for (float v : values) bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
    return bytes;
}

// The first row sets the column count, so the list must not be empty and no row may be longer than
// the first. Indices shift from 0-based to the matrix's 1-based form.
std::unique_ptr<Matrix> MakeMatrix(const std::vector<std::vector<float>>& rows) {
    auto m = std::make_unique<Matrix>(static_cast<int>(rows.size()), static_cast<int>(rows.front().size()));
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = 0; j < rows[i].size(); ++j)
            (*m)[static_cast<int>(i + 1)][static_cast<int>(j + 1)] = rows[i][j];
    return m;
}

// Runs the call and returns the fatal report's text and code ("" and 0 when none).
template <class Call>
std::pair<std::string, int> FatalReport(Call call) {
    testing::internal::CaptureStderr();
    std::pair<std::string, int> report;
    try {
        call();
    } catch (const LipsyncError& error) {
        report = {error.what(), error.GetCode()};
    }
    (void)testing::internal::GetCapturedStderr();
    return report;
}

}  // namespace lipsync_matrices_test

using lipsync_matrices_test::FatalReport;
using lipsync_matrices_test::FloatBytes;
using lipsync_matrices_test::MakeMatrix;

TEST(LipsyncMatrices, ASymmetricMatrixIsReadFromItsUpperTriangle) {
    LipsyncMemoryManager manager;
    Matrix m(2, 2);
    // Three floats fill the 2 x 2 matrix: 1 and 2 are row 1, 3 is the diagonal of row 2, and the 2
    // is mirrored to [2][1].
    std::istringstream in(FloatBytes({1.0f, 2.0f, 3.0f}));
    ReadSymMatrix(m, in);
    EXPECT_EQ(m[1][1], 1.0f);
    EXPECT_EQ(m[1][2], 2.0f);
    EXPECT_EQ(m[2][1], 2.0f);
    EXPECT_EQ(m[2][2], 3.0f);
}

TEST(LipsyncMatrices, AShortStreamNamesTheMissingComponent) {
    LipsyncMemoryManager manager;
    Vector v(39);
    std::istringstream in(FloatBytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    const auto [text, code] = FatalReport([&] { ReadVector(v, in); });
    EXPECT_EQ(code, 8);
    EXPECT_EQ(text, "ReadVector: Reading vector component 11");
    EXPECT_EQ(v[10], 10.0f);
    Matrix sym(3, 3);
    // The upper triangle comes row by row: 1, 2, 3 fill row 1 and 4 is [2][2], so the missing
    // fifth float is [2][3].
    std::istringstream shortSym(FloatBytes({1, 2, 3, 4}));
    EXPECT_EQ(FatalReport([&] { ReadSymMatrix(sym, shortSym); }).first, "ReadSymMatrix: Reading component 3 of row 2");
}

TEST(LipsyncMatrices, SingularMatricesAreFatalNine) {
    LipsyncMemoryManager manager;
    auto zeroRow = MakeMatrix({{1, 2}, {0, 0}});
    auto dependent = MakeMatrix({{1, 2, 3}, {2, 4, 6}, {1, 0, 1}});
    for (Matrix* m : {zeroRow.get(), dependent.get()}) {
        std::vector<int> perm(static_cast<std::size_t>(m->NumRows()));
        int parity = 0;
        const auto [text, code] = FatalReport([&] { LUDecompose(*m, perm, parity); });
        EXPECT_EQ(code, 9);
        EXPECT_EQ(text, "LUDecompose: Matrix is Singular");
    }
}

TEST(LipsyncMatrices, OneRowExchangeGivesOddParity) {
    LipsyncMemoryManager manager;
    auto a = MakeMatrix({{0, 1}, {1, 0}});
    std::vector<int> perm(2);
    int parity = 0;
    LUDecompose(*a, perm, parity);
    EXPECT_EQ(parity, -1);
    // Entry i is the row that step i was exchanged with: step 1 took row 2, and step 2 stayed in
    // place. A plain permutation would read {2, 1} instead.
    EXPECT_EQ(perm, (std::vector<int>{2, 2}));
    Vector b(2);
    b[1] = 3.0f;
    b[2] = 5.0f;
    // Needs the factors and exchanges left by LUDecompose, and overwrites b with the solution.
    LUSolve(*a, perm, b);
    EXPECT_FLOAT_EQ(b[1], 5.0f);
    EXPECT_FLOAT_EQ(b[2], 3.0f);
}

TEST(LipsyncMatrices, InverseTimesTheMatrixIsTheIdentityAndTheLogDeterminantIsRight) {
    LipsyncMemoryManager manager;
    // det = 2 (3 * 4 - 1) - 1 (1 * 4 - 0) + 0 = 18, by hand.
    auto a = MakeMatrix({{2, 1, 0}, {1, 3, 1}, {0, 1, 4}});
    Matrix inverse(3, 3);
    const float logDet = MatInvert(*a, inverse);
    EXPECT_NEAR(logDet, std::log(18.0f), 1e-5);
    EXPECT_NEAR(MatLogDet(*a), std::log(18.0f), 1e-5);
    EXPECT_EQ((*a)[1][1], 2.0f);  // the source is left as it was
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            double sum = 0.0;
            for (int k = 1; k <= 3; ++k) sum += inverse[i][k] * (*a)[k][j];
            EXPECT_NEAR(sum, i == j ? 1.0 : 0.0, 1e-5) << i << "," << j;
        }
    }
}

TEST(LipsyncMatrices, ClearCopyPrintAndUseCounts) {
    LipsyncMemoryManager manager;
    auto a = MakeMatrix({{1, 2}, {3, 4}});
    Matrix b(2, 3);
    CopyMatrixInto(*a, b);
    EXPECT_EQ(b[2][2], 4.0f);
    EXPECT_EQ(b[2][3], 0.0f);
    ClearMatrix(*a);
    EXPECT_EQ((*a)[2][1], 0.0f);
    SVector shared(2);
    SetUseCount(shared, 2);
    AddUse(shared);
    EXPECT_EQ(GetUseCount(shared), 3);
    char buffer[256] = {};
    std::FILE* out = fmemopen(buffer, sizeof buffer, "w");
    ASSERT_NE(out, nullptr);
    PrintSymMatrix(b, out);
    std::fclose(out);
    // b is 2 x 3, but only its 2 x 2 square is printed: row 1 gives 1 and 2, row 2 a space for the
    // skipped [2][1] and then 4.
    EXPECT_STREQ(buffer, "1.000000e+00 2.000000e+00 \n 4.000000e+00 \n");
}
