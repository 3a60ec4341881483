// The pencil under the drawing tool manager: what a gesture commits and records, the line
// style and fitting tolerance it takes from the pen, how close the fitted curve stays to the
// captured points, and what each drag event paints.
#include "tests/tools/drawing/ShapeToolTestSupport.h"

#include "tools/drawing/DT_PenTool.h"

#include "geometry/GR_Bezier2d.h"
#include "canvas/VS_Matrix4.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Sends press, drag and release events to the pencil and checks what they leave in the drawing,
// the undo history and on the canvas. The points gathered by a drag are read through Pen() before
// the release, and the committed stroke is then measured against them with the geometry helpers
// below. Tests that loop over cases build a new manager with MakeWith for each one and reset it at
// the end. A model matrix or canvas set on the view is replaced again before the test ends.
class PenToolTest : public ShapeToolTest {
protected:
    [[nodiscard]] DT_PenTool& Pen() const { return *dynamic_cast<DT_PenTool*>(manager->GetCurrentTool()); }
};

// The distance from the point to the polyline through the points.
double distanceToPolyline(GR_Point2d p, const std::vector<GR_Point2d>& line) {
    // The line must hold at least one point. With exactly one, the loop does not run and this
    // distance is the result.
    double best = line.front().GetDistance(p);
    for (std::size_t i = 1; i < line.size(); ++i) {
        const GR_Point2d a = line[i - 1];
        const GR_Point2d d = line[i] - a;
        const double length = d.GetLengthSquared();
        // Here length is the squared length, and t is the projection of p on the piece, held to
        // its ends. From (0, 0) to (10, 0) with p at (13, 4), t is 1.3 and becomes 1, so the
        // distance is 5. A piece of no length uses its start, which avoids a division by zero.
        const double t = length == 0.0 ? 0.0 : std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / length, 0.0, 1.0);
        best = std::min(best, (a + d * t).GetDistance(p));
    }
    return best;
}

// The path flattened into a polyline of 64 pieces per segment.
std::vector<GR_Point2d> flattenPath(const GR_BezierPath2d& path) {
    constexpr int kPieces = 64;
    std::vector<GR_Point2d> points{path.GetFirstPoint()};
    // The whole part of the parameter picks the segment and the fraction the place in it, so 1.5
    // is halfway along the second. Starting at i = 1 keeps joints from being stored twice: two
    // segments give 129 points.
    for (int s = 0; s < path.GetSegmentCount(); ++s)
        for (int i = 1; i <= kPieces; ++i) points.push_back(path.GetPointAt(s + static_cast<double>(i) / kPieces));
    return points;
}

// Both directions are needed. A curve that stops halfway is close to the captured points
// everywhere, and only the loop over b finds those it never reaches; a curve that bulges away is
// found by the loop over a.
double hausdorffDistance(const std::vector<GR_Point2d>& a, const std::vector<GR_Point2d>& b) {
    double distance = 0.0;
    for (const GR_Point2d p : a) distance = std::max(distance, distanceToPolyline(p, b));
    for (const GR_Point2d p : b) distance = std::max(distance, distanceToPolyline(p, a));
    return distance;
}

TEST_F(PenToolTest, AClickOrADragThatStaysOnThePressPointMakesNothing) {
    for (const bool drag : {false, true}) {
        SCOPED_TRACE(drag ? "drag on the press point" : "click");
        MakeWith(kPencilTool);
        GoTo(vectorId, 5);
        History().Clear();
        ASSERT_TRUE(Press({20, 20}));
        if (drag) {
            ASSERT_TRUE(DragThrough({{20, 20}, {20, 20}}));
        }
        ASSERT_TRUE(Release({40, 40}));  // the release point is not part of the line
        // Nothing may be created in the empty cell, and the line must not have landed in the
        // drawing at 4 either.
        EXPECT_EQ(DrawingAt(5), nullptr);
        EXPECT_EQ(DrawingAt(4)->GetLayerCount(), 0);
        EXPECT_EQ(History().GetUndoCount(), 0U);
        EXPECT_EQ(Pen().GetCapturedPath().GetPointCount(), 0);
        manager.reset();
    }
}

TEST_F(PenToolTest, ALineTakesThePensStyleInItsOwnTopLayerAsOneStep) {
    struct Case {
        std::int32_t maximum;
        std::uint8_t kind;
        float thickness;
    };
    // A maximum of 0 gives the thin kind with a stored thickness of 1.0; a maximum of 7 gives the
    // thick kind with 7.0, not the 1 that SetPen receives first.
    for (const Case c : {Case{0, GR_LineStyle::kThinLine, 1.0F}, Case{7, GR_LineStyle::kThickLine, 7.0F}}) {
        SCOPED_TRACE(c.maximum);
        MakeWith(kPencilTool);
        (void)AddLine();
        SetPen(1, c.maximum);
        // Cleared after the existing line is added, so that the count below covers the pencil's
        // step alone.
        History().Clear();
        GR_VectorDrawingObj& drawing = *DrawingAt(0);
        const int layers = drawing.GetLayerCount();
        const std::vector<std::uint8_t> before = BytesOf(drawing);
        ASSERT_TRUE(Press({10, 10}));
        ASSERT_TRUE(DragThrough({{20, 14}, {30, 22}, {40, 26}}));
        ASSERT_TRUE(Release({40, 26}));
        ASSERT_EQ(drawing.GetLayerCount(), layers + 1);
        // Layer indexes start at zero, so the count from before the gesture is the index of the
        // new top layer.
        EXPECT_EQ(drawing.GetLayerAt(layers)->GetAttribute(), DT_PenTool::kPencilLayerKind);
        // The literal is checked too, because the comparison above would still pass if the
        // constant changed.
        EXPECT_EQ(DT_PenTool::kPencilLayerKind, 3);
        const GR_VectorStroke* stroke = TopStroke();
        ASSERT_NE(stroke, nullptr);
        EXPECT_EQ(stroke->GetLineStyle().GetKind(), c.kind);
        EXPECT_EQ(stroke->GetLineStyle().GetStoredThickness(), c.thickness);
        EXPECT_EQ(stroke->GetLineStyle().GetColorId(), VectorContext().GetPenStyle().GetLineColorId());
        ASSERT_EQ(History().GetUndoCount(), 1U);
        EXPECT_EQ(History().GetUndoLabel(), Text("IDS_DT_PENCIL_TOOL"));
        const std::vector<std::uint8_t> after = BytesOf(drawing);
        ExpectUndoAndRedoRestore(drawing, before, after);
        manager.reset();
    }
}

TEST_F(PenToolTest, ALineInAnEmptyCellIsOneCreationStep) {
    MakeWith(kPencilTool);
    GoTo(vectorId, 5);
    History().Clear();
    ASSERT_TRUE(Press({10, 10}));
    ASSERT_TRUE(DragThrough({{30, 20}}));
    ASSERT_TRUE(Release({30, 20}));
    ASSERT_NE(DrawingAt(5), nullptr);
    ASSERT_EQ(History().GetUndoCount(), 1U);
    // The step carries the creation label instead of the pencil's: drawing and line are made
    // together, and one undo removes both.
    EXPECT_EQ(History().GetUndoLabel(), Text("IDS_DT_CREATE_DRAWING"));
    const std::vector<std::uint8_t> after = BytesOf(*DrawingAt(5));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(DrawingAt(5), nullptr);
    ASSERT_TRUE(History().Redo());
    ASSERT_NE(DrawingAt(5), nullptr);
    // Comparing bytes shows that redo brings back the line as well, not just an empty drawing.
    EXPECT_EQ(BytesOf(*DrawingAt(5)), after);
}

TEST_F(PenToolTest, TheToleranceIsTheSmoothingOverTheTessellationScaleAndAtLeastOne) {
    MakeWith(kPencilTool);
    const GR_GraphicOps& ops = VectorContext().GetRenderingContext();
    const double scale = ops.GetTessellationScale();
    // The expected values divide by this scale. At a scale of 0.5, a smoothing of 40 gives 80; at
    // 2 it gives 20, while a smoothing of 1 gives 0.5 and is raised to 1.
    ASSERT_GT(scale, 0.0);
    EXPECT_EQ(DT_PenTool::FitTolerance(0, ops), 1.0);
    EXPECT_EQ(DT_PenTool::FitTolerance(1, ops), std::max(1.0, 1.0 / scale));
    EXPECT_DOUBLE_EQ(DT_PenTool::FitTolerance(40, ops), std::max(1.0, 40.0 / scale));
}

TEST_F(PenToolTest, TheFittedCurveStaysWithinTheToleranceOfTheCapturedPoints) {
    // One drawing unit to a pixel, so that the tolerance is small beside the wave.
    VS_Matrix4 zoom = VS_Matrix4::MakeIdentity();
    // Measures how many pixels one unit covers before the matrix is replaced; the inverse is then
    // the zoom, so 4 pixels to a unit would give 0.25.
    const double pixelsPerUnit = view.ops.ModelToScreen({1, 0}).GetDistance(view.ops.ModelToScreen({0, 0}));
    zoom.SetUniformScale(static_cast<float>(1.0 / pixelsPerUnit));
    view.ops.SetModelMatrix(zoom);
    for (const std::int32_t smoothing : {0, 8}) {
        SCOPED_TRACE(smoothing);
        MakeWith(kPencilTool);
        // Confirms the zoom through the same conversion that the gesture's points are compared in.
        ASSERT_NEAR(Model({1, 0}).GetDistance(Model({0, 0})), 1.0, 1e-3);
        SetPen(1, 2, smoothing);
        // A wave with a sharp turn in the middle, one pixel apart along x.
        std::vector<UT_Point> points;
        for (int x = 0; x <= 240; x += 2) {
            // Past x = 120 a slope of 0.8 is added, which makes the turn: y is 100 at x = 40, 20
            // at x = 120 and 156 at x = 240.
            const double y = 60.0 + 40.0 * std::sin(x * std::numbers::pi / 80.0) + (x > 120 ? (x - 120) * 0.8 : 0.0);
            points.push_back({20 + x, static_cast<std::int32_t>(std::lround(y))});
        }
        ASSERT_TRUE(Press(points.front()));
        ASSERT_TRUE(DragThrough(std::vector<UT_Point>(points.begin() + 1, points.end())));
        // Copied before the release, since the captured path belongs to the running gesture; the
        // first test finds it empty afterwards.
        std::vector<GR_Point2d> captured;
        for (int i = 0; i < Pen().GetCapturedPath().GetPointCount(); ++i)
            captured.push_back(Pen().GetCapturedPath().GetPoint(i));
        ASSERT_TRUE(Release(points.back()));
        const GR_VectorStroke* stroke = TopStroke();
        ASSERT_NE(stroke, nullptr);
        // A polyline through the captured points would meet the tolerance without any curve being
        // fitted.
        EXPECT_FALSE(stroke->GetPath().IsPolyline());
        const double tolerance = DT_PenTool::FitTolerance(smoothing, VectorContext().GetRenderingContext());
        const double distance = hausdorffDistance(flattenPath(stroke->GetPath()), captured);
        EXPECT_LE(distance, tolerance) << "segments " << stroke->GetPath().GetSegmentCount();
        EXPECT_GE(stroke->GetPath().GetSegmentCount(), 2) << distance;
        manager.reset();
    }
    view.ops.SetModelMatrix(VS_Matrix4::MakeIdentity());
}

TEST_F(PenToolTest, EachDragEventPaintsOnlyItsNewPieceOverTheFrontImage) {
    RecordingCanvas canvas;
    canvas.frameBegins = true;
    (void)view.ops.SetCanvas(&canvas);
    MakeWith(kPencilTool);
    ASSERT_TRUE(Press({10, 10}));
    // Drops the calls made by the press, so that the counts below come from the drag alone.
    canvas.Clear();
    ASSERT_TRUE(DragThrough({{10, 10}}));  // nothing new: nothing painted
    EXPECT_EQ(canvas.Count("BeginFrame"), 0U);
    ASSERT_TRUE(DragThrough({{20, 12}, {20, 12}, {30, 18}}));
    const auto frames = CallsNamed(canvas, "BeginFrame");
    // The three points arrive in one DragThrough call and share one frame. The path then holds the
    // press point, (20, 12) and (30, 18).
    ASSERT_EQ(frames.size(), 1U);
    EXPECT_EQ(frames[0].args, (std::vector<double>{1, 0, 1}));  // a frame begun from a copy of the front image
    EXPECT_EQ(CallsNamed(canvas, "EndFrame").at(0).args, (std::vector<double>{1}));
    EXPECT_EQ(Pen().GetCapturedPath().GetPointCount(), 3);  // the repeated point is stored once
    EXPECT_GT(canvas.Count("AddVertex"), 0U);
    ASSERT_TRUE(Release({30, 18}));
    EXPECT_EQ(DrawingAt(0)->GetLayerCount(), 1);
    // The manager goes while the canvas still exists; the view then lets go of this local canvas
    // before it leaves scope.
    manager.reset();
    (void)view.ops.SetCanvas(nullptr);
}

}  // namespace
