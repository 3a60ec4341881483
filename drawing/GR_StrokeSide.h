#pragma once
#include "geometry/GR_Point2d.h"

#include <cstdint>

class GR_Color;
class GR_VectorStroke;

// One end of a stroke as met at a vertex: side 0 is the stroke's end at its first point,
// side 1 its end at its last point. The stroke ends meeting at a vertex form a ring through
// the strokes' side links, kept in ascending departure order; the ring's owner remembers its
// first member as the ring's head. A plain value; the stroke is not owned.
class GR_StrokeSide {
public:
    GR_StrokeSide() = default;
    GR_StrokeSide(GR_VectorStroke* stroke, std::int32_t side) noexcept : m_stroke(stroke), m_side(side) {}

    [[nodiscard]] GR_VectorStroke* GetStroke() const noexcept { return m_stroke; }
    [[nodiscard]] std::int32_t GetSide() const noexcept { return m_side; }
    [[nodiscard]] bool IsClear() const noexcept { return m_stroke == nullptr; }
    // No stroke, side 0.
    void Clear() noexcept { *this = GR_StrokeSide(); }

    // The member this side's link names (the next stroke end in the ring); a cleared side
    // for a cleared one.
    [[nodiscard]] GR_StrokeSide GetNext() const noexcept;
    void SetNext(const GR_StrokeSide& next) const noexcept;
    // The member whose link names this side, found by walking the ring.
    [[nodiscard]] GR_StrokeSide GetPrevious() const noexcept;
    // Members met from this one round the ring back to it, this one included.
    [[nodiscard]] int GetCycleLength() const noexcept;
    // The stroke path's first point for side 0, its last point for side 1.
    [[nodiscard]] GR_Point2d GetStartPoint() const;
    // The direction in which the stroke leaves the vertex: its start tangent for side 0, its
    // end tangent (pointing into the stroke) for side 1.
    [[nodiscard]] GR_Point2d GetDeparture() const noexcept;

    // The stroke's other end: (stroke, 1 - side).
    [[nodiscard]] GR_StrokeSide GetOpposite() const noexcept { return {m_stroke, 1 - m_side}; }
    [[nodiscard]] GR_StrokeSide Reversed() const noexcept { return GetOpposite(); }
    [[nodiscard]] int GetRingSize() const noexcept { return GetCycleLength(); }
    [[nodiscard]] GR_Point2d GetDirection() const noexcept { return GetDeparture(); }

    // The fill colour on this side of the stroke (side 0 its left, side 1 its right, looking
    // along the path), and the one on the other side; null for none. Setting takes the new
    // reference before the old one goes.
    [[nodiscard]] GR_Color* GetFillColor() const noexcept;
    void SetFillColor(GR_Color* color) const noexcept;
    [[nodiscard]] GR_Color* GetOppositeFillColor() const noexcept;
    void SetOppositeFillColor(GR_Color* color) const noexcept;

    // The mark a topology walk leaves on this end (a bit of the stroke's flag word).
    [[nodiscard]] bool IsVisited() const noexcept;
    void SetVisited() const noexcept;
    void ClearVisited() const noexcept;

    // Order of vertex points: x ascending, then y ascending (exact).
    [[nodiscard]] static bool VertexLess(const GR_StrokeSide& a, const GR_StrokeSide& b) {
        return a.GetStartPoint().LessXY(b.GetStartPoint());
    }

    // Departure order: by the polar angle of the departures; equal directions by side (0
    // first), then among sides 0 by ascending stroke serial, among sides 1 by descending one.
    [[nodiscard]] static bool LessByDeparture(const GR_StrokeSide& a, const GR_StrokeSide& b) noexcept;
    [[nodiscard]] static bool Precedes(const GR_StrokeSide& a, const GR_StrokeSide& b) noexcept {
        return LessByDeparture(a, b);
    }
    // Whether the two ends leave in the same direction and a ranks before b in that tie order.
    [[nodiscard]] static bool IsBeforeInSameDirection(const GR_StrokeSide& a, const GR_StrokeSide& b) noexcept;
    [[nodiscard]] static bool PrecedesInSameDirection(const GR_StrokeSide& a, const GR_StrokeSide& b) noexcept {
        return IsBeforeInSameDirection(a, b);
    }

    // Called on a ring's head: links the end into the ring at its place in departure order
    // (a cleared head starts a ring of one). True exactly when the end became the head.
    bool InsertIntoRing(GR_VectorStroke* stroke, std::int32_t side) noexcept;
    // Called on a ring's head: unlinks the end and clears its link. Removing the head makes
    // the first of its two neighbours in departure order the head; removing the last member
    // clears the head.
    void RemoveFromRing(GR_VectorStroke* stroke, std::int32_t side) noexcept;

    bool operator==(const GR_StrokeSide&) const = default;

private:
    GR_VectorStroke* m_stroke = nullptr;
    std::int32_t m_side = 0;
};
