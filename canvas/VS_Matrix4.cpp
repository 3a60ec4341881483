/*
 * Builds, combines, applies and inverts 4x4 matrices held as sixteen floats in column-major order,
 * with the translation in elements 12 to 14. The Set methods overwrite the matrix, while Scale,
 * Translate, RotateZ and the skews add a step that acts after the transformation already held.
 * Invert copies its source into a square array, which Decompose factors in place and Solve then
 * uses once per column.
 */
#include "canvas/VS_Matrix4.h"

#include <cmath>
#include <utility>

namespace {

// A row whose largest entry is below this makes the matrix singular.
constexpr float kSingularRow = 1e-18f;
// Stands in for a zero pivot so that the decomposition can finish.
constexpr float kTinyPivot = 1e-20f;

float Sin(float radians) { return static_cast<float>(std::sin(static_cast<double>(radians))); }
float Cos(float radians) { return static_cast<float>(std::cos(static_cast<double>(radians))); }

// out = b a over the column-major storage.
void Multiply(const float* a, const float* b, float* out) noexcept {
    // Each column of a is combined with the columns of b, so a acts on a point first and b second.
    // out must not be b's storage, which is read again for each column.
    for (int c = 0; c < 4; ++c) {
        const float a0 = a[c * 4];
        const float a1 = a[c * 4 + 1];
        const float a2 = a[c * 4 + 2];
        const float a3 = a[c * 4 + 3];
        out[c * 4] = b[0] * a0 + b[4] * a1 + b[8] * a2 + b[12] * a3;
        out[c * 4 + 1] = b[1] * a0 + b[5] * a1 + b[9] * a2 + b[13] * a3;
        out[c * 4 + 2] = b[2] * a0 + b[6] * a1 + b[10] * a2 + b[14] * a3;
        out[c * 4 + 3] = b[3] * a0 + b[7] * a1 + b[11] * a2 + b[15] * a3;
    }
}

using Square = std::array<std::array<float, 4>, 4>;

// Crout's decomposition with partial pivoting on implicitly scaled rows; false when the
// matrix is singular.
bool Decompose(Square& a, std::array<int, 4>& permutation) noexcept {
    std::array<float, 4> scale{};
    for (int i = 0; i < 4; ++i) {
        float largest = 0.0f;
        for (int j = 0; j < 4; ++j) largest = std::fmax(largest, std::fabs(a[i][j]));
        if (largest < kSingularRow) return false;
        scale[i] = 1.0f / largest;
    }
    bool regular = true;
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < j; ++i) {
            float sum = a[i][j];
            for (int k = 0; k < i; ++k) sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
        }
        float best = 0.0f;
        int pivot = j;
        for (int i = j; i < 4; ++i) {
            float sum = a[i][j];
            for (int k = 0; k < j; ++k) sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
            const float weighted = scale[i] * std::fabs(sum);
            // Weighing by the row's scale keeps large numbers from winning by size alone: 100 in a
            // row whose largest entry is 1000 counts 0.1 and loses to 2 in a row whose largest is
            // 2, which counts 1.
            if (weighted >= best) {
                best = weighted;
                pivot = i;
            }
        }
        if (pivot != j) {
            std::swap(a[pivot], a[j]);
            std::swap(scale[pivot], scale[j]);
        }
        // Holds the row swapped with row j at this step, not a finished ordering; Solve must
        // replay the swaps in the same sequence.
        permutation[j] = pivot;
        if (a[j][j] == 0.0f) {
            a[j][j] = kTinyPivot;
            regular = false;
        }
        const float inverse = 1.0f / a[j][j];
        for (int i = j + 1; i < 4; ++i) a[i][j] *= inverse;
    }
    return regular;
}

void Solve(const Square& a, const std::array<int, 4>& permutation, std::array<float, 4>& b) noexcept {
    int first = -1;
    for (int i = 0; i < 4; ++i) {
        // Replays the swap Decompose made at step i while the forward substitution runs. first
        // marks the first non-zero entry, so the leading zeros of an identity column cost no work.
        const int p = permutation[i];
        float sum = b[p];
        b[p] = b[i];
        if (first >= 0) {
            for (int k = first; k < i; ++k) sum -= a[i][k] * b[k];
        } else if (sum != 0.0f) {
            first = i;
        }
        b[i] = sum;
    }
    // Back substitution starts at the last row, whose unknown stands alone, and divides by the
    // pivots, none of them zero once Decompose has returned true.
    for (int i = 3; i >= 0; --i) {
        float sum = b[i];
        for (int k = i + 1; k < 4; ++k) sum -= a[i][k] * b[k];
        b[i] = sum / a[i][i];
    }
}

}  // namespace

VS_Matrix4 VS_Matrix4::MakeIdentity() noexcept {
    VS_Matrix4 m;
    m.SetIdentity();
    return m;
}

void VS_Matrix4::SetTranslation(float x, float y, float z) noexcept {
    SetIdentity();
    m_values[12] = x;
    m_values[13] = y;
    m_values[14] = z;
}

void VS_Matrix4::SetScale(float sx, float sy, float sz) noexcept {
    m_values.fill(0.0f);
    m_values[0] = sx;
    m_values[5] = sy;
    m_values[10] = sz;
    m_values[15] = 1.0f;
}

void VS_Matrix4::SetRotationZ(float radians) noexcept {
    SetIdentity();
    const float c = Cos(radians);
    const float s = Sin(radians);
    // At pi/2 the point (1, 0) goes to (0, -1): a positive angle turns from +x towards -y.
    m_values[0] = c;
    m_values[1] = -s;
    m_values[4] = s;
    m_values[5] = c;
}

void VS_Matrix4::SetSkewX(float radians) noexcept {
    SetIdentity();
    // The unit y vector goes to (sin, cos) and so keeps its length while it leans.
    m_values[4] = Sin(radians);
    m_values[5] = Cos(radians);
}

void VS_Matrix4::SetSkewY(float radians) noexcept {
    SetIdentity();
    m_values[0] = Cos(radians);
    m_values[1] = Sin(radians);
}

void VS_Matrix4::SetOrtho(float left, float right, float top, float bottom, float nearZ, float farZ) noexcept {
    m_values.fill(0.0f);
    // Maps left..right and bottom..top to -1..1, and z from -nearZ..-farZ to -1..1. With left 0
    // and right 200 the factor is 0.01 and the offset -1, so x = 200 gives 1. The two values of
    // each pair must differ, or the division is by zero.
    m_values[0] = 2.0f / (right - left);
    m_values[5] = 2.0f / (top - bottom);
    m_values[10] = -2.0f / (farZ - nearZ);
    m_values[12] = -(right + left) / (right - left);
    m_values[13] = -(top + bottom) / (top - bottom);
    m_values[14] = -(farZ + nearZ) / (farZ - nearZ);
    m_values[15] = 1.0f;
}

void VS_Matrix4::SetFrustum(float left, float right, float top, float bottom, float nearZ, float farZ) noexcept {
    m_values.fill(0.0f);
    m_values[0] = 2.0f * nearZ / (right - left);
    m_values[5] = 2.0f * nearZ / (top - bottom);
    m_values[8] = (right + left) / (right - left);
    m_values[9] = (top + bottom) / (top - bottom);
    m_values[10] = -(farZ + nearZ) / (farZ - nearZ);
    // Makes w equal to -z, with element 15 left at 0, so the division in TransformPoint shrinks
    // what is farther away. A point with z = 0 has w = 0 and no finite image.
    m_values[11] = -1.0f;
    m_values[14] = -2.0f * farZ * nearZ / (farZ - nearZ);
}

void VS_Matrix4::SetLookAt(const VS_Vec3& eye, const VS_Vec3& target, const VS_Vec3& up, float roll) noexcept {
    const VS_Vec3 f = target.Minus(eye).Normalized();
    // up must not run along the line of sight, or this cross product is zero and gives no side
    // axis.
    const VS_Vec3 s = f.Cross(up).Normalized();
    const VS_Vec3 u = s.Cross(f).Normalized();
    m_values.fill(0.0f);
    m_values[0] = s.x;
    m_values[4] = s.y;
    m_values[8] = s.z;
    m_values[1] = u.x;
    m_values[5] = u.y;
    m_values[9] = u.z;
    m_values[2] = -f.x;
    m_values[6] = -f.y;
    m_values[10] = -f.z;
    m_values[15] = 1.0f;
    m_values[12] = -s.Dot(eye);
    m_values[13] = -u.Dot(eye);
    m_values[14] = f.Dot(eye);
    // Applied after the view, so the roll turns the picture about the line of sight.
    if (roll != 0.0f) RotateZ(-roll);
}

void VS_Matrix4::SetProduct(const VS_Matrix4& a, const VS_Matrix4& b) noexcept {
    // The result is gathered in a local because Scale, Translate and the others pass this matrix
    // as a.
    std::array<float, 16> out;
    Multiply(a.m_values.data(), b.m_values.data(), out.data());
    m_values = out;
}

VS_Matrix4& VS_Matrix4::MultiplyTo(const VS_Matrix4& b, VS_Matrix4& out) const noexcept {
    out.SetProduct(*this, b);
    return out;
}

void VS_Matrix4::Scale(float sx, float sy, float sz) noexcept {
    VS_Matrix4 step;
    step.SetScale(sx, sy, sz);
    SetProduct(*this, step);
}

void VS_Matrix4::Translate(const VS_Vec3& v) noexcept {
    VS_Matrix4 step;
    step.SetTranslation(v.x, v.y, v.z);
    SetProduct(*this, step);
}

void VS_Matrix4::RotateZ(float radians) noexcept {
    VS_Matrix4 step;
    step.SetRotationZ(radians);
    SetProduct(*this, step);
}

void VS_Matrix4::SkewX(float radians) noexcept {
    VS_Matrix4 step;
    step.SetSkewX(radians);
    SetProduct(*this, step);
}

void VS_Matrix4::SkewY(float radians) noexcept {
    VS_Matrix4 step;
    step.SetSkewY(radians);
    SetProduct(*this, step);
}

VS_Vec3 VS_Matrix4::TransformPoint(const VS_Vec3& p) const noexcept {
    const auto& m = m_values;
    const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    const float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    // For w = 0 this yields infinities or NaN; IsAtInfinity tells beforehand.
    return {x / w, y / w, z / w};
}

VS_Vec3 VS_Matrix4::TransformVector(const VS_Vec3& v) const noexcept {
    const VS_Vec3 p = TransformPoint(v);
    // Subtracting the image of the origin takes the translation out of the result.
    const VS_Vec3 o = TransformPoint(VS_Vec3{});
    return {p.x - o.x, p.y - o.y, p.z - o.z};
}

void VS_Matrix4::TransformPoint2D(double x, double y, double& outX, double& outY) const noexcept {
    const VS_Vec3 p = TransformPoint(VS_Vec3{static_cast<float>(x), static_cast<float>(y), 0.0f});
    outX = p.x;
    outY = p.y;
}

void VS_Matrix4::TransformVector2D(double x, double y, double& outX, double& outY) const noexcept {
    const VS_Vec3 v = TransformVector(VS_Vec3{static_cast<float>(x), static_cast<float>(y), 0.0f});
    outX = v.x;
    outY = v.y;
}

bool VS_Matrix4::IsAtInfinity(const VS_Vec3& p) const noexcept {
    const auto& m = m_values;
    return m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15] == 0.0f;
}

// LU decomposition of the sixteen floats read as a 4x4 array in storage order, then one solve
// per column of the identity. Any consistent reading gives the true inverse.
bool VS_Matrix4::Invert(const VS_Matrix4& src) noexcept {
    Square a;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) a[r][c] = src.m_values[r * 4 + c];
    std::array<int, 4> permutation{};
    // The matrix is written only at the end, so a singular source leaves it untouched and src may
    // be this matrix itself.
    if (!Decompose(a, permutation)) return false;
    std::array<float, 16> out;
    for (int c = 0; c < 4; ++c) {
        std::array<float, 4> column{};
        column[c] = 1.0f;
        Solve(a, permutation, column);
        for (int r = 0; r < 4; ++r) out[r * 4 + c] = column[r];
    }
    m_values = out;
    return true;
}
