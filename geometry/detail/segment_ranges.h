#pragma once
#include "geometry/GR_BezierPath2d.h"
#include "geometry/GR_SegmentRange.h"

#include <cstdint>

// Shared steps of the recursive path intersection: whole ranges and their halving by index.
namespace geometry_detail {

// All segments of the path, both ends closed.
inline GR_SegmentRange wholeRange(const GR_BezierPath2d& path) {
    return {0, static_cast<std::uint16_t>(path.GetSegmentCount()), 1, 1};
}

// Whether the range holds at least one segment of the path.
inline bool isValidRange(const GR_BezierPath2d& path, const GR_SegmentRange& r) {
    return r.firstAnchor < r.lastAnchor && r.lastAnchor <= path.GetSegmentCount();
}

inline bool isSingleSegment(const GR_SegmentRange& r) { return r.lastAnchor - r.firstAnchor < 2; }

// Halves a range of two or more segments at mid = (first + last) / 2: the first half keeps
// the start flag and gets a closed end, the second half gets secondStartClosed at its start
// and keeps the end flag.
inline void splitRange(const GR_SegmentRange& r, GR_SegmentRange& first, GR_SegmentRange& second,
                       std::int32_t secondStartClosed = 1) {
    const auto mid = static_cast<std::uint16_t>((r.firstAnchor + r.lastAnchor) / 2);
    first = {r.firstAnchor, mid, r.startClosed, 1};
    second = {mid, r.lastAnchor, secondStartClosed, r.endClosed};
}

} // namespace geometry_detail
