// Single Bezier curves of degree 0 to 3.
//
// Subdivision is de Casteljau's, done in place on the four control points. Directions and
// path points are found by halving a copy of the curve at parameter 0.5, snapping the newly
// made end point to the 1/1024 grid each time, until the piece's bounds satisfy
// 2 * (width + height) < kSmallPieceSize; the chord of that small piece stands for the curve
// there. Snapping makes a point shared by neighbouring pieces identical in both. The halving
// count is capped (kMaxHalvings) so that non-finite coordinates cannot loop forever.
#include "geometry/GR_Bezier2d.h"

#include "geometry/GR_Matrix2d.h"
#include "geometry/detail/lerp.h"

#include <algorithm>
#include <cmath>

namespace {

// A piece whose bounds satisfy 2 * (width + height) below this is flat enough to stand for
// its chord.
constexpr double kSmallPieceSize = 32.0;
// Halving a finite double range down to kSmallPieceSize needs at most about 1100 steps
// (the exponent range); the cap only stops infinities and NaNs from looping.
constexpr int kMaxHalvings = 2200;
// Thresholds of the cubic shape classification.
constexpr double kFourThirds = 4.0 / 3.0;
constexpr double kFourNinths = 4.0 / 9.0;

using geometry_detail::lerp;

// A box whose size comes out as NaN counts as small, since a comparison with NaN is false, and so
// does an empty one. An infinite size stays large, which is why the halving loops also need their
// step limit.
bool isLarge(const GR_Bezier2d& c) {
    const GR_BoundingBox& b = c.GetBoundingBox();
    return !b.IsEmpty() && 2.0 * (b.GetWidth() + b.GetHeight()) >= kSmallPieceSize;
}

} // namespace

GR_Bezier2d::GR_Bezier2d(unsigned degree, std::int32_t startClosed, std::int32_t endClosed)
    : m_degree(std::min<unsigned>(degree, kMaxDegree)), m_startClosed(startClosed), m_endClosed(endClosed) {}

// The flags are compared as plain integers, while GetBoundingBox treats every value other than 1
// as open. Two curves that differ only in flags 0 and 2 have the same bounds but are unequal.
bool GR_Bezier2d::operator==(const GR_Bezier2d& o) const noexcept {
    if (m_degree != o.m_degree || m_startClosed != o.m_startClosed || m_endClosed != o.m_endClosed) return false;
    for (unsigned i = 0; i <= m_degree; ++i)
        if (m_points[i] != o.m_points[i]) return false;
    return true;
}

// The cached bounds must go because the degree decides which points count and which of them is the
// end with its own flag.
void GR_Bezier2d::SetDegree(unsigned degree) noexcept {
    m_degree = std::min<unsigned>(degree, kMaxDegree);
    InvalidateBounds();
}

void GR_Bezier2d::SetStartClosed(std::int32_t closed) noexcept {
    m_startClosed = closed;
    InvalidateBounds();
}

void GR_Bezier2d::SetEndClosed(std::int32_t closed) noexcept {
    m_endClosed = closed;
    InvalidateBounds();
}

const GR_Point2d& GR_Bezier2d::GetControlPoint(unsigned index) const noexcept {
    return m_points[std::min<unsigned>(index, kMaxDegree)];
}

void GR_Bezier2d::SetControlPoint(unsigned index, GR_Point2d p) noexcept {
    m_points[std::min<unsigned>(index, kMaxDegree)] = p;
    InvalidateBounds();
}

// An empty m_bounds is the mark for "not computed", so a change to points, degree or flags has to
// reset it. The call is const but may write the mutable cache, so threads sharing one curve need a
// lock around it.
const GR_BoundingBox& GR_Bezier2d::GetBoundingBox() const {
    if (m_bounds.IsEmpty()) {
        if (m_startClosed == 1) m_bounds.AddPoint(m_points[0]);
        else m_bounds.AddPointOpen(m_points[0]);
        // At degree 0 this loop does nothing, and P0 is added twice, once under each flag.
        for (unsigned i = 1; i < m_degree; ++i) m_bounds.AddPoint(m_points[i]);
        if (m_endClosed == 1) m_bounds.AddPoint(m_points[m_degree]);
        else m_bounds.AddPointOpen(m_points[m_degree]);
    }
    return m_bounds;
}

// Each round replaces neighbours in a copy by their interpolation until p[0] is the curve point.
// With x values 0, 4, 8 and t = 0.25 the first round gives 1 and 5, the second gives 2.
GR_Point2d GR_Bezier2d::Evaluate(double t) const noexcept {
    std::array<GR_Point2d, 4> p = m_points;
    for (unsigned r = 1; r <= m_degree; ++r)
        for (unsigned i = 0; i + r <= m_degree; ++i) p[i] = lerp(p[i], p[i + 1], t);
    return p[0];
}

// The index runs downwards so that m_points[i - 1] still holds the previous round's value when it
// is read. With x values 0, 4, 8 and t = 0.5 the rounds give 0, 2, 6 and then 0, 2, 4.
void GR_Bezier2d::KeepHead(double t) {
    for (unsigned r = 1; r <= m_degree; ++r)
        for (unsigned i = m_degree; i >= r; --i) m_points[i] = lerp(m_points[i - 1], m_points[i], t);
    m_endClosed = 1;
    // The cut is mapped into the current interval, so repeated cuts stay in the source's
    // parameter: [0.5, 1] cut at t = 0.5 becomes [0.5, 0.75].
    m_t1 = (1.0 - t) * m_t0 + t * m_t1;
    InvalidateBounds();
}

// Mirror of KeepHead: here the index runs upwards, because each step needs the old m_points[i +
// 1], and the last point stays as it is.
void GR_Bezier2d::KeepTail(double t) {
    for (unsigned r = 1; r <= m_degree; ++r)
        for (unsigned i = 0; i + r <= m_degree; ++i) m_points[i] = lerp(m_points[i], m_points[i + 1], t);
    m_startClosed = 1;
    m_t0 = (1.0 - t) * m_t0 + t * m_t1;
    InvalidateBounds();
}

void GR_Bezier2d::KeepHeadSnapped(double t) {
    KeepHead(t);
    // No second reset of the bounds is needed: KeepHead has just cleared them and nothing has
    // computed them since.
    m_points[m_degree].Snap();
}

void GR_Bezier2d::KeepTailSnapped(double t) {
    KeepTail(t);
    m_points[0].Snap();
}

void GR_Bezier2d::Split(double t, GR_Bezier2d& left, GR_Bezier2d& right) const {
    const GR_Bezier2d source = *this;  // left or right may be this curve
    // One value serves as the end of the left interval and the start of the right one, so the two
    // meet without a gap.
    const double m = (1.0 - t) * source.m_t0 + t * source.m_t1;
    left = source;
    left.KeepHead(t);
    left.m_t0 = source.m_t0;
    left.m_t1 = m;
    left.m_startClosed = source.m_startClosed;
    right = source;
    right.KeepTail(t);
    right.m_t0 = m;
    right.m_t1 = source.m_t1;
    right.m_endClosed = source.m_endClosed;
}

void GR_Bezier2d::SplitSnapped(double t, GR_Bezier2d& left, GR_Bezier2d& right) const {
    // Both halves reach the split point through the same interpolations, so snapping moves both
    // copies to the same grid point and the halves stay joined.
    Split(t, left, right);
    left.m_points[left.m_degree].Snap();
    right.m_points[0].Snap();
}

void GR_Bezier2d::GetSubCurve(double a, double b) {
    if (a > b) std::swap(a, b);
    KeepTail(a);
    // After KeepTail the curve covers only [a, 1], so b must be rescaled to it: a = 0.25 and b =
    // 0.75 give 0.5 / 0.75 = 2/3. At a = 1 the curve has already shrunk to its end point and the
    // division would be by zero.
    if (a != 1.0) KeepHead((b - a) / (1.0 - a));
}

// The result is not normalised, and it is zero when the ends of the final piece coincide. Lines
// and points return their full chord with no halving or snapping.
GR_Point2d GR_Bezier2d::SmallEndChord(bool atStart) const {
    if (m_degree <= 1) return m_points[m_degree] - m_points[0];
    GR_Bezier2d piece = *this;
    for (int n = 0; n < kMaxHalvings && isLarge(piece); ++n) {
        if (atStart) piece.KeepHeadSnapped(0.5);
        else piece.KeepTailSnapped(0.5);
    }
    return piece.m_points[piece.m_degree] - piece.m_points[0];
}

GR_Point2d GR_Bezier2d::GetStartTangent() const { return SmallEndChord(true); }

GR_Point2d GR_Bezier2d::GetEndTangent() const { return SmallEndChord(false); }

void GR_Bezier2d::GetPathPointAt(double x, GR_PathPoint& out) const {
    out.parameter = x;
    GR_Bezier2d piece = *this;
    for (int n = 0; n < kMaxHalvings && piece.m_degree > 1 && isLarge(piece); ++n) {
        const double mid = (piece.m_t0 + piece.m_t1) / 2.0;
        if (x < mid) {
            piece.KeepHeadSnapped(0.5);
        } else if (x > mid) {
            piece.KeepTailSnapped(0.5);
        } else {
            // x lies exactly on the cut, so each half supplies the direction on its own side. The
            // incoming one is negated because inDirection points from the position back along the
            // curve.
            GR_Bezier2d left(piece.m_degree, 1, 1);
            GR_Bezier2d right(piece.m_degree, 1, 1);
            piece.SplitSnapped(0.5, left, right);
            out.position = right.m_points[0];
            out.inDirection = -left.GetEndTangent();
            out.outDirection = right.GetStartTangent();
            return;
        }
    }
    const GR_Point2d a = piece.m_points[0];
    const GR_Point2d b = piece.m_points[piece.m_degree];
    const double span = piece.m_t1 - piece.m_t0;
    const double f = span != 0.0 ? (x - piece.m_t0) / span : 0.0;
    out.position = (a + (b - a) * f).Snapped();
    // The case x == mid has returned above, so x equal to m_t0 or m_t1 here means an end of the
    // interval the curve came with. Nothing arrives at its start and nothing leaves at its end,
    // hence the zero vector.
    out.inDirection = x > piece.m_t0 ? a - b : GR_Point2d();
    out.outDirection = x < piece.m_t1 ? b - a : GR_Point2d();
}

bool GR_Bezier2d::IsStraight() const noexcept {
    if (m_degree <= 1) return true;
    const GR_Point2d c = m_points[m_degree] - m_points[0];
    if (c.IsZero()) return false;
    const double chordSquared = c.x * c.x + c.y * c.y;
    for (unsigned i = 1; i < m_degree; ++i) {
        const GR_Point2d v = m_points[i] - m_points[0];
        // The cross product test has no tolerance, and a NaN fails it. The dot product then places
        // the point along the chord: for a chord from (0, 0) to (4, 0), an inner point at x = 5
        // gives 20, above 16, and is rejected.
        if (c.y * v.x - c.x * v.y != 0.0) return false;
        const double dot = c.x * v.x + c.y * v.y;
        if (dot < 0.0 || dot > chordSquared) return false;
    }
    return true;
}

bool GR_Bezier2d::ReduceToLine() noexcept {
    if (m_degree < 2 || !IsStraight()) return false;
    // The end point has to be copied before the degree drops, since the old degree is what locates
    // it.
    m_points[1] = m_points[m_degree];
    m_degree = 1;
    InvalidateBounds();
    return true;
}

int GR_Bezier2d::Classify() const noexcept {
    if (m_degree < 3) return 0;
    const GR_Point2d a1 = m_points[1] - m_points[0];
    const GR_Point2d a2 = m_points[2] - m_points[3];
    const GR_Point2d d = m_points[0] - m_points[3];
    const double g = a1.CrossProduct(a2);
    const double bigF = a2.CrossProduct(d);
    const double bigB = a1.CrossProduct(d);
    // Keeps the two divisions below defined; parallel or zero-length handles, and a handle
    // parallel to the chord, end here as shape 0.
    if (g == 0.0 || bigF == 0.0 || bigB == 0.0) return 0;
    const double f = g / bigF;
    const double q = g / bigB;
    // h is 0, 1 or 2 and l is 0, 3 or 6, so their sum names one of nine combinations: f = 1.5 with
    // q = -3 gives case 2.
    const int h = f < 0.0 ? 0 : (f <= 1.0 ? 1 : 2);
    const int l = q < 0.0 ? 0 : (q <= 1.0 ? 3 : 6);
    const double m = (q - kFourThirds) * (f - kFourThirds);
    // Cases 2 and 6: a loop or cusp unless the second inflection test says otherwise.
    const auto loopOrInflections = [m]() { return m > kFourNinths ? 2 : (m < kFourNinths ? kLoop : 3); };
    switch (h + l) {
    case 2: return q + 3.0 * f * (f - 1.0) >= 0.0 ? 0 : loopOrInflections();
    case 6: return f + 3.0 * q * (q - 1.0) >= 0.0 ? 0 : loopOrInflections();
    // Both ratios exceed 1. Points (0, 0), (1, 1), (0, 1), (1, 0) give f = q = 2, so m is 4/9 in
    // exact arithmetic: a cusp. With the inner points at (10, 10) and (-9, 10) both ratios are 20,
    // m is about 348, and the curve crosses itself.
    case 8: return m < kFourNinths ? 2 : (m > kFourNinths ? kLoop : 3);
    case 1: case 3: case 5: case 7: return 1;
    default: return 0;
    }
}

void GR_Bezier2d::ElevateDegree(unsigned steps) {
    for (unsigned s = 0; s < steps && m_degree < kMaxDegree; ++s) {
        const unsigned n = m_degree + 1;
        // The end point moves up first because its old slot is recomputed below. That loop runs
        // downwards so m_points[i - 1] is still the old point: a line with x values 0 and 3
        // becomes 0, 1.5, 3.
        m_points[n] = m_points[m_degree];
        for (unsigned i = n - 1; i >= 1; --i) {
            const double k = static_cast<double>(i) / n;
            m_points[i] = m_points[i] * (1.0 - k) + m_points[i - 1] * k;
        }
        m_degree = n;
    }
    InvalidateBounds();
}

void GR_Bezier2d::ReduceDegree(unsigned steps) {
    for (unsigned s = 0; s < steps && m_degree > 0; ++s) {
        const unsigned d = m_degree;
        // f undoes ElevateDegree from the start point and g from the end point; their average
        // becomes the inner point. For x values 0, 2, 4, 6 both give 3, so the result is 0, 3, 6.
        // When they disagree the new curve only approximates the old one. From degree 2 just the
        // end points remain.
        std::array<GR_Point2d, 4> f{};
        std::array<GR_Point2d, 4> g{};
        f[0] = m_points[0];
        for (unsigned i = 1; i + 2 <= d; ++i)
            f[i] = f[i - 1] + (m_points[i] - f[i - 1]) * (static_cast<double>(d) / (d - i));
        g[d] = m_points[d];
        for (unsigned i = 1; i + 2 <= d; ++i)
            g[d - i] = g[d - i + 1] + (m_points[d - i] - g[d - i + 1]) * (static_cast<double>(d) / (d - i));
        std::array<GR_Point2d, 4> q{};
        q[0] = m_points[0];
        for (unsigned i = 1; i + 2 <= d; ++i) q[i] = (f[i] + g[i + 1]) / 2.0;
        q[d - 1] = m_points[d];
        for (unsigned i = 0; i < d; ++i) m_points[i] = q[i];
        m_degree = d - 1;
    }
    InvalidateBounds();
}

void GR_Bezier2d::GetDerivative(GR_Bezier2d& out) const {
    // The copy lets out be this same curve. The interval and end flags of out are left as they
    // were.
    const GR_Bezier2d source = *this;
    out.InvalidateBounds();
    if (source.m_degree == 0) {
        out.m_degree = 0;
        out.m_points[0] = GR_Point2d();
        return;
    }
    out.m_degree = source.m_degree - 1;
    for (unsigned i = 0; i < source.m_degree; ++i)
        out.m_points[i] = (source.m_points[i + 1] - source.m_points[i]) * static_cast<double>(source.m_degree);
}

void GR_Bezier2d::Transform(const GR_Matrix2d& m) {
    // All four slots are mapped, even those beyond the degree, so a later SetDegree that raises it
    // finds points in the same coordinates.
    for (GR_Point2d& p : m_points) m.TransformPointInPlace(p);
    InvalidateBounds();
}

void GR_Bezier2d::GetTransformed(GR_Bezier2d& out, const GR_Matrix2d& m) const {
    GR_Bezier2d result(m_degree, 1, 1);
    for (unsigned i = 0; i <= kMaxDegree; ++i) result.m_points[i] = m.TransformPoint(m_points[i]);
    out = result;
}

// g must not be zero, as it divides. Halves round upwards: with g = 0.5, 1.25 becomes 1.5 and
// -1.25 becomes -1.
void GR_Bezier2d::SnapToGrid(double g) {
    for (unsigned i = 0; i <= m_degree; ++i) {
        m_points[i].x = g * std::floor(m_points[i].x / g + 0.5);
        m_points[i].y = g * std::floor(m_points[i].y / g + 0.5);
    }
    InvalidateBounds();
}

void GR_Bezier2d::Reverse() {
    std::reverse(m_points.begin(), m_points.begin() + m_degree + 1);
    std::swap(m_startClosed, m_endClosed);
    // m_t0 is overwritten before its old value is needed, so it is saved. An interval [0.25, 0.5]
    // turns into [0.5, 0.75].
    const double t0 = m_t0;
    m_t0 = 1.0 - m_t1;
    m_t1 = 1.0 - t0;
    InvalidateBounds();
}

void GR_Bezier2d::GetReversed(GR_Bezier2d& out) const {
    out = *this;
    out.Reverse();
}
