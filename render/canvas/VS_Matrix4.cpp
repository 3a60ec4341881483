/*
 * Does single-precision 4x4 arithmetic on row vectors: it builds simple steps, chains them through
 * SetProduct, maps points with a divide by w, and inverts. Scale and Translate build a one-step
 * matrix and multiply it on the right. Invert reports failure through its result, while
 * TransformPoint divides without testing w.
 */
#include "render/canvas/VS_Matrix4.h"

#include <cmath>
#include <utility>

namespace {

// A row whose largest entry is below this, or a pivot of 0, makes the matrix singular.
constexpr float kSingularRow = 1e-18f;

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

void VS_Matrix4::SetProduct(const VS_Matrix4& a, const VS_Matrix4& b) noexcept {
    std::array<float, 16> out{};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a.m_values[r * 4 + k] * b.m_values[k * 4 + c];
            out[r * 4 + c] = sum;
        }
    }
    // Stored only after all sixteen sums, because Scale and Translate pass this matrix as an
    // operand.
    m_values = out;
}

// Order matters: after Translate by 5 in x, Scale by 2 takes x = 1 to 12, since the scale also
// doubles the earlier shift; the reverse order gives 7.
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

VS_Vec3 VS_Matrix4::TransformPoint(const VS_Vec3& p) const noexcept {
    const auto& m = m_values;
    const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    const float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    return {x / w, y / w, z / w};
}

VS_Vec3 VS_Matrix4::TransformVector(const VS_Vec3& v) const noexcept {
    // Subtracting the mapped origin cancels the translation: with a shift of 10 in x, the vector
    // (1, 0, 0) maps to 11 - 10 = 1.
    const VS_Vec3 p = TransformPoint(v);
    const VS_Vec3 o = TransformPoint(VS_Vec3{});
    return {p.x - o.x, p.y - o.y, p.z - o.z};
}

bool VS_Matrix4::IsAtInfinity(const VS_Vec3& p) const noexcept {
    const auto& m = m_values;
    return m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15] == 0.0f;
}

// Gauss-Jordan elimination with partial pivoting on rows scaled by their largest entry.
bool VS_Matrix4::Invert(const VS_Matrix4& src) noexcept {
    std::array<std::array<float, 8>, 4> rows{};
    for (int r = 0; r < 4; ++r) {
        float largest = 0.0f;
        for (int c = 0; c < 4; ++c) {
            rows[r][c] = src.m_values[r * 4 + c];
            largest = std::fmax(largest, std::fabs(rows[r][c]));
        }
        if (largest < kSingularRow) return false;
        // The right half starts as the identity and takes the same row operations as the left, so
        // it holds the inverse once the left is reduced to the identity.
        rows[r][4 + r] = 1.0f;
    }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(rows[r][col]) >= std::fabs(rows[pivot][col])) pivot = r;
        // The pivot is the largest entry left in the column, so zero here means no remaining row
        // can supply one.
        if (rows[pivot][col] == 0.0f) return false;
        std::swap(rows[pivot], rows[col]);
        const float inverse = 1.0f / rows[col][col];
        for (float& value : rows[col]) value *= inverse;
        for (int r = 0; r < 4; ++r) {
            if (r == col || rows[r][col] == 0.0f) continue;
            const float factor = rows[r][col];
            for (int c = 0; c < 8; ++c) rows[r][c] -= factor * rows[col][c];
        }
    }
    // Written only after success, so src may be this matrix.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m_values[r * 4 + c] = rows[r][4 + c];
    return true;
}
