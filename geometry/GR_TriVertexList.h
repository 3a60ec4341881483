#pragma once
#include "geometry/GR_Point2d.h"
#include <cstdint>
#include <vector>

// One vertex of the triangulator: a point on the 1/1024 grid, its neighbours in its contour
// ring and in the sweep-ordered list (-1 where unset), and whether another vertex of the list
// has exactly the same point.
struct GR_TriVertex {
    double x = 0.0;
    double y = 0.0;
    std::int32_t ringPrev = -1;
    std::int32_t ringNext = -1;
    std::int32_t sweepPrev = -1;
    std::int32_t sweepNext = -1;
    bool coincident = false;

    [[nodiscard]] GR_Point2d GetPoint() const noexcept { return {x, y}; }
};

// The triangulator's input: closed contour rings of grid-snapped vertices, kept at the same
// time in a doubly linked list in sweep order (y descending, then x ascending; vertices with
// exactly equal points are adjacent in it). A vertex's index never changes once added.
// Owned by GR_KwyTriangulation, which appends the crossing points it creates.
class GR_TriVertexList {
public:
    GR_TriVertexList() = default;

    // Empties the list. The triangulator's triangles are not touched.
    void Clear() noexcept;
    // Starts a new contour ring; returns the current vertex count.
    int BeginContour() noexcept;
    // Adds the next point of the current contour, snapped to the 1/1024 grid. Returns the new
    // vertex's index, or 0 when the point was dropped: a repeat of the previous point of the
    // contour (the contour's first point repeated as its second is kept), or a point whose
    // snapped coordinates are not finite. Callers tell the two apart by comparing GetCount()
    // with the result plus one.
    int AddVertex(GR_Point2d point);
    // Closes the current contour into a ring (a one-vertex contour links to itself).
    void EndContour() noexcept;

    [[nodiscard]] int GetCount() const noexcept { return static_cast<int>(m_vertices.size()); }
    // The vertex at index; callers pass only indices below GetCount().
    [[nodiscard]] const GR_TriVertex& GetVertex(int index) const noexcept;
    // First and last vertex in sweep order; -1 when the list is empty.
    [[nodiscard]] int GetHead() const noexcept { return m_head; }
    [[nodiscard]] int GetTail() const noexcept { return m_tail; }

private:
    friend class GR_KwyTriangulation;

    // Room reserved at the first vertex: enough for most fills without growing.
    static constexpr std::size_t kInitialCapacity = 4096;
    // Steps of the sweep-order walk after which it jumps ahead through the snapshot.
    static constexpr int kShortWalk = 8;

    // Brings the snapshot up to date when a third or more of the vertices are missing from it.
    void RefreshSnapshot();
    // A vertex at which a walk from c towards the head (the tail) may go on: one on the same
    // side of p as c and nearer to p, or c itself.
    [[nodiscard]] std::int32_t JumpTowardsHead(GR_Point2d p, std::int32_t c);
    [[nodiscard]] std::int32_t JumpTowardsTail(GR_Point2d p, std::int32_t c);

    std::vector<GR_TriVertex> m_vertices;
    std::int32_t m_lastAdded = -1;
    std::int32_t m_tail = -1;
    std::int32_t m_head = -1;
    std::int32_t m_contourStart = 0;
    // The vertices in sweep order as they stood at some earlier moment: long walks jump
    // through it by binary search.
    std::vector<std::int32_t> m_snapshot;
};
