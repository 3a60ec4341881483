#pragma once
#include "geometry/GR_PathPoint.h"
#include "geometry/GR_Point2d.h"
#include <array>
#include <vector>

// One meeting of a path or curve A with a path, curve or segment B: the point on each side
// (position, in- and out-direction, parameter), the squared gap between the two positions
// (0 for a true crossing, above 0 for a near miss), the gap direction (B's position minus A's,
// zero without a gap) and the angular order of the directions that leave the point. A plain
// value; lists of records are std::vector.
//
// Direction kinds: kAIn, kAOut, kBIn, kBOut, kGap (numbered 0 to 4); kNoDirection (5) answers
// a query that has no such direction. The order holds the non-zero directions (the gap
// direction in place of B's two when there is a gap) sorted by GR_CompareAngles; it is rebuilt
// by every query that needs it.
class GR_PathIntersection {
public:
    static constexpr int kAIn = 0;
    static constexpr int kAOut = 1;
    static constexpr int kBIn = 2;
    static constexpr int kBOut = 3;
    static constexpr int kGap = 4;
    static constexpr int kNoDirection = 5;
    static constexpr int kMaxDirections = 4;

    // One place in the direction order.
    struct DirectionEntry {
        int kind = kAIn;
        bool sameAsNext = false;  // the next entry points the same way
    };

    // Positions, directions and the order zeroed; parameters and gap 0.
    GR_PathIntersection() = default;

    // Direction by kind: kAOut, kBIn, kBOut, kGap; any other value gives A's in-direction.
    [[nodiscard]] GR_Point2d& GetDirection(int kind) noexcept;
    [[nodiscard]] const GR_Point2d& GetDirection(int kind) const noexcept;
    [[nodiscard]] bool HasGap() const noexcept { return gap > 0.0; }

    // Inserts one direction into the order (a zero direction is left out); it goes before
    // every entry of equal angle.
    void InsertDirection(int kind) const;
    // Rebuilds the order: kGap when there is a gap, otherwise kBOut and kBIn; then kAOut, kAIn.
    void BuildDirectionOrder() const;
    [[nodiscard]] int GetDirectionCount() const noexcept { return m_directionCount; }
    // Entry i of the order, i below GetDirectionCount().
    [[nodiscard]] DirectionEntry GetDirectionEntry(int i) const noexcept { return m_order[static_cast<std::size_t>(i)]; }

    // Builds the order; the kind that follows the given one cyclically, kNoDirection when the
    // given kind is not in the order.
    [[nodiscard]] int GetNextDirection(int kind) const;
    // Builds the order; the first kind after the given one (cyclically) that points another
    // way; kNoDirection when the kind is absent or every direction points the same way.
    [[nodiscard]] int GetNextDistinctDirection(int kind) const;

    // Ranking of search candidates: whether this record should replace best when walking
    // forward (IsBeforeNext) or backward (IsBeforePrevious) along A. A candidate counts only
    // when the first direction met turning counter-clockwise from A's arriving direction
    // belongs to B or is the gap; at equal parameters the earlier turn wins.
    [[nodiscard]] bool IsBeforeNext(const GR_PathIntersection& best) const;
    [[nodiscard]] bool IsBeforePrevious(const GR_PathIntersection& best) const;

    // Exchanges the A and B halves and negates the gap direction.
    void SwapSides() noexcept;
    // Side tests of walking tools: whether B arrives on the side that follows A's in-direction
    // (OtherInFollowsIn) or A's out-direction (OtherInFollowsOut) counter-clockwise.
    [[nodiscard]] bool OtherInFollowsIn() const;
    [[nodiscard]] bool OtherInFollowsOut() const;

    GR_PathPoint a;
    GR_PathPoint b;
    double gap = 0.0;  // squared distance between a.position and b.position
    GR_Point2d gapDirection;

private:
    [[nodiscard]] bool IsBefore(const GR_PathIntersection& best, bool forward) const;

    // The order is derived from the directions; queries rebuild it in place.
    mutable int m_directionCount = 0;
    mutable std::array<DirectionEntry, kMaxDirections> m_order{};
};

// A list of records to which the intersection operations append.
using GR_PathIntersectionList = std::vector<GR_PathIntersection>;

// A record with the number of its discovery, for sorting candidates in walking order: a
// comes first when it ranks before b, or when neither ranks before the other and a was found
// earlier.
struct GR_SequencedIntersection {
    GR_PathIntersection record;
    int sequence = 0;

    [[nodiscard]] static bool LessNext(const GR_SequencedIntersection& a, const GR_SequencedIntersection& b);
    [[nodiscard]] static bool LessPrevious(const GR_SequencedIntersection& a, const GR_SequencedIntersection& b);
};
