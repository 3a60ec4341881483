#pragma once
#include "geometry/GR_Point2d.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

// A planar straight-line graph to triangulate: points, segments between point indices
// (from 0) and one point inside each hole.
struct GR_TriangulationInput {
    std::vector<GR_Point2d> points;
    std::vector<std::pair<std::int32_t, std::int32_t>> segments;
    std::vector<GR_Point2d> holes;
};

// One triangle of the result: corners as input point indices (-1 for a vertex added where
// segments cross) and neighbours as triangle indices, neighbour i across the edge opposite
// corner i, -1 where no triangle of the domain lies across it.
struct GR_MeshTriangle {
    std::array<std::int32_t, 3> corners{};
    std::array<std::int32_t, 3> neighbours{};
};

// Constrained Delaunay triangulation of a polygon with holes: the triangles that the
// segments enclose, that is every triangle not reached by a flood from outside the convex
// hull or from a hole point that stops at segments. Corners run counter-clockwise (y up).
class GR_ConstrainedTriangulation {
public:
    [[nodiscard]] static std::vector<GR_MeshTriangle> Triangulate(const GR_TriangulationInput& input);
};
