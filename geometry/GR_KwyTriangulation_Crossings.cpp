// Crossing removal of the contour triangulator: passes of a sweep that cut ring edges at every
// crossing until the rings meet only at shared vertices. See GR_KwyTriangulation.cpp for the
// whole method and its limits.

#include "geometry/GR_KwyTriangulation.h"

#include "geometry/detail/triActiveEdges.h"
#include "geometry/detail/triSweepOrder.h"
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Passes after which crossing removal gives up: snapped crossing points can make new
// crossings, but a real drawing settles in two or three passes; more means input that does
// not settle, and the sweep runs on the rings as they are.
constexpr int kMaxCrossingPasses = 20;
// Columns of the active-edge index: about two per square root of the vertex count keeps both
// the columns an edge spans and the edges per column small for drawings' fills.
constexpr double kColumnsPerRootVertex = 2.0;
constexpr int kMaxColumns = 4096;
// Up to this many vertices a pass keeps its few active edges in one plain list.
constexpr int kSmallPassVertices = 64;
// From this many cuts, and no more than kVerticesPerCountedCut vertices per cut, the cuts are
// sorted by counting (see SortCrossings): below, or for a few cuts in a large fill, a
// comparison sort costs less than a count per vertex.
constexpr std::size_t kCountingSortCrossings = 1024;
constexpr std::size_t kVerticesPerCountedCut = 16;
// Runs of cuts with one upper vertex up to this long are ordered by insertion.
constexpr std::size_t kInsertionSortCrossings = 16;

// One meeting of active edge A with new edge B: the parameter and point on each side.
struct SegmentMeeting {
    double tA = 0.0;
    GR_Point2d onA;
    double tB = 0.0;
    GR_Point2d onB;
};

[[nodiscard]] double clampUnit(double t) noexcept {
    return t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
}

// The meetings of two segments with both ends closed, by the rule of GR_Segment2d's
// GetIntersections: one for a crossing, two for the ends of a collinear overlap (in A's
// order), none for degenerate, apart or parallel segments. Parameters are decided by
// comparing numerators with the positive denominator, so a crossing at an end is exact.
// Written out here because it runs for every pair of active edges; A and B are anything with
// the ends p0 and p1.
template <class A, class B>
int meetSegments(const A& a, const B& b, SegmentMeeting out[2]) noexcept {
    const GR_Point2d dA = a.p1 - a.p0;
    const GR_Point2d dB = b.p1 - b.p0;
    const GR_Point2d w = a.p0 - b.p0;
    double d = triCross(dA, dB);
    if (d != 0.0) {
        double nA = triCross(dB, w);
        double nB = triCross(dA, w);
        if (d < 0.0) {
            d = -d;
            nA = -nA;
            nB = -nB;
        }
        if (nA < 0.0 || nA > d || nB < 0.0 || nB > d)
            return 0;
        out[0].tA = nA / d;
        out[0].tB = nB / d;
        out[0].onA = a.p0 + dA * out[0].tA;
        out[0].onB = b.p0 + dB * out[0].tB;
        return 1;
    }
    if (dA.IsZero() || dB.IsZero())
        return 0;
    if (triCross(dB, w) != 0.0 || triCross(dA, w) != 0.0)
        return 0;
    const double length = dA.DotProduct(dA);
    const double m = dA.DotProduct(b.p0 - a.p0);
    const double o = dA.DotProduct(b.p1 - a.p0);
    if ((m < 0.0 && o < 0.0) || (m > length && o > length))
        return 0;
    double u = m / length;
    double v = o / length;
    if (u > v)
        std::swap(u, v);
    const double lengthB = dB.DotProduct(dB);
    out[0].tA = clampUnit(u);
    out[0].tB = clampUnit(dB.DotProduct(a.p0 - b.p0) / lengthB);
    out[1].tA = clampUnit(v);
    out[1].tB = clampUnit(dB.DotProduct(a.p1 - b.p0) / lengthB);
    for (int i = 0; i < 2; ++i) {
        out[i].onA = a.p0 + dA * out[i].tA;
        out[i].onB = b.p0 + dB * out[i].tB;
    }
    return 2;
}

}  // namespace

bool GR_TriCrossing::operator<(const GR_TriCrossing& o) const noexcept {
    if (first != o.first)
        return first < o.first;
    if (second != o.second)
        return second < o.second;
    if (t != o.t)
        return t < o.t;
    if (x != o.x)
        return x < o.x;
    return y < o.y;
}

void GR_KwyTriangulation::RemoveCrossings() {
    int pass = 0;
    for (;;) {
        m_crossings.clear();
        m_vertices.LinkSweepOrder();
        const int count = m_vertices.GetCount();
        m_smallCrossingPass = count <= kSmallPassVertices;
        if (m_smallCrossingPass) {
            m_smallActive.clear();
        } else {
            // Every vertex's endingEdge is -1 here: new vertices start so, and a pass retires
            // each edge it lists at the edge's lower vertex, which comes later in sweep order.
            const double minX = m_vertices.GetBounds().minX;
            const double maxX = m_vertices.GetBounds().maxX;
            const int columns = std::clamp(
                static_cast<int>(kColumnsPerRootVertex * std::sqrt(static_cast<double>(count))), 1, kMaxColumns);
            m_activeSegments->reset(minX, maxX, count, columns);
        }

        const std::vector<std::int32_t>& order = m_vertices.m_order;
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (i + 2 * GR_TriVertexList::kPrefetchAhead < order.size())
                m_vertices.PrefetchVertex(order[i + 2 * GR_TriVertexList::kPrefetchAhead]);
            if (i + GR_TriVertexList::kPrefetchAhead < order.size())
                m_vertices.PrefetchRing(order[i + GR_TriVertexList::kPrefetchAhead]);
            const std::int32_t v = order[i];
            const GR_Point2d at = Pt(v);
            // Edges ending at this point leave the sweep line. They all end at vertices of
            // the run of vertices at this point, which the run's first vertex retires.
            if (!Vx(v).coincident) {
                RetireSegmentsEndingAt(v);
            } else if (m_vertices.SweepPrev(v) == -1 || Pt(m_vertices.SweepPrev(v)) != at) {
                for (std::int32_t u = v; u != -1 && Pt(u) == at; u = m_vertices.SweepNext(u))
                    RetireSegmentsEndingAt(u);
            }
            const std::int32_t prev = Vx(v).ringPrev;
            const std::int32_t next = Vx(v).ringNext;
            // A two-vertex ring has one edge, seen from both ends: it is inserted once.
            const std::int32_t neighbours[2] = {prev, next == prev ? -1 : next};
            for (const std::int32_t n : neighbours) {
                if (n < 0)
                    continue;
                const GR_Point2d other = Pt(n);
                if (triPrecedes(at, other) || at == other)
                    InsertSegment(v, n);
            }
        }

        const bool found = !m_crossings.empty();
        if (found) {
            SortCrossings(static_cast<std::size_t>(count));
            m_crossings.erase(std::unique(m_crossings.begin(), m_crossings.end()), m_crossings.end());
            std::int32_t lastFirst = -1;
            std::int32_t lastSecond = -1;
            std::int32_t lastResult = -1;
            // The cuts are sorted by the edge's upper vertex, rising through memory but too
            // sparsely in a large fill for the processor to follow: the records of the edges
            // ahead are asked for.
            for (std::size_t k = 0; k < m_crossings.size(); ++k) {
                if (k + GR_TriVertexList::kPrefetchAhead < m_crossings.size()) {
                    const GR_TriCrossing& ahead = m_crossings[k + GR_TriVertexList::kPrefetchAhead];
                    m_vertices.PrefetchVertex(ahead.first);
                    m_vertices.PrefetchVertex(ahead.second);
                }
                const GR_TriCrossing& crossing = m_crossings[k];
                std::int32_t start = lastResult;
                if (crossing.first != lastFirst || crossing.second != lastSecond || lastResult == -1) {
                    start = crossing.first;
                    lastFirst = crossing.first;
                }
                lastSecond = crossing.second;
                lastResult = BreakSegment(start, crossing.second, {crossing.x, crossing.y});
            }
        }
        ++pass;
        if (pass > kMaxCrossingPasses) {
            std::fputs("Warning.... infinite loop detected in triangulation.", stdout);
            std::fflush(stdout);
            break;
        }
        if (!found)
            break;
    }
    m_crossingPassCount = pass;
    m_crossingsSettled = m_crossings.empty();
    m_crossings.clear();
}

void GR_KwyTriangulation::SortCrossings(std::size_t vertexCount) {
    // Cuts that neither precedes are equal in every field (t and the snapped point are never
    // a signed zero or not a number), so any sort gives the same list. A large fill's cuts
    // are spread over its vertices: counted by upper vertex into place, each run of one upper
    // vertex (the cuts of its at most two edges, a few) is then ordered by comparison.
    std::vector<GR_TriCrossing>& cuts = m_crossings;
    const std::size_t count = cuts.size();
    if (count < kCountingSortCrossings || vertexCount > kVerticesPerCountedCut * count) {
        std::sort(cuts.begin(), cuts.end());
        return;
    }
    std::vector<std::uint32_t>& starts = m_crossingStarts;
    starts.assign(vertexCount + 1, 0);
    for (const GR_TriCrossing& cut : cuts)
        ++starts[static_cast<std::size_t>(cut.first) + 1];
    for (std::size_t v = 1; v <= vertexCount; ++v)
        starts[v] += starts[v - 1];
    m_crossingBuffer.resize(count);
    for (const GR_TriCrossing& cut : cuts)
        m_crossingBuffer[starts[static_cast<std::size_t>(cut.first)]++] = cut;
    cuts.swap(m_crossingBuffer);
    for (std::size_t begin = 0; begin < count;) {
        std::size_t end = begin + 1;
        while (end < count && cuts[end].first == cuts[begin].first)
            ++end;
        if (end - begin > kInsertionSortCrossings) {
            std::sort(cuts.begin() + static_cast<std::ptrdiff_t>(begin), cuts.begin() + static_cast<std::ptrdiff_t>(end));
        } else {
            for (std::size_t i = begin + 1; i < end; ++i) {
                const GR_TriCrossing cut = cuts[i];
                std::size_t j = i;
                for (; j > begin && cut < cuts[j - 1]; --j)
                    cuts[j] = cuts[j - 1];
                cuts[j] = cut;
            }
        }
        begin = end;
    }
}

void GR_KwyTriangulation::InsertSegment(std::int32_t upper, std::int32_t lower) {
    GR_TriSegment s;
    s.p0 = Pt(upper);
    s.p1 = Pt(lower);
    s.first = upper;
    s.second = lower;
    // A zero-length edge meets nothing.
    if (s.p0 == s.p1)
        return;
    // Every active edge spans the sweep line, as does s, so their y ranges always overlap:
    // only the x ranges can tell them apart cheaply.
    const double sMinX = std::min(s.p0.x, s.p1.x);
    const double sMaxX = std::max(s.p0.x, s.p1.x);
    const auto meet = [&](const auto& c) {
        SegmentMeeting meetings[2];
        const int found = meetSegments(c, s, meetings);
        for (int i = 0; i < found; ++i) {
            const SegmentMeeting& m = meetings[i];
            if (m.tA > 0.0 && m.tA < 1.0)
                AddCrossing(c.first, c.second, m.tA, m.onA.Snapped());
            if (m.tB > 0.0 && m.tB < 1.0)
                AddCrossing(upper, lower, m.tB, m.onB.Snapped());
        }
    };
    // The cuts are sorted before they are applied, so the order in which the active edges
    // are met does not matter.
    if (m_smallCrossingPass) {
        for (const GR_TriSegment& c : m_smallActive)
            if (!((c.p0.x < sMinX && c.p1.x < sMinX) || (c.p0.x > sMaxX && c.p1.x > sMaxX)))
                meet(c);
        m_smallActive.push_back(s);
        return;
    }
    m_activeSegments->meetAndAdd(s, sMinX, sMaxX, Vx(lower).endingEdge, meet);
}

void GR_KwyTriangulation::RetireSegmentsEndingAt(std::int32_t vertex) {
    if (m_smallCrossingPass)
        std::erase_if(m_smallActive, [vertex](const GR_TriSegment& c) { return c.second == vertex; });
    else
        m_activeSegments->removeEndingAt(Vx(vertex).endingEdge);
}

void GR_KwyTriangulation::AddCrossing(std::int32_t first, std::int32_t second, double t, GR_Point2d point) {
    // Repeats are removed after sorting, which leaves the same list as refusing them here.
    m_crossings.push_back({first, second, t, point.x, point.y});
}

std::int32_t GR_KwyTriangulation::BreakSegment(std::int32_t a, std::int32_t b, GR_Point2d point) {
    if (point == Pt(a) || point == Pt(b))
        return -1;
    const std::int32_t n = m_vertices.GetCount();
    const bool bBeforeA = Vx(a).ringPrev == b;
    if (!bBeforeA && Vx(a).ringNext != b)
        return -1;
    // A contour of its own for AddVertex: never dropped as a repeat, never ring-linked there.
    m_vertices.BeginContour();
    m_vertices.AddVertex(point);
    if (m_vertices.GetCount() != n + 1) {
        std::fputs("KwyTriangulation::BreakSegment error\n", stdout);
        return -1;
    }
    if (bBeforeA) {
        Vx(n).ringNext = a;
        Vx(n).ringPrev = b;
        Vx(b).ringNext = n;
        Vx(a).ringPrev = n;
    } else {
        Vx(n).ringPrev = a;
        Vx(n).ringNext = b;
        Vx(b).ringPrev = n;
        Vx(a).ringNext = n;
    }
    ++m_addedVertexCount;
    return n;
}
