// Straight segments: crossing, overlap and closest approach of two segments.
//
// Crossings are decided exactly. With dA, dB the two directions, w = A.p0 - B.p0 and
// d = cross(dA, dB), the crossing parameters are tA = cross(dB, w) / d on A and
// tB = cross(dA, w) / d on B. After d is made positive (both numerators change sign with it)
// each parameter is tested by comparing its numerator with 0 and with d, so a crossing at an
// end is recognised without rounding, and a numerator equal to d gives exactly 1. Parallel
// segments (d = 0) are handled on their common line by projections onto A.
#include "geometry/GR_Segment2d.h"

#include "geometry/GR_PathIntersection.h"
#include "geometry/GR_PointOps.h"

#include <algorithm>

namespace {

// Crossing numerators of two non-parallel segments with a positive denominator.
struct Numerators {
    double d = 0.0;   // cross(dA, dB), made positive
    double nA = 0.0;  // numerator of A's parameter
    double nB = 0.0;  // numerator of B's parameter
    bool flipped = false;  // cross(dA, dB) was negative
};

Numerators numerators(const GR_Segment2d& a, const GR_Segment2d& b) {
    const GR_Point2d dA = a.GetDirection();
    const GR_Point2d dB = b.GetDirection();
    const GR_Point2d w = a.p0 - b.p0;
    Numerators n{dA.CrossProduct(dB), dB.CrossProduct(w), dA.CrossProduct(w), false};
    if (n.d < 0.0) {
        n.d = -n.d;
        n.nA = -n.nA;
        n.nB = -n.nB;
        n.flipped = true;
    }
    return n;
}

// Whether a parameter with numerator num over the positive d lies on a segment with the given
// end flags: inside, or exactly at a closed end.
bool passes(double num, double d, std::int32_t startClosed, std::int32_t endClosed) {
    if (num > 0.0 && num < d) return true;
    if (num == 0.0) return startClosed != 0;
    if (num == d) return endClosed != 0;
    return false;
}

double parameter(double num, double d) { return num == d ? 1.0 : num / d; }

double clamp01(double t) { return std::clamp(t, 0.0, 1.0); }

// One half of a record on a segment at parameter t.
GR_PathPoint pointOn(const GR_Segment2d& s, double t) {
    const GR_Point2d d = s.GetDirection();
    GR_PathPoint p;
    p.position = s.p0 + d * t;
    p.inDirection = t == 0.0 ? GR_Point2d() : -d;
    p.outDirection = t == 1.0 ? GR_Point2d() : d;
    p.parameter = t;
    return p;
}

void fillRecord(GR_PathIntersection& r, const GR_Segment2d& a, double tA, const GR_Segment2d& b, double tB) {
    r = GR_PathIntersection();
    r.a = pointOn(a, tA);
    r.b = pointOn(b, tB);
}

// Whether collinear segments are apart: both ends of b before a's start or both beyond its
// end, where a touching end counts as apart unless both touching points are closed.
bool collinearApart(const GR_Segment2d& a, const GR_Segment2d& b) {
    const GR_Point2d dA = a.GetDirection();
    const double length = dA.DotProduct(dA);
    const double m = dA.DotProduct(b.p0 - a.p0);
    const double o = dA.DotProduct(b.p1 - a.p0);
    auto before = [&](double v, std::int32_t closed) { return v < 0.0 || (v == 0.0 && !(closed && a.startClosed)); };
    auto beyond = [&](double v, std::int32_t closed) { return v > length || (v == length && !(closed && a.endClosed)); };
    return (before(m, b.startClosed) && before(o, b.endClosed)) || (beyond(m, b.startClosed) && beyond(o, b.endClosed));
}

// Parallel segments on one line, neither degenerate.
bool onOneLine(const GR_Segment2d& a, const GR_Segment2d& b) {
    const GR_Point2d w = a.p0 - b.p0;
    return a.GetDirection().CrossProduct(w) == 0.0 && b.GetDirection().CrossProduct(w) == 0.0;
}

// A closest pair candidate: parameters on both segments and their squared distance.
struct Approach {
    double sA = 0.0;
    double sB = 0.0;
    double distance = 0.0;
};

// The pair through A's end at sA (0 or 1) and its nearest point on B. With toEndOfB, when that
// nearest point is an end of B, the pair through that end of B and its nearest point on A is
// taken instead.
Approach approachFromEndOfA(const GR_Segment2d& a, const GR_Segment2d& b, double sA, bool toEndOfB) {
    Approach r;
    r.sA = sA;
    r.distance = b.GetDistanceSquared(sA == 0.0 ? a.p0 : a.p1, r.sB);
    if (!toEndOfB) return r;
    if (r.sB == 0.0) r.distance = a.GetDistanceSquared(b.p0, r.sA);
    else if (r.sB == 1.0) r.distance = a.GetDistanceSquared(b.p1, r.sA);
    return r;
}

// The pair through B's end at sB (0 or 1) and its nearest point on A.
Approach approachFromEndOfB(const GR_Segment2d& a, const GR_Segment2d& b, double sB) {
    Approach r;
    r.sB = sB;
    r.distance = a.GetDistanceSquared(sB == 0.0 ? b.p0 : b.p1, r.sA);
    return r;
}

// Point p rounded onto the grid on the side of segment s away from the point `away`.
GR_Point2d snapAwayFrom(GR_Point2d p, const GR_Segment2d& s, GR_Point2d away) {
    const GR_Point2d d = s.GetDirection();
    const GR_Point2d normal = s.IsRightOf(away) ? GR_Point2d(-d.y, d.x) : GR_Point2d(d.y, -d.x);
    return GR_SnapAway(p, normal, GR_Point2d::kGridStep);
}

void fillApproach(GR_PathIntersection& r, const GR_Segment2d& a, const GR_Segment2d& b, const Approach& ap) {
    fillRecord(r, a, ap.sA, b, ap.sB);
    r.gap = ap.distance;
    if (ap.distance == 0.0) return;
    // Move both ends of the bridge off their segments, each onto its far side from the other.
    if (ap.sA > 0.0 && ap.sA < 1.0) r.a.position = snapAwayFrom(r.a.position, a, r.b.position);
    if (ap.sB > 0.0 && ap.sB < 1.0) r.b.position = snapAwayFrom(r.b.position, b, r.a.position);
    r.gapDirection = r.b.position - r.a.position;
}

} // namespace

int GR_Segment2d::GetSideSign(GR_Point2d q) const noexcept {
    const double c = GetDirection().CrossProduct(q - p0);
    return c > 0.0 ? 1 : (c < 0.0 ? -1 : 0);
}

GR_BoundingBox GR_Segment2d::GetBoundingBox() const noexcept {
    GR_BoundingBox box;
    if (startClosed) box.AddPoint(p0);
    else box.AddPointOpen(p0);
    if (endClosed) box.AddPoint(p1);
    else box.AddPointOpen(p1);
    return box;
}

double GR_Segment2d::GetDistanceSquared(GR_Point2d q, double& t) const noexcept {
    const GR_Point2d d = GetDirection();
    const double length = d.DotProduct(d);
    const double along = d.DotProduct(q - p0);
    if (along <= 0.0 || length == 0.0) {
        t = 0.0;
        return p0.GetDistanceSquared(q);
    }
    if (along >= length) {
        t = 1.0;
        return p1.GetDistanceSquared(q);
    }
    t = along / length;
    return GetPointAt(t).GetDistanceSquared(q);
}

double GR_Segment2d::GetProjection(GR_Point2d q) const noexcept {
    const GR_Point2d d = GetDirection();
    const double length = d.DotProduct(d);
    return length == 0.0 ? 0.0 : d.DotProduct(q - p0) / length;
}

bool GR_Segment2d::IntersectsSegment(const GR_Segment2d& b) const noexcept {
    const Numerators n = numerators(*this, b);
    if (n.d != 0.0)
        return passes(n.nA, n.d, startClosed, endClosed) && passes(n.nB, n.d, b.startClosed, b.endClosed);
    if (IsDegenerate() || b.IsDegenerate() || n.nA != 0.0 || n.nB != 0.0) return false;
    return !collinearApart(*this, b);
}

bool GR_Segment2d::GetCrossingCode(const GR_Segment2d& b, Crossing& crossing) const noexcept {
    const Numerators n = numerators(*this, b);
    if (n.d == 0.0) return false;
    if (!passes(n.nA, n.d, startClosed, endClosed) || !passes(n.nB, n.d, b.startClosed, b.endClosed)) return false;
    crossing.aAtEnd = n.nA == 0.0 || n.nA == n.d;
    crossing.bAtEnd = n.nB == 0.0 || n.nB == n.d;
    // Strict inequalities 0 < t < 1 that hold: 2 for each interior parameter, 1 at an end.
    const int strict = (crossing.aAtEnd ? 1 : 2) + (crossing.bAtEnd ? 1 : 2);
    const int magnitude = strict == 4 ? 4 : (strict == 3 ? 2 : 1);
    crossing.code = n.flipped ? -magnitude : magnitude;
    crossing.tA = parameter(n.nA, n.d);
    crossing.tB = parameter(n.nB, n.d);
    crossing.point = GetPointAt(crossing.tA);
    return true;
}

int GR_Segment2d::GetIntersections(const GR_Segment2d& b, GR_PathIntersection& first,
                                   GR_PathIntersection& second) const {
    const Numerators n = numerators(*this, b);
    if (n.d != 0.0) {
        if (!passes(n.nA, n.d, startClosed, endClosed) || !passes(n.nB, n.d, b.startClosed, b.endClosed)) return 0;
        fillRecord(first, *this, parameter(n.nA, n.d), b, parameter(n.nB, n.d));
        return 1;
    }
    if (IsDegenerate() || b.IsDegenerate() || !onOneLine(*this, b) || collinearApart(*this, b)) return 0;
    // The overlap's two ends in A's order, each with the matching point of B.
    const GR_Point2d dA = GetDirection();
    const GR_Point2d dB = b.GetDirection();
    const double lengthA = dA.DotProduct(dA);
    const double lengthB = dB.DotProduct(dB);
    double u = dA.DotProduct(b.p0 - p0) / lengthA;
    double v = dA.DotProduct(b.p1 - p0) / lengthA;
    if (u > v) std::swap(u, v);
    u = clamp01(u);
    v = clamp01(v);
    fillRecord(first, *this, u, b, clamp01(dB.DotProduct(p0 - b.p0) / lengthB));
    fillRecord(second, *this, v, b, clamp01(dB.DotProduct(p1 - b.p0) / lengthB));
    return 2;
}

int GR_Segment2d::GetClosestApproach(const GR_Segment2d& b, double limit, GR_PathIntersection& first,
                                     GR_PathIntersection& second) const {
    const Numerators n = numerators(*this, b);
    if (n.d != 0.0) {
        // Where the two lines cross relative to the segments: bit 1 before A, 2 beyond A,
        // 4 before B, 8 beyond B.
        const int where = (n.nA < 0.0 ? 1 : 0) | (n.nA > n.d ? 2 : 0) | (n.nB < 0.0 ? 4 : 0) | (n.nB > n.d ? 8 : 0);
        Approach ap;
        if (where == 0) {
            ap.sA = parameter(n.nA, n.d);
            ap.sB = parameter(n.nB, n.d);
        } else if (where & 3) {
            // Beyond an end of A; when also beyond an end of B, either end may be nearer.
            ap = approachFromEndOfA(*this, b, (where & 1) ? 0.0 : 1.0, (where & 12) != 0);
        } else {
            ap = approachFromEndOfB(*this, b, (where & 4) ? 0.0 : 1.0);
        }
        if (ap.distance > limit) return 0;
        fillApproach(first, *this, b, ap);
        return 1;
    }
    if (IsDegenerate() || b.IsDegenerate()) return 0;
    // Parallel: the pair through A's start (or the end of B beside it), then the pair through
    // A's end when it is a different pair; each is kept only within the limit.
    const Approach atStart = approachFromEndOfA(*this, b, 0.0, true);
    if (atStart.distance > limit) return 0;
    fillApproach(first, *this, b, atStart);
    const Approach atEnd = approachFromEndOfA(*this, b, 1.0, true);
    if (atEnd.sA == atStart.sA || atEnd.distance > limit) return 1;
    fillApproach(second, *this, b, atEnd);
    return 2;
}
