/*
 * Implements containment, growth, union, intersection and integer rounding for rectangles whose
 * corners may come in either order. Containment accepts both orders through Between, and union
 * takes minima and maxima over all corners. Inflate and SetIntersection normalize first, while
 * ToIntRect uses the corners as stored.
 */
#include "geometry/GR_Rect2d.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

bool Between(double v, double a, double b) noexcept { return a <= b ? a <= v && v <= b : b <= v && v <= a; }

std::int32_t ToInt(double v) noexcept {
    // Values outside the int range are clamped rather than left to undefined conversion.
    constexpr double kMin = -2147483648.0;
    constexpr double kMax = 2147483647.0;
    // std::clamp would pass a NaN through to the integer conversion, which is undefined for it.
    if (std::isnan(v)) return 0;
    return static_cast<std::int32_t>(std::clamp(v, kMin, kMax));
}

}  // namespace

void GR_Rect2d::Normalize() noexcept {
    if (m_x1 < m_x0) std::swap(m_x0, m_x1);
    if (m_y1 < m_y0) std::swap(m_y0, m_y1);
}

bool GR_Rect2d::Contains(GR_Point2d p) const noexcept {
    return Between(p.x, m_x0, m_x1) && Between(p.y, m_y0, m_y1);
}

bool GR_Rect2d::ContainsRect(GR_Point2d first, GR_Point2d second) const noexcept {
    return Contains(first) && Contains(second);
}

// Shared edges are allowed: (0, 0, 1, 2) lies strictly within (0, 0, 2, 2).
bool GR_Rect2d::StrictlyContains(const GR_Rect2d& other) const noexcept {
    return ContainsRect(other.GetFirstCorner(), other.GetSecondCorner()) && !(other == *this);
}

void GR_Rect2d::Offset(double dx, double dy) noexcept {
    m_x0 += dx;
    m_x1 += dx;
    m_y0 += dy;
    m_y1 += dy;
}

void GR_Rect2d::Inflate(double dx, double dy) noexcept {
    // Without ordering, reversed corners would move towards each other: x from 4 to 1 with dx = 1
    // would become 3 to 2 instead of 0 to 5.
    Normalize();
    m_x0 -= dx;
    m_y0 -= dy;
    m_x1 += dx;
    m_y1 += dy;
}

UT_IntRect GR_Rect2d::ToIntRect() const noexcept {
    // Rounds outward only for ordered corners: x from -0.5 to 1.2 becomes -1 to 2.
    return {{ToInt(std::floor(m_x0)), ToInt(std::floor(m_y0))}, {ToInt(std::ceil(m_x1)), ToInt(std::ceil(m_y1))}};
}

void GR_Rect2d::SetUnion(const GR_Rect2d& a, const GR_Rect2d& b) noexcept {
    // All four bounds are computed before Set, so a or b may be this rectangle. A zero rectangle
    // still contributes the origin.
    const double x0 = std::min({a.m_x0, a.m_x1, b.m_x0, b.m_x1});
    const double x1 = std::max({a.m_x0, a.m_x1, b.m_x0, b.m_x1});
    const double y0 = std::min({a.m_y0, a.m_y1, b.m_y0, b.m_y1});
    const double y1 = std::max({a.m_y0, a.m_y1, b.m_y0, b.m_y1});
    Set(x0, y0, x1, y1);
}

bool GR_Rect2d::SetIntersection(const GR_Rect2d& a, const GR_Rect2d& b) noexcept {
    GR_Rect2d na = a;
    GR_Rect2d nb = b;
    na.Normalize();
    nb.Normalize();
    const GR_Rect2d result(std::max(na.m_x0, nb.m_x0), std::max(na.m_y0, nb.m_y0),
                           std::min(na.m_x1, nb.m_x1), std::min(na.m_y1, nb.m_y1));
    const GR_Point2d c0 = result.GetFirstCorner();
    const GR_Point2d c1 = result.GetSecondCorner();
    // For rectangles apart, the result has reversed corners that neither input fully contains: x
    // ranges 0 to 1 and 3 to 4 give 3 to 1, where the first lacks 3 and the second lacks 1.
    if (na.ContainsRect(c0, c1) || nb.ContainsRect(c0, c1)) {
        *this = result;
        return true;
    }
    SetZero();
    return false;
}
