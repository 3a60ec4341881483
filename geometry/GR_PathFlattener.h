#pragma once
#include "geometry/GR_Point2d.h"

#include <cstdint>
#include <vector>

class GR_BezierPath2d;
class GR_FlattenParams;

// One-call flattening of a whole path with the scale and thresholds of a GR_FlattenParams
// (whose own walk is left untouched). Keeps no state.
class GR_PathFlattener {
public:
    GR_PathFlattener() = delete;

    // Appends the polyline of the path to points and returns how many points it appended:
    // each segment's points without its last, then the path's last point exactly, so every
    // joint occurs once. A path with fewer than two anchors appends nothing.
    static std::int32_t Flatten(const GR_FlattenParams& params, const GR_BezierPath2d& path,
                                std::vector<GR_Point2d>& points);
};
