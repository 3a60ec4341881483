#pragma once
#include "geometry/GR_Point2d.h"
#include "platform/UT_IntRect.h"
#include <cstdint>

// Axis-aligned box of doubles in which each of the four edges either belongs to the box
// (closed, flag 1) or not (open, flag 0): a point lying exactly on an open edge is outside.
// A reset box is empty, with all coordinates 0 and all four flags 1. A plain value; members
// in the stored order: empty flag, xmin, ymin, xmax, ymax, then the four edge flags.
class GR_BoundingBox {
public:
    // The four edges, in the order of the edge flags.
    enum class Edge { XMin = 0, YMin = 1, XMax = 2, YMax = 3 };

    GR_BoundingBox() = default;
    // A non-empty box with the given bounds and all four edges closed.
    GR_BoundingBox(double xMin, double yMin, double xMax, double yMax);

    // Empties the box: coordinates 0, all four flags 1.
    void Reset() noexcept;

    // Adds a closed point: an empty box becomes the point with all flags 1; otherwise every
    // edge that the point reaches or passes (ties included) moves to it and becomes closed.
    void AddPoint(GR_Point2d p) noexcept;
    // Adds an open point: an empty box becomes the point with all flags 0; otherwise an edge
    // moves only when the point lies strictly beyond it, and then becomes open.
    void AddPointOpen(GR_Point2d p) noexcept;

    // Grows this box by another: an empty box becomes a copy of it; an empty other changes
    // nothing; otherwise each edge of the other that lies further out (or at the same value
    // and closed) replaces this box's edge, value and flag.
    void Unite(const GR_BoundingBox& other) noexcept;
    // Grows a non-empty box by d on all four sides when d > 0; the flags stay.
    GR_BoundingBox& Inflate(double d) noexcept;

    // Whether the point belongs to the box, edge flags honoured; false for an empty box.
    [[nodiscard]] bool Contains(GR_Point2d p) const noexcept;
    // Whether the boxes share a point, edge flags honoured: boxes that only touch intersect
    // only where both touching edges are closed. False when either is empty.
    [[nodiscard]] bool Intersects(const GR_BoundingBox& other) const noexcept;
    // Whether every point of the other box belongs to this one: each edge of this box at or
    // beyond the other's, strictly beyond where this edge is open and the other's closed.
    // False when either is empty.
    [[nodiscard]] bool Encloses(const GR_BoundingBox& other) const noexcept;
    // The same test under the drawing model's name.
    [[nodiscard]] bool ContainsBox(const GR_BoundingBox& other) const noexcept { return Encloses(other); }

    // Squared distance from the point to the box: 0 inside and 0 for an empty box.
    [[nodiscard]] double GetDistanceSquared(GR_Point2d p) const noexcept;
    [[nodiscard]] double GetDistance(GR_Point2d p) const noexcept;
    // The same distances under the drawing model's names: 0 inside and for an empty box,
    // the distance to an edge's line beside the box, to the corner in a corner region.
    [[nodiscard]] double DistanceTo(GR_Point2d p) const noexcept { return GetDistance(p); }
    [[nodiscard]] double SquaredDistanceTo(GR_Point2d p) const noexcept { return GetDistanceSquared(p); }
    // The box with its four bounds rounded to float precision (flags and emptiness kept).
    [[nodiscard]] GR_BoundingBox ToFloatBox() const noexcept;
    // Floor of the minimum corner, ceiling of the maximum corner.
    [[nodiscard]] UT_IntRect ToIntegerRect() const noexcept;
    // The nearest point of the box (each coordinate clamped); the point itself when empty.
    [[nodiscard]] GR_Point2d Clamp(GR_Point2d p) const noexcept;

    [[nodiscard]] bool IsEmpty() const noexcept { return m_empty; }
    [[nodiscard]] double GetXMin() const noexcept { return m_xMin; }
    [[nodiscard]] double GetYMin() const noexcept { return m_yMin; }
    [[nodiscard]] double GetXMax() const noexcept { return m_xMax; }
    [[nodiscard]] double GetYMax() const noexcept { return m_yMax; }
    [[nodiscard]] GR_Point2d GetMin() const noexcept { return {m_xMin, m_yMin}; }
    [[nodiscard]] GR_Point2d GetMax() const noexcept { return {m_xMax, m_yMax}; }
    [[nodiscard]] GR_Point2d GetCenter() const noexcept { return {(m_xMin + m_xMax) / 2, (m_yMin + m_yMax) / 2}; }
    [[nodiscard]] double GetWidth() const noexcept { return m_xMax - m_xMin; }
    [[nodiscard]] double GetHeight() const noexcept { return m_yMax - m_yMin; }
    // 0 for an empty box, else width times height.
    [[nodiscard]] double GetArea() const noexcept;

    // Edge value and closed flag (32-bit, 1 closed, 0 open) by edge.
    [[nodiscard]] double GetEdge(Edge e) const noexcept;
    [[nodiscard]] std::int32_t GetEdgeClosed(Edge e) const noexcept;
    [[nodiscard]] bool IsEdgeClosed(Edge e) const noexcept { return GetEdgeClosed(e) != 0; }
    // Sets one edge's value and flag as they stand (no ordering, the empty flag untouched).
    void SetEdge(Edge e, double value, std::int32_t closed) noexcept;
    void SetEmpty(bool empty) noexcept { m_empty = empty; }

    bool operator==(const GR_BoundingBox&) const = default;

private:
    // Whether a low edge at lo and a high edge at hi facing it leave no common point:
    // lo above hi, or equal unless both facing edges are closed.
    [[nodiscard]] static bool ApartAlong(double lo, std::int32_t loClosed, double hi, std::int32_t hiClosed) noexcept {
        if (lo > hi) return true;
        return lo == hi && !(loClosed != 0 && hiClosed != 0);
    }

    bool m_empty = true;
    double m_xMin = 0.0;
    double m_yMin = 0.0;
    double m_xMax = 0.0;
    double m_yMax = 0.0;
    std::int32_t m_xMinClosed = 1;
    std::int32_t m_yMinClosed = 1;
    std::int32_t m_xMaxClosed = 1;
    std::int32_t m_yMaxClosed = 1;
};

// The operations below run for every point and box of the drawing algorithms: inline.

inline GR_BoundingBox::GR_BoundingBox(double xMin, double yMin, double xMax, double yMax)
    : m_empty(false), m_xMin(xMin), m_yMin(yMin), m_xMax(xMax), m_yMax(yMax) {}

inline void GR_BoundingBox::Reset() noexcept { *this = GR_BoundingBox(); }

inline void GR_BoundingBox::AddPoint(GR_Point2d p) noexcept {
    if (m_empty) {
        m_empty = false;
        m_xMin = m_xMax = p.x;
        m_yMin = m_yMax = p.y;
        m_xMinClosed = m_yMinClosed = m_xMaxClosed = m_yMaxClosed = 1;
        return;
    }
    if (m_xMin >= p.x) { m_xMin = p.x; m_xMinClosed = 1; }
    if (m_yMin >= p.y) { m_yMin = p.y; m_yMinClosed = 1; }
    if (m_xMax <= p.x) { m_xMax = p.x; m_xMaxClosed = 1; }
    if (m_yMax <= p.y) { m_yMax = p.y; m_yMaxClosed = 1; }
}

inline void GR_BoundingBox::Unite(const GR_BoundingBox& o) noexcept {
    if (m_empty) { *this = o; return; }
    if (o.m_empty) return;
    if (o.m_xMinClosed != 0 ? m_xMin >= o.m_xMin : m_xMin > o.m_xMin) { m_xMin = o.m_xMin; m_xMinClosed = o.m_xMinClosed; }
    if (o.m_yMinClosed != 0 ? m_yMin >= o.m_yMin : m_yMin > o.m_yMin) { m_yMin = o.m_yMin; m_yMinClosed = o.m_yMinClosed; }
    if (o.m_xMaxClosed != 0 ? m_xMax <= o.m_xMax : m_xMax < o.m_xMax) { m_xMax = o.m_xMax; m_xMaxClosed = o.m_xMaxClosed; }
    if (o.m_yMaxClosed != 0 ? m_yMax <= o.m_yMax : m_yMax < o.m_yMax) { m_yMax = o.m_yMax; m_yMaxClosed = o.m_yMaxClosed; }
}

inline bool GR_BoundingBox::Intersects(const GR_BoundingBox& o) const noexcept {
    if (m_empty || o.m_empty) return false;
    return !(ApartAlong(m_xMin, m_xMinClosed, o.m_xMax, o.m_xMaxClosed) ||
             ApartAlong(m_yMin, m_yMinClosed, o.m_yMax, o.m_yMaxClosed) ||
             ApartAlong(o.m_xMin, o.m_xMinClosed, m_xMax, m_xMaxClosed) ||
             ApartAlong(o.m_yMin, o.m_yMinClosed, m_yMax, m_yMaxClosed));
}
