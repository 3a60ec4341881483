#pragma once
#include "geometry/GR_Point2d.h"

#include <cstdint>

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

    // Departure order: by the polar angle of the departures; equal directions by side (0
    // first), then among sides 0 by ascending stroke serial, among sides 1 by descending one.
    [[nodiscard]] static bool LessByDeparture(const GR_StrokeSide& a, const GR_StrokeSide& b) noexcept;
    // Whether the two ends leave in the same direction and a ranks before b in that tie order.
    [[nodiscard]] static bool IsBeforeInSameDirection(const GR_StrokeSide& a, const GR_StrokeSide& b) noexcept;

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
