#pragma once
#include <cstdint>

// A run of consecutive segments of one path, from anchor firstAnchor to anchor lastAnchor
// (greater than firstAnchor for a non-empty range), with a closed or open flag (1 or 0) for
// the point of each end anchor. The unit of the recursive intersection.
struct GR_SegmentRange {
    std::uint16_t firstAnchor = 0;
    std::uint16_t lastAnchor = 0;
    std::int32_t startClosed = 1;
    std::int32_t endClosed = 1;

    bool operator==(const GR_SegmentRange&) const = default;
};
