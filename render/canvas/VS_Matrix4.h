#pragma once
#include "render/canvas/VS_Vec3.h"

#include <array>

// 4x4 float matrix of the canvas layer, sixteen floats in the order OpenGL loads them. Read as
// rows, a point is a row vector multiplied on the left (p' = p x M) and the translation is the
// fourth row (indices 12, 13, 14); the product a x b applies a first and then b. All
// arithmetic is in single precision. A plain value; the default matrix is all zero.
class VS_Matrix4 {
public:
    VS_Matrix4() = default;

    [[nodiscard]] static VS_Matrix4 MakeIdentity() noexcept;

    void SetIdentity() noexcept {
        m_values.fill(0.0f);
        for (int i = 0; i < 4; ++i) m_values[i * 5] = 1.0f;
    }
    void SetTranslation(float x, float y, float z) noexcept;
    void SetScale(float sx, float sy, float sz) noexcept;  // diagonal sx, sy, sz, 1

    // Element of the row-vector reading: row 3 holds the translation.
    [[nodiscard]] float At(int row, int column) const { return m_values.at(row * 4 + column); }
    void Set(int row, int column, float value) { m_values.at(row * 4 + column) = value; }
    [[nodiscard]] const float* Data() const noexcept { return m_values.data(); }

    // this = a x b: a point goes through a first, then b. Works on a copy, so either operand
    // may be this matrix.
    void SetProduct(const VS_Matrix4& a, const VS_Matrix4& b) noexcept;
    // Each appends a step after the transform so far: this = this x step.
    void Scale(float sx, float sy, float sz) noexcept;
    void Translate(const VS_Vec3& v) noexcept;
    void Translate3(float x, float y, float z) noexcept { Translate(VS_Vec3{x, y, z}); }

    // With the divide by w; the caller checks IsAtInfinity where w can be 0.
    [[nodiscard]] VS_Vec3 TransformPoint(const VS_Vec3& p) const noexcept;
    // The mapped point less the mapped origin.
    [[nodiscard]] VS_Vec3 TransformVector(const VS_Vec3& v) const noexcept;
    [[nodiscard]] bool IsAtInfinity(const VS_Vec3& p) const noexcept;
    [[nodiscard]] VS_Vec3 GetTranslation() const noexcept { return {m_values[12], m_values[13], m_values[14]}; }

    // this = inverse of src; false, leaving this unchanged, when src is singular.
    [[nodiscard]] bool Invert(const VS_Matrix4& src) noexcept;

    bool operator==(const VS_Matrix4&) const = default;

private:
    std::array<float, 16> m_values{};
};
