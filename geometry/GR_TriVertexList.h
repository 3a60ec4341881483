#pragma once
#include "geometry/GR_Point2d.h"
#include "geometry/detail/triPointIndex.h"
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
    // Steps of the sweep-order walk after which the search goes through the point index.
    static constexpr int kShortWalk = 8;

    // Fills the point index again from the list when it misses too many vertices.
    void UpdateIndex();
    // Adds a vertex a search walked over to the point index.
    void NoteWalkedOver(std::int32_t v);
    // Where a walk towards the head (the tail) from a vertex after (before) p stops: the last
    // vertex at or before p (the first at or after p); the head (the tail) when there is none.
    [[nodiscard]] std::int32_t LastNotAfter(GR_Point2d p);
    [[nodiscard]] std::int32_t FirstNotBefore(GR_Point2d p);

    std::vector<GR_TriVertex> m_vertices;
    std::int32_t m_lastAdded = -1;
    std::int32_t m_tail = -1;
    std::int32_t m_head = -1;
    std::int32_t m_contourStart = 0;
    // Distinct points with one vertex at each, of all vertices up to m_indexed and of those
    // later ones that searches walked over (m_inIndex marks them): long walks start again
    // from the nearest of them. Filled only when a walk is long.
    triPointIndex m_index;
    std::vector<std::uint8_t> m_inIndex;
    std::int32_t m_indexed = 0;
};
