/*
 * Drives the rectangle and lasso recorders through a drag: Begin at the press, Add with batches of
 * screen points, End at the release. The rectangle keeps just its start and the latest corner as a
 * closed five-point outline, while the lasso collects points, drops repeats and closes on its
 * start. DrawFeedback can run between batches and resets the lasso's count of new points. The last
 * two tests turn the recorded screen points into drawing paths, as a polyline or as fitted curves,
 * through the mapping of a GR_GraphicOps.
 */
#include "tools/framework/DT_LassoRecorder.h"
#include "tools/framework/DT_RectRecorder.h"

#include "drawing/render/GR_GraphicOps.h"
#include "geometry/GR_BezierPath2d.h"
#include "geometry/GR_BezierPath2dFitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Points = std::vector<UT_Point>;

// The order matters, since the vectors are compared element by element: from the start along its
// own x first. Start (10, 20) and pointer (40, 5) give (10, 20), (10, 5), (40, 5), (40, 20), (10,
// 20).
std::vector<UT_Point> rectangleOf(UT_Point s, UT_Point p) { return {s, {s.x, p.y}, p, {p.x, s.y}, s}; }

// A context that maps screen pixels onto a drawing seen at a zoom, so that model points and
// the tessellation scale differ from the screen's.
GR_GraphicOps zoomedContext() {
    GR_GraphicOps ops;
    ops.SetViewport(0, 0, 200, 100);
    VS_Matrix4 projection;
    // One pixel is 2 / 200 = 0.01 of clip space across and 2 / 100 = 0.02 down; divided by these
    // scales, both come to 0.5 drawing units. Two screen pixels thus make one unit on either axis.
    projection.SetScale(0.02F, 0.04F, 1.0F);
    ops.SetProjectionMatrix(projection);
    return ops;
}

}  // namespace

TEST(DT_RectRecorder, TheRectangleIsAlwaysTheClosedOutlineOfStartAndPointer) {
    DT_RectRecorder recorder;
    recorder.Begin({10, 20});
    EXPECT_EQ(recorder.GetPoints(), rectangleOf({10, 20}, {10, 20})) << "no drag: five equal points";
    const Points batch = {{12, 25}, {40, 5}};
    recorder.Add(batch.data(), 2);
    EXPECT_EQ(recorder.GetPoints(), rectangleOf({10, 20}, {40, 5})) << "the batch's last point is the corner";
    recorder.Add(batch.data(), 0);
    EXPECT_EQ(recorder.GetPoints(), rectangleOf({10, 20}, {40, 5})) << "an empty batch keeps the rectangle";
    // The outline is closed from Begin on, so the point given to End must not move the corner.
    recorder.End({99, 99});
    EXPECT_EQ(recorder.GetPoints(), rectangleOf({10, 20}, {40, 5})) << "already closed";
    EXPECT_EQ(recorder.GetStartPoint(), (UT_Point{10, 20}));
}

TEST(DT_RectRecorder, FeedbackKeepsThePointsAsDrawnEvenWithoutAnOverlay) {
    DT_RectRecorder recorder;
    GR_GraphicOps ops;
    recorder.DrawFeedback(ops, nullptr);
    // Before Begin there are no points, and drawing must cope with that as well as with the null
    // overlay.
    EXPECT_TRUE(recorder.GetDrawnPoints().empty());
    recorder.Begin({1, 2});
    const UT_Point corner{7, 9};
    recorder.Add(&corner, 1);
    recorder.DrawFeedback(ops, nullptr);
    EXPECT_EQ(recorder.GetDrawnPoints(), recorder.GetPoints());
}

TEST(DT_LassoRecorder, RepeatedPointsAreStoredOnceAndEndClosesOnTheStart) {
    struct Case {
        Points batch;
        Points expected;
        const char* what;
    };
    const Case cases[] = {
        {{{5, 5}, {5, 5}, {9, 5}, {9, 5}, {9, 8}}, {{0, 0}, {5, 5}, {9, 5}, {9, 8}, {0, 0}}, "duplicates dropped"},
        {{{0, 0}, {6, 0}, {6, 6}, {0, 0}}, {{0, 0}, {6, 0}, {6, 6}, {0, 0}}, "stopped on the start: not added again"},
        {{}, {{0, 0}}, "no drag: the start alone"},
    };
    for (const Case& c : cases) {
        DT_LassoRecorder recorder;
        recorder.Begin({0, 0});
        recorder.Add(c.batch.data(), static_cast<std::int32_t>(c.batch.size()));
        // The count follows the batch and not what is stored: the first case passes five points,
        // stores three and still counts five.
        EXPECT_EQ(recorder.GetNewPointCount(), static_cast<std::int32_t>(c.batch.size())) << "skipped ones count too";
        // The release point (100, 100) is in none of the expected lists; End appends the start,
        // and only when the last stored point differs from it.
        recorder.End({100, 100});
        EXPECT_EQ(recorder.GetPoints(), c.expected) << c.what;
    }
}

TEST(DT_LassoRecorder, FeedbackStartsTheNewPointCountAgain) {
    DT_LassoRecorder recorder;
    recorder.Begin({0, 0});
    const Points batch = {{1, 1}, {2, 2}, {2, 2}};
    recorder.Add(batch.data(), 3);
    GR_GraphicOps ops;
    recorder.DrawFeedback(ops, nullptr);
    EXPECT_EQ(recorder.GetNewPointCount(), 0);
    recorder.Add(batch.data(), 1);
    EXPECT_EQ(recorder.GetNewPointCount(), 1);
    recorder.Begin({4, 4});
    EXPECT_EQ(recorder.GetNewPointCount(), 0);
    EXPECT_EQ(recorder.GetPoints(), (Points{{4, 4}}));
}

TEST(DT_LassoRecorder, TheModelPathIsAPolylineOfEveryPointInDrawingCoordinates) {
    const GR_GraphicOps ops = zoomedContext();
    DT_LassoRecorder recorder;
    recorder.Begin({10, 10});
    const Points batch = {{60, 10}, {60, 70}};
    recorder.Add(batch.data(), 2);
    recorder.End({0, 0});
    GR_BezierPath2d path;
    path.AddPoint({999, 999}, false);  // cleared first
    recorder.ToModelPath(ops, path);
    // Begin gives one point, the batch two, and End adds the start again, which makes four. The
    // anchor count is also four, so the path holds no control points.
    ASSERT_EQ(path.GetPointCount(), 4);
    EXPECT_TRUE(path.IsPolyline());
    EXPECT_EQ(path.GetAnchorCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const UT_Point screen = recorder.GetPoints()[static_cast<std::size_t>(i)];
        const GR_Point2d expected = ops.ScreenToModel(GR_Point2d(screen.x, screen.y));
        EXPECT_NEAR(path.GetPoint(i).x, expected.x, 1e-4);
        EXPECT_NEAR(path.GetPoint(i).y, expected.y, 1e-4);
    }
    // The first two points are 50 pixels apart on screen but 25 units apart in the drawing; a
    // difference of 50 would mean that screen coordinates were stored unconverted.
    EXPECT_NE(path.GetPoint(1).x - path.GetPoint(0).x, 50.0) << "the context's zoom applies";

    DT_RectRecorder rectangle;  // the same conversion serves the rubber rectangle
    rectangle.Begin({10, 10});
    rectangle.Add(batch.data(), 2);
    DT_LassoRecorder::ToModelPath(ops, rectangle.GetPoints(), path);
    EXPECT_EQ(path.GetPointCount(), 5);
    EXPECT_TRUE(path.IsPolyline());
}

TEST(DT_LassoRecorder, TheFittedPathFitsAtTheToleranceOverTheTessellationScale) {
    const GR_GraphicOps ops = zoomedContext();
    // With a scale of 1 the division by it would have no effect, and the comparison below could
    // not show whether it happens.
    ASSERT_NE(ops.GetTessellationScale(), 1.0);
    DT_LassoRecorder recorder;
    recorder.Begin({100, 50});
    Points arc;
    // The points run along an ellipse with radii 40 and 30 that begins at the press point (100,
    // 50). The last t is 40 * 0.15 = 6.0, just short of a full turn of about 6.28, so End closes a
    // small gap.
    for (int i = 1; i <= 40; ++i) {
        const double t = i * 0.15;
        arc.push_back({100 + static_cast<std::int32_t>(std::lround(40 * std::sin(t))),
                       50 + static_cast<std::int32_t>(std::lround(30 * (1 - std::cos(t))))});
    }
    recorder.Add(arc.data(), static_cast<std::int32_t>(arc.size()));
    recorder.End({0, 0});

    GR_BezierPath2d fitted;
    recorder.ToFittedPath(ops, DT_LassoRecorder::kStrokeTolerance, fitted);
    GR_BezierPath2d expected;
    recorder.ToModelPath(ops, expected);
    // The expected path is built by hand with the same fitter arguments. The comparison is exact,
    // so a change to any argument inside ToFittedPath has to be repeated here.
    GR_BezierPath2dFitter fitter(DT_LassoRecorder::kStrokeTolerance / ops.GetTessellationScale(), 3, 0, 1, 1, 1, 0, 3,
                                 100.0);
    fitter.Fit(expected, expected);
    EXPECT_EQ(fitted, expected);
    EXPECT_LT(fitted.GetPointCount(), static_cast<int>(recorder.GetPoints().size())) << "curves, not the polyline";
    // Neighbouring cubic segments share their end point, so n segments have 3n + 1 points: 4, 7,
    // 10 and so on.
    EXPECT_EQ(fitted.GetPointCount() % 3, 1) << "cubic segments";
}
