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
    m_index.Clear();
    m_inIndex.clear();
    m_indexed = 0;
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
    // point), so a long walk is finished through the point index instead.
    if (precedes(c)) {
        for (int steps = 0; precedes(c) && m_vertices[c].sweepPrev != -1; ++steps) {
            if (steps == kShortWalk) {
                c = LastNotAfter(vertex.GetPoint());
                break;
            }
            c = m_vertices[c].sweepPrev;
        }
    } else {
        for (int steps = 0; m_vertices[c].sweepNext != -1 && !precedes(c) && !coincides(c); ++steps) {
            if (steps == kShortWalk) {
                c = FirstNotBefore(vertex.GetPoint());
                break;
            }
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

void GR_TriVertexList::UpdateIndex() {
    // Read again from the whole list, in sweep order, once it misses as many vertices as it
    // holds; vertices added in between enter it when a search walks over them.
    const std::int32_t count = GetCount();
    if (count - m_indexed <= m_indexed)
        return;
    m_index.Clear();
    m_inIndex.assign(static_cast<std::size_t>(count), 1);
    std::int32_t v = m_head;
    for (std::int32_t step = 0; step < count && v != -1; ++step) {
        const GR_TriVertex& at = m_vertices[static_cast<std::size_t>(v)];
        m_index.Append(at.x, at.y, v);
        v = at.sweepNext;
    }
    m_indexed = count;
}

void GR_TriVertexList::NoteWalkedOver(std::int32_t v) {
    const auto at = static_cast<std::size_t>(v);
    if (at >= m_inIndex.size())
        m_inIndex.resize(m_vertices.size(), 0);
    if (m_inIndex[at] == 0) {
        m_inIndex[at] = 1;
        m_index.Add(m_vertices[at].x, m_vertices[at].y, v);
    }
}

std::int32_t GR_TriVertexList::LastNotAfter(GR_Point2d p) {
    // From a vertex of the index at or before p (or the head) towards the tail, to the last
    // vertex at or before p.
    UpdateIndex();
    std::int32_t c = m_index.LastNotAfter(p.x, p.y);
    if (c < 0)
        c = m_head;
    if (triPrecedes(p.x, p.y, m_vertices[c].x, m_vertices[c].y))
        return c;
    for (std::int32_t next = m_vertices[c].sweepNext;
         next != -1 && !triPrecedes(p.x, p.y, m_vertices[next].x, m_vertices[next].y);
         next = m_vertices[c].sweepNext) {
        c = next;
        NoteWalkedOver(c);
    }
    return c;
}

std::int32_t GR_TriVertexList::FirstNotBefore(GR_Point2d p) {
    // From a vertex of the index at or after p (or the tail) towards the head, to the first
    // vertex at or after p.
    UpdateIndex();
    std::int32_t c = m_index.FirstNotBefore(p.x, p.y);
    if (c < 0)
        c = m_tail;
    if (triPrecedes(m_vertices[c].x, m_vertices[c].y, p.x, p.y))
        return c;
    for (std::int32_t prev = m_vertices[c].sweepPrev;
         prev != -1 && !triPrecedes(m_vertices[prev].x, m_vertices[prev].y, p.x, p.y);
         prev = m_vertices[c].sweepPrev) {
        c = prev;
        NoteWalkedOver(c);
    }
    return c;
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
