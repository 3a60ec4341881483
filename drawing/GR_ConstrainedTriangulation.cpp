// The constrained Delaunay triangulation is CGAL's; its headers stay in this file. Input
// points carry their index; a vertex CGAL inserts where two segments cross carries -1.
// The domain is found by flooding the faces from the infinite vertex's faces and from the
// face of each hole point without crossing a constrained edge; the faces left are the result.
#include "drawing/GR_ConstrainedTriangulation.h"

// Crossing segments are meant to be split; CGAL would print a note about it each time.
#define CGAL_NO_CDT_2_WARNING

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <set>
#include <vector>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<std::int32_t, Kernel>;
using FaceBase = CGAL::Triangulation_face_base_with_info_2<std::int32_t, Kernel,
                                                           CGAL::Constrained_triangulation_face_base_2<Kernel>>;
using Tds = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, Tds, CGAL::Exact_intersections_tag>;
using Face = Cdt::Face_handle;

constexpr std::int32_t kOutside = -2;
constexpr std::int32_t kUnvisited = -1;

void flood(Cdt& cdt, Face start) {
    if (start->info() == kOutside) return;
    std::vector<Face> stack{start};
    start->info() = kOutside;
    while (!stack.empty()) {
        const Face face = stack.back();
        stack.pop_back();
        for (int i = 0; i < 3; ++i) {
            const Face next = face->neighbor(i);
            if (next->info() == kOutside || cdt.is_constrained({face, i})) continue;
            next->info() = kOutside;
            stack.push_back(next);
        }
    }
}

}  // namespace

std::vector<GR_MeshTriangle> GR_ConstrainedTriangulation::Triangulate(const GR_TriangulationInput& input) {
    std::vector<GR_MeshTriangle> triangles;
    if (input.points.size() < 3) return triangles;
    Cdt cdt;
    std::vector<Cdt::Vertex_handle> handles;
    std::set<Cdt::Vertex_handle> seen;  // an equal point keeps the first index
    handles.reserve(input.points.size());
    for (std::size_t i = 0; i < input.points.size(); ++i) {
        const Cdt::Vertex_handle v = cdt.insert(Kernel::Point_2(input.points[i].x, input.points[i].y));
        if (seen.insert(v).second) v->info() = static_cast<std::int32_t>(i);
        handles.push_back(v);
    }
    const auto count = static_cast<std::int32_t>(handles.size());
    for (const auto& [a, b] : input.segments) {
        if (a < 0 || b < 0 || a >= count || b >= count || handles[a] == handles[b]) continue;
        cdt.insert_constraint(handles[a], handles[b]);
    }
    if (cdt.dimension() < 2) return triangles;
    for (auto v = cdt.finite_vertices_begin(); v != cdt.finite_vertices_end(); ++v) {
        const std::int32_t index = v->info();
        if (index < 0 || index >= count || handles[index] != Cdt::Vertex_handle(v)) v->info() = -1;
    }
    for (auto f = cdt.all_faces_begin(); f != cdt.all_faces_end(); ++f) f->info() = kUnvisited;

    auto around = cdt.incident_faces(cdt.infinite_vertex());
    const auto done = around;
    do {
        flood(cdt, around);
    } while (++around != done);
    for (const GR_Point2d& hole : input.holes) {
        const Face face = cdt.locate(Kernel::Point_2(hole.x, hole.y));
        if (face != Face() && !cdt.is_infinite(face)) flood(cdt, face);
    }

    std::int32_t next = 0;
    for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f) {
        if (f->info() != kOutside) f->info() = next++;
    }
    triangles.reserve(static_cast<std::size_t>(next));
    for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f) {
        if (f->info() == kOutside) continue;
        GR_MeshTriangle triangle;
        for (int i = 0; i < 3; ++i) {
            triangle.corners[i] = f->vertex(i)->info();
            const Face n = f->neighbor(i);
            triangle.neighbours[i] = cdt.is_infinite(n) || n->info() == kOutside ? -1 : n->info();
        }
        triangles.push_back(triangle);
    }
    return triangles;
}
