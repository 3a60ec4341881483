/*
 * Flattening a whole path is compared with flattening its segments one at a time through the curve
 * flattener at the same scale, so the expected points are computed and not written down. The tests
 * also hold the flattener to appending: what the caller's vector already contained stays in front.
 * Two anchors are the least that give output, and anchors stored as a uniform step must give the
 * same points as a list.
 */
#include "geometry/GR_PathFlattener.h"

#include "geometry/GR_CurveFlattener.h"
#include "geometry/GR_FlattenParams.h"

#include "tests/geometry/GeometryTestHelpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Points of one segment flattened alone, both ends closed.
std::vector<GR_Point2d> segmentPoints(const GR_BezierPath2d& path, int segment, double scale) {
    GR_Bezier2d curve(3, 1, 1);
    path.GetSegment(segment, curve);
    GR_CurveFlattener flattener(scale);
    flattener.Start(curve);
    return {flattener.GetPoints().begin(), flattener.GetPoints().end()};
}

// A cubic, a line and a quadratic.
GR_BezierPath2d mixedPath() {
    return MakePath({{{0, 0}, true}, {{0, 50}, false}, {{100, 50}, false}, {{100, 0}, true}, {{160, -30}, true},
                     {{200, 40}, false}, {{240, -30}, true}});
}

} // namespace

TEST(GR_PathFlattener, PathsWithFewerThanTwoAnchorsGiveNothing) {
    const GR_FlattenParams params(1.0);
    // No point, one anchor, and an anchor followed by a lone control point: none has the second
    // anchor that would close a segment.
    const GR_BezierPath2d paths[] = {GR_BezierPath2d(), MakePath({{{4, 4}, true}}),
                                     MakePath({{{0, 0}, true}, {{9, 9}, false}})};
    for (const GR_BezierPath2d& path : paths) {
        std::vector<GR_Point2d> points{{7, 7}};
        EXPECT_EQ(GR_PathFlattener::Flatten(params, path, points), 0);
        EXPECT_EQ(points, std::vector<GR_Point2d>({{7, 7}}));
    }
}

TEST(GR_PathFlattener, JointsOccurOnceAndTheLastPointIsExact) {
    for (const GR_BezierPath2d& path : {mixedPath(), TwoCubics()}) {
        for (const double scale : {0.1, 1.0, 5.0}) {
            std::vector<GR_Point2d> expected{{-1, -1}};  // what the caller had stays in front
            for (int s = 0; s < path.GetSegmentCount(); ++s) {
                const std::vector<GR_Point2d> segment = segmentPoints(path, s, scale);
                // A later segment starts on the joint that ended the one before, so its first
                // point is dropped; keeping it would double the joint.
                expected.insert(expected.end(), segment.begin() + (s == 0 ? 0 : 1), segment.end());
            }
            std::vector<GR_Point2d> points{{-1, -1}};
            const GR_FlattenParams params(scale);
            // The result counts only the points added, hence one less for the {-1, -1} put in
            // beforehand.
            EXPECT_EQ(GR_PathFlattener::Flatten(params, path, points), static_cast<int>(expected.size()) - 1);
            EXPECT_EQ(points, expected);
            EXPECT_EQ(points.back(), path.GetLastPoint());
            for (std::size_t i = 1; i < points.size(); ++i) EXPECT_NE(points[i], points[i - 1]) << i;
        }
    }
}

TEST(GR_PathFlattener, UniformAnchorStepFlattensLikeAnAnchorList) {
    GR_BezierPath2d stepped = TwoCubics();
    // Without this check the comparison below could pass with both paths still holding an anchor
    // list.
    ASSERT_EQ(stepped.CompressAnchorIndices(), 3U);
    std::vector<GR_Point2d> fromList;
    std::vector<GR_Point2d> fromStep;
    const GR_FlattenParams params(2.0);
    GR_PathFlattener::Flatten(params, TwoCubics(), fromList);
    GR_PathFlattener::Flatten(params, stepped, fromStep);
    EXPECT_EQ(fromStep, fromList);
}
