#pragma once
#include <cmath>

// A point or direction of the canvas layer: three floats. A plain value: every operation
// returns a new vector and leaves its operands alone. Lengths are taken in double and stored
// back as float.
struct VS_Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    [[nodiscard]] constexpr VS_Vec3 Plus(const VS_Vec3& b) const noexcept { return {x + b.x, y + b.y, z + b.z}; }
    [[nodiscard]] constexpr VS_Vec3 Minus(const VS_Vec3& b) const noexcept { return {x - b.x, y - b.y, z - b.z}; }
    // A factor of 0 gives the null vector.
    [[nodiscard]] constexpr VS_Vec3 ScaledBy(float s) const noexcept {
        if (s == 0.0f) return {};
        return {x * s, y * s, z * s};
    }
    // A divisor of 0 gives the null vector rather than infinities.
    [[nodiscard]] constexpr VS_Vec3 DividedBy(float s) const noexcept {
        if (s == 0.0f) return {};
        return {x / s, y / s, z / s};
    }
    [[nodiscard]] constexpr VS_Vec3 Negated() const noexcept { return {-x, -y, -z}; }
    [[nodiscard]] constexpr float Dot(const VS_Vec3& b) const noexcept { return x * b.x + y * b.y + z * b.z; }
    [[nodiscard]] constexpr VS_Vec3 Cross(const VS_Vec3& b) const noexcept {
        return {y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x};
    }
    [[nodiscard]] float Length() const noexcept {
        const float squares = x * x + y * y + z * z;
        return static_cast<float>(std::sqrt(static_cast<double>(squares)));
    }
    // The vector divided by its length; the null vector stays null.
    [[nodiscard]] VS_Vec3 Normalized() const noexcept { return DividedBy(Length()); }

    bool operator==(const VS_Vec3&) const = default;
};
