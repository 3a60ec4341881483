/*
 * Orders cursors, reads the path at a cursor and steps between the segment ends that meet at one
 * anchor. The index picks the segment and the side picks which end of it is meant. Inside a stroke
 * a step is index arithmetic with the side flipped; at a stroke's end it follows the ring of
 * stroke sides and becomes a cursor again through GR_BezierAccessFromSide.
 */
#include "drawing/GR_BezierAccess.h"

#include "drawing/GR_VectorStroke.h"

#include "geometry/GR_Bezier2d.h"
#include "geometry/GR_BezierPath2d.h"

#include "platform/UT_Assert.h"

#include <functional>

namespace {

// std::less gives a total order even for unrelated pointers, which the built-in < does not
// promise. The order follows addresses, so it can differ between runs.
bool lessLayer(const GR_Layer* a, const GR_Layer* b) noexcept { return std::less<const GR_Layer*>()(a, b); }
bool lessStroke(const GR_VectorStroke* a, const GR_VectorStroke* b) noexcept {
    return std::less<const GR_VectorStroke*>()(a, b);
}

}  // namespace

bool GR_BezierAccess::LessBySegment::operator()(const GR_BezierAccess& a, const GR_BezierAccess& b) const noexcept {
    if (a.GetLayer() != b.GetLayer()) return lessLayer(a.GetLayer(), b.GetLayer());
    if (a.GetStroke() != b.GetStroke()) return lessStroke(a.GetStroke(), b.GetStroke());
    return a.m_index < b.m_index;
}

// Cursors of one layer at exactly the same point are equivalent, so a set with this order keeps
// one of them. With equal layers the path is read, so both cursors need a stroke.
bool GR_BezierAccess::LessByPoint::operator()(const GR_BezierAccess& a, const GR_BezierAccess& b) const {
    if (a.GetLayer() != b.GetLayer()) return lessLayer(a.GetLayer(), b.GetLayer());
    const GR_Point2d p = a.GetPoint();
    const GR_Point2d q = b.GetPoint();
    if (p.x != q.x) return p.x < q.x;
    return p.y < q.y;
}

bool GR_BezierAccess::operator<(const GR_BezierAccess& other) const noexcept {
    if (GetLayer() != other.GetLayer()) return lessLayer(GetLayer(), other.GetLayer());
    if (GetStroke() != other.GetStroke()) return lessStroke(GetStroke(), other.GetStroke());
    if (m_index != other.m_index) return m_index < other.m_index;
    return m_side.GetSide() == 0 && other.m_side.GetSide() != 0;
}

GR_Layer* GR_BezierAccess::GetLayer() const noexcept {
    const GR_VectorStroke* stroke = GetStroke();
    return stroke != nullptr ? stroke->GetLayer() : nullptr;
}

GR_Point2d GR_BezierAccess::GetPoint() const {
    const GR_BezierPath2d& path = GetStroke()->GetPath();
    const int segment = static_cast<int>(m_index);
    return IsBackward() ? path.GetSegmentEndPoint(segment) : path.GetSegmentStartPoint(segment);
}

GR_Point2d GR_BezierAccess::GetHandlePoint() const {
    GR_Bezier2d curve;
    GetSegment(curve);
    const unsigned degree = curve.GetDegree();
    if (degree <= 1) return IsBackward() ? curve.GetEndPoint() : curve.GetStartPoint();
    // A cubic has control points 0 to 3: forward takes 1, backward takes 2. On a quadratic both
    // directions give the single middle point, 1.
    return curve.GetControlPoint(IsBackward() ? degree - 1 : 1);
}

void GR_BezierAccess::GetSegment(GR_Bezier2d& curve) const {
    GetStroke()->GetPath().GetSegment(static_cast<int>(m_index), curve);
}

unsigned GR_BezierAccess::GetSegmentDegree() const {
    return GetStroke()->GetPath().GetSegmentDegree(static_cast<int>(m_index));
}

unsigned GR_BezierAccess::GetSegmentCount() const {
    const GR_VectorStroke* stroke = GetStroke();
    return stroke != nullptr ? static_cast<unsigned>(stroke->GetPath().GetSegmentCount()) : 0U;
}

bool GR_BezierAccess::IsAtSideStart() const {
    if (!IsBackward()) return m_index == 0;
    // Adding to the index avoids count - 1, which would wrap for an unsigned count of 0.
    return m_index + 1 == GetSegmentCount();
}

GR_BezierAccess GR_BezierAccess::GetNextAtAnchor() const {
    if (IsAtSideStart()) return GR_BezierAccessFromSide(m_side.GetNext());
    // Turning at an inner anchor onto the neighbouring segment: the one before it when
    // travelling forward, the one after it when travelling backward.
    if (IsBackward()) return {m_side.GetOpposite(), m_index + 1};
    // Index 0 was handled as a side start, so this cannot wrap. Forward on segment 2 becomes
    // backward on segment 1, whose end is the same anchor.
    return {m_side.GetOpposite(), m_index - 1};
}

// Differs from GetNextAtAnchor only at a stroke's end: an inner anchor has just two segment ends,
// so a step either way reaches the other one.
GR_BezierAccess GR_BezierAccess::GetPreviousAtAnchor() const {
    if (IsAtSideStart()) return GR_BezierAccessFromSide(m_side.GetPrevious());
    if (IsBackward()) return {m_side.GetOpposite(), m_index + 1};
    return {m_side.GetOpposite(), m_index - 1};
}

int GR_BezierAccess::GetAnchorValence() const {
    if (!IsAtSideStart()) return 2;
    return m_side.GetCycleLength();
}

GR_BezierAccess GR_BezierAccessFromSide(const GR_StrokeSide& side) {
    if (side.GetSide() == 0 || side.GetStroke() == nullptr) return {side, 0};
    const int count = side.GetStroke()->GetPath().GetSegmentCount();
    // Tested before the conversion below, where a count of 0 would turn -1 into index 4294967295.
    // With four segments side 1 starts at index 3.
    if (!UT_ASSERT_MSG(count > 0, "a stroke side needs a segment to stand on")) return {side, 0};
    return {side, static_cast<std::uint32_t>(count - 1)};
}
