/*
 * Keeps a path of joined Bezier segments as one run of float points plus the indices of its
 * anchors, the points where neighbouring segments meet and which they share. Anchors are a list of
 * 16-bit indices or, when m_anchorStep is not zero, every m_anchorStep-th point from the first to
 * the last. In a path parameter the whole part picks a segment and the fraction a place in it;
 * that segment is loaded into a GR_Bezier2d, which does the curve geometry. AddPoint and
 * SetSegment return to the list form before they change the number of points, and
 * CompressAnchorIndices restores the step where spacing allows.
 */
#include "geometry/GR_BezierPath2d.h"

#include "geometry/GR_Matrix2d.h"
#include "geometry/detail/isInteger.h"

#include <algorithm>
#include <cmath>

namespace {

// A path parameter clamped into [0, segmentCount]; NaN becomes 0.
double clampParameter(double x, int segmentCount) {
    // Written as a negated comparison so that NaN, for which x > 0.0 is false, takes this exit
    // along with zero and negative values.
    if (!(x > 0.0)) return 0.0;
    return std::min(x, static_cast<double>(segmentCount));
}

using geometry_detail::isInteger;

} // namespace

// Anchors are compared by index, so a path in list form equals the same path in step form. Two
// different non-zero steps settle the answer without the walk.
bool GR_BezierPath2d::operator==(const GR_BezierPath2d& o) const {
    if (this == &o) return true;
    if (m_points != o.m_points) return false;
    if (m_anchorStep != 0 && o.m_anchorStep != 0 && m_anchorStep != o.m_anchorStep) return false;
    const int count = GetAnchorCount();
    if (count != o.GetAnchorCount()) return false;
    for (int k = 0; k < count; ++k)
        if (AnchorAt(k) != o.AnchorAt(k)) return false;
    return true;
}

// --- access -------------------------------------------------------------------------------

void GR_BezierPath2d::Clear() {
    m_points.clear();
    m_anchors.clear();
    // A step of 0 together with an empty list is the list form, ready for AddPoint.
    m_anchorStep = 0;
}

// An index out of range is ignored. Coordinates are narrowed to float, so reading the point back
// may give a slightly different value.
void GR_BezierPath2d::SetPoint(int index, GR_Point2d p) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_points.size()) return;
    m_points[static_cast<std::size_t>(index)] = {static_cast<float>(p.x), static_cast<float>(p.y)};
}

// With step 3 the points 0, 3, 6 and so on are anchors, and the index is not compared with the
// point count. In list form each call searches the list, so loops over all points are better
// driven by the anchors.
bool GR_BezierPath2d::IsAnchorPoint(int pointIndex) const noexcept {
    if (pointIndex < 0) return false;
    if (m_anchorStep != 0) return static_cast<std::uint32_t>(pointIndex) % m_anchorStep == 0;
    return std::find(m_anchors.begin(), m_anchors.end(), pointIndex) != m_anchors.end();
}

bool GR_BezierPath2d::StartsAtAnchor() const noexcept {
    if (m_anchorStep != 0) return !m_points.empty();
    return !m_anchors.empty() && m_anchors.front() == 0;
}

bool GR_BezierPath2d::EndsAtAnchor() const noexcept {
    // The step form is only set up when the last point is an anchor, so having a point at all is
    // enough here.
    if (m_anchorStep != 0) return !m_points.empty();
    return !m_anchors.empty() && m_anchors.back() + 1U == m_points.size();
}

bool GR_BezierPath2d::IsPolyline() const noexcept {
    if (m_anchorStep != 0) return m_anchorStep == 1 || m_points.size() <= 1;
    // In list form a path is a polyline when each point has its own entry in the anchor list.
    return m_anchors.size() == m_points.size();
}

// Loads points and degree only; the curve keeps its end flags and interval, so callers start from
// a fresh curve or set them afterwards. With step 3, segment 2 takes points 6 to 9.
void GR_BezierPath2d::GetSegment(int segment, GR_Bezier2d& curve) const {
    const unsigned a = AnchorAt(segment);
    const unsigned e = AnchorAt(segment + 1);
    // The comparison keeps the unsigned subtraction from wrapping round. If anchors are more than
    // 3 apart, only the first four points are taken.
    const unsigned degree = std::min<unsigned>(e > a ? e - a : 0U, GR_Bezier2d::kMaxDegree);
    curve.SetDegree(degree);
    for (unsigned i = 0; i <= degree; ++i) curve.SetControlPoint(i, PointAt(a + i));
}

void GR_BezierPath2d::GetRangeSegment(const GR_SegmentRange& range, GR_Bezier2d& curve) const {
    GetSegment(range.firstAnchor, curve);
    curve.SetStartClosed(range.startClosed);
    curve.SetEndClosed(range.endClosed);
    // The interval is given in path parameters, so cuts of this curve keep reporting them: the
    // first half of segment 4 covers [4, 4.5].
    curve.SetInterval(range.firstAnchor, range.firstAnchor + 1.0);
}

GR_Point2d GR_BezierPath2d::GetPointAt(double x) const {
    const int segments = GetSegmentCount();
    x = clampParameter(x, segments);
    const int i = static_cast<int>(std::floor(x));
    // At a whole number the stored anchor is returned without evaluation. This also covers x equal
    // to the segment count, where no segment starts.
    if (isInteger(x)) return PointAt(AnchorAt(i));
    GR_Bezier2d curve(3, 1, 1);
    GetSegment(i, curve);
    return curve.Evaluate(x - i);
}

void GR_BezierPath2d::GetPathPointAt(double x, GR_PathPoint& out) const {
    const int segments = GetSegmentCount();
    const double at = clampParameter(x, segments);
    const int i = static_cast<int>(std::floor(at));
    GR_Bezier2d curve(3, 1, 1);
    if (!isInteger(at)) {
        GetSegment(i, curve);
        // The fresh curve has interval [0, 1], so it gets the fraction: 2.25 asks segment 2 for
        // 0.25. It writes that fraction to out.parameter, which is why the caller's x, unclamped,
        // is stored afterwards.
        curve.GetPathPointAt(at - i, out);
        out.parameter = x;
        return;
    }
    out.position = PointAt(AnchorAt(i)).Snapped();
    out.inDirection = GR_Point2d();
    out.outDirection = GR_Point2d();
    // At an anchor the incoming direction comes from the segment before and the outgoing one from
    // the segment after. At the first and last anchor the missing side stays zero.
    if (i >= 1) {
        GetSegment(i - 1, curve);
        out.inDirection = -curve.GetEndTangent();
    }
    if (i < segments) {
        GetSegment(i, curve);
        out.outDirection = curve.GetStartTangent();
    }
    out.parameter = x;
}

// A segment of degree 1 or 0 is its own chord: the tangent a curve of it would give.
GR_Point2d GR_BezierPath2d::LineChord(int segment, bool& isLine) const noexcept {
    const unsigned a = AnchorAt(segment);
    const unsigned e = AnchorAt(segment + 1);
    // The degree must be derived just as in GetSegment, or the chord would belong to a different
    // end point than the loaded curve's.
    const unsigned degree = std::min<unsigned>(e > a ? e - a : 0U, GR_Bezier2d::kMaxDegree);
    isLine = degree <= 1;
    return isLine ? PointAt(a + degree) - PointAt(a) : GR_Point2d();
}

GR_Point2d GR_BezierPath2d::GetStartTangent() const {
    GR_Bezier2d curve(3, 1, 1);
    const int segments = GetSegmentCount();
    for (int i = 0; i < segments; ++i) {
        bool isLine = false;
        GR_Point2d t = LineChord(i, isLine);
        if (!isLine) {
            GetSegment(i, curve);
            t = curve.GetStartTangent();
        }
        // A segment that yields no direction, such as one with coinciding end points, is passed
        // over in favour of the next. Zero is returned only when no segment has a direction.
        if (!t.IsZero()) return t;
    }
    return {};
}

GR_Point2d GR_BezierPath2d::GetEndTangent() const {
    GR_Bezier2d curve(3, 1, 1);
    // Same search as GetStartTangent but from the last segment backwards; the result still points
    // forward along the path.
    for (int i = GetSegmentCount() - 1; i >= 0; --i) {
        bool isLine = false;
        GR_Point2d t = LineChord(i, isLine);
        if (!isLine) {
            GetSegment(i, curve);
            t = curve.GetEndTangent();
        }
        if (!t.IsZero()) return t;
    }
    return {};
}

GR_BoundingBox GR_BezierPath2d::GetBoundingBox() const {
    if (m_points.empty()) return {};
    // What AddPoint of every point gives (all edges closed), without its per-point branches;
    // a bound moves when the point reaches or passes it, so a NaN neither moves nor is passed.
    double xMin = m_points.front().x;
    double yMin = m_points.front().y;
    double xMax = xMin;
    double yMax = yMin;
    for (const StoredPoint& p : m_points) {
        const double x = p.x;
        const double y = p.y;
        if (xMin >= x) xMin = x;
        if (yMin >= y) yMin = y;
        if (xMax <= x) xMax = x;
        if (yMax <= y) yMax = y;
    }
    return GR_BoundingBox(xMin, yMin, xMax, yMax);
}

// Inner control points are left out, so curved segments may reach beyond this box.
GR_BoundingBox GR_BezierPath2d::GetAnchorBoundingBox() const {
    GR_BoundingBox box;
    const int count = GetAnchorCount();
    for (int k = 0; k < count; ++k) box.AddPoint(PointAt(AnchorAt(k)));
    return box;
}

GR_BoundingBox GR_BezierPath2d::GetRangeBoundingBox(const GR_SegmentRange& range) const {
    GR_BoundingBox box;
    if (range.lastAnchor >= GetAnchorCount()) return box;
    const unsigned a = AnchorAt(range.firstAnchor);
    const unsigned b = AnchorAt(range.lastAnchor);
    // Also catches a range whose anchors coincide or run backwards; the box then stays empty.
    if (a >= b) return box;
    if (range.startClosed == 1) box.AddPoint(PointAt(a));
    else box.AddPointOpen(PointAt(a));
    // Everything strictly between the two end anchors counts as closed, including the anchors in
    // between; the range's flags concern its two outer points only.
    for (unsigned i = a + 1; i < b; ++i) box.AddPoint(PointAt(i));
    if (range.endClosed == 1) box.AddPoint(PointAt(b));
    else box.AddPointOpen(PointAt(b));
    return box;
}

// Where the points all belong to segments, this is an upper estimate of the curve length, exact
// for a polyline apart from rounding.
double GR_BezierPath2d::GetControlPolygonLength() const {
    double length = 0.0;
    for (std::size_t i = 1; i < m_points.size(); ++i) length += PointAt(i - 1).GetDistance(PointAt(i));
    return length;
}

// Sums a fan of triangles from point 0, which closes the outline implicitly. It measures the
// control polygon, not the area under the curves, and reversing the path flips the sign. A square
// of side 2 has two triangles with cross products of size 4, so the result has size 4. Subtracting
// the origin keeps the products small for outlines far from zero.
double GR_BezierPath2d::GetSignedArea() const {
    if (m_points.size() < 2) return 0.0;
    const GR_Point2d origin = PointAt(0);
    double sum = 0.0;
    for (std::size_t i = 1; i + 1 < m_points.size(); ++i)
        sum += (PointAt(i) - origin).CrossProduct(PointAt(i + 1) - origin);
    return 0.5 * sum;
}

// --- editing: anchors and points ------------------------------------------------------------

void GR_BezierPath2d::ExpandAnchorIndices() {
    if (m_anchorStep == 0) return;
    const int count = GetAnchorCount();
    m_anchors.clear();
    m_anchors.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) m_anchors.push_back(static_cast<std::uint16_t>(AnchorAt(k)));
    // Cleared last, because while the list is being filled the indices still come from the step.
    m_anchorStep = 0;
}

// Returns the step in use, or 0 if the list has to stay. Seven points with anchors 0, 3, 6 become
// step 3; anchors 0, 2, 6 are uneven and remain a list, as does a single anchor.
std::uint32_t GR_BezierPath2d::CompressAnchorIndices() {
    if (m_anchorStep != 0) return m_anchorStep;
    if (m_anchors.size() <= 1 || !StartsAtAnchor() || !EndsAtAnchor()) return 0;
    const std::uint32_t step = m_anchors[1] - m_anchors[0];
    for (std::size_t i = 2; i < m_anchors.size(); ++i)
        if (static_cast<std::uint32_t>(m_anchors[i] - m_anchors[i - 1]) != step) return 0;
    m_anchorStep = step;
    m_anchors.clear();
    m_anchors.shrink_to_fit();
    return step;
}

void GR_BezierPath2d::AssignCompressed(const GR_BezierPath2d& source) {
    if (this == &source) {
        (void)CompressAnchorIndices();
        return;
    }
    m_points = source.m_points;
    m_anchors.clear();
    m_anchors.shrink_to_fit();
    m_anchorStep = source.m_anchorStep;
    if (m_anchorStep != 0) return;
    // What CompressAnchorIndices finds in the source's list, to the letter.
    const std::vector<std::uint16_t>& list = source.m_anchors;
    bool even = list.size() > 1 && source.StartsAtAnchor() && source.EndsAtAnchor();
    // The spacing is tested on the source's own list, so an even list is never copied only to be
    // thrown away.
    const std::uint32_t step = even ? static_cast<std::uint32_t>(list[1] - list[0]) : 0U;
    for (std::size_t i = 2; even && i < list.size(); ++i)
        even = static_cast<std::uint32_t>(list[i] - list[i - 1]) == step;
    if (even)
        m_anchorStep = step;
    else
        m_anchors = list;
}

void GR_BezierPath2d::PushStoredPoint(StoredPoint p) { m_points.push_back(p); }

void GR_BezierPath2d::PushPoint(GR_Point2d p) { m_points.push_back({static_cast<float>(p.x), static_cast<float>(p.y)}); }

// Appends with no limit check and no change of form: the path must be in list form, and the index
// must fit 16 bits.
void GR_BezierPath2d::PushAnchor(std::size_t pointIndex) { m_anchors.push_back(static_cast<std::uint16_t>(pointIndex)); }

void GR_BezierPath2d::Reserve(std::size_t points, std::size_t anchors) {
    m_points.reserve(points);
    m_anchors.reserve(anchors);
}

bool GR_BezierPath2d::AddPoint(GR_Point2d p, bool isAnchor) {
    if (m_points.size() >= static_cast<std::size_t>(kMaxPointCount)) return false;
    // Has to come before the push, because in step form the anchor count follows from the number
    // of points. A path of four points with step 3 becomes the list 0, 3, to which the new index 4
    // can be added.
    ExpandAnchorIndices();
    PushPoint(p);
    if (isAnchor) PushAnchor(m_points.size() - 1);
    return true;
}

// Acts on the list form only. Positions from listPosition to the end move, which suits a change in
// the number of points before that anchor.
void GR_BezierPath2d::ShiftAnchorIndices(int listPosition, int delta) {
    if (delta == 0) return;
    for (std::size_t k = static_cast<std::size_t>(std::max(listPosition, 0)); k < m_anchors.size(); ++k)
        m_anchors[k] = static_cast<std::uint16_t>(m_anchors[k] + delta);
}

// Works on the points just before pointIndex, so the point at pointIndex survives and moves with
// its followers. A negative delta removes that many points; a positive one inserts zero points for
// the caller to fill.
void GR_BezierPath2d::ResizeSegmentPoints(int pointIndex, int delta) {
    const std::size_t q = std::min(static_cast<std::size_t>(std::max(pointIndex, 0)), m_points.size());
    if (delta < 0) {
        const std::size_t count = std::min(static_cast<std::size_t>(-delta), q);
        m_points.erase(m_points.begin() + static_cast<std::ptrdiff_t>(q - count),
                       m_points.begin() + static_cast<std::ptrdiff_t>(q));
    } else if (delta > 0) {
        m_points.insert(m_points.begin() + static_cast<std::ptrdiff_t>(q), static_cast<std::size_t>(delta), StoredPoint{});
    }
}

// Replacing a line between points 3 and 4 by a cubic gives delta 2: later anchors shift by 2, two
// slots open before point 4, and points 3 to 6 are written. The end points are shared, so the
// neighbouring segments change with them.
void GR_BezierPath2d::SetSegment(int segment, const GR_Bezier2d& curve) {
    if (segment < 0 || segment >= GetSegmentCount()) return;
    const unsigned a = AnchorAt(segment);
    const unsigned e = AnchorAt(segment + 1);
    const int delta = static_cast<int>(curve.GetDegree()) - static_cast<int>(e - a);
    if (delta != 0) {
        // Tested before anything is modified, so a refused edit leaves the path as it was.
        if (m_points.size() + static_cast<std::size_t>(std::max(delta, 0)) > static_cast<std::size_t>(kMaxPointCount)) return;
        ExpandAnchorIndices();
        ShiftAnchorIndices(segment + 1, delta);
        ResizeSegmentPoints(static_cast<int>(e), delta);
    }
    for (unsigned i = 0; i <= curve.GetDegree(); ++i) {
        const GR_Point2d p = curve.GetControlPoint(i);
        m_points[a + i] = {static_cast<float>(p.x), static_cast<float>(p.y)};
    }
}

void GR_BezierPath2d::Transform(const GR_Matrix2d& m) {
    for (StoredPoint& s : m_points) {
        const GR_Point2d p = m.TransformPoint({s.x, s.y});
        s = {static_cast<float>(p.x), static_cast<float>(p.y)};
    }
}

void GR_BezierPath2d::GetTransformed(GR_BezierPath2d& out, const GR_Matrix2d& m) const {
    // The same points and anchors as AddPoint of each point would give, without searching
    // the anchor list once per point.
    GR_BezierPath2d result;
    result.m_points.reserve(m_points.size());
    for (std::size_t i = 0; i < m_points.size(); ++i) result.PushPoint(m.TransformPoint(PointAt(i)));
    const int count = GetAnchorCount();
    result.m_anchors.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) result.PushAnchor(AnchorAt(k));
    // Built apart and moved in at the end, so out may be this path. The result is in list form
    // even if this path uses a step.
    out = std::move(result);
}

// step must not be zero. The arithmetic is done in double and only the result is narrowed: with
// step 0.25 a value near 1.3 gives floor(5.7) = 5 and is stored as 1.25.
void GR_BezierPath2d::Quantize(double step) {
    for (StoredPoint& s : m_points) {
        s.x = static_cast<float>(step * std::floor(static_cast<double>(s.x) / step + 0.5));
        s.y = static_cast<float>(step * std::floor(static_cast<double>(s.y) / step + 0.5));
    }
}

void GR_BezierPath2d::Reverse() {
    std::reverse(m_points.begin(), m_points.end());
    // Mirroring the indices would leave them descending, so the list is reversed as well. Six
    // points with anchors 0, 3, 5 end up with 0, 2, 5. The step form needs no change, because even
    // spacing from first to last point reads the same both ways.
    std::reverse(m_anchors.begin(), m_anchors.end());
    const std::size_t last = m_points.empty() ? 0 : m_points.size() - 1;
    for (std::uint16_t& a : m_anchors) a = static_cast<std::uint16_t>(last - a);
}

void GR_BezierPath2d::GetReversed(GR_BezierPath2d& out) const {
    // The copy leaves this path untouched unless out is this path.
    GR_BezierPath2d result = *this;
    result.Reverse();
    out = std::move(result);
}
