#pragma once

// A rectangle of doubles given by two corners, (x0, y0) and (x1, y1), in whatever order the
// caller keeps them: its width and height are x1 - x0 and y1 - y0 and may be negative.
struct UT_DoubleRect {
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;

    constexpr UT_DoubleRect() = default;
    constexpr UT_DoubleRect(double left, double bottom, double right, double top) noexcept
        : x0(left), y0(bottom), x1(right), y1(top) {}

    constexpr void Set(double left, double bottom, double right, double top) noexcept {
        x0 = left;
        y0 = bottom;
        x1 = right;
        y1 = top;
    }
    [[nodiscard]] constexpr double GetCenterX() const noexcept { return (x0 + x1) / 2.0; }
    [[nodiscard]] constexpr double GetCenterY() const noexcept { return (y0 + y1) / 2.0; }
    [[nodiscard]] constexpr double GetWidth() const noexcept { return x1 - x0; }
    [[nodiscard]] constexpr double GetHeight() const noexcept { return y1 - y0; }

    bool operator==(const UT_DoubleRect&) const = default;
};
