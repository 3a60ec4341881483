// LU decomposition (Crout, partial pivoting on implicitly scaled rows). Each row is scaled by
// the inverse of its largest element so that the pivot is chosen by relative size; on equal
// scaled values the later row wins. Sums are accumulated in double and stored as floats. The
// inverse solves the unit vectors against the decomposition; both the inverse and the
// log-determinant work on a copy, so the source is left as it was.
#include "lipsync/models/LipsyncLinearAlgebra.h"
#include "lipsync/Matrix.h"
#include "lipsync/Vector.h"
#include "lipsync/frontend/LipsyncShell.h"
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace lipsync_linear_algebra {

void FindScales(Matrix& a, Vector& scale, int n) {
    for (int i = 1; i <= n; ++i) {
        float big = 0.0f;
        for (int j = 1; j <= n; ++j) big = std::max(big, std::fabs(a[i][j]));
        if (big == 0.0f) ReportFatalError(9, "LUDecompose: Matrix is Singular");
        scale[i] = 1.0f / big;
    }
}

// Step 3 for column j up to the choice of pivot: returns the pivot row.
int EliminateColumn(Matrix& a, const Vector& scale, int j, int n) {
    for (int i = 1; i < j; ++i) {
        double sum = a[i][j];
        for (int k = 1; k < i; ++k) sum -= static_cast<double>(a[i][k]) * a[k][j];
        a[i][j] = static_cast<float>(sum);
    }
    double big = 0.0;
    int pivot = j;
    for (int i = j; i <= n; ++i) {
        double sum = a[i][j];
        for (int k = 1; k < j; ++k) sum -= static_cast<double>(a[i][k]) * a[k][j];
        a[i][j] = static_cast<float>(sum);
        const double scaled = scale[i] * std::fabs(a[i][j]);
        if (scaled >= big) {
            big = scaled;
            pivot = i;
        }
    }
    return pivot;
}

// A copy of the square source decomposed; the caller owns it.
std::unique_ptr<Matrix> DecomposedCopy(const Matrix& source, std::vector<int>& perm) {
    const int n = source.NumRows();
    auto work = std::make_unique<Matrix>(n, n);
    for (int row = 1; row <= n; ++row)
        std::copy_n(source[row].Data(), std::min(source[row].Length(), n), (*work)[row].Data());
    perm.assign(static_cast<std::size_t>(n), 0);
    int parity = 1;
    LUDecompose(*work, perm, parity);
    return work;
}

float LogDiagonal(const Matrix& a) {
    float sum = 0.0f;
    for (int i = 1; i <= a.NumRows(); ++i) sum += std::log(std::fabs(a[i][i]));
    return sum;
}

}  // namespace lipsync_linear_algebra

void LUDecompose(Matrix& a, std::span<int> perm, int& parity) {
    const int n = std::min({a.NumRows(), a.NumColumns(), static_cast<int>(perm.size())});
    const auto scale = std::make_unique<Vector>(n);
    parity = 1;
    lipsync_linear_algebra::FindScales(a, *scale, n);
    for (int j = 1; j <= n; ++j) {
        const int pivot = lipsync_linear_algebra::EliminateColumn(a, *scale, j, n);
        if (pivot != j) {
            for (int k = 1; k <= n; ++k) std::swap(a[pivot][k], a[j][k]);
            parity = -parity;
            (*scale)[pivot] = (*scale)[j];
        }
        perm[static_cast<std::size_t>(j - 1)] = pivot;
        if (a[j][j] == 0.0f) ReportFatalError(9, "LUDecompose: Matrix is Singular");
        if (j < n) {
            const float inverse = 1.0f / a[j][j];
            for (int i = j + 1; i <= n; ++i) a[i][j] *= inverse;
        }
    }
}

void LUSolve(const Matrix& a, std::span<const int> perm, Vector& b) {
    const int n = std::min({a.NumRows(), b.Length(), static_cast<int>(perm.size())});
    int first = 0;
    for (int i = 1; i <= n; ++i) {
        const int row = perm[static_cast<std::size_t>(i - 1)];
        double sum = b[row];
        b[row] = b[i];
        if (first != 0)
            for (int j = first; j < i; ++j) sum -= static_cast<double>(a[i][j]) * b[j];
        else if (sum != 0.0)
            first = i;
        b[i] = static_cast<float>(sum);
    }
    for (int i = n; i >= 1; --i) {
        double sum = b[i];
        for (int j = i + 1; j <= n; ++j) sum -= static_cast<double>(a[i][j]) * b[j];
        b[i] = static_cast<float>(sum / a[i][i]);
    }
}

float MatInvert(const Matrix& source, Matrix& destination) {
    std::vector<int> perm;
    const auto lu = lipsync_linear_algebra::DecomposedCopy(source, perm);
    const int n = lu->NumRows();
    const auto column = std::make_unique<Vector>(n);
    for (int i = 1; i <= n; ++i) {
        std::fill_n(column->Data(), n, 0.0f);
        (*column)[i] = 1.0f;
        LUSolve(*lu, perm, *column);
        for (int k = 1; k <= std::min(n, destination.NumRows()); ++k)
            if (i <= destination[k].Length()) destination[k][i] = (*column)[k];
    }
    return lipsync_linear_algebra::LogDiagonal(*lu);
}

float MatLogDet(const Matrix& source) {
    std::vector<int> perm;
    const auto lu = lipsync_linear_algebra::DecomposedCopy(source, perm);
    return lipsync_linear_algebra::LogDiagonal(*lu);
}
