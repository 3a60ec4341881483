// Appending, cutting and anchor insertion of GR_BezierPath2d. No append compares coordinates:
// the joint between two paths is decided by their anchor structure alone. Every operation
// here turns a uniform anchor step into an explicit list first.
#include "geometry/GR_BezierPath2d.h"

#include "geometry/detail/isInteger.h"

#include <algorithm>
#include <cmath>

namespace {

using geometry_detail::isInteger;

} // namespace

// Copies points [pointFirst, pointEnd) and anchors [anchorFirst, anchorEnd) of p to the end of
// this path; offset turns a point index of p into one of this path. Returns false, with nothing
// changed, when the sum would exceed kMaxPointCount; an empty request counts as success.
bool GR_BezierPath2d::AppendPart(const GR_BezierPath2d& p, std::size_t pointFirst, std::size_t pointEnd,
                                 int anchorFirst, int anchorEnd, std::ptrdiff_t offset) {
    pointEnd = std::min(pointEnd, p.m_points.size());
    if (pointFirst >= pointEnd && anchorFirst >= anchorEnd) return true;
    const std::size_t added = pointEnd > pointFirst ? pointEnd - pointFirst : 0;
    if (m_points.size() + added > static_cast<std::size_t>(kMaxPointCount)) return false;
    // Appending a path to itself needs a copy, since the insert below would otherwise read from
    // the vector it is growing. For another path the copy stays empty and p is read directly.
    const GR_BezierPath2d source = &p == this ? p : GR_BezierPath2d();
    const GR_BezierPath2d& from = &p == this ? source : p;
    ExpandAnchorIndices();
    m_points.insert(m_points.end(), from.m_points.begin() + static_cast<std::ptrdiff_t>(pointFirst),
                    from.m_points.begin() + static_cast<std::ptrdiff_t>(pointFirst + added));
    for (int k = std::max(anchorFirst, 0); k < anchorEnd && k < from.GetAnchorCount(); ++k) {
        const std::ptrdiff_t index = static_cast<std::ptrdiff_t>(from.AnchorAt(k)) + offset;
        // An anchor whose point was not copied has no place in the list.
        if (index < 0 || static_cast<std::size_t>(index) >= m_points.size()) continue;
        if (!m_anchors.empty() && index <= m_anchors.back()) continue;  // keeps the list increasing
        PushAnchor(static_cast<std::size_t>(index));
    }
    return true;
}

// On a path that ends at an anchor p0 is dropped, so the line starts at that anchor wherever p0
// lies.
void GR_BezierPath2d::AppendLine(GR_Point2d p0, GR_Point2d p1) {
    ExpandAnchorIndices();
    if (!EndsAtAnchor()) AddPoint(p0, true);
    AddPoint(p1, true);
}

void GR_BezierPath2d::AppendSegment(const GR_Bezier2d& curve) {
    ExpandAnchorIndices();
    const unsigned degree = curve.GetDegree();
    // Counted beforehand so that a segment is appended whole or not at all: a cubic takes 3 points
    // after an anchor, otherwise 4.
    const std::size_t needed = (EndsAtAnchor() ? 0U : 1U) + degree;
    if (m_points.size() + needed > static_cast<std::size_t>(kMaxPointCount)) return;
    if (!EndsAtAnchor()) AddPoint(curve.GetControlPoint(0), true);
    for (unsigned i = 1; i <= degree; ++i) AddPoint(curve.GetControlPoint(i), i == degree);
}

void GR_BezierPath2d::AppendPath(const GR_BezierPath2d& p) {
    ExpandAnchorIndices();
    // A shared joint skips p's first point and first anchor. Appending a cubic to 4 points ending
    // at an anchor gives offset 3, so p's anchor 3 becomes 6, the last of 7 points.
    const std::size_t shared = (GetAnchorCount() > 0 && EndsAtAnchor() && p.StartsAtAnchor()) ? 1 : 0;
    const auto offset = static_cast<std::ptrdiff_t>(m_points.size()) - static_cast<std::ptrdiff_t>(shared);
    AppendPart(p, shared, p.m_points.size(), static_cast<int>(shared), p.GetAnchorCount(), offset);
}

void GR_BezierPath2d::AppendUpTo(const GR_BezierPath2d& p, int anchor) {
    ExpandAnchorIndices();
    if (anchor < 0 || anchor >= p.GetAnchorCount()) return;
    const std::size_t shared = (GetAnchorCount() > 0 && EndsAtAnchor() && p.StartsAtAnchor()) ? 1 : 0;
    const auto offset = static_cast<std::ptrdiff_t>(m_points.size()) - static_cast<std::ptrdiff_t>(shared);
    // The + 1 takes in the anchor's own point, as the end of the point range is exclusive.
    AppendPart(p, shared, static_cast<std::size_t>(p.AnchorAt(anchor)) + 1, static_cast<int>(shared), anchor + 1, offset);
}

void GR_BezierPath2d::AppendFrom(const GR_BezierPath2d& p, int anchor) {
    ExpandAnchorIndices();
    if (anchor < 0 || anchor >= p.GetAnchorCount()) return;
    // The copy begins at an anchor of p by construction, so only this path's end decides whether
    // that point is shared.
    const std::size_t shared = (!m_points.empty() && EndsAtAnchor()) ? 1 : 0;
    const std::size_t start = p.AnchorAt(anchor);
    const auto offset = static_cast<std::ptrdiff_t>(m_points.size()) - static_cast<std::ptrdiff_t>(start) -
                        static_cast<std::ptrdiff_t>(shared);
    AppendPart(p, start + shared, p.m_points.size(), anchor + static_cast<int>(shared), p.GetAnchorCount(), offset);
}

void GR_BezierPath2d::AppendReversedPath(const GR_BezierPath2d& p) {
    GR_BezierPath2d reversed;
    p.GetReversed(reversed);
    // Reversing maps p's last point to the first and keeps the anchors on the same points,
    // so p ends at an anchor exactly when its reverse starts at one.
    AppendPath(reversed);
}

// The whole part of x selects a segment and the fraction a place within it; NaN counts as 0 and
// values outside the path are clamped.
void GR_BezierPath2d::KeepBefore(double x) {
    ExpandAnchorIndices();
    const int segments = GetSegmentCount();
    if (GetAnchorCount() == 0) return;
    x = std::isnan(x) ? 0.0 : std::clamp(x, 0.0, static_cast<double>(segments));
    const int i = static_cast<int>(std::floor(x));
    const bool cut = !isInteger(x);
    GR_Bezier2d head(3, 1, 1);
    // The cut segment must be read before the resize below discards its control points.
    if (cut) {
        GetSegment(i, head);
        head.KeepHead(x - i);
    }
    m_points.resize(std::min<std::size_t>(AnchorAt(i) + 1U, m_points.size()));
    m_anchors.resize(static_cast<std::size_t>(i) + 1);
    // The path now ends at anchor i, so the head joins there without its first point. With cubics
    // and x = 1.25, points 0 to 3 stay and 3 new ones follow.
    if (cut) AppendSegment(head);
}

void GR_BezierPath2d::KeepAfter(double x) {
    ExpandAnchorIndices();
    const int segments = GetSegmentCount();
    if (GetAnchorCount() == 0) return;
    x = std::isnan(x) ? 0.0 : std::clamp(x, 0.0, static_cast<double>(segments));
    const int i = static_cast<int>(std::floor(x));
    const bool cut = !isInteger(x);
    GR_Bezier2d tail(3, 1, 1);
    if (cut) {
        GetSegment(i, tail);
        tail.KeepTail(x - i);
    }
    const unsigned first = AnchorAt(i);
    m_points.erase(m_points.begin(), m_points.begin() + first);
    m_anchors.erase(m_anchors.begin(), m_anchors.begin() + i);
    // Anchors are point indices, so they move down by the number of points erased in front.
    for (std::uint16_t& a : m_anchors) a = static_cast<std::uint16_t>(a - first);
    // Segment 0 is now the former segment i, still at full length, and is replaced by its tail.
    if (cut) SetSegment(0, tail);
}

void GR_BezierPath2d::Trim(double a, double b) {
    if (a > b) std::swap(a, b);
    const double i = std::floor(a);
    // Both cuts fall in one segment. Cutting in turn would misplace the second: after
    // KeepBefore(0.75), 0.25 would mean 0.1875 of the original segment.
    if (i == std::floor(b) && !isInteger(a) && i >= 0.0 && i < GetSegmentCount()) {
        GR_Bezier2d curve(3, 1, 1);
        GetSegment(static_cast<int>(i), curve);
        curve.GetSubCurve(a - i, b - i);
        Clear();
        AppendSegment(curve);
        return;
    }
    // The end goes first, because KeepAfter renumbers the segments and b would no longer fit.
    KeepBefore(b);
    KeepAfter(a);
}

void GR_BezierPath2d::Split(double x, GR_BezierPath2d& head, GR_BezierPath2d& tail) const {
    const GR_BezierPath2d source = *this;  // head or tail may be this path
    head.Clear();
    tail.Clear();
    if (source.GetAnchorCount() == 0) return;
    const int segments = source.GetSegmentCount();
    x = std::isnan(x) ? 0.0 : std::clamp(x, 0.0, static_cast<double>(segments));
    const int i = static_cast<int>(std::floor(x));
    if (isInteger(x)) {
        // The anchor at x goes into both parts.
        head.AppendUpTo(source, i);
        tail.AppendFrom(source, i);
        return;
    }
    GR_Bezier2d curve(3, 1, 1);
    GR_Bezier2d left(3, 1, 1);
    GR_Bezier2d right(3, 1, 1);
    source.GetSegment(i, curve);
    curve.Split(x - i, left, right);
    head.AppendUpTo(source, i);
    head.AppendSegment(left);
    tail.AppendSegment(right);
    // The right piece already ends at anchor i + 1, so AppendFrom adds only what follows it. A
    // fractional x lies below the segment count, so that anchor exists.
    tail.AppendFrom(source, i + 1);
}

// Removes the half-open range [first, last). Anchors inside it vanish and later ones shift:
// removing 3 to 6 from anchors 0, 3, 6, 9 leaves 0, 3, 6.
void GR_BezierPath2d::RemovePoints(int first, int last) {
    ExpandAnchorIndices();
    const std::size_t lo = static_cast<std::size_t>(std::max(first, 0));
    const std::size_t hi = static_cast<std::size_t>(std::max(last, 0));
    if (lo >= hi || lo >= m_points.size()) return;
    const std::size_t end = std::min(hi, m_points.size());
    const std::size_t removed = end - lo;
    std::vector<std::uint16_t> anchors;
    anchors.reserve(m_anchors.size());
    for (std::uint16_t a : m_anchors) {
        if (a < lo) anchors.push_back(a);
        else if (a >= end) anchors.push_back(static_cast<std::uint16_t>(a - removed));
    }
    m_points.erase(m_points.begin() + static_cast<std::ptrdiff_t>(lo), m_points.begin() + static_cast<std::ptrdiff_t>(end));
    m_anchors = std::move(anchors);
}

void GR_BezierPath2d::StraightenSegments() {
    const int segments = GetSegmentCount();
    GR_Bezier2d curve(3, 1, 1);
    for (int i = 0; i < segments; ++i) {
        // A line stays as it is: only curves are read and reduced.
        if (GetSegmentDegree(i) < 2) continue;
        GetSegment(i, curve);
        if (curve.ReduceToLine()) SetSegment(i, curve);
    }
}

// Refuses NaN, values outside the path and whole numbers, where an anchor already stands.
bool GR_BezierPath2d::InsertAnchor(double x) {
    if (std::isnan(x) || isInteger(x) || x < 0.0 || x > GetSegmentCount()) return false;
    GR_BezierPath2d head;
    GR_BezierPath2d tail;
    Split(x, head, tail);
    // Head ends and tail starts at the new anchor, so AppendPath merges the two copies into one.
    head.AppendPath(tail);
    *this = std::move(head);
    return true;
}

// The parameters are rewritten after each insertion so that they keep denoting the same places;
// they may come in any order.
bool GR_BezierPath2d::InsertAnchors(std::vector<double>& params) {
    bool inserted = false;
    for (std::size_t k = 0; k < params.size(); ++k) {
        // Copied, because the loop below also rewrites params[k].
        const double e = params[k];
        if (!InsertAnchor(e)) continue;
        inserted = true;
        const double h = std::floor(e);
        for (double& p : params) {
            const double t = std::floor(p);
            // The split segment becomes two, each remapped to unit length. With e = 1.5, 1.25
            // becomes 1.5 and 1.75 becomes 2.5; a duplicate of e becomes 2 and is refused later as
            // an existing anchor.
            if (t == h) p = p < e ? t + (p - t) / (e - t) : (t + 1.0) + (p - e) / ((t + 1.0) - e);
            else if (t > h) p += 1.0;
        }
    }
    return inserted;
}
