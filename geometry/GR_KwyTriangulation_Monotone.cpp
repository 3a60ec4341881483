// Triangulation of the closed y-monotone pieces of the contour triangulator's sweep, by the
// stack method. See GR_KwyTriangulation.cpp for the whole method and its limits.
//
// A piece's polygon lists its boundary counter-clockwise: from the lowest vertex of the right
// chain up to the top and down the left chain. The chain flags mark the chain that follows
// the top in list order (1, with the bottom) and the one that precedes it (0).

#include "geometry/GR_KwyTriangulation.h"

#include "geometry/detail/triRegion.h"
#include "geometry/detail/triSweepOrder.h"

void GR_KwyTriangulation::CloseRegion(GR_TriRegion* r) {
    const triDeque& boundary = r->boundary;
    if (r->winding != 0 && boundary.size() >= 3) {
        int k = boundary.size();
        if (Pt(boundary.back()) == Pt(boundary.front()))
            --k;
        m_polygon.resize(static_cast<std::size_t>(k));
        m_polygonPoints.resize(static_cast<std::size_t>(k));
        m_topPosition = 0;
        m_bottomPosition = 0;
        GR_Point2d bottom = Pt(boundary[k - 1]);
        GR_Point2d top = bottom;
        for (int i = 0; i < k; ++i) {
            const std::int32_t vertex = boundary[k - 1 - i];
            const GR_Point2d p = Pt(vertex);
            m_polygon[static_cast<std::size_t>(i)] = vertex;
            m_polygonPoints[static_cast<std::size_t>(i)] = p;
            if (p.y < bottom.y || (p.y == bottom.y && p.x > bottom.x)) {
                m_bottomPosition = i;
                bottom = p;
            }
            if (p.y > top.y || (p.y == top.y && p.x < top.x)) {
                m_topPosition = i;
                top = p;
            }
        }
        if (m_callback) {
            std::vector<GR_Point2d>& polygon = m_callback->GetPolygon();
            polygon.clear();
            polygon.assign(m_polygonPoints.begin(), m_polygonPoints.end());
            m_callback->OnPolygon();
        }
        TriangulateMonotone();
    }
    ReleaseRegion(r);
}

bool GR_KwyTriangulation::Precedes(std::int32_t i, std::int32_t j) const noexcept {
    return triPrecedes(m_polygonPoints[static_cast<std::size_t>(i)], m_polygonPoints[static_cast<std::size_t>(j)]);
}

bool GR_KwyTriangulation::OrderMonotone() {
    const std::int32_t n = static_cast<std::int32_t>(m_polygon.size());
    m_chainFlags.assign(static_cast<std::size_t>(n), 0);
    m_mergedOrder.assign(static_cast<std::size_t>(n), 0);
    const std::int32_t top = m_topPosition;
    const std::int32_t bottom = m_bottomPosition;
    m_mergedOrder[0] = top;
    std::int32_t e = (top + 1) % n;
    std::int32_t f = (top + n - 1) % n;
    const GR_Point2d apex = m_polygonPoints[static_cast<std::size_t>(top)];
    if (triCross(m_polygonPoints[static_cast<std::size_t>(f)] - apex, m_polygonPoints[static_cast<std::size_t>(e)] - apex) > 0.0) {
        // The corner at the top is inverted: not a piece this method can cut.
        m_chainFlags[static_cast<std::size_t>(top)] = 1;
        return false;
    }
    std::int32_t i = 1;
    for (std::int32_t rounds = 0;;) {
        while (i < n - 1 && f != bottom && Precedes(f, e)) {
            m_chainFlags[static_cast<std::size_t>(f)] = 0;
            m_mergedOrder[static_cast<std::size_t>(i++)] = f;
            f = (f + n - 1) % n;
        }
        while (i < n - 1 && e != bottom && Precedes(e, f)) {
            m_chainFlags[static_cast<std::size_t>(e)] = 1;
            m_mergedOrder[static_cast<std::size_t>(i++)] = e;
            e = (e + 1) % n;
        }
        // Chains that meet at one point above the bottom precede neither way: give up.
        if (++rounds >= n)
            return false;
        if (i >= n - 1)
            break;
    }
    m_mergedOrder[static_cast<std::size_t>(i)] = bottom;
    m_chainFlags[static_cast<std::size_t>(bottom)] = 1;
    return true;
}

void GR_KwyTriangulation::TriangulateMonotone() {
    const std::int32_t n = static_cast<std::int32_t>(m_polygon.size());
    if (n < 3)
        return;
    const auto at = [this](std::int32_t position) { return m_polygon[static_cast<std::size_t>(position)]; };
    const auto point = [this](std::int32_t position) { return m_polygonPoints[static_cast<std::size_t>(position)]; };
    if (n == 3) {
        AppendTriangle(at(0), at(1), at(2));
        return;
    }
    if (!OrderMonotone())
        return;
    const auto flag = [this](std::int32_t position) { return m_chainFlags[static_cast<std::size_t>(position)]; };
    const auto order = [this](std::int32_t d) { return m_mergedOrder[static_cast<std::size_t>(d)]; };

    m_stack.clear();
    m_stack.push_back(order(0));
    m_stack.push_back(order(1));
    for (std::int32_t d = 2; d <= n - 2; ++d) {
        const std::int32_t cur = order(d);
        const std::int32_t s = m_stack.back();
        const std::int32_t u = at(cur);
        if (flag(s) == flag(cur)) {
            // Same chain: cut off every ear that the new vertex sees, back along the stack.
            std::int32_t f = at(s);
            std::int32_t keep = s;
            const GR_Point2d pu = point(cur);
            GR_Point2d vec = point(s) - pu;
            std::int32_t w = static_cast<std::int32_t>(m_stack.size()) - 2;
            for (; w >= 0; --w) {
                const std::int32_t q = m_stack[static_cast<std::size_t>(w)];
                const GR_Point2d diff = point(q) - pu;
                const double z = triCross(vec, diff);
                if ((flag(cur) == 1 && z > 0.0) || (flag(cur) == 0 && z <= 0.0))
                    break;
                AppendTriangle(u, f, at(q));
                vec = diff;
                f = at(q);
                keep = q;
            }
            m_stack.resize(static_cast<std::size_t>(w + 1));
            m_stack.push_back(keep);
            m_stack.push_back(cur);
        } else {
            // Opposite chain: the new vertex sees the whole stack.
            std::int32_t b = at(m_stack[0]);
            for (std::size_t i = 1; i < m_stack.size(); ++i) {
                AppendTriangle(u, b, at(m_stack[i]));
                b = at(m_stack[i]);
            }
            m_stack.clear();
            m_stack.push_back(order(d - 1));
            m_stack.push_back(cur);
        }
    }
    const std::int32_t u = at(order(n - 1));
    std::int32_t b = at(m_stack[0]);
    for (std::size_t i = 1; i < m_stack.size(); ++i) {
        AppendTriangle(u, b, at(m_stack[i]));
        b = at(m_stack[i]);
    }
}
