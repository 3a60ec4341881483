#pragma once
#include "geometry/GR_Point2d.h"
#include <array>
#include <cstdint>
#include <vector>

// One vertex of the triangulator: a point on the 1/1024 grid, its neighbours in its contour
// ring (-1 where unset), and whether another vertex of the list has exactly the same point.
// endingEdge belongs to the triangulator's crossing search (the first edge on the sweep line
// that ends here); it fills what would be padding, so that the search reads it with the vertex
// rather than from a table of its own. The sweeps read the records in sweep order, which is no
// order in memory: 32 bytes keep each record within one cache line.
struct alignas(32) GR_TriVertex {
    double x = 0.0;
    double y = 0.0;
    std::int32_t ringPrev = -1;
    std::int32_t ringNext = -1;
    std::int32_t endingEdge = -1;
    bool coincident = false;

    [[nodiscard]] GR_Point2d GetPoint() const noexcept { return {x, y}; }
};
static_assert(sizeof(GR_TriVertex) == 32, "two vertex records to a cache line");

// The triangulator's input: closed contour rings of grid-snapped vertices, linked at the same
// time in a doubly linked list in sweep order (y descending, then x ascending; vertices with
// exactly equal points are adjacent in it). The sweep links are made at the first read after
// adds, by one sort of the new points and a merge: n log n for any order of input. A vertex's
// index never changes once added. Owned by GR_KwyTriangulation, which appends the crossing
// points it creates.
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
    // The smallest and largest coordinates of the vertices (all 0 when there are none).
    struct Bounds {
        double minX = 0.0;
        double maxX = 0.0;
        double minY = 0.0;
        double maxY = 0.0;
        bool empty = true;
        void Add(double x, double y) noexcept {
            if (empty) {
                minX = maxX = x;
                minY = maxY = y;
                empty = false;
                return;
            }
            minX = x < minX ? x : minX;
            maxX = x > maxX ? x : maxX;
            minY = y < minY ? y : minY;
            maxY = y > maxY ? y : maxY;
        }
    };
    [[nodiscard]] const Bounds& GetBounds() const noexcept { return m_bounds; }
    // The vertex at index; callers pass only indices below GetCount().
    [[nodiscard]] const GR_TriVertex& GetVertex(int index) const;
    // First and last vertex in sweep order; -1 when the list is empty.
    [[nodiscard]] int GetHead() const noexcept { return m_head; }
    [[nodiscard]] int GetTail() const noexcept { return m_tail; }
    // The vertex before and after the one at index in sweep order, -1 at the ends; callers
    // pass only indices below GetCount().
    [[nodiscard]] int GetSweepPrev(int index) const;
    [[nodiscard]] int GetSweepNext(int index) const;

private:
    friend class GR_KwyTriangulation;

    // Room reserved at the first vertex: enough for most fills without growing.
    static constexpr std::size_t kInitialCapacity = 4096;
    // Where a vertex goes in the run of earlier vertices at its point, as the walk from the
    // nearest of the last added vertex, the head and the tail would put it: before the run's
    // first vertex, before its last, or (0 and up) before that vertex.
    static constexpr std::int32_t kBeforeFirst = -1;
    static constexpr std::int32_t kBeforeLast = -2;

    // Puts the sweep links of the vertices added since the last call in place: sorted by
    // point, merged into the list, each run of equal points built in the order of addition.
    void LinkSweepOrder() const;

    // The sweep links are put in place at the first read after adds; AddVertex keeps only
    // the head, the tail and each vertex's place in its run up to date.
    mutable std::vector<GR_TriVertex> m_vertices;
    // Per vertex, its neighbours in sweep order (-1 where none). Apart from the records: only
    // the merge of new vertices and the walks over runs of equal points follow them.
    struct SweepLinks {
        std::int32_t prev = -1;
        std::int32_t next = -1;
    };
    mutable std::vector<SweepLinks> m_sweepLinks;
    [[nodiscard]] std::int32_t SweepPrev(std::int32_t v) const noexcept {
        return m_sweepLinks[static_cast<std::size_t>(v)].prev;
    }
    [[nodiscard]] std::int32_t SweepNext(std::int32_t v) const noexcept {
        return m_sweepLinks[static_cast<std::size_t>(v)].next;
    }
    std::vector<std::int32_t> m_place;
    std::int32_t m_lastAdded = -1;
    std::int32_t m_tail = -1;
    std::int32_t m_head = -1;
    // Vertices at the head's point.
    std::int32_t m_headRun = 0;
    std::int32_t m_contourStart = 0;
    Bounds m_bounds;
    // Vertices below this index are linked; the first of them in sweep order.
    mutable std::int32_t m_linked = 0;
    mutable std::int32_t m_linkedHead = -1;
    // The linked vertices in sweep order, the same as following the links from the head:
    // walks over the whole list read it instead, so that the next vertex is known without
    // waiting for the current one to arrive from memory.
    mutable std::vector<std::int32_t> m_order;
    mutable std::vector<std::int32_t> m_orderBuffer;
    // The points of m_order's vertices, in the same order: the merge of later adds compares
    // with them rather than with the vertices, which sweep order scatters over memory.
    mutable std::vector<GR_Point2d> m_orderPoints;
    mutable std::vector<GR_Point2d> m_orderPointsBuffer;
    // Per linked vertex flagged coincident, the first vertex in sweep order at its point (the
    // triangulator's canonical vertex); not set for the others. Written as the runs of equal
    // points are linked, which visits them anyway.
    mutable std::vector<std::int32_t> m_canonical;
    // How far ahead in sweep order the walks ask for vertices. They ask in two steps: for the
    // record of the vertex 2 * kPrefetchAhead ahead, and kPrefetchAhead ahead, with that record
    // arrived, for the records of its ring neighbours. Before crossings are cut those are
    // usually the records either side of it; a cut vertex is appended to the list, far from
    // both of its neighbours, and in a large fill with many cuts so are half the neighbours.
    static constexpr std::size_t kPrefetchAhead = 16;
    // The asking goes through integer addresses: an unset link (-1) asks for the line before
    // the records, which is harmless, and spares the walks a test per link.
    void PrefetchVertex(std::int32_t v) const noexcept {
        const auto at = reinterpret_cast<std::uintptr_t>(m_vertices.data()) +
                        static_cast<std::uintptr_t>(static_cast<std::intptr_t>(v) * static_cast<std::intptr_t>(sizeof(GR_TriVertex)));
        __builtin_prefetch(reinterpret_cast<const void*>(at));
    }
    // Asks for the records of v's ring neighbours; gives v's record.
    const GR_TriVertex& PrefetchRing(std::int32_t v) const noexcept {
        const GR_TriVertex& at = m_vertices[static_cast<std::size_t>(v)];
        PrefetchVertex(at.ringPrev);
        PrefetchVertex(at.ringNext);
        return at;
    }
    // Sort keys of the vertices being linked, kept from fill to fill.
    struct SortKey {
        std::uint64_t high = 0;
        std::uint64_t low = 0;
        std::int32_t vertex = -1;
    };
    mutable std::vector<SortKey> m_keys;
    mutable std::vector<SortKey> m_sortBuffer;
    mutable std::vector<std::array<std::uint32_t, 256>> m_histogram;
    // Key counts up to which SortKeys uses insertion sort, and a comparison sort.
    static constexpr std::size_t kInsertionSortKeys = 32;
    static constexpr std::size_t kComparisonSortKeys = 4096;
    // Grid steps per drawing unit.
    static constexpr double kPackSteps = 1024.0;
    // A point packed as y steps below the top (high bits) and x steps right of the left
    // edge (low bits) of the vertices being linked.
    struct Packing {
        std::int64_t x0 = 0;
        std::int64_t y1 = 0;
        int xBits = 0;
        int bits = 0;
        [[nodiscard]] std::uint64_t Key(const GR_TriVertex& at) const noexcept {
            const auto x = static_cast<std::uint64_t>(static_cast<std::int64_t>(at.x * kPackSteps) - x0);
            const auto y = static_cast<std::uint64_t>(y1 - static_cast<std::int64_t>(at.y * kPackSteps));
            return (y << xBits) | x;
        }
        // The point of a key, the same doubles as the vertex's: whole numbers of steps below
        // 2^53 divide by the power of two exactly.
        [[nodiscard]] GR_Point2d Point(std::uint64_t key) const noexcept {
            const std::uint64_t xMask = (std::uint64_t{1} << xBits) - 1;
            const auto x = x0 + static_cast<std::int64_t>(key & xMask);
            const auto y = y1 - static_cast<std::int64_t>(key >> xBits);
            return {static_cast<double>(x) / kPackSteps, static_cast<double>(y) / kPackSteps};
        }
    };
    // The packing of the vertices being linked; false when their points do not fit one word.
    bool FindPacking(Packing& packing) const;
    // Fills m_keys for the vertices being linked with one packed word per point when their
    // coordinates allow; false (keys untouched) when not.
    bool MakePackedKeys() const;
    // Sorts one word per vertex being linked, holding its packed point above the vertex's
    // offset from m_linked in the low m_wordIndexBits bits, into m_words when they fit; false
    // (words untouched) when not.
    bool SortPackedWords() const;
    mutable int m_wordIndexBits = 0;
    mutable Packing m_wordPacking;
    // Sorts m_words by their bits above the lowest skipBits (a byte at a time from the byte
    // holding the lowest of them, or in wide digits for many words), keeping the order of
    // words equal there.
    void SortWords(int skipBits) const;
    // From this many words a pass sorts by 11 bits: a large fill's 40-odd bits of point in
    // four passes rather than six, with the counts of a digit (8 KB) still in the first cache.
    static constexpr std::size_t kWideDigitWords = 16384;
    static constexpr int kWideDigitBits = 11;
    mutable std::vector<std::uint32_t> m_wideHistogram;
    mutable std::vector<std::uint64_t> m_words;
    mutable std::vector<std::uint64_t> m_wordBuffer;
    // Sorts m_keys by point, then by vertex index.
    void SortKeys() const;
};
