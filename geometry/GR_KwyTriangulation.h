#pragma once
#include "geometry/GR_Segment2d.h"
#include "geometry/GR_TriVertexList.h"
#include "geometry/GR_Point2d.h"
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

struct GR_TriChainEdge;
struct GR_TriClusterEdge;
struct GR_TriRegion;
struct GR_TriSweepVertex;
class triActiveEdges;

// One output triangle: three indices into the triangulator's vertex list. No orientation is
// imposed on the order.
struct GR_TriTriangle {
    std::int32_t a = 0;
    std::int32_t b = 0;
    std::int32_t c = 0;

    bool operator==(const GR_TriTriangle&) const = default;
};

// A ring edge in the crossing search: from its upper to its lower vertex, both ends closed,
// with the two vertex indices.
struct GR_TriSegment : GR_Segment2d {
    std::int32_t first = -1;
    std::int32_t second = -1;
};

// A point where a ring edge (first, second) must be cut, at parameter t from first to second,
// on the 1/1024 grid. Ordered by first, second, t, x, then y.
struct GR_TriCrossing {
    std::int32_t first = -1;
    std::int32_t second = -1;
    double t = 0.0;
    double x = 0.0;
    double y = 0.0;

    bool operator==(const GR_TriCrossing&) const = default;
    [[nodiscard]] bool operator<(const GR_TriCrossing& o) const noexcept;
};

// Turns closed polygonal contours into triangles covering exactly the points of non-zero
// winding number. The caller fills GetVertexList() (Clear, then BeginContour / AddVertex /
// EndContour per ring), calls Triangulate (fewer than 3 vertices give no triangles), and reads the
// triangles, the vertex list and GetAddedVertexCount(). One instance per renderer, reused
// from fill to fill; single thread.
class GR_KwyTriangulation {
public:
    // Receives every closed monotone piece before it is triangulated.
    class TriangulationCallback {
    public:
        virtual ~TriangulationCallback() = default;
        // The vector into which the triangulator writes a piece's points; owned by the callback.
        virtual std::vector<GR_Point2d>& GetPolygon() = 0;
        // Called once the piece's points are in GetPolygon().
        virtual void OnPolygon() = 0;
    };

    // The callback may be null; it is not owned and must outlive the triangulator's use.
    explicit GR_KwyTriangulation(TriangulationCallback* callback = nullptr);
    ~GR_KwyTriangulation();
    GR_KwyTriangulation(const GR_KwyTriangulation&) = delete;
    GR_KwyTriangulation& operator=(const GR_KwyTriangulation&) = delete;

    [[nodiscard]] GR_TriVertexList& GetVertexList() noexcept { return m_vertices; }
    [[nodiscard]] const GR_TriVertexList& GetVertexList() const noexcept { return m_vertices; }

    // Rebuilds the triangle list from the vertex list: crossings are cut first (the new
    // vertices are appended to the vertex list), then the plane is swept into monotone pieces,
    // each triangulated. Never fails; see the file comment for the limits.
    void Triangulate();

    [[nodiscard]] const std::vector<GR_TriTriangle>& GetTriangles() const noexcept { return m_triangles; }
    // Vertices created by the last Triangulate at crossings: the last this-many entries of
    // the vertex list, in creation order.
    [[nodiscard]] int GetAddedVertexCount() const noexcept { return m_addedVertexCount; }
    // Passes the last crossing removal ran (0 when it did not run).
    [[nodiscard]] int GetCrossingPassCount() const noexcept { return m_crossingPassCount; }

private:
    struct FoundRegion {
        GR_TriRegion* region = nullptr;
        std::int32_t position = -1;
        // Where a piece inserted after `position` goes in the active list.
        std::size_t next = 0;
    };

    // Crossing removal (GR_KwyTriangulation_Crossings.cpp).
    void RemoveCrossings();
    // Sorts m_crossings by operator<; vertexCount bounds every cut's first vertex.
    void SortCrossings(std::size_t vertexCount);
    void InsertSegment(std::int32_t upper, std::int32_t lower);
    void RetireSegmentsEndingAt(std::int32_t vertex);
    void AddCrossing(std::int32_t first, std::int32_t second, double t, GR_Point2d point);
    std::int32_t BreakSegment(std::int32_t a, std::int32_t b, GR_Point2d point);

    // Sweep into monotone pieces (GR_KwyTriangulation_Sweep.cpp).
    void Sweep();
    void ResetSweepVertices();
    GR_TriRegion* AllocateRegion();
    void ReleaseRegion(GR_TriRegion* r);
    void ReturnAllRegions();
    // Lists r after the pieces whose keys are at most pos; `near` is where that is expected to
    // be in the list (checked, so any guess gives the same list).
    void InsertRegion(GR_TriRegion* r, std::int32_t pos, std::size_t near);
    void RemoveRegion(GR_TriRegion* r);
    // Where an active piece stands in m_activeRegions.
    [[nodiscard]] std::size_t ActiveIndexOf(const GR_TriRegion* r) const;
    // The ordering key of a piece: kept in m_activePositions while it is active, and the key it
    // had when it left the list otherwise.
    [[nodiscard]] std::int32_t PositionOf(const GR_TriRegion* r) const;
    void InitRegion(GR_TriRegion* r, std::int32_t left, std::int32_t v, std::int32_t right);
    void PushFront(GR_TriRegion* r, std::int32_t u);
    void PushBack(GR_TriRegion* r, std::int32_t u);
    [[nodiscard]] GR_TriRegion* ParkedAt(std::int32_t key) const;
    void Park(GR_TriRegion* r, std::int32_t key);
    void Unpark(GR_TriRegion* r);
    [[nodiscard]] FoundRegion FindContainingRegion(std::int32_t v) const;
    [[nodiscard]] GR_TriRegion* FindRegionByEnd(std::int32_t v, bool front) const;
    [[nodiscard]] GR_TriRegion* ScanRegionsByEnd(std::int32_t v, bool front) const;
    // The single listed piece whose boundary starts (ends) at u, or null with `sure` false
    // when the counts cannot tell.
    [[nodiscard]] GR_TriRegion* SoleRegionByEnd(std::int32_t u, bool front, bool& sure) const;
    // The listed piece that the scans of the active and then the parked pieces would meet first
    // among those whose boundary starts (ends) at u and that match, with `known` true; or
    // `known` false when the pieces ending at u are not known, and the scan must be made.
    template <class Matches>
    GR_TriRegion* FirstListedByEnd(std::int32_t u, bool front, bool& known, Matches&& matches) const;
    void ListEnds(GR_TriRegion* r);
    void UnlistEnds(GR_TriRegion* r);
    // Moves r's listing on one side (0 front, 1 back) from one end vertex to another.
    void RelistEnd(GR_TriRegion* r, int side, std::int32_t from, std::int32_t to);
    // The listed piece whose lowest left (right) chain edge is `edge`; `lower` is a vertex at
    // the edge's lower point.
    [[nodiscard]] GR_TriRegion* FindRegionByEdge(const GR_TriChainEdge& edge, bool left, std::int32_t lower) const;
    // The listed piece whose boundary closes at the point of vertex v.
    [[nodiscard]] GR_TriRegion* FindRegionClosingAt(std::int32_t v) const;
    GR_TriRegion* SplitRegion(GR_TriRegion* p, std::int32_t v);
    void HandleStartVertex(std::int32_t v, std::int32_t left, std::int32_t right, std::int32_t delta);
    void HandleEndVertex(std::int32_t v);
    void HandleRegularVertex(std::int32_t v, std::int32_t below);
    void HandleSpikeEnd(std::int32_t v);
    std::int32_t HandleCluster(std::int32_t v);
    void CollectClusterEdges(std::int32_t v);
    void AddClusterEdge(std::int32_t v, std::int32_t w, std::int32_t m, std::int32_t delta);
    std::int32_t OpenSectorBelow(std::int32_t v, const GR_TriClusterEdge& prev, const GR_TriClusterEdge& cur,
                                 std::int32_t t);
    void ContinueLeftChainAt(std::int32_t v, const GR_TriClusterEdge& prev, const GR_TriClusterEdge& cur);
    void ContinueRightChainAt(std::int32_t v, const GR_TriClusterEdge& prev, const GR_TriClusterEdge& cur);
    void CloseSectorAbove(std::int32_t v, const GR_TriClusterEdge& prev, const GR_TriClusterEdge& cur, bool first);
    void CloseMergedLeftPiece(GR_TriRegion* c, std::int32_t v);
    GR_TriRegion* ResumeParkedPartner(GR_TriRegion* r, std::int32_t v);

    // Triangulation of monotone pieces (GR_KwyTriangulation_Monotone.cpp).
    void CloseRegion(GR_TriRegion* r);
    [[nodiscard]] bool OrderMonotone();
    void TriangulateMonotone();
    [[nodiscard]] bool Precedes(std::int32_t i, std::int32_t j) const noexcept;
    void AppendTriangle(std::int32_t a, std::int32_t b, std::int32_t c) { m_triangles.push_back({a, b, c}); }

    [[nodiscard]] GR_Point2d Pt(std::int32_t i) const noexcept {
        const GR_TriVertex& v = m_vertices.m_vertices[static_cast<std::size_t>(i)];
        return {v.x, v.y};
    }
    // The first vertex in sweep order at the point of vertex i.
    [[nodiscard]] std::int32_t Canonical(std::int32_t i) const noexcept;
    [[nodiscard]] GR_TriVertex& Vx(std::int32_t i) noexcept {
        return m_vertices.m_vertices[static_cast<std::size_t>(i)];
    }

    // Crossing removal: the edges crossing the sweep line and the cuts found in a pass.
    std::unique_ptr<triActiveEdges> m_activeSegments;
    std::vector<GR_TriCrossing> m_crossings;
    // The counting sort of the cuts: where each upper vertex's cuts go, and the sorted cuts.
    std::vector<std::uint32_t> m_crossingStarts;
    std::vector<GR_TriCrossing> m_crossingBuffer;
    // A pass over a small fill keeps its active edges in this list instead.
    std::vector<GR_TriSegment> m_smallActive;
    bool m_smallCrossingPass = false;
    // Sweep: active pieces left to right, pieces waiting at a merge vertex (sorted by vertex),
    // and free pieces. m_regionBlocks own every piece ever made, which m_regionStore lists in
    // the order they were made.
    std::vector<GR_TriRegion*> m_activeRegions;
    // The active pieces' ordering keys, entry for entry, side by side: making room for a new
    // piece adds 1 to the keys past it without visiting the pieces themselves.
    std::vector<std::int32_t> m_activePositions;
    // The active pieces' positions increase along the list (see InsertRegion).
    bool m_activeInOrder = true;
    std::vector<std::pair<std::int32_t, GR_TriRegion*>> m_parkedRegions;
    std::vector<GR_TriRegion*> m_regionPool;
    std::vector<std::unique_ptr<GR_TriRegion[]>> m_regionBlocks;
    std::vector<GR_TriRegion*> m_regionStore;
    // The fewest pieces the pool held during the current sweep.
    std::size_t m_poolLowWater = 0;
    GR_TriVertexList m_vertices;
    std::vector<GR_TriTriangle> m_triangles;
    // Monotone triangulation work vectors, reused from piece to piece.
    std::vector<std::int32_t> m_polygon;
    std::vector<GR_Point2d> m_polygonPoints;
    std::vector<std::int32_t> m_chainFlags;
    std::vector<std::int32_t> m_mergedOrder;
    std::vector<std::int32_t> m_stack;
    // Per vertex: the counts of pieces' boundary ends there, so that end lookups need not scan
    // every piece. Empty between sweeps, and at least as long as the vertex list.
    std::vector<GR_TriSweepVertex> m_sweepVertices;
    // Cluster work vectors: the vertices at the point and the edges leaving it.
    std::vector<std::int32_t> m_clusterRun;
    std::vector<GR_TriClusterEdge> m_clusterEdges;
    std::int32_t m_topPosition = 0;
    std::int32_t m_bottomPosition = 0;
    std::int32_t m_addedVertexCount = 0;
    std::int32_t m_crossingPassCount = 0;
    // The last crossing removal ended with no crossings left (rather than at its pass limit).
    bool m_crossingsSettled = false;
    TriangulationCallback* m_callback = nullptr;  // not owned
};
