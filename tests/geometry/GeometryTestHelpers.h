#pragma once
#include "geometry/GR_BezierPath2d.h"
#include "geometry/GR_Point2d.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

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
