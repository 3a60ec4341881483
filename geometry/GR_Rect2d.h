#pragma once
#include "geometry/GR_Point2d.h"
#include "platform/UT_IntRect.h"

// Rectangle of doubles given by two corners (x0, y0) and (x1, y1), in drawing or view
// coordinates. Nothing keeps the corners ordered: operations that need order say so.
class GR_Rect2d {
public:
    GR_Rect2d() = default;
    GR_Rect2d(double x0, double y0, double x1, double y1) noexcept : m_x0(x0), m_y0(y0), m_x1(x1), m_y1(y1) {}
    GR_Rect2d(GR_Point2d first, GR_Point2d second) noexcept
        : m_x0(first.x), m_y0(first.y), m_x1(second.x), m_y1(second.y) {}

    void Set(double x0, double y0, double x1, double y1) noexcept { *this = GR_Rect2d(x0, y0, x1, y1); }
    void Set(GR_Point2d first, GR_Point2d second) noexcept { *this = GR_Rect2d(first, second); }
    void SetZero() noexcept { *this = GR_Rect2d(); }

    [[nodiscard]] double GetX0() const noexcept { return m_x0; }
    [[nodiscard]] double GetY0() const noexcept { return m_y0; }
    [[nodiscard]] double GetX1() const noexcept { return m_x1; }
    [[nodiscard]] double GetY1() const noexcept { return m_y1; }
    [[nodiscard]] GR_Point2d GetFirstCorner() const noexcept { return {m_x0, m_y0}; }
    [[nodiscard]] GR_Point2d GetSecondCorner() const noexcept { return {m_x1, m_y1}; }
    // x1 - x0 and y1 - y0: negative when the corners are reversed.
    [[nodiscard]] double GetWidth() const noexcept { return m_x1 - m_x0; }
    [[nodiscard]] double GetHeight() const noexcept { return m_y1 - m_y0; }
    [[nodiscard]] GR_Point2d GetSize() const noexcept { return {GetWidth(), GetHeight()}; }
    [[nodiscard]] GR_Point2d GetCenter() const noexcept { return {(m_x1 + m_x0) * 0.5, (m_y1 + m_y0) * 0.5}; }
    // Width and height both exactly 0.
    [[nodiscard]] bool IsNull() const noexcept { return GetWidth() == 0.0 && GetHeight() == 0.0; }

    // Orders the corners: afterwards x0 <= x1 and y0 <= y1.
    void Normalize() noexcept;
    // Inclusive, whichever order the corners lie in.
    [[nodiscard]] bool Contains(GR_Point2d p) const noexcept;
    [[nodiscard]] bool ContainsRect(GR_Point2d first, GR_Point2d second) const noexcept;
    // Both corners of the other contained, and the other not equal to this one.
    [[nodiscard]] bool StrictlyContains(const GR_Rect2d& other) const noexcept;

    void Offset(double dx, double dy) noexcept;
    // Normalizes, then grows by dx on the left and right and by dy at the bottom and top.
    void Inflate(double dx, double dy) noexcept;
    // (floor x0, floor y0) to (ceil x1, ceil y1).
    [[nodiscard]] UT_IntRect ToIntRect() const noexcept;

    // The smallest rectangle that holds the corners of both (a result in normal form).
    void SetUnion(const GR_Rect2d& a, const GR_Rect2d& b) noexcept;
    void SetUnion(const GR_Rect2d& other) noexcept { SetUnion(*this, other); }
    // The common part of a and b (both normalised first): true with the result set when
    // they meet, touching edges included (a zero-width result); false with this rectangle
    // set to zero when they are apart.
    [[nodiscard]] bool SetIntersection(const GR_Rect2d& a, const GR_Rect2d& b) noexcept;

    bool operator==(const GR_Rect2d&) const = default;

private:
    double m_x0 = 0.0;
    double m_y0 = 0.0;
    double m_x1 = 0.0;
    double m_y1 = 0.0;
};
