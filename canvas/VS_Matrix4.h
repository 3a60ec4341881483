#pragma once
#include "canvas/VS_Vec3.h"

#include <array>

// 4x4 float matrix of the canvas layer: sixteen floats in the order OpenGL loads them
// (column-major). A point is a column vector: x' = m0 x + m4 y + m8 z + m12, and likewise
// for y' (m1, m5, m9, m13), z' (m2, m6, m10, m14) and w' (m3, m7, m11, m15); the translation
// lies at indices 12, 13 and 14. Read the other way round, the same floats are the matrix of a
// row vector multiplied on the left, with the translation as the fourth row: At and Set use
// that reading (At(3, 0) is m12). All arithmetic is in single precision; square roots and
// trigonometry are taken in double and stored back as float. A plain value, all zero by
// default; no operation allocates.
class VS_Matrix4 {
public:
    VS_Matrix4() = default;

    [[nodiscard]] static VS_Matrix4 MakeIdentity() noexcept;

    // ---- Builders: each overwrites the whole matrix.
    void SetIdentity() noexcept {
        m_values.fill(0.0f);
        for (int i = 0; i < 4; ++i) m_values[i * 5] = 1.0f;
    }
    void SetTranslation(float x, float y, float z) noexcept;
    void SetTranslationVec(const VS_Vec3& v) noexcept { SetTranslation(v.x, v.y, v.z); }
    void SetUniformScale(float s) noexcept { SetScale(s, s, s); }
    void SetScale(float sx, float sy, float sz) noexcept;  // diagonal sx, sy, sz, 1
    void SetScale(const VS_Vec3& s) noexcept { SetScale(s.x, s.y, s.z); }
    // (x, y) goes to (x cos a + y sin a, -x sin a + y cos a); a in radians.
    void SetRotationZ(float radians) noexcept;
    // x gains sin a times y, y is multiplied by cos a.
    void SetSkewX(float radians) noexcept;
    // x is multiplied by cos a, y gains sin a times x.
    void SetSkewY(float radians) noexcept;
    // Projections; note that top comes before bottom.
    void SetOrtho(float left, float right, float top, float bottom, float nearZ, float farZ) noexcept;
    void SetFrustum(float left, float right, float top, float bottom, float nearZ, float farZ) noexcept;
    // A camera at eye looking at target with the given up direction, then rolled by roll
    // radians about the viewing axis.
    void SetLookAt(const VS_Vec3& eye, const VS_Vec3& target, const VS_Vec3& up, float roll) noexcept;

    // Element of the row-vector reading: row 3 holds the translation.
    [[nodiscard]] float At(int row, int column) const { return m_values.at(row * 4 + column); }
    void Set(int row, int column, float value) { m_values.at(row * 4 + column) = value; }
    [[nodiscard]] const float* Data() const noexcept { return m_values.data(); }
    [[nodiscard]] float* Data() noexcept { return m_values.data(); }

    // ---- Combination. this = b a: a point goes through a first, then b. Works on a copy, so
    // either operand may be this matrix.
    void SetProduct(const VS_Matrix4& a, const VS_Matrix4& b) noexcept;
    // out = b this (this first, then b); returns out.
    VS_Matrix4& MultiplyTo(const VS_Matrix4& b, VS_Matrix4& out) const noexcept;
    // Each applies a step after the transform so far: this = step this.
    void Scale(float sx, float sy, float sz) noexcept;
    void Translate(const VS_Vec3& v) noexcept;
    void Translate3(float x, float y, float z) noexcept { Translate(VS_Vec3{x, y, z}); }
    void RotateZ(float radians) noexcept;
    void SkewX(float radians) noexcept;
    void SkewY(float radians) noexcept;

    // ---- Queries. With the divide by w; the caller checks IsAtInfinity where w can be 0.
    [[nodiscard]] VS_Vec3 TransformPoint(const VS_Vec3& p) const noexcept;
    // The mapped point less the mapped origin.
    [[nodiscard]] VS_Vec3 TransformVector(const VS_Vec3& v) const noexcept;
    // The same for a point or direction of two doubles with z = 0.
    void TransformPoint2D(double x, double y, double& outX, double& outY) const noexcept;
    void TransformVector2D(double x, double y, double& outX, double& outY) const noexcept;
    // True when w of the mapped point is exactly 0.
    [[nodiscard]] bool IsAtInfinity(const VS_Vec3& p) const noexcept;
    [[nodiscard]] VS_Vec3 GetTranslation() const noexcept { return {m_values[12], m_values[13], m_values[14]}; }
    [[nodiscard]] VS_Vec3 GetScale() const noexcept { return {m_values[0], m_values[5], m_values[10]}; }

    // this = inverse of src; false, leaving this unchanged, when src is singular.
    [[nodiscard]] bool Invert(const VS_Matrix4& src) noexcept;

    void CopyFrom(const VS_Matrix4& other) noexcept { m_values = other.m_values; }

    bool operator==(const VS_Matrix4&) const = default;

private:
    std::array<float, 16> m_values{};
};
