// Contour triangulator: closed polygonal rings in, triangles covering exactly the points of
// non-zero winding number out. Every filled region on screen and in exported frames passes
// through here.
//
// Method. Three stages, each in its own file.
//  1. Crossing removal (GR_KwyTriangulation_Crossings.cpp). Passes of a plane sweep over the
//     vertices in sweep order (y descending, then x ascending) keep the ring edges crossing
//     the sweep line; each new edge is met with every active edge, and every proper crossing,
//     T-junction or end of a collinear overlap becomes a cut on the 1/1024 grid. After a pass
//     the cuts are applied in sorted order, each inserting a new vertex into its ring.
//     Snapped crossing points may create new crossings, so passes repeat until one finds
//     none. Afterwards rings meet only at shared (coincident) vertices.
//  2. Sweep into monotone pieces (GR_KwyTriangulation_Sweep.cpp). A second sweep classifies
//     each vertex (start or split, end or merge, regular, spike, cluster of coincident
//     vertices) and maintains the y-monotone pieces between consecutive active edges, each
//     with the winding number of its interior. Pieces of winding 0 are never made, so holes
//     and uncovered areas cost nothing. A piece waiting for its partner at a merge vertex is
//     parked under that vertex and connects by a diagonal at the next vertex below.
//  3. Monotone triangulation (GR_KwyTriangulation_Monotone.cpp). A closed piece is listed
//     counter-clockwise, its two chains merged in sweep order, and cut by the stack method:
//     n vertices give n - 2 triangles.
//
// Data layout. The vertex list (GR_TriVertexList) holds x, y and ring links per vertex in one
// vector of 32-byte records, the sweep links beside it, and the sweep order with its points as
// arrays; indices are stable, so triangles are index triples into it. Pieces
// keep their boundary as a contiguous double-ended run of vertex indices and are pooled:
// after the first fills the triangulator allocates only when a fill is larger than any before.
//
// Exactness. Input points are snapped to the 1/1024 grid; every comparison afterwards is an
// exact comparison of doubles, with no epsilon. Crossing points are snapped too, which can
// move an edge by up to half a grid step: that is what the repeated passes absorb.
//
// Limits and overflow. Crossing removal stops after kMaxCrossingPasses passes with a warning
// on standard output; the sweep then runs on the rings as they are, and pieces that cannot be
// ordered as monotone polygons are left out (the fill shows a gap, nothing worse). Pieces
// still open when the sweep ends are discarded. Indices are 32-bit: a fill is limited to
// 2^31 - 1 vertices, far beyond anything the renderer produces. Coordinates up to about 1e9
// keep the cross products of grid points exact enough for the tests above; non-finite points
// are refused by AddVertex.
//
// Cost. The sweep order is made by sorting the points (a radix sort of packed grid steps where
// they fit a word, else by comparison up to a few thousand and by radix above), at the start
// of each pass for the vertices added since (GR_TriVertexList), and merging them into the
// order so far; the same merge names each coincident vertex's canonical vertex.
// Per pass, each new edge is tested only against the active edges listed in the same x
// columns (detail/triActiveEdges.h) whose x range meets its own; a small fill keeps its few
// active edges in one list. A pass's cuts are sorted by comparison, or, when there are many
// for the vertices, counted into place by upper vertex first. Piece lookups by boundary end
// (and by chain edge, or closing point, which only pieces with that end can match) answer
// from the pieces kept per vertex when no more than two end there, as at a crossing; the
// piece containing a vertex is found by halving the active list once crossings are settled
// and the list is long; other lookups scan the active pieces, whose number is that of the
// edges crossing the sweep line: it grows as the square root of the vertex count for a fill
// spread evenly over the plane.

#include "geometry/GR_KwyTriangulation.h"

#include "geometry/detail/triActiveEdges.h"
#include "geometry/detail/triRegion.h"

GR_KwyTriangulation::GR_KwyTriangulation(TriangulationCallback* callback)
    : m_activeSegments(std::make_unique<triActiveEdges>()), m_callback(callback) {
    m_vertices.Clear();
}

GR_KwyTriangulation::~GR_KwyTriangulation() = default;

void GR_KwyTriangulation::Triangulate() {
    m_addedVertexCount = 0;
    m_crossingPassCount = 0;
    m_triangles.clear();
    const int count = m_vertices.GetCount();
    m_triangles.reserve(2 * static_cast<std::size_t>(count));
    if (count < 3)
        return;
    if (count == 3) {
        if (m_callback) {
            std::vector<GR_Point2d>& polygon = m_callback->GetPolygon();
            polygon.clear();
            for (std::int32_t i = 0; i < 3; ++i)
                polygon.push_back(Pt(i));
            m_callback->OnPolygon();
        }
        AppendTriangle(0, 1, 2);
        return;
    }
    RemoveCrossings();
    Sweep();
}
