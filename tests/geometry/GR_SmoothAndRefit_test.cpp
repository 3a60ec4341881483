#include "geometry/GR_SmoothAndRefit.h"

#include "geometry/GR_BezierPath2d.h"

#include <gtest/gtest.h>

#include <cmath>

// A zig-zag of amplitude 10 along the x axis, smoothed, keeps its ends and comes out flatter
// than it went in.
TEST(GR_SmoothAndRefit, AZigZagKeepsItsEndsAndFlattens) {
    GR_BezierPath2d zigzag;
    for (int i = 0; i <= 40; ++i) (void)zigzag.AddPoint({i * 10.0, i % 2 == 0 ? 0.0 : 10.0}, true);
    GR_BezierPath2d smoothed;
    GR_SmoothAndRefit(smoothed, zigzag, 50, 5.0);
    ASSERT_GE(smoothed.GetPointCount(), 2);
    const GR_Point2d first = smoothed.GetPoint(0);
    const GR_Point2d last = smoothed.GetPoint(smoothed.GetPointCount() - 1);
    EXPECT_NEAR(first.x, 0.0, 1e-3);
    EXPECT_NEAR(first.y, 0.0, 1e-3);
    EXPECT_NEAR(last.x, 400.0, 1e-3);
    EXPECT_NEAR(last.y, 0.0, 1e-3);
    // Away from the pinned ends the curve keeps well inside the zig-zag around its mean line.
    const int segments = smoothed.GetSegmentCount();
    for (int step = 0; step <= 10 * segments; ++step) {
        const GR_Point2d p = smoothed.GetPointAt(step / 10.0);
        if (p.x > 100.0 && p.x < 300.0) {
            EXPECT_LT(std::abs(p.y - 5.0), 4.0) << step;  // the input reaches 5
        }
    }
}

TEST(GR_SmoothAndRefit, AnEmptyPathGivesAnEmptyPath) {
    GR_BezierPath2d empty;
    GR_BezierPath2d out;
    (void)out.AddPoint({1, 1}, true);
    GR_SmoothAndRefit(out, empty, 50, 5.0);
    EXPECT_EQ(out.GetPointCount(), 0);
}
