// Intersection of whole paths by recursive halving of segment ranges.
//
// A range pair whose bounds (end points open or closed by the range's flags) do not intersect
// is dropped; otherwise each range of two or more segments is halved by index, the first half
// closing its end and the second half its start, and the pairs are visited second half first.
// Two single segments meet as curves with path parameters (t0 = first anchor). The ordered
// searches (next and previous intersection) live with the near-miss search, which they share.
#include "geometry/GR_BezierPathIntersection.h"

#include "geometry/GR_CurveIntersection.h"
#include "geometry/detail/segment_ranges.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <span>

using namespace geometry_detail;

namespace {

// Whether every point of the path's segment (those GetSegment gives its curve) lies beyond
// one side of the box, so that the segment's box misses the box whatever its edges. A NaN
// coordinate lies beyond no side.
bool segmentLiesBeyond(const GR_BezierPath2d& a, int segment, const GR_BoundingBox& box) {
    const std::span<const GR_BezierPath2d::StoredPoint> points = a.GetStoredPoints();
    if (points.empty() || box.IsEmpty()) return false;
    const unsigned first = a.GetAnchorIndex(segment);
    const unsigned end = a.GetAnchorIndex(segment + 1);
    const unsigned degree = std::min<unsigned>(end > first ? end - first : 0U, GR_Bezier2d::kMaxDegree);
    bool left = true;
    bool right = true;
    bool below = true;
    bool above = true;
    for (unsigned i = 0; i <= degree; ++i) {
        const GR_BezierPath2d::StoredPoint& p = points[std::min<std::size_t>(first + i, points.size() - 1)];
        const double x = p.x;
        const double y = p.y;
        left = left && x < box.GetXMin();
        right = right && x > box.GetXMax();
        below = below && y < box.GetYMin();
        above = above && y > box.GetYMax();
    }
    return left || right || below || above;
}

// The path's segment as the chord a curve of it has when it is a line (degree 1 or 0): the
// points GetSegment gives, both ends closed as in a curve made GR_Bezier2d(3, 1, 1).
std::optional<GR_Segment2d> lineOf(const GR_BezierPath2d& a, int segment) {
    const std::span<const GR_BezierPath2d::StoredPoint> points = a.GetStoredPoints();
    if (points.empty()) return std::nullopt;
    const unsigned first = a.GetAnchorIndex(segment);
    const unsigned end = a.GetAnchorIndex(segment + 1);
    const unsigned degree = std::min<unsigned>(end > first ? end - first : 0U, GR_Bezier2d::kMaxDegree);
    if (degree > 1) return std::nullopt;
    const GR_BezierPath2d::StoredPoint& p = points[std::min<std::size_t>(first, points.size() - 1)];
    const GR_BezierPath2d::StoredPoint& q = points[std::min<std::size_t>(first + degree, points.size() - 1)];
    return GR_Segment2d(GR_Point2d(p.x, p.y), 1, GR_Point2d(q.x, q.y), 1);
}

// What GR_IntersectSegment of a curve gives for a line of segment index i: a flat piece from
// the start, its box tried against the segment's, the chords' meetings with the parameter
// mapped onto [i, i + 1].
int intersectLine(const GR_Segment2d& line, int i, const GR_Segment2d& segment, const GR_BoundingBox& segmentBox,
                  GR_PathIntersectionList& records) {
    if (!line.GetBoundingBox().Intersects(segmentBox)) return 0;
    GR_PathIntersection first;
    GR_PathIntersection second;
    const int n = line.GetIntersections(segment, first, second);
    const auto t0 = static_cast<double>(i);
    const auto t1 = static_cast<double>(i + 1);
    for (int k = 0; k < n; ++k) {
        GR_PathIntersection& r = k == 0 ? first : second;
        r.a.parameter = (1.0 - r.a.parameter) * t0 + r.a.parameter * t1;
        records.push_back(r);
    }
    return n;
}

int intersectRanges(const GR_BezierPath2d& a, const GR_BezierPath2d& b, const GR_SegmentRange& ra,
                    const GR_SegmentRange& rb, GR_PathIntersectionList& records) {
    if (!a.GetRangeBoundingBox(ra).Intersects(b.GetRangeBoundingBox(rb))) return 0;
    const bool splitA = !isSingleSegment(ra);
    const bool splitB = !isSingleSegment(rb);
    if (!splitA && !splitB) {
        GR_Bezier2d curveA;
        GR_Bezier2d curveB;
        a.GetRangeSegment(ra, curveA);
        b.GetRangeSegment(rb, curveB);
        return GR_IntersectCurve(curveA, curveB, records);
    }
    GR_SegmentRange a1 = ra;
    GR_SegmentRange a2 = ra;
    GR_SegmentRange b1 = rb;
    GR_SegmentRange b2 = rb;
    if (splitA) splitRange(ra, a1, a2);
    if (splitB) splitRange(rb, b1, b2);
    // Sequenced one by one: the visiting order fixes the order of the records.
    int count = 0;
    if (splitA && splitB) {
        count += intersectRanges(a, b, a2, b2, records);
        count += intersectRanges(a, b, a1, b2, records);
        count += intersectRanges(a, b, a2, b1, records);
        count += intersectRanges(a, b, a1, b1, records);
    } else if (splitA) {
        count += intersectRanges(a, b, a2, rb, records);
        count += intersectRanges(a, b, a1, rb, records);
    } else {
        count += intersectRanges(a, b, ra, b2, records);
        count += intersectRanges(a, b, ra, b1, records);
    }
    return count;
}

int intersectSelf(const GR_BezierPath2d& a, const GR_SegmentRange& range, GR_PathIntersectionList& records) {
    if (isSingleSegment(range)) {
        GR_Bezier2d curve;
        a.GetRangeSegment(range, curve);
        return GR_IntersectSelf(curve, records);
    }
    // The second half's start is open so that the anchor shared by the halves is not a crossing.
    GR_SegmentRange first;
    GR_SegmentRange second;
    splitRange(range, first, second, 0);
    const int across = intersectRanges(a, a, first, second, records);
    const int inSecond = intersectSelf(a, second, records);
    return across + inSecond + intersectSelf(a, first, records);
}

bool hasSegmentsToMeet(const GR_BezierPath2d& a, const GR_BezierPath2d& b) {
    return a.GetAnchorCount() >= 2 && b.GetSegmentCount() >= 1;
}

} // namespace

int GR_IntersectRanges(const GR_BezierPath2d& a, const GR_BezierPath2d& b, const GR_SegmentRange& ra,
                       const GR_SegmentRange& rb, GR_PathIntersectionList& records) {
    if (!isValidRange(a, ra) || !isValidRange(b, rb)) return 0;
    return intersectRanges(a, b, ra, rb, records);
}

int GR_IntersectSelf(const GR_BezierPath2d& a, const GR_SegmentRange& range, GR_PathIntersectionList& records) {
    if (!isValidRange(a, range)) return 0;
    return intersectSelf(a, range, records);
}

int GR_IntersectPath(const GR_BezierPath2d& a, const GR_BezierPath2d& b, bool sharedEnds,
                     GR_PathIntersectionList& records) {
    if (!hasSegmentsToMeet(a, b)) return 0;
    GR_SegmentRange ra = wholeRange(a);
    const GR_SegmentRange rb = wholeRange(b);
    if (!sharedEnds) {
        const GR_Point2d bFirst = b.GetFirstPoint();
        const GR_Point2d bLast = b.GetLastPoint();
        if (a.GetFirstPoint() == bFirst || a.GetFirstPoint() == bLast) ra.startClosed = 0;
        if (a.GetLastPoint() == bFirst || a.GetLastPoint() == bLast) ra.endClosed = 0;
    }
    return intersectRanges(a, b, ra, rb, records);
}

bool GR_IntersectsPath(const GR_BezierPath2d& a, const GR_BezierPath2d& b, bool sharedEnds) {
    GR_PathIntersectionList records;
    return GR_IntersectPath(a, b, sharedEnds, records) > 0;
}

int GR_IntersectSegment(const GR_BezierPath2d& a, const GR_Segment2d& segment, GR_PathIntersectionList& records) {
    int count = 0;
    const GR_BoundingBox segmentBox = segment.GetBoundingBox();
    GR_Bezier2d curve(3, 1, 1);
    for (int i = 0; i < a.GetSegmentCount(); ++i) {
        // A segment whose box misses the segment's meets it nowhere.
        if (segmentLiesBeyond(a, i, segmentBox)) continue;
        if (const std::optional<GR_Segment2d> line = lineOf(a, i)) {
            count += intersectLine(*line, i, segment, segmentBox, records);
            continue;
        }
        a.GetSegment(i, curve);
        curve.SetInterval(i, i + 1);
        count += GR_IntersectSegment(curve, segment, records);
    }
    return count;
}

bool GR_HitsSegment(const GR_BezierPath2d& a, const GR_Segment2d& segment) {
    GR_Bezier2d curve(3, 1, 1);
    for (int i = 0; i < a.GetSegmentCount(); ++i) {
        a.GetSegment(i, curve);
        curve.SetInterval(i, i + 1);
        if (GR_HitsSegment(curve, segment)) return true;
    }
    return false;
}

int GR_GetCrossingNumber(const GR_BezierPath2d& a, const GR_Segment2d& ray, bool& touched,
                         double& nearestRayParameter) {
    touched = false;
    int sum = 0;
    const GR_BoundingBox rayBox = ray.GetBoundingBox();
    GR_Bezier2d curve(3, 1, 1);
    for (int i = 0; i < a.GetSegmentCount(); ++i) {
        // A segment whose box misses the ray's crosses and touches nothing.
        if (segmentLiesBeyond(a, i, rayBox)) continue;
        a.GetSegment(i, curve);
        curve.SetInterval(i, i + 1);
        bool touchedHere = false;
        sum += GR_GetCrossingNumber(curve, ray, touchedHere, nearestRayParameter);
        touched = touched || touchedHere;
    }
    return sum;
}

bool GR_FindNearestPoint(const GR_BezierPath2d& a, GR_Point2d q, double& limit, double& parameter) {
    if (a.GetAnchorCount() < 2 || !(a.GetBoundingBox().GetDistanceSquared(q) < limit)) return false;
    bool found = false;
    for (int i = 0; i < a.GetSegmentCount(); ++i) {
        GR_Bezier2d curve(3, 1, 1);
        a.GetSegment(i, curve);
        double t = 0.0;
        if (GR_FindNearestPoint(curve, q, limit, t)) {
            parameter = i + t;
            found = true;
        }
    }
    return found;
}

bool GR_ContainsPoint(const GR_BezierPath2d& a, GR_Point2d p, bool winding) {
    if (a.GetPointCount() == 0) return false;
    const GR_BoundingBox box = a.GetBoundingBox();
    if (!box.Contains(p)) return false;
    // A ray to the right, past the box by one unit.
    const GR_Segment2d ray(p, 1, GR_Point2d(p.x + box.GetWidth() + 1.0, p.y), 1);
    bool touched = false;
    double nearest = std::numeric_limits<double>::max();
    const int n = GR_GetCrossingNumber(a, ray, touched, nearest);
    if (winding) return n != 0 && n % 4 == 0;
    return n % 8 == 4 || n % 8 == -4;
}

bool GR_IsInsidePath(const GR_BezierPath2d& a, const GR_BezierPath2d& b, bool winding) {
    if (a.GetPointCount() == 0 || b.GetPointCount() == 0) return false;
    return b.GetBoundingBox().Encloses(a.GetAnchorBoundingBox()) && GR_ContainsPoint(b, a.GetFirstPoint(), winding) &&
           !GR_IntersectsPath(a, b, true);
}

bool GR_IsOutsidePath(const GR_BezierPath2d& a, const GR_BezierPath2d& b, bool winding) {
    if (a.GetPointCount() == 0 || b.GetPointCount() == 0) return false;
    if (!a.GetBoundingBox().Intersects(b.GetBoundingBox())) return true;
    if (GR_ContainsPoint(b, a.GetFirstPoint(), winding)) return false;
    return !GR_IntersectsPath(a, b, true);
}

int GR_BezierPath2d::FindSelfCrossings(int closedTest, GR_PathIntersectionList& records) const {
    if (GetAnchorCount() < 2) return 0;
    GR_SegmentRange range;
    range.firstAnchor = 0;
    range.lastAnchor = static_cast<std::uint16_t>(GetSegmentCount());
    // The start stays closed, so the point where a closed path returns is met only once.
    if (closedTest == 0 && GetFirstPoint() == GetLastPoint()) range.endClosed = 0;
    return GR_IntersectSelf(*this, range, records);
}
