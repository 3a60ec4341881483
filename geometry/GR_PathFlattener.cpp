/*
 * Flattens a path one anchor-to-anchor segment at a time into the caller's list, dropping each
 * segment's end point because the next segment, or the final push, supplies it again.
 */
#include "geometry/GR_PathFlattener.h"

#include "geometry/GR_BezierPath2d.h"
#include "geometry/GR_FlattenParams.h"
#include "geometry/detail/curve_flattening.h"

#include <algorithm>

std::int32_t GR_PathFlattener::Flatten(const GR_FlattenParams& params, const GR_BezierPath2d& path,
                                       std::vector<GR_Point2d>& points) {
    const int anchorCount = path.GetAnchorCount();
    if (anchorCount < 2) return 0;
    const double* thresholds = params.GetThresholds();
    const geometry_detail::FlattenSettings settings{params.GetScale(), thresholds[0], thresholds[1], thresholds[2]};
    const auto stored = path.GetStoredPoints();
    const std::size_t before = points.size();
    GR_Point2d control[4];
    unsigned start = path.GetAnchorIndex(0);
    for (int k = 1; k < anchorCount; ++k) {
        const unsigned end = path.GetAnchorIndex(k);
        // Anchors at 3 and 6 give degree 3, so stored points 3 to 6 are copied; an index that does
        // not increase gives degree 0, and the cap keeps the copy within control's four elements.
        const unsigned degree = std::min(end > start ? end - start : 0U, 3U);
        for (unsigned i = 0; i <= degree; ++i) {
            const auto& p = stored[std::min<std::size_t>(start + i, stored.size() - 1)];
            control[i] = {p.x, p.y};
        }
        geometry_detail::flattenCurve(settings, control, degree, true, true, points);
        // The size test keeps points the caller already had from being removed.
        if (points.size() > before) points.pop_back();
        start = end;
    }
    points.push_back(path.GetLastPoint());
    return static_cast<std::int32_t>(points.size() - before);
}
