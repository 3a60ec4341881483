#pragma once
#include "geometry/GR_KwyTriangulation.h"
#include "geometry/GR_Point2d.h"

#include <vector>

// Closed contours for the triangulator, as tests and benchmarks build them.
using Ring = std::vector<GR_Point2d>;
using Rings = std::vector<Ring>;

// Empties the triangulator's vertex list and adds the rings, one contour each.
inline void LoadRings(GR_KwyTriangulation& tri, const Rings& rings) {
    GR_TriVertexList& list = tri.GetVertexList();
    list.Clear();
    for (const Ring& ring : rings) {
        list.BeginContour();
        for (GR_Point2d p : ring)
            list.AddVertex(p);
        list.EndContour();
    }
}
