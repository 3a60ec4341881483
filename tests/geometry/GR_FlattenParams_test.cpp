/*
 * Drives GR_FlattenParams as a point source: Begin loads a path, and Next then fills in one point
 * per call until it returns false. The walked points are compared with those
 * GR_PathFlattener::Flatten lists, and with a walk by a fresh object. Begin has to come again
 * after SetScale, since each walk is checked against the settings in force when it began.
 */
#include "geometry/GR_FlattenParams.h"

#include "geometry/GR_PathFlattener.h"

#include "tests/geometry/GeometryTestHelpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<GR_Point2d> walk(GR_FlattenParams& params, const GR_BezierPath2d& path) {
    std::vector<GR_Point2d> points;
    params.Begin(path);
    GR_Point2d p;
    while (params.Next(p)) points.push_back(p);
    return points;
}

} // namespace

TEST(GR_FlattenParams, NothingToWalkFinishesAtOnce) {
    GR_FlattenParams params(1.0);
    GR_Point2d p;
    EXPECT_FALSE(params.Next(p));  // before any Begin
    for (const GR_BezierPath2d& path : {GR_BezierPath2d(), MakePath({{{3, 3}, true}})}) {
        EXPECT_EQ(params.Begin(path), 0);
        EXPECT_FALSE(params.Next(p));
    }
}

TEST(GR_FlattenParams, WalkHandsOutEachJointOnceLikeTheOneCallFlattening) {
    const GR_BezierPath2d path = TwoCubics();
    for (const double scale : {0.1, 1.0, 5.0}) {
        GR_FlattenParams params(scale);
        GR_Bezier2d first(3, 1, 1);
        path.GetSegment(0, first);
        GR_CurveFlattener alone(scale);
        // Begin returns what a lone curve flattener at the same scale returns for the first
        // segment.
        EXPECT_EQ(params.Begin(path), alone.Start(first));
        std::vector<GR_Point2d> walked;
        GR_Point2d p;
        while (params.Next(p)) walked.push_back(p);
        EXPECT_FALSE(params.Next(p));
        std::vector<GR_Point2d> flattened;
        GR_PathFlattener::Flatten(params, path, flattened);
        EXPECT_EQ(walked, flattened);
    }
}

TEST(GR_FlattenParams, EachBeginTakesTheCurrentSettings) {
    const GR_BezierPath2d path = TwoCubics();
    GR_FlattenParams params(0.2);
    const std::vector<GR_Point2d> coarse = walk(params, path);
    params.SetScale(8.0);
    const std::vector<GR_Point2d> fine = walk(params, path);
    EXPECT_GT(fine.size(), coarse.size());
    GR_FlattenParams fresh(8.0);
    EXPECT_EQ(walk(fresh, path), fine);
    // The object last walked cubics at scale 8, so extra points here would be left over from them.
    EXPECT_EQ(walk(params, MakePath({{{0, 0}, true}, {{5, 1}, true}})), std::vector<GR_Point2d>({{0, 0}, {5, 1}}));
}
