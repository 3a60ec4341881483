// Ordered intersection searches, exact and near-miss.
//
// Both searches walk the same recursion as the plain intersection (segment ranges halved by
// index, then curve pieces halved at 0.5 down to flat chords) but keep the best candidate so
// far and prune everything that cannot improve it: a piece of A that lies wholly at or before
// the current parameter, or wholly beyond the best one (mirrored for the backward search), is
// dropped before its bounds are looked at. So only the neighbourhood of the answer is refined.
//
// At two flat chords the exact search takes their meeting (GR_Segment2d::GetIntersections,
// end flags honoured); the near search takes their closest approach within the gap
// (GR_Segment2d::GetClosestApproach) and grows A's bounds by the gap when pruning. A record
// that falls on a chord end is recomputed on the whole curve (and at an anchor on the whole
// path) so that it carries the directions of both pieces that meet there. A candidate replaces
// the best when it ranks before it (GR_PathIntersection::IsBeforeNext / IsBeforePrevious) and
// the gap test accepts it.
#include "geometry/GR_NearIntersection.h"

#include "geometry/GR_BezierPathIntersection.h"
#include "geometry/GR_CurveIntersection.h"
#include "geometry/detail/curve_pieces.h"
#include "geometry/detail/segment_ranges.h"

#include <algorithm>
#include <array>

using namespace geometry_detail;

bool GR_GapTest::Accept(GR_PathIntersection& /*candidate*/) { return true; }

namespace {

struct SearchSettings {
    bool forward = true;
    bool nearMiss = false;  // closest approach within the gap instead of exact meetings
    double gap = 0.0;
    GR_GapTest* test = nullptr;
};

bool ranksBefore(const GR_PathIntersection& r, const GR_PathIntersection& best, bool forward) {
    return forward ? r.IsBeforeNext(best) : r.IsBeforePrevious(best);
}

// Searches every pair of halves of a and b (a piece that is not split stands for itself), the
// half of A nearer to the current point first; true when any pair found a better candidate.
template <class Piece, class Split, class Step>
bool searchHalves(const Piece& a, const Piece& b, bool splitA, bool splitB, bool forward, Split split, Step step) {
    Piece a1 = a;
    Piece a2 = a;
    Piece b1 = b;
    Piece b2 = b;
    if (splitA) split(a, a1, a2);
    if (splitB) split(b, b1, b2);
    const Piece& nearA = forward ? a1 : a2;
    const Piece& farA = forward ? a2 : a1;
    bool found = false;
    if (splitA && splitB) {
        found |= step(nearA, b1);
        found |= step(nearA, b2);
        found |= step(farA, b1);
        found |= step(farA, b2);
    } else if (splitA) {
        found |= step(nearA, b);
        found |= step(farA, b);
    } else {
        found |= step(a, b1);
        found |= step(a, b2);
    }
    return found;
}

// Search over two curves; the best so far lives in the object.
class CurveSearch {
public:
    CurveSearch(const GR_Bezier2d& a, const GR_Bezier2d& b, double current, const GR_PathIntersection& best,
                const SearchSettings& settings)
        : m_a(a), m_b(b), m_settings(settings), m_gapSquared(settings.gap * settings.gap), m_current(current),
          m_best(best) {}

    bool Run() {
        if (Prunes(m_a) || !BoundsMeet(m_a, m_b)) return false;
        m_current = m_settings.forward ? std::max(m_current, m_a.GetT0()) : std::min(m_current, m_a.GetT1());
        return Step(m_a, m_b);
    }

    [[nodiscard]] const GR_PathIntersection& GetBest() const { return m_best; }

private:
    // Whether the piece of A lies wholly outside the interval between current and best.
    [[nodiscard]] bool Prunes(const GR_Bezier2d& pieceA) const {
        const double bound = m_best.a.parameter;
        if (m_settings.forward) return pieceA.GetT1() <= m_current || pieceA.GetT0() > bound;
        return pieceA.GetT0() >= m_current || pieceA.GetT1() < bound;
    }

    [[nodiscard]] bool BoundsMeet(const GR_Bezier2d& pieceA, const GR_Bezier2d& pieceB) const {
        GR_BoundingBox box = pieceA.CopyBoundingBox();
        if (m_settings.nearMiss) box.Inflate(m_settings.gap);
        return box.Intersects(pieceB.GetBoundingBox());
    }

    [[nodiscard]] bool Considers(double p) const {
        const double bound = m_best.a.parameter;
        if (m_settings.forward) return m_current < p && p <= bound;
        return bound <= p && p < m_current;
    }

    bool Step(const GR_Bezier2d& pa, const GR_Bezier2d& pb) {
        if (Prunes(pa) || !BoundsMeet(pa, pb)) return false;
        const bool splitA = !isFlat(pa);
        const bool splitB = !isFlat(pb);
        if (!splitA && !splitB) return Leaf(pa, pb);
        return searchHalves(
            pa, pb, splitA, splitB, m_settings.forward,
            [](const GR_Bezier2d& c, GR_Bezier2d& left, GR_Bezier2d& right) { halve(c, left, right); },
            [this](const GR_Bezier2d& a, const GR_Bezier2d& b) { return Step(a, b); });
    }

    bool Leaf(const GR_Bezier2d& pa, const GR_Bezier2d& pb) {
        std::array<GR_PathIntersection, 2> records;
        const GR_Segment2d chordA = chordOf(pa);
        const GR_Segment2d chordB = chordOf(pb);
        const int n = m_settings.nearMiss ? chordA.GetClosestApproach(chordB, m_gapSquared, records[0], records[1])
                                          : chordA.GetIntersections(chordB, records[0], records[1]);
        bool found = false;
        for (int i = 0; i < n; ++i) {
            GR_PathIntersection& r = records[static_cast<std::size_t>(i)];
            const double chordParameterA = r.a.parameter;
            const double chordParameterB = r.b.parameter;
            r.a.parameter = toPieceParameter(chordParameterA, pa);
            r.b.parameter = toPieceParameter(chordParameterB, pb);
            if (!Considers(r.a.parameter)) continue;
            // At a chord end the directions come from the whole curve.
            if (chordParameterA == 0.0 || chordParameterA == 1.0) m_a.GetPathPointAt(r.a.parameter, r.a);
            if (chordParameterB == 0.0 || chordParameterB == 1.0) m_b.GetPathPointAt(r.b.parameter, r.b);
            if (ranksBefore(r, m_best, m_settings.forward) && m_settings.test->Accept(r)) {
                m_best = r;
                found = true;
            }
        }
        return found;
    }

    const GR_Bezier2d& m_a;
    const GR_Bezier2d& m_b;
    SearchSettings m_settings;
    double m_gapSquared = 0.0;
    double m_current = 0.0;
    GR_PathIntersection m_best;
};

// Search over two paths; the best so far lives in the object.
class PathSearch {
public:
    PathSearch(const GR_BezierPath2d& a, const GR_BezierPath2d& b, double current, const GR_PathIntersection& best,
               const SearchSettings& settings)
        : m_a(a), m_b(b), m_settings(settings), m_current(current), m_best(best),
          m_leastPathDistance(2.0 * settings.gap), m_samePath(settings.nearMiss && a == b) {}

    bool Run() {
        if (m_a.GetAnchorCount() < 2 || m_b.GetSegmentCount() < 1) return false;
        return Step(wholeRange(m_a), wholeRange(m_b));
    }

    [[nodiscard]] const GR_PathIntersection& GetBest() const { return m_best; }

private:
    [[nodiscard]] bool Prunes(const GR_SegmentRange& ra) const {
        const double bound = m_best.a.parameter;
        if (m_settings.forward) return ra.lastAnchor <= m_current || ra.firstAnchor > bound;
        return ra.firstAnchor >= m_current || ra.lastAnchor < bound;
    }

    [[nodiscard]] bool BoundsMeet(const GR_SegmentRange& ra, const GR_SegmentRange& rb) const {
        GR_BoundingBox box = m_a.GetRangeBoundingBox(ra);
        if (m_settings.nearMiss) box.Inflate(m_settings.gap);
        return box.Intersects(m_b.GetRangeBoundingBox(rb));
    }

    bool Step(const GR_SegmentRange& ra, const GR_SegmentRange& rb) {
        if (Prunes(ra) || !BoundsMeet(ra, rb)) return false;
        const bool splitA = !isSingleSegment(ra);
        const bool splitB = !isSingleSegment(rb);
        if (!splitA && !splitB) return Leaf(ra, rb);
        return searchHalves(
            ra, rb, splitA, splitB, m_settings.forward,
            [](const GR_SegmentRange& r, GR_SegmentRange& first, GR_SegmentRange& second) {
                splitRange(r, first, second);
            },
            [this](const GR_SegmentRange& a, const GR_SegmentRange& b) { return Step(a, b); });
    }

    bool Leaf(const GR_SegmentRange& ra, const GR_SegmentRange& rb) {
        // Parts of one path that lie close together along it do not count as near misses.
        if (m_samePath && GR_GetAnchorDistance(m_a, ra, rb, m_anchorDistances) <= m_leastPathDistance) return false;
        GR_Bezier2d curveA;
        GR_Bezier2d curveB;
        m_a.GetRangeSegment(ra, curveA);
        m_b.GetRangeSegment(rb, curveB);
        CurveSearch search(curveA, curveB, m_current, m_best, m_settings);
        if (!search.Run()) return false;
        GR_PathIntersection candidate = search.GetBest();
        // At an anchor the record carries the directions of both segments that meet there.
        if (GR_Point2d::IsInteger(candidate.a.parameter)) m_a.GetPathPointAt(candidate.a.parameter, candidate.a);
        if (GR_Point2d::IsInteger(candidate.b.parameter) && !(candidate.gap > 0.0))
            m_b.GetPathPointAt(candidate.b.parameter, candidate.b);
        if (!ranksBefore(candidate, m_best, m_settings.forward)) return false;
        m_best = candidate;
        return true;
    }

    const GR_BezierPath2d& m_a;
    const GR_BezierPath2d& m_b;
    SearchSettings m_settings;
    double m_current = 0.0;
    GR_PathIntersection m_best;
    double m_leastPathDistance = 0.0;
    bool m_samePath = false;
    std::vector<double> m_anchorDistances;  // built on the first self-search leaf
};

template <class Search, class Geometry>
bool runSearch(const Geometry& a, const Geometry& b, const GR_PathIntersection& current, GR_PathIntersection& best,
               const SearchSettings& settings) {
    Search search(a, b, current.a.parameter, best, settings);
    if (!search.Run()) return false;
    best = search.GetBest();
    return true;
}

SearchSettings exactSettings(bool forward, GR_GapTest& acceptAll) { return {forward, false, 0.0, &acceptAll}; }

SearchSettings nearSettings(bool forward, double gap, GR_GapTest& test) { return {forward, true, gap, &test}; }

} // namespace

bool GR_FindNextIntersection(const GR_Bezier2d& a, const GR_Bezier2d& b, const GR_PathIntersection& current,
                             GR_PathIntersection& best) {
    GR_GapTest acceptAll;
    return runSearch<CurveSearch>(a, b, current, best, exactSettings(true, acceptAll));
}

bool GR_FindPreviousIntersection(const GR_Bezier2d& a, const GR_Bezier2d& b, const GR_PathIntersection& current,
                                 GR_PathIntersection& best) {
    GR_GapTest acceptAll;
    return runSearch<CurveSearch>(a, b, current, best, exactSettings(false, acceptAll));
}

bool GR_FindNextIntersection(const GR_BezierPath2d& a, const GR_BezierPath2d& b, const GR_PathIntersection& current,
                             GR_PathIntersection& best) {
    GR_GapTest acceptAll;
    return runSearch<PathSearch>(a, b, current, best, exactSettings(true, acceptAll));
}

bool GR_FindPreviousIntersection(const GR_BezierPath2d& a, const GR_BezierPath2d& b,
                                 const GR_PathIntersection& current, GR_PathIntersection& best) {
    GR_GapTest acceptAll;
    return runSearch<PathSearch>(a, b, current, best, exactSettings(false, acceptAll));
}

bool GR_FindNextNearIntersection(const GR_BezierPath2d& a, const GR_BezierPath2d& b,
                                 const GR_PathIntersection& current, double gap, GR_GapTest& test,
                                 GR_PathIntersection& best) {
    return runSearch<PathSearch>(a, b, current, best, nearSettings(true, gap, test));
}

bool GR_FindPreviousNearIntersection(const GR_BezierPath2d& a, const GR_BezierPath2d& b,
                                     const GR_PathIntersection& current, double gap, GR_GapTest& test,
                                     GR_PathIntersection& best) {
    return runSearch<PathSearch>(a, b, current, best, nearSettings(false, gap, test));
}

bool GR_FindNextNearIntersection(const GR_Bezier2d& a, const GR_Bezier2d& b, const GR_PathIntersection& current,
                                 double gap, GR_GapTest& test, GR_PathIntersection& best) {
    return runSearch<CurveSearch>(a, b, current, best, nearSettings(true, gap, test));
}

bool GR_FindPreviousNearIntersection(const GR_Bezier2d& a, const GR_Bezier2d& b,
                                     const GR_PathIntersection& current, double gap, GR_GapTest& test,
                                     GR_PathIntersection& best) {
    return runSearch<CurveSearch>(a, b, current, best, nearSettings(false, gap, test));
}

double GR_GetAnchorDistance(const GR_BezierPath2d& a, const GR_SegmentRange& ra, const GR_SegmentRange& rb,
                            std::vector<double>& anchorDistances) {
    const int anchorCount = a.GetAnchorCount();
    if (anchorDistances.empty() && anchorCount > 0) {
        // Control-polygon length from the start to each anchor.
        anchorDistances.reserve(static_cast<std::size_t>(anchorCount));
        double total = 0.0;
        int next = 0;
        for (int i = 0; i < a.GetPointCount() && next < anchorCount; ++i) {
            if (i > 0) total += a.GetPoint(i - 1).GetDistance(a.GetPoint(i));
            if (static_cast<int>(a.GetAnchorIndex(next)) == i) {
                anchorDistances.push_back(total);
                ++next;
            }
        }
    }
    auto entry = [&](int k) {
        return k < static_cast<int>(anchorDistances.size()) ? anchorDistances[static_cast<std::size_t>(k)] : 0.0;
    };
    if (ra.lastAnchor < rb.firstAnchor) return entry(rb.firstAnchor) - entry(ra.lastAnchor);
    if (rb.lastAnchor < ra.firstAnchor) return entry(ra.firstAnchor) - entry(rb.lastAnchor);
    return 0.0;
}
