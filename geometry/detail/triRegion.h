#pragma once
#include "geometry/GR_Point2d.h"
#include "geometry/detail/triDeque.h"
#include <cstdint>

// The lowest edge of a piece's chain, from its upper to its lower point, both ends included.
struct GR_TriChainEdge {
    GR_Point2d p0;
    GR_Point2d p1;

    bool operator==(const GR_TriChainEdge&) const = default;
};

// A y-monotone piece of the triangulator's sweep: the area between two active edges, with the
// winding number of its interior. Its boundary read from front to back climbs the left chain
// to the top and descends the right chain. Owned by GR_KwyTriangulation, which pools them.
// Two cache lines: the first holds what a scan of the active list reads for each piece it
// passes (the right edge, the merge state, where the piece is), the second the left edge
// that the search for a point's piece halves on and the boundary.
struct alignas(64) GR_TriRegion {
    GR_TriChainEdge rightEdge;
    // The last vertex processed for this piece; a later split vertex, or the vertex after a
    // merge vertex, connects to it by a diagonal.
    std::int32_t anchor = -1;
    // anchor is a merge vertex and the piece to its right is parked under it.
    bool merge = false;
    // Where the piece is: in the active list, parked under a vertex (-1 when not), or neither.
    bool active = false;
    std::int32_t parkedKey = -1;
    // Ordering key in the active list, increasing left to right (gaps allowed). While the
    // piece is active its key is kept beside the list (GR_KwyTriangulation::PositionOf); this
    // is the key it had when it last left the list.
    std::int32_t position = -1;
    std::int32_t winding = 0;
    // The piece's index in the triangulator's store of pieces, which names it in the sweep
    // records.
    std::int32_t storeIndex = -1;
    // Where the piece stood in the active list when last inserted or looked up there.
    mutable std::int32_t activeSeen = 0;

    GR_TriChainEdge leftEdge;
    triDeque boundary;
};
static_assert(sizeof(GR_TriRegion) == 128, "a piece in two cache lines");

// An edge leaving a cluster of coincident vertices: its direction, the cluster vertex and the
// far vertex, and the winding change met crossing it clockwise around the point.
struct GR_TriClusterEdge {
    GR_Point2d d;
    std::int32_t vertex = -1;
    std::int32_t far = -1;
    std::int32_t delta = 0;
};

// What the sweep keeps per vertex, together so that a lookup by vertex touches one record:
// per boundary end (front, back) how many listed pieces' boundaries start (end) at the vertex
// and, while there are no more than kEndSlots of them and never were since there were none,
// which they are (a crossing leaves two pieces ending at one vertex), by their store index
// (-1 for none) to keep the record within 32 bytes, aligned so that none spans two cache
// lines. With one piece counted, endPiece[side][0] is a piece that was counted there: the one
// when it still ends there and is listed.
struct alignas(32) GR_TriSweepVertex {
    static constexpr int kEndSlots = 2;

    std::int32_t endCount[2] = {0, 0};
    // The pieces at each end are known (endPiece holds them, endCount of them).
    bool endKnown[2] = {true, true};
    std::int32_t endPiece[2][kEndSlots] = {{-1, -1}, {-1, -1}};

    void AddEnd(int side, std::int32_t r) noexcept {
        const std::int32_t n = endCount[side]++;
        if (n >= 0 && n < kEndSlots)
            endPiece[side][n] = r;
        else
            endKnown[side] = false;
    }
    void RemoveEnd(int side, std::int32_t r) noexcept {
        const std::int32_t n = --endCount[side];
        if (n <= 0) {
            endKnown[side] = true;
            return;
        }
        if (!endKnown[side])
            return;
        std::int32_t* pieces = endPiece[side];
        int i = 0;
        while (i <= n && i < kEndSlots && pieces[i] != r)
            ++i;
        if (i <= n && i < kEndSlots)
            pieces[i] = pieces[n];
        else
            endKnown[side] = false;
    }
};
static_assert(sizeof(GR_TriSweepVertex) == 32, "two sweep records to a cache line");
