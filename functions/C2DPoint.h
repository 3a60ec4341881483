#pragma once
#include <cstdint>

class DB_Archive;

// A point in the (frame, value) plane of an animated scalar, or a direction in it: two
// doubles in memory, two float32 in files. A plain value; equality is exact.
class C2DPoint {
public:
    constexpr C2DPoint() = default;
    constexpr C2DPoint(double px, double py) : x(px), y(py) {}

    constexpr void Set(double px, double py) noexcept { x = px; y = py; }
    constexpr void SetX(double v) noexcept { x = v; }
    constexpr void SetY(double v) noexcept { y = v; }

    // (1 - t) * a + t * b, coordinate-wise.
    [[nodiscard]] static constexpr C2DPoint Lerp(C2DPoint a, C2DPoint b, double t) noexcept {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    // y := anchor + (y - anchor) * factor.
    constexpr void ScaleYToward(double anchor, double factor) noexcept { y = anchor + (y - anchor) * factor; }

    constexpr bool operator==(const C2DPoint& o) const noexcept { return x == o.x && y == o.y; }
    constexpr C2DPoint operator+(C2DPoint o) const noexcept { return {x + o.x, y + o.y}; }
    constexpr C2DPoint operator-(C2DPoint o) const noexcept { return {x - o.x, y - o.y}; }
    constexpr C2DPoint operator*(double k) const noexcept { return {x * k, y * k}; }

    // x then y, each as float32.
    void Load(DB_Archive& archive);
    void Store(DB_Archive& archive) const;

    double x = 0.0;
    double y = 0.0;
};
