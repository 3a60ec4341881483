#include "geometry/GR_TriVertexList.h"

#include "geometry/detail/triSweepOrder.h"
#include "platform/UT_Assert.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

void GR_TriVertexList::Clear() noexcept {
    m_vertices.clear();
    m_lastAdded = -1;
    m_tail = -1;
    m_head = -1;
    m_contourStart = 0;
    m_snapshot.clear();
}

int GR_TriVertexList::BeginContour() noexcept {
    m_contourStart = GetCount();
    return m_contourStart;
}

int GR_TriVertexList::AddVertex(GR_Point2d point) {
    GR_TriVertex vertex;
    vertex.x = GR_Point2d::SnapCoordinate(point.x);
    vertex.y = GR_Point2d::SnapCoordinate(point.y);
    // A non-finite coordinate would break the sweep order; such a point is no geometry.
    if (!std::isfinite(vertex.x) || !std::isfinite(vertex.y))
        return 0;
    const std::int32_t count = GetCount();
    if (m_lastAdded >= 0 && m_lastAdded < count && m_lastAdded > m_contourStart) {
        const GR_TriVertex& previous = m_vertices[m_lastAdded];
        if (previous.x == vertex.x && previous.y == vertex.y)
            return 0;
    }
    if (m_vertices.capacity() == 0)
        m_vertices.reserve(kInitialCapacity);
    else if (m_vertices.size() == m_vertices.capacity())
        m_vertices.reserve(2 * m_vertices.size());

    if (count == 0) {
        m_vertices.push_back(vertex);
        m_head = m_tail = m_lastAdded = 0;
        return 0;
    }

    // Start the sweep-order search from whichever of the last added vertex, the head and the
    // tail is nearest in y: contours are usually added in small steps.
    vertex.ringPrev = m_lastAdded;
    std::int32_t c = m_lastAdded;
    const double lastGap = std::abs(m_vertices[m_lastAdded].y - vertex.y);
    if (std::abs(m_vertices[m_head].y - vertex.y) < lastGap)
        c = m_head;
    else if (std::abs(m_vertices[m_tail].y - vertex.y) < lastGap)
        c = m_tail;
    m_lastAdded = count;

    const auto precedes = [&](std::int32_t i) {
        return triPrecedes(vertex.x, vertex.y, m_vertices[i].x, m_vertices[i].y);
    };
    const auto coincides = [&](std::int32_t i) {
        return m_vertices[i].x == vertex.x && m_vertices[i].y == vertex.y;
    };
    // Walk towards the head while the point precedes c, or towards the tail while it follows
    // c. Where the walk stops depends only on its direction (and on c itself when c has the
    // point), so a long walk may jump ahead to a vertex further along on the same side.
    if (precedes(c)) {
        for (int steps = 0; precedes(c) && m_vertices[c].sweepPrev != -1; ++steps) {
            if (steps == kShortWalk)
                c = JumpTowardsHead(vertex.GetPoint(), c);
            if (precedes(c) && m_vertices[c].sweepPrev != -1)
                c = m_vertices[c].sweepPrev;
        }
    } else {
        for (int steps = 0; m_vertices[c].sweepNext != -1 && !precedes(c) && !coincides(c); ++steps) {
            if (steps == kShortWalk)
                c = JumpTowardsTail(vertex.GetPoint(), c);
            if (m_vertices[c].sweepNext != -1 && !precedes(c) && !coincides(c))
                c = m_vertices[c].sweepNext;
        }
    }

    const std::int32_t added = count;
    GR_TriVertex& at = m_vertices[c];
    if (!precedes(c) && !coincides(c)) {
        vertex.sweepPrev = c;
        vertex.sweepNext = at.sweepNext;
        if (at.sweepNext != -1)
            m_vertices[at.sweepNext].sweepPrev = added;
        at.sweepNext = added;
    } else {
        vertex.sweepNext = c;
        vertex.sweepPrev = at.sweepPrev;
        if (at.sweepPrev != -1)
            m_vertices[at.sweepPrev].sweepNext = added;
        at.sweepPrev = added;
        if (coincides(c)) {
            at.coincident = true;
            vertex.coincident = true;
        }
    }
    if (added > m_contourStart)
        m_vertices[added - 1].ringNext = added;
    if (vertex.sweepNext == -1)
        m_tail = added;
    if (vertex.sweepPrev == -1)
        m_head = added;
    m_vertices.push_back(vertex);
    return added;
}

void GR_TriVertexList::RefreshSnapshot() {
    const std::size_t count = m_vertices.size();
    if (m_snapshot.size() + m_snapshot.size() / 2 + kShortWalk >= count)
        return;
    m_snapshot.clear();
    m_snapshot.reserve(count);
    for (std::int32_t v = m_head; v != -1 && m_snapshot.size() < count; v = m_vertices[v].sweepNext)
        m_snapshot.push_back(v);
}

std::int32_t GR_TriVertexList::JumpTowardsHead(GR_Point2d p, std::int32_t c) {
    // The first vertex of the snapshot that p precedes: between it and p there are only
    // vertices added since the snapshot. It lies on the walk's side of p, as c does.
    RefreshSnapshot();
    const auto it = std::partition_point(m_snapshot.begin(), m_snapshot.end(), [&](std::int32_t v) {
        return !triPrecedes(p.x, p.y, m_vertices[v].x, m_vertices[v].y);
    });
    if (it == m_snapshot.end() || !triPrecedes(m_vertices[*it].GetPoint(), m_vertices[c].GetPoint()))
        return c;
    return *it;
}

std::int32_t GR_TriVertexList::JumpTowardsTail(GR_Point2d p, std::int32_t c) {
    // The last vertex of the snapshot that precedes p.
    RefreshSnapshot();
    const auto it = std::partition_point(m_snapshot.begin(), m_snapshot.end(), [&](std::int32_t v) {
        return triPrecedes(m_vertices[v].x, m_vertices[v].y, p.x, p.y);
    });
    if (it == m_snapshot.begin() || !triPrecedes(m_vertices[c].GetPoint(), m_vertices[*(it - 1)].GetPoint()))
        return c;
    return *(it - 1);
}

void GR_TriVertexList::EndContour() noexcept {
    const std::int32_t count = GetCount();
    if (m_contourStart >= 0 && m_contourStart < count) {
        m_vertices[count - 1].ringNext = m_contourStart;
        m_vertices[m_contourStart].ringPrev = count - 1;
    }
}

const GR_TriVertex& GR_TriVertexList::GetVertex(int index) const noexcept {
    static const GR_TriVertex kNoVertex;
    if (!UT_ASSERT(index >= 0 && index < GetCount()))
        return kNoVertex;
    return m_vertices[index];
}
