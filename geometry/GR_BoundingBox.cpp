/*
 * Grows, tests, measures and converts a box whose edges may be open or closed. The containment
 * tests honour the edge flags, while distance, clamping and area work on the coordinates alone.
 * Both distance functions go through Clamp, so the distance and the nearest point agree.
 */
#include "geometry/GR_BoundingBox.h"

#include <algorithm>
#include <cmath>

namespace {

// Whether an outer low edge (value a, flag aClosed) reaches an inner low edge b: at or
// below it, strictly below where the outer edge is open and the inner one closed.
bool lowEdgeCovers(double a, std::int32_t aClosed, double b, std::int32_t bClosed) {
    // With both edges at 2, an open outer edge lacks the point 2 that a closed inner edge has, so
    // equality fails; the other three flag pairs accept it.
    if (aClosed == 0 && bClosed != 0) return a < b;
    return a <= b;
}

} // namespace

void GR_BoundingBox::AddPointOpen(GR_Point2d p) noexcept {
    if (m_empty) {
        m_empty = false;
        m_xMin = m_xMax = p.x;
        m_yMin = m_yMax = p.y;
        m_xMinClosed = m_yMinClosed = m_xMaxClosed = m_yMaxClosed = 0;
        return;
    }
    // A tie changes nothing, so a closed edge at 5 stays closed when an open point at 5 is added.
    // The else is enough while min <= max, as no point then lies beyond both edges.
    if (m_xMin > p.x) { m_xMin = p.x; m_xMinClosed = 0; }
    else if (m_xMax < p.x) { m_xMax = p.x; m_xMaxClosed = 0; }
    if (m_yMin > p.y) { m_yMin = p.y; m_yMinClosed = 0; }
    else if (m_yMax < p.y) { m_yMax = p.y; m_yMaxClosed = 0; }
}

GR_BoundingBox& GR_BoundingBox::Inflate(double d) noexcept {
    // A negative d would shrink the box and could push its edges past each other, so it is
    // ignored.
    if (!m_empty && d > 0.0) {
        m_xMin -= d;
        m_yMin -= d;
        m_xMax += d;
        m_yMax += d;
    }
    return *this;
}

bool GR_BoundingBox::Contains(GR_Point2d p) const noexcept {
    if (m_empty) return false;
    if (m_xMinClosed != 0 ? m_xMin > p.x : m_xMin >= p.x) return false;
    if (m_yMinClosed != 0 ? m_yMin > p.y : m_yMin >= p.y) return false;
    if (m_xMaxClosed != 0 ? m_xMax < p.x : m_xMax <= p.x) return false;
    if (m_yMaxClosed != 0 ? m_yMax < p.y : m_yMax <= p.y) return false;
    return true;
}

bool GR_BoundingBox::Encloses(const GR_BoundingBox& o) const noexcept {
    if (m_empty || o.m_empty) return false;
    // A high edge covers like a mirrored low edge.
    return lowEdgeCovers(m_xMin, m_xMinClosed, o.m_xMin, o.m_xMinClosed) &&
           lowEdgeCovers(m_yMin, m_yMinClosed, o.m_yMin, o.m_yMinClosed) &&
           lowEdgeCovers(-m_xMax, m_xMaxClosed, -o.m_xMax, o.m_xMaxClosed) &&
           lowEdgeCovers(-m_yMax, m_yMaxClosed, -o.m_yMax, o.m_yMaxClosed);
}

double GR_BoundingBox::GetDistanceSquared(GR_Point2d p) const noexcept {
    if (m_empty) return 0.0;
    // A point on an open edge has distance 0 although Contains rejects it.
    return p.GetDistanceSquared(Clamp(p));
}

double GR_BoundingBox::GetDistance(GR_Point2d p) const noexcept { return std::sqrt(GetDistanceSquared(p)); }

GR_BoundingBox GR_BoundingBox::ToFloatBox() const noexcept {
    GR_BoundingBox box = *this;
    box.m_xMin = static_cast<float>(m_xMin);
    box.m_yMin = static_cast<float>(m_yMin);
    box.m_xMax = static_cast<float>(m_xMax);
    box.m_yMax = static_cast<float>(m_yMax);
    return box;
}

UT_IntRect GR_BoundingBox::ToIntegerRect() const noexcept {
    // Floor and ceil round outward: -0.5 to 2.1 becomes -1 to 3, where the casts alone would give
    // 0 to 2. The results must fit in an int.
    return UT_IntRect{{static_cast<int>(std::floor(m_xMin)), static_cast<int>(std::floor(m_yMin))},
                      {static_cast<int>(std::ceil(m_xMax)), static_cast<int>(std::ceil(m_yMax))}};
}

GR_Point2d GR_BoundingBox::Clamp(GR_Point2d p) const noexcept {
    if (m_empty) return p;
    // SetEdge can leave a maximum below its minimum, and std::clamp is undefined for such bounds;
    // std::max collapses that axis onto the minimum.
    return {std::clamp(p.x, m_xMin, std::max(m_xMin, m_xMax)), std::clamp(p.y, m_yMin, std::max(m_yMin, m_yMax))};
}

// SetEmpty leaves the coordinates in place, so an empty box can still have a non-zero width and
// height.
double GR_BoundingBox::GetArea() const noexcept { return m_empty ? 0.0 : GetWidth() * GetHeight(); }

double GR_BoundingBox::GetEdge(Edge e) const noexcept {
    switch (e) {
    case Edge::XMin: return m_xMin;
    case Edge::YMin: return m_yMin;
    case Edge::XMax: return m_xMax;
    case Edge::YMax: return m_yMax;
    }
    return 0.0;
}

std::int32_t GR_BoundingBox::GetEdgeClosed(Edge e) const noexcept {
    switch (e) {
    case Edge::XMin: return m_xMinClosed;
    case Edge::YMin: return m_yMinClosed;
    case Edge::XMax: return m_xMaxClosed;
    case Edge::YMax: return m_yMaxClosed;
    }
    return 1;
}

// On an empty box the values are stored, but the next added point overwrites all four edges unless
// SetEmpty(false) comes first.
void GR_BoundingBox::SetEdge(Edge e, double value, std::int32_t closed) noexcept {
    switch (e) {
    case Edge::XMin: m_xMin = value; m_xMinClosed = closed; break;
    case Edge::YMin: m_yMin = value; m_yMinClosed = closed; break;
    case Edge::XMax: m_xMax = value; m_xMaxClosed = closed; break;
    case Edge::YMax: m_yMax = value; m_yMaxClosed = closed; break;
    }
}
