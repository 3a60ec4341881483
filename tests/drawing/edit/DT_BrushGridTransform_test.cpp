// The grid a brush stroke or a pencil line is rasterised on, and the fitting of the outlines
// traced from it.
#include "drawing/edit/DT_BrushGridTransform.h"

#include "canvas/VS_Matrix4.h"
#include "drawing/GR_ColoredBezierPath2d.h"
#include "geometry/GR_Point2d.h"
#include "platform/UT_IntRect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

// In these rows a short extent is enlarged at most threefold, even when it is 0, and a long one is
// reduced to a half or a third.
TEST(DT_BrushGridTransform, FactorsFitEveryExtentOnTheGrid) {
    const struct {
        std::int32_t extent;
        double factor;
    } cases[] = {{0, 3.0}, {100, 3.0}, {1000, 2.0}, {2048, 1.0}, {3000, 0.5}, {4096, 0.5}, {5000, 1.0 / 3.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extent);
        EXPECT_DOUBLE_EQ(DT_BrushGridTransform::FactorFor(c.extent), c.factor);
        // A square away from the origin, so its offset must not show up in the size of the grid.
        const DT_BrushGridTransform grid(UT_IntRect{{-40, 25}, {-40 + c.extent, 25 + c.extent}});
        EXPECT_LE(grid.GetGridRect().second.x, DT_BrushGridTransform::kGridSize);
        // The fraction is cut off, not rounded: 5000 at 1/3 gives 1666, not 1667.
        EXPECT_EQ(grid.GetGridRect().second.x, static_cast<std::int32_t>(std::trunc(c.factor * c.extent)));
    }
}

TEST(DT_BrushGridTransform, TheInverseUndoesTheForwardTransformAndTheMatrixAgrees) {
    // The width of 3000 and the height of 400 get separate factors. An x of 0.5 lies 120.5 from
    // the left edge and so lands at 60.25 on the grid.
    const DT_BrushGridTransform grid(UT_IntRect{{-120, 37}, {2880, 437}});  // x by 1/2, y by 3
    EXPECT_DOUBLE_EQ(grid.GetFactorX(), 0.5);
    EXPECT_DOUBLE_EQ(grid.GetFactorY(), 3.0);
    const VS_Matrix4 matrix = grid.GetMatrix();
    for (const GR_Point2d p : {GR_Point2d{-120, 37}, GR_Point2d{0.5, 100.25}, GR_Point2d{2880, 437}}) {
        const GR_Point2d g = grid.Forward(p);
        const GR_Point2d back = grid.Inverse(g);
        EXPECT_NEAR(back.x, p.x, 1e-9);
        EXPECT_NEAR(back.y, p.y, 1e-9);
        // The matrix works in float, hence the wider tolerance than for the double round trip; z
        // has to pass through unchanged.
        const VS_Vec3 m = matrix.TransformPoint({static_cast<float>(p.x), static_cast<float>(p.y), 0.5F});
        EXPECT_NEAR(m.x, g.x, 1e-3);
        EXPECT_NEAR(m.y, g.y, 1e-3);
        EXPECT_FLOAT_EQ(m.z, 0.5F);
    }
    EXPECT_EQ(grid.Forward({-120, 37}).x, 0.0);
}

// The tolerance equals the smoothing, held between 0.7 and 4.0.
TEST(DT_FitOutlinePaths, ToleranceFollowsTheSmoothingWithinItsBounds) {
    const struct {
        double smoothing;
        double tolerance;
    } cases[] = {{0.0, 0.7}, {0.5, 0.7}, {2.0, 2.0}, {3.5, 3.5}, {4.0, 4.0}, {10.0, 4.0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(DT_OutlineTolerance(c.smoothing), c.tolerance) << c.smoothing;
}

TEST(DT_FitOutlinePaths, OneQuarterHalfQuarterPassMovesInteriorPointsFromTheirOldNeighbours) {
    GR_ColoredBezierPath2d path;
    for (const GR_Point2d p : {GR_Point2d{0, 0}, GR_Point2d{4, 0}, GR_Point2d{4, 4}, GR_Point2d{0, 8}})
        (void)path.AddPoint(p, true);
    // The end points stay. The second point gets x = (0 + 2*4 + 4) / 4 = 3 and y = (0 + 0 + 4) / 4
    // = 1. The third must use the old second point: its x is (4 + 2*4 + 0) / 4 = 3, whereas the
    // new neighbour would give 2.75.
    DT_SmoothOutlinePoints(path);
    const GR_Point2d expected[] = {{0, 0}, {3, 1}, {3, 4}, {0, 8}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(path.GetPoint(i).x, expected[i].x) << i;
        EXPECT_DOUBLE_EQ(path.GetPoint(i).y, expected[i].y) << i;
    }
}

}  // namespace
