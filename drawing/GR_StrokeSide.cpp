/*
 * Handles the ring of stroke ends at a vertex as a singly linked circular list whose links live in
 * the strokes, so a side value is only a cursor and copies of it see the same ring. Insertion and
 * removal run on the head and may overwrite it, so they must be called on the owner's stored head,
 * not a copy. Both depend on the departure order and on finding the predecessor by a full walk,
 * which makes them linear in ring size. Colours and visit marks are likewise kept in the stroke.
 */
#include "drawing/GR_StrokeSide.h"

#include "drawing/GR_VectorStroke.h"

#include "geometry/GR_PointOps.h"

namespace {

// Rings hold the ends meeting at one vertex; a walk longer than this has lost its ring.
constexpr int kMaxRingWalk = 1 << 24;

}  // namespace

GR_StrokeSide GR_StrokeSide::GetNext() const noexcept {
    if (m_stroke == nullptr) return {};
    return m_stroke->GetLink(m_side);
}

void GR_StrokeSide::SetNext(const GR_StrokeSide& next) const noexcept {
    if (m_stroke != nullptr) m_stroke->SetLink(m_side, next);
}

GR_StrokeSide GR_StrokeSide::GetPrevious() const noexcept {
    if (m_stroke == nullptr) return {};
    GR_StrokeSide at = *this;
    for (int steps = 0; steps < kMaxRingWalk; ++steps) {
        const GR_StrokeSide next = at.GetNext();
        // A ring of one returns itself; a cleared link on the way means the ring is open, so there
        // is no predecessor.
        if (next == *this || next.IsClear()) return next.IsClear() ? GR_StrokeSide() : at;
        at = next;
    }
    return {};
}

// An end that is not linked still counts itself, giving 1.
int GR_StrokeSide::GetCycleLength() const noexcept {
    if (m_stroke == nullptr) return 0;
    int length = 1;
    for (GR_StrokeSide at = GetNext(); !(at == *this) && !at.IsClear() && length < kMaxRingWalk; at = at.GetNext())
        ++length;
    return length;
}

// Needs a stroke: unlike its neighbours, this does not test for null.
GR_Point2d GR_StrokeSide::GetStartPoint() const {
    const GR_BezierPath2d& path = m_stroke->GetPath();
    return m_side == 0 ? path.GetFirstPoint() : path.GetLastPoint();
}

GR_Point2d GR_StrokeSide::GetDeparture() const noexcept {
    if (m_stroke == nullptr) return {};
    return m_side == 0 ? m_stroke->GetStartDirection() : m_stroke->GetEndDirection();
}

bool GR_StrokeSide::LessByDeparture(const GR_StrokeSide& a, const GR_StrokeSide& b) noexcept {
    const GR_Point2d da = a.GetDeparture();
    const GR_Point2d db = b.GetDeparture();
    // Comparing both ways separates a real order from a tie, which then goes to side and serial.
    if (GR_CompareAngles(da, db)) return true;
    if (GR_CompareAngles(db, da)) return false;
    return IsBeforeInSameDirection(a, b);
}

bool GR_StrokeSide::IsBeforeInSameDirection(const GR_StrokeSide& a, const GR_StrokeSide& b) noexcept {
    if (a.m_stroke == nullptr || b.m_stroke == nullptr) return false;
    if (!a.GetDeparture().IsSameDirection(b.GetDeparture())) return false;
    if (a.m_side != b.m_side) return a.m_side < b.m_side;
    const std::uint64_t sa = a.m_stroke->GetSerial();
    const std::uint64_t sb = b.m_stroke->GetSerial();
    // Serials run backwards on side 1: strokes 3 and 7 leaving in one direction rank 3/0, 7/0,
    // 7/1, 3/1.
    return a.m_side == 0 ? sa < sb : sa > sb;
}

bool GR_StrokeSide::InsertIntoRing(GR_VectorStroke* stroke, std::int32_t side) noexcept {
    const GR_StrokeSide end(stroke, side);
    if (IsClear() || *this == end) {
        *this = end;
        end.SetNext(end);
        return true;
    }
    // Starts with the tail as p, so an end ranking before the head is linked between tail and
    // head.
    GR_StrokeSide p = GetPrevious();
    GR_StrokeSide q = *this;
    int steps = 0;
    while (!LessByDeparture(end, q) && steps++ < kMaxRingWalk) {
        p = q;
        q = q.GetNext();
        if (q == *this) break;
    }
    p.SetNext(end);
    end.SetNext(q);
    // q is the head both before the first step and after a full round; only the comparison tells
    // them apart. In a ring ranked 2, 4, 6, a new 1 becomes head, while a new 7 joins the tail and
    // the head stays.
    if (q == *this && LessByDeparture(end, *this)) {
        *this = end;
        return true;
    }
    return false;
}

void GR_StrokeSide::RemoveFromRing(GR_VectorStroke* stroke, std::int32_t side) noexcept {
    const GR_StrokeSide end(stroke, side);
    const GR_StrokeSide n = end.GetNext();
    if (n.IsClear() || n == end) {
        if (*this == end || n == end) Clear();
        end.SetNext({});
        return;
    }
    // The walk starts through end's own link, so that link may be cleared only afterwards.
    const GR_StrokeSide p = end.GetPrevious();
    p.SetNext(n);
    if (*this == end) *this = LessByDeparture(p, n) ? p : n;
    end.SetNext({});
}

namespace {

// Flag word bits of the topology walk's marks, side 0 and side 1.
constexpr std::uint16_t kVisitedSide0 = 4;
constexpr std::uint16_t kVisitedSide1 = 8;

}  // namespace

GR_Color* GR_StrokeSide::GetFillColor() const noexcept {
    return m_stroke != nullptr ? m_stroke->GetSideColor(m_side) : nullptr;
}

void GR_StrokeSide::SetFillColor(GR_Color* color) const noexcept {
    if (m_stroke != nullptr) m_stroke->SetSideColor(m_side, color);
}

GR_Color* GR_StrokeSide::GetOppositeFillColor() const noexcept {
    return m_stroke != nullptr ? m_stroke->GetSideColor(1 - m_side) : nullptr;
}

void GR_StrokeSide::SetOppositeFillColor(GR_Color* color) const noexcept {
    if (m_stroke != nullptr) m_stroke->SetSideColor(1 - m_side, color);
}

bool GR_StrokeSide::IsVisited() const noexcept {
    return m_stroke != nullptr && (m_stroke->GetFlags() & (m_side == 0 ? kVisitedSide0 : kVisitedSide1)) != 0;
}

void GR_StrokeSide::SetVisited() const noexcept {
    // Sets one bit by OR, keeping the other side's mark and the remaining flags.
    if (m_stroke != nullptr)
        m_stroke->SetFlags(static_cast<std::uint16_t>(m_stroke->GetFlags() | (m_side == 0 ? kVisitedSide0 : kVisitedSide1)));
}

void GR_StrokeSide::ClearVisited() const noexcept {
    if (m_stroke != nullptr)
        m_stroke->SetFlags(
            static_cast<std::uint16_t>(m_stroke->GetFlags() & ~(m_side == 0 ? kVisitedSide0 : kVisitedSide1)));
}
