// Intersection of single curves by recursive halving.
//
// A pair of pieces whose bounds (open and closed edges honoured) do not intersect is dropped.
// Otherwise every piece that is not flat is halved at 0.5 with the split point snapped, so
// that neighbouring halves share exactly the same point, and the pairs of halves are visited
// second half first. Two flat pieces meet as their chords; chord parameters are mapped back
// onto the pieces' parameter intervals, positions stay chord points. The depth is bounded by
// the logarithm of the curve's size over the flatness limit.
#include "geometry/GR_CurveIntersection.h"

#include "geometry/detail/curve_pieces.h"

#include <algorithm>

using namespace geometry_detail;

namespace {

// Visits the pairs of flat pieces of a and b whose bounds intersect, in the order
// (A2, B2), (A1, B2), (A2, B1), (A1, B1); stops as soon as the leaf returns true.
template <class Leaf>
bool visitFlatPairs(const GR_Bezier2d& a, const GR_Bezier2d& b, Leaf& leaf) {
    if (!a.GetBoundingBox().Intersects(b.GetBoundingBox())) return false;
    const bool splitA = !isFlat(a);
    const bool splitB = !isFlat(b);
    if (!splitA && !splitB) return leaf(a, b);
    GR_Bezier2d a1;
    GR_Bezier2d a2;
    GR_Bezier2d b1;
    GR_Bezier2d b2;
    if (splitA) halve(a, a1, a2);
    if (splitB) halve(b, b1, b2);
    if (splitA && splitB)
        return visitFlatPairs(a2, b2, leaf) || visitFlatPairs(a1, b2, leaf) || visitFlatPairs(a2, b1, leaf) ||
               visitFlatPairs(a1, b1, leaf);
    if (splitA) return visitFlatPairs(a2, b, leaf) || visitFlatPairs(a1, b, leaf);
    return visitFlatPairs(a, b2, leaf) || visitFlatPairs(a, b1, leaf);
}

// Visits the flat pieces of a whose bounds intersect the box, second half first; stops as
// soon as the leaf returns true.
template <class Leaf>
bool visitFlatPieces(const GR_Bezier2d& a, const GR_BoundingBox& box, Leaf& leaf) {
    if (!a.GetBoundingBox().Intersects(box)) return false;
    if (isFlat(a)) return leaf(a);
    GR_Bezier2d a1;
    GR_Bezier2d a2;
    halve(a, a1, a2);
    return visitFlatPieces(a2, box, leaf) || visitFlatPieces(a1, box, leaf);
}

// Appends the meeting of two chords with parameters mapped onto the pieces (b's only when
// b is a curve piece).
int appendChordRecords(const GR_Bezier2d& pieceA, const GR_Segment2d& chordB, const GR_Bezier2d* pieceB,
                       GR_PathIntersectionList& records) {
    GR_PathIntersection first;
    GR_PathIntersection second;
    const int n = chordOf(pieceA).GetIntersections(chordB, first, second);
    for (int i = 0; i < n; ++i) {
        GR_PathIntersection& r = i == 0 ? first : second;
        r.a.parameter = toPieceParameter(r.a.parameter, pieceA);
        if (pieceB != nullptr) r.b.parameter = toPieceParameter(r.b.parameter, *pieceB);
        records.push_back(r);
    }
    return n;
}

int crossingNumber(const GR_Bezier2d& a, const GR_Segment2d& ray, const GR_BoundingBox& rayBox, bool& touched,
                   double& nearest) {
    if (!rayBox.Intersects(a.GetBoundingBox())) return 0;
    if (isFlat(a)) {
        GR_Segment2d::Crossing crossing;
        if (!ray.GetCrossingCode(chordOf(a), crossing)) return 0;
        if (crossing.aAtEnd) touched = true;
        nearest = std::min(nearest, crossing.tA);
        return crossing.code;
    }
    GR_Bezier2d a1;
    GR_Bezier2d a2;
    halve(a, a1, a2);
    const int second = crossingNumber(a2, ray, rayBox, touched, nearest);
    return second + crossingNumber(a1, ray, rayBox, touched, nearest);
}

bool nearestPoint(const GR_Bezier2d& a, GR_Point2d q, double& limit, double& parameter) {
    if (!(a.GetBoundingBox().GetDistanceSquared(q) < limit)) return false;
    if (isFlat(a)) {
        const GR_Segment2d chord = chordOf(a);
        double t = 0.0;
        const double s = chord.GetDistanceSquared(q, t);
        if (!(s < limit)) return false;
        const double d = chord.GetProjection(q);
        parameter = d <= 0.0 ? a.GetT0() : (d >= 1.0 ? a.GetT1() : toPieceParameter(d, a));
        limit = s;
        return true;
    }
    GR_Bezier2d a1;
    GR_Bezier2d a2;
    halve(a, a1, a2);
    const bool first = nearestPoint(a1, q, limit, parameter);
    const bool second = nearestPoint(a2, q, limit, parameter);
    return first || second;
}

} // namespace

int GR_IntersectCurve(const GR_Bezier2d& a, const GR_Bezier2d& b, GR_PathIntersectionList& records) {
    int count = 0;
    auto leaf = [&](const GR_Bezier2d& pa, const GR_Bezier2d& pb) {
        count += appendChordRecords(pa, chordOf(pb), &pb, records);
        return false;
    };
    visitFlatPairs(a, b, leaf);
    return count;
}

int GR_IntersectSegment(const GR_Bezier2d& a, const GR_Segment2d& segment, GR_PathIntersectionList& records) {
    int count = 0;
    auto leaf = [&](const GR_Bezier2d& pa) {
        count += appendChordRecords(pa, segment, nullptr, records);
        return false;
    };
    visitFlatPieces(a, segment.GetBoundingBox(), leaf);
    return count;
}

int GR_IntersectSelf(const GR_Bezier2d& a, GR_PathIntersectionList& records) {
    if (a.Classify() != GR_Bezier2d::kLoop || a.GetDegree() <= 1 || isFlat(a)) return 0;
    GR_Bezier2d left;
    GR_Bezier2d right;
    halve(a, left, right);
    // The shared point belongs to the left half only, so it is not reported as a crossing.
    right.SetStartClosed(0);
    if (const int n = GR_IntersectSelf(left, records); n > 0) return n;
    if (const int n = GR_IntersectSelf(right, records); n > 0) return n;
    return GR_IntersectCurve(left, right, records);
}

bool GR_IntersectsCurve(const GR_Bezier2d& a, const GR_Bezier2d& b) {
    auto leaf = [](const GR_Bezier2d& pa, const GR_Bezier2d& pb) {
        return chordOf(pa).IntersectsSegment(chordOf(pb));
    };
    return visitFlatPairs(a, b, leaf);
}

bool GR_HitsSegment(const GR_Bezier2d& a, const GR_Segment2d& segment) {
    auto leaf = [&](const GR_Bezier2d& pa) { return chordOf(pa).IntersectsSegment(segment); };
    return visitFlatPieces(a, segment.GetBoundingBox(), leaf);
}

int GR_GetCrossingNumber(const GR_Bezier2d& a, const GR_Segment2d& ray, bool& touched, double& nearestRayParameter) {
    touched = false;
    return crossingNumber(a, ray, ray.GetBoundingBox(), touched, nearestRayParameter);
}

bool GR_FindNearestPoint(const GR_Bezier2d& a, GR_Point2d q, double& limit, double& parameter) {
    return nearestPoint(a, q, limit, parameter);
}
