#pragma once

// GLU's tessellator (non-zero winding) as the peer the triangulation benchmarks time beside
// ours. Only targets that link GLU include this.

#include "tests/support/TriangulationRings.h"

#include <GL/glu.h>

#include <array>
#include <memory>
#include <vector>

// GLU tessellation into a list of triangle corners. Crossing points made by the combine
// callback are each held by their own allocation, so that their addresses stay valid.
class GluTessellator {
public:
    GluTessellator() : m_tess(gluNewTess()) {
        gluTessProperty(m_tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
        gluTessNormal(m_tess, 0.0, 0.0, 1.0);
        gluTessCallback(m_tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(&OnBegin));
        gluTessCallback(m_tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&OnVertex));
        gluTessCallback(m_tess, GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(&OnEnd));
        gluTessCallback(m_tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&OnCombine));
        // An edge-flag callback makes GLU emit plain triangles, like ours.
        gluTessCallback(m_tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(&OnEdgeFlag));
    }
    ~GluTessellator() { gluDeleteTess(m_tess); }
    GluTessellator(const GluTessellator&) = delete;
    GluTessellator& operator=(const GluTessellator&) = delete;

    // Tessellates one polygon of rings; returns its triangle count.
    std::size_t Run(const Rings& rings) {
        m_corners.clear();
        m_combined.clear();
        m_coordinates.clear();
        for (const Ring& ring : rings)
            for (GR_Point2d p : ring) m_coordinates.push_back({p.x, p.y, 0.0});
        gluTessBeginPolygon(m_tess, this);
        std::size_t at = 0;
        for (const Ring& ring : rings) {
            gluTessBeginContour(m_tess);
            for (std::size_t i = 0; i < ring.size(); ++i, ++at)
                gluTessVertex(m_tess, m_coordinates[at].data(), m_coordinates[at].data());
            gluTessEndContour(m_tess);
        }
        gluTessEndPolygon(m_tess);
        return m_corners.size() / 3;
    }

    // Tessellates each region as a polygon of its own; returns the total triangle count.
    std::size_t Run(const std::vector<Rings>& regions) {
        std::size_t triangles = 0;
        for (const Rings& rings : regions) triangles += Run(rings);
        return triangles;
    }

private:
    static void OnBegin(GLenum, void*) {}
    static void OnEnd(void*) {}
    static void OnEdgeFlag(GLboolean, void*) {}
    static void OnVertex(void* vertex, void* self) {
        static_cast<GluTessellator*>(self)->m_corners.push_back(static_cast<const GLdouble*>(vertex));
    }
    static void OnCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* self) {
        auto* tess = static_cast<GluTessellator*>(self);
        tess->m_combined.push_back(
            std::make_unique<std::array<GLdouble, 3>>(std::array<GLdouble, 3>{coords[0], coords[1], coords[2]}));
        *out = tess->m_combined.back()->data();
    }

    GLUtesselator* m_tess;
    std::vector<std::array<GLdouble, 3>> m_coordinates;
    std::vector<std::unique_ptr<std::array<GLdouble, 3>>> m_combined;
    std::vector<const GLdouble*> m_corners;
};
