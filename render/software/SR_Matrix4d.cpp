// Projections of the software renderer and a small LU solver.
//
// The solver is Crout's method with implicit partial pivoting on a 4x4 array stored by rows
// (element (i, j) at 4i + j): every row is scaled by the reciprocal of its largest element
// when the pivot is chosen, so that a row of large numbers does not win by magnitude alone.
// A row whose largest element is below kSingularRow, or an exact zero pivot, makes the array
// singular; no small value is put in place of a zero pivot.
#include "render/software/SR_Matrix4d.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Below this magnitude every element of a row counts as zero.
constexpr double kSingularRow = 1e-18;

[[nodiscard]] double& at(std::array<double, 16>& a, int i, int j) { return a[static_cast<std::size_t>(4 * i + j)]; }
[[nodiscard]] double at(const std::array<double, 16>& a, int i, int j) {
    return a[static_cast<std::size_t>(4 * i + j)];
}

}  // namespace

void SR_Matrix4d::SetBasic(int kind, double a, double b, double c) {
    if (kind == static_cast<int>(BasicKind::Scale)) {
        *this = SR_Matrix4d();
        m_m[0] = a;
        m_m[5] = b;
        m_m[10] = c;
    } else if (kind == static_cast<int>(BasicKind::Translation)) {
        *this = SR_Matrix4d();
        m_m[12] = a;
        m_m[13] = b;
        m_m[14] = c;
    }
}

void SR_Matrix4d::AppendTranslation(const SR_Vector3d& t) {
    // T(t) * M: every row r < 3 gains t[r] times the last row.
    const double shift[3] = {t.x, t.y, t.z};
    for (int c = 0; c < 4; ++c) {
        const double w = m_m[static_cast<std::size_t>(4 * c + 3)];
        for (int r = 0; r < 3; ++r) m_m[static_cast<std::size_t>(4 * c + r)] += shift[r] * w;
    }
}

GR_Point2d SR_Matrix4d::Project2d(double x, double y) const {
    const double w = m_m[3] * x + m_m[7] * y + m_m[15];
    return {(m_m[0] * x + m_m[4] * y + m_m[12]) / w, (m_m[1] * x + m_m[5] * y + m_m[13]) / w};
}

GR_Point2d SR_Matrix4d::ProjectOrigin() const { return {m_m[12] / m_m[15], m_m[13] / m_m[15]}; }

SR_Vector3d SR_Matrix4d::TransformPoint3d(const SR_Vector3d& p) const {
    const double w = m_m[3] * p.x + m_m[7] * p.y + m_m[11] * p.z + m_m[15];
    return {(m_m[0] * p.x + m_m[4] * p.y + m_m[8] * p.z + m_m[12]) / w,
            (m_m[1] * p.x + m_m[5] * p.y + m_m[9] * p.z + m_m[13]) / w,
            (m_m[2] * p.x + m_m[6] * p.y + m_m[10] * p.z + m_m[14]) / w};
}

SR_Vector3d SR_Matrix4d::TransformVector3d(const SR_Vector3d& v) const {
    const SR_Vector3d image = TransformPoint3d(v);
    return {image.x - m_m[12] / m_m[15], image.y - m_m[13] / m_m[15], image.z - m_m[14] / m_m[15]};
}

SR_Vector3d SR_Matrix4d::Cross3d(const SR_Vector3d& a, const SR_Vector3d& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

bool SR_Matrix4d::DecomposeLU(std::array<double, 16>& a, std::array<int, 4>& permutation, int& parity) {
    parity = 1;
    std::array<double, 4> scale{};
    for (int i = 0; i < 4; ++i) {
        double largest = 0.0;
        for (int j = 0; j < 4; ++j) largest = std::max(largest, std::abs(at(a, i, j)));
        if (!(largest >= kSingularRow)) return false;  // NaN rows are singular too
        scale[static_cast<std::size_t>(i)] = 1.0 / largest;
    }
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < j; ++i) {
            double sum = at(a, i, j);
            for (int k = 0; k < i; ++k) sum -= at(a, i, k) * at(a, k, j);
            at(a, i, j) = sum;
        }
        double largest = 0.0;
        int pivot = j;
        for (int i = j; i < 4; ++i) {
            double sum = at(a, i, j);
            for (int k = 0; k < j; ++k) sum -= at(a, i, k) * at(a, k, j);
            at(a, i, j) = sum;
            const double weight = scale[static_cast<std::size_t>(i)] * std::abs(sum);
            if (weight >= largest) {  // the last row wins a tie
                largest = weight;
                pivot = i;
            }
        }
        if (pivot != j) {
            for (int k = 0; k < 4; ++k) std::swap(at(a, pivot, k), at(a, j, k));
            parity = -parity;
            std::swap(scale[static_cast<std::size_t>(pivot)], scale[static_cast<std::size_t>(j)]);
        }
        permutation[static_cast<std::size_t>(j)] = pivot;
        const double diagonal = at(a, j, j);
        if (diagonal == 0.0) return false;
        if (j < 3)
            for (int i = j + 1; i < 4; ++i) at(a, i, j) /= diagonal;
    }
    return true;
}

void SR_Matrix4d::SolveLU(const std::array<double, 16>& a, const std::array<int, 4>& permutation,
                          std::array<double, 4>& b) {
    int firstNonZero = -1;
    for (int i = 0; i < 4; ++i) {
        const auto swapped = static_cast<std::size_t>(permutation[static_cast<std::size_t>(i)] & 3);
        double sum = b[swapped];
        b[swapped] = b[static_cast<std::size_t>(i)];
        if (firstNonZero >= 0) {
            for (int k = firstNonZero; k < i; ++k) sum -= at(a, i, k) * b[static_cast<std::size_t>(k)];
        } else if (sum != 0.0) {
            firstNonZero = i;
        }
        b[static_cast<std::size_t>(i)] = sum;
    }
    for (int i = 3; i >= 0; --i) {
        double sum = b[static_cast<std::size_t>(i)];
        for (int k = i + 1; k < 4; ++k) sum -= at(a, i, k) * b[static_cast<std::size_t>(k)];
        b[static_cast<std::size_t>(i)] = sum / at(a, i, i);
    }
}
