#pragma once
#include "platform/UT_Point.h"

#include <cmath>

// A point or a direction vector in drawing coordinates: two doubles.
// A plain value; equality is exact on both coordinates.
class GR_Point2d {
public:
    // The grid on which geometry that must meet exactly is placed: 1/1024 unit.
    static constexpr double kGridStep = 1.0 / 1024.0;

    constexpr GR_Point2d() = default;
    constexpr GR_Point2d(double px, double py) : x(px), y(py) {}

    [[nodiscard]] constexpr double GetX() const noexcept { return x; }
    [[nodiscard]] constexpr double GetY() const noexcept { return y; }
    constexpr void SetX(double v) noexcept { x = v; }
    constexpr void SetY(double v) noexcept { y = v; }
    constexpr void Set(double px, double py) noexcept { x = px; y = py; }

    constexpr bool operator==(const GR_Point2d& o) const noexcept { return x == o.x && y == o.y; }
    constexpr bool operator!=(const GR_Point2d& o) const noexcept { return !(*this == o); }

    constexpr GR_Point2d operator+(GR_Point2d o) const noexcept { return {x + o.x, y + o.y}; }
    constexpr GR_Point2d operator-(GR_Point2d o) const noexcept { return {x - o.x, y - o.y}; }
    constexpr GR_Point2d operator-() const noexcept { return {-x, -y}; }
    constexpr GR_Point2d operator*(double k) const noexcept { return {x * k, y * k}; }
    constexpr GR_Point2d operator/(double k) const noexcept { return {x / k, y / k}; }
    constexpr GR_Point2d& operator+=(GR_Point2d o) noexcept { x += o.x; y += o.y; return *this; }
    constexpr GR_Point2d& operator-=(GR_Point2d o) noexcept { x -= o.x; y -= o.y; return *this; }
    constexpr GR_Point2d& operator*=(double k) noexcept { x *= k; y *= k; return *this; }
    friend constexpr GR_Point2d operator*(double k, GR_Point2d p) noexcept { return p * k; }

    // x * o.y - y * o.x: positive when o lies counter-clockwise of this vector.
    [[nodiscard]] constexpr double CrossProduct(GR_Point2d o) const noexcept { return x * o.y - y * o.x; }
    [[nodiscard]] constexpr double DotProduct(GR_Point2d o) const noexcept { return x * o.x + y * o.y; }
    // True when o lies strictly counter-clockwise of this vector (cross product above 0).
    [[nodiscard]] constexpr bool IsCounterClockwiseTo(GR_Point2d o) const noexcept { return CrossProduct(o) > 0.0; }
    // The same test under the name the geometry algorithms use.
    [[nodiscard]] constexpr bool Cross(GR_Point2d o) const noexcept { return IsCounterClockwiseTo(o); }
    // Parallel and pointing the same way: cross product 0 and dot product not below 0.
    [[nodiscard]] constexpr bool IsSameDirection(GR_Point2d o) const noexcept {
        return CrossProduct(o) == 0.0 && DotProduct(o) >= 0.0;
    }
    // Each coordinate to floor(value + 0.5).
    [[nodiscard]] UT_Point ToIntegerPoint() const noexcept {
        return {static_cast<int>(std::floor(x + 0.5)), static_cast<int>(std::floor(y + 0.5))};
    }
    void CopyTo(GR_Point2d& to) const noexcept { to = *this; }
    // Order by x, then by y (exact comparisons).
    [[nodiscard]] constexpr bool LessXY(GR_Point2d o) const noexcept { return x < o.x || (x == o.x && y < o.y); }

    [[nodiscard]] constexpr double GetLengthSquared() const noexcept { return x * x + y * y; }
    [[nodiscard]] double GetLength() const noexcept { return std::sqrt(GetLengthSquared()); }
    [[nodiscard]] constexpr double GetDistanceSquared(GR_Point2d o) const noexcept { return (o - *this).GetLengthSquared(); }
    [[nodiscard]] double GetDistance(GR_Point2d o) const noexcept { return (o - *this).GetLength(); }
    [[nodiscard]] constexpr bool IsZero() const noexcept { return x == 0.0 && y == 0.0; }

    // The quarter turn that maps (x, y) to (y, -x) (clockwise in a y-up frame).
    [[nodiscard]] constexpr GR_Point2d QuarterTurn() const noexcept { return {y, -x}; }

    // Both coordinates put on the 1/1024 grid (see SnapCoordinate).
    [[nodiscard]] GR_Point2d Snapped() const noexcept { return {SnapCoordinate(x), SnapCoordinate(y)}; }
    void Snap() noexcept { *this = Snapped(); }

    // Single-coordinate helpers.
    // floor(v * 1024 + 0.5) / 1024.
    [[nodiscard]] static double SnapCoordinate(double v) noexcept { return std::floor(v * 1024.0 + 0.5) / 1024.0; }
    [[nodiscard]] static bool IsInteger(double v) noexcept { return v == std::floor(v); }
    [[nodiscard]] static double Floor(double v) noexcept { return std::floor(v); }
    [[nodiscard]] static double Fraction(double v) noexcept { return v - std::floor(v); }
    // v rounded down / up to a multiple of the step g (g > 0).
    [[nodiscard]] static double FloorToStep(double v, double g) noexcept { return g * std::floor(v / g); }
    [[nodiscard]] static double CeilToStep(double v, double g) noexcept { return g * std::ceil(v / g); }
    // The point moved onto the grid of the step g (g > 0) towards the side n points to: each
    // coordinate rounded up where n's is above 0, down otherwise (a coordinate on the grid stays).
    [[nodiscard]] GR_Point2d SnapAway(GR_Point2d n, double g) const noexcept {
        return {n.x > 0.0 ? CeilToStep(x, g) : FloorToStep(x, g), n.y > 0.0 ? CeilToStep(y, g) : FloorToStep(y, g)};
    }

    double x = 0.0;
    double y = 0.0;
};
