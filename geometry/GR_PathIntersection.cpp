/*
 * Ranks meetings of A and B by their place along A and, at equal parameters, by the turn from A's
 * arriving direction to the other side. Queries that depend on angles first rebuild a small sorted
 * list of the directions leaving the point, then read neighbours from it cyclically. That list is
 * mutable state inside const methods, so ranking rewrites it in both records, and one record must
 * not be queried from two threads at once.
 */
#include "geometry/GR_PathIntersection.h"

#include "geometry/GR_PointOps.h"

#include <utility>

GR_Point2d& GR_PathIntersection::GetDirection(int kind) noexcept {
    switch (kind) {
    case kAOut: return a.outDirection;
    case kBIn: return b.inDirection;
    case kBOut: return b.outDirection;
    case kGap: return gapDirection;
    default: return a.inDirection;
    }
}

const GR_Point2d& GR_PathIntersection::GetDirection(int kind) const noexcept {
    return const_cast<GR_PathIntersection*>(this)->GetDirection(kind);
}

void GR_PathIntersection::InsertDirection(int kind) const {
    const GR_Point2d d = GetDirection(kind);
    if (d.IsZero() || m_directionCount >= kMaxDirections) return;
    // Move up every entry that does not come strictly before the new direction.
    int place = m_directionCount;
    // Stopping only at a strictly earlier entry puts the new direction ahead of its equals. That
    // earlier entry cannot point the same way as the new one, so its sameAsNext flag stays
    // correct.
    while (place > 0 && !GR_CompareAngles(GetDirection(m_order[static_cast<std::size_t>(place - 1)].kind), d)) {
        m_order[static_cast<std::size_t>(place)] = m_order[static_cast<std::size_t>(place - 1)];
        --place;
    }
    DirectionEntry& entry = m_order[static_cast<std::size_t>(place)];
    entry.kind = kind;
    entry.sameAsNext = place < m_directionCount &&
                       d.IsSameDirection(GetDirection(m_order[static_cast<std::size_t>(place + 1)].kind));
    ++m_directionCount;
}

void GR_PathIntersection::BuildDirectionOrder() const {
    m_directionCount = 0;
    if (gap > 0.0) {
        InsertDirection(kGap);
    } else {
        // Later insertions go ahead of equal angles, so four coinciding directions end up as kAIn,
        // kAOut, kBIn, kBOut, the reverse of the calls.
        InsertDirection(kBOut);
        InsertDirection(kBIn);
    }
    InsertDirection(kAOut);
    InsertDirection(kAIn);
}

int GR_PathIntersection::GetNextDirection(int kind) const {
    BuildDirectionOrder();
    for (int i = 0; i < m_directionCount; ++i) {
        if (m_order[static_cast<std::size_t>(i)].kind == kind)
            return m_order[static_cast<std::size_t>((i + 1) % m_directionCount)].kind;
    }
    return kNoDirection;
}

int GR_PathIntersection::GetNextDistinctDirection(int kind) const {
    BuildDirectionOrder();
    int index = -1;
    for (int i = 0; i < m_directionCount; ++i) {
        if (m_order[static_cast<std::size_t>(i)].kind == kind) {
            index = i;
            break;
        }
    }
    if (index < 0) return kNoDirection;
    // Skip the run of entries pointing the same way as the given one.
    int last = index;
    while (last + 1 < m_directionCount && m_order[static_cast<std::size_t>(last)].sameAsNext) ++last;
    if (last + 1 < m_directionCount) return m_order[static_cast<std::size_t>(last + 1)].kind;
    // The run reaches the end: wrap, unless the entries before it point the same way too.
    for (int i = 0; i < index; ++i) {
        // One break before the run proves that entry 0 points another way. Without a break, as
        // when index is 0, the whole list is a single direction.
        if (!m_order[static_cast<std::size_t>(i)].sameAsNext) return m_order[0].kind;
    }
    return kNoDirection;
}

bool GR_PathIntersection::IsBefore(const GR_PathIntersection& best, bool forward) const {
    const double mine = a.parameter;
    const double theirs = best.a.parameter;
    if (forward ? theirs < mine : theirs > mine) return false;
    // Directions point away from the meeting, so a forward walk arrives along the in-direction and
    // a backward walk along the out-direction.
    const int arrival = forward ? kAIn : kAOut;
    const int first = GetNextDistinctDirection(arrival);
    // This also rejects kNoDirection, which comes back when the arriving direction is zero, as at
    // a path's start when walking forward.
    if (first != kBIn && first != kBOut && first != kGap) return false;
    if (theirs != mine) return true;
    const int other = best.GetNextDistinctDirection(arrival);
    if (other != kBIn && other != kBOut && other != kGap) return true;
    // Both turns are measured from this record's arriving direction, not from the one stored in
    // best.
    return GR_TurnsBefore(GetDirection(arrival), GetDirection(first), best.GetDirection(other));
}

bool GR_PathIntersection::IsBeforeNext(const GR_PathIntersection& best) const { return IsBefore(best, true); }

bool GR_PathIntersection::IsBeforePrevious(const GR_PathIntersection& best) const { return IsBefore(best, false); }

void GR_PathIntersection::SwapSides() noexcept {
    std::swap(a, b);
    gapDirection = -gapDirection;
}

bool GR_PathIntersection::OtherInFollowsIn() const {
    if (HasGap()) {
        // With a gap the order leaves out B's directions, so a swapped copy is queried: there B's
        // in-direction is kAIn and the negated gap direction points from B towards A.
        GR_PathIntersection swapped = *this;
        swapped.SwapSides();
        return swapped.GetNextDistinctDirection(kGap) == kAIn;
    }
    return GetNextDistinctDirection(kAIn) == kBIn;
}

bool GR_PathIntersection::OtherInFollowsOut() const {
    if (HasGap()) return OtherInFollowsIn();
    return GetNextDistinctDirection(kAOut) == kBIn;
}

bool GR_SequencedIntersection::LessNext(const GR_SequencedIntersection& a, const GR_SequencedIntersection& b) {
    if (a.record.IsBeforeNext(b.record)) return true;
    // The reverse ranking must be ruled out first, or a record that ranks later could go ahead
    // merely because it was found earlier.
    return !b.record.IsBeforeNext(a.record) && a.sequence < b.sequence;
}

bool GR_SequencedIntersection::LessPrevious(const GR_SequencedIntersection& a, const GR_SequencedIntersection& b) {
    if (a.record.IsBeforePrevious(b.record)) return true;
    return !b.record.IsBeforePrevious(a.record) && a.sequence < b.sequence;
}
