#pragma once
#include "geometry/GR_BezierPath2d.h"
#include "geometry/GR_PathIntersection.h"
#include "geometry/GR_Point2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

// Tolerance for points that went through float storage or several de Casteljau steps.
inline constexpr double kTolerance = 1e-5;

inline ::testing::AssertionResult PointsNear(GR_Point2d a, GR_Point2d b, double tolerance = kTolerance) {
    if (std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y << ")";
}

// A path from (point, is-anchor) pairs.
inline GR_BezierPath2d MakePath(std::initializer_list<std::pair<GR_Point2d, bool>> points) {
    GR_BezierPath2d path;
    for (const auto& [p, anchor] : points) path.AddPoint(p, anchor);
    return path;
}

// Two cubic segments: (0,0) (10,20) (30,20) (40,0) and on to (50,-20) (70,-20) (80,0).
inline GR_BezierPath2d TwoCubics() {
    return MakePath({{{0, 0}, true}, {{10, 20}, false}, {{30, 20}, false}, {{40, 0}, true},
                     {{50, -20}, false}, {{70, -20}, false}, {{80, 0}, true}});
}

// An open path whose points are all anchors.
inline GR_BezierPath2d Polyline(const std::vector<GR_Point2d>& points) {
    GR_BezierPath2d path;
    for (GR_Point2d p : points) (void)path.AddPoint(p, true);
    return path;
}

// Distance from q to the segment a-b.
inline double DistanceToSegment(GR_Point2d q, GR_Point2d a, GR_Point2d b) {
    const GR_Point2d ab = b - a;
    const double lengthSquared = ab.GetLengthSquared();
    const double t = lengthSquared > 0.0 ? std::clamp((q - a).DotProduct(ab) / lengthSquared, 0.0, 1.0) : 0.0;
    return q.GetDistance(a + ab * t);
}

// An intersection record at the parameter of the first path.
inline GR_PathIntersection At(double parameter) {
    GR_PathIntersection r;
    r.a.parameter = parameter;
    return r;
}

// A best record that bounds nothing.
inline GR_PathIntersection Unbounded(bool forward) {
    return At(forward ? std::numeric_limits<double>::max() : std::numeric_limits<double>::lowest());
}
