// The capsule a brush segment or a pencil line's segment is drawn as.
#include "drawing/edit/DT_TaperedSegment.h"

#include "tests/support/RecordingCanvas.h"

#include "canvas/VS_CanvasObjBuilder.h"
#include "geometry/GR_Point2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace {

// The vertices of the draws of one primitive type, as points.
std::vector<GR_Point2d> brushDrawnVertices(const RecordingCanvas::Call& call) {
    std::vector<GR_Point2d> points;
    // Four leading arguments are skipped, then each vertex takes seven, with x and y first. The
    // bound drops an incomplete last group. A fan of 28 vertices has 4 + 28 * 7 = 200 arguments,
    // and its last vertex starts at 193.
    for (std::size_t i = 4; i + 6 < call.args.size(); i += 7) points.push_back({call.args[i], call.args[i + 1]});
    return points;
}

TEST(DT_DrawTaperedSegment, OneCircleInsideTheOtherDrawsOnlyTheLargerCircle) {
    for (const bool largerFirst : {true, false}) {
        RecordingCanvas canvas;
        canvas.logDraws = true;
        const GR_Point2d a{10, 20};
        const GR_Point2d b{13, 24};  // 5 apart, radii 9 and 3
        // Swapping the radii puts the larger circle at either end. The smaller one lies wholly
        // inside it, since 5 + 3 is less than 9.
        DT_DrawTaperedSegment(canvas, a, b, largerFirst ? 9.0 : 3.0, largerFirst ? 3.0 : 9.0);
        const auto draws = CallsNamed(canvas, "DrawArrays");
        ASSERT_EQ(draws.size(), 2U);
        EXPECT_EQ(draws[0].args[0], VS_CanvasObjBuilder::kTriangleFan);
        const std::vector<GR_Point2d> fan = brushDrawnVertices(draws[0]);
        ASSERT_EQ(fan.size(), 28U);
        const GR_Point2d centre = largerFirst ? a : b;
        for (std::size_t i = 0; i < fan.size(); ++i) {
            // The fan is the rim alone, starting at angle 0 and going round in 28 equal steps,
            // with neither a centre vertex nor a repeated closing point.
            const double angle = static_cast<double>(i) * 2.0 * std::numbers::pi / 28.0;
            EXPECT_NEAR(fan[i].x, centre.x + 9.0 * std::cos(angle), 1e-4);
            EXPECT_NEAR(fan[i].y, centre.y + 9.0 * std::sin(angle), 1e-4);
        }
        // After the fan comes a line from a to b, drawn even when the smaller circle adds nothing
        // to the shape.
        EXPECT_EQ(draws[1].args[0], VS_CanvasObjBuilder::kLines);
        const std::vector<GR_Point2d> line = brushDrawnVertices(draws[1]);
        ASSERT_EQ(line.size(), 2U);
        EXPECT_NEAR(line[0].x, a.x, 1e-5);
        EXPECT_NEAR(line[1].y, b.y, 1e-5);
        const auto widths = CallsNamed(canvas, "SetLineWidth");
        ASSERT_EQ(widths.size(), 1U);
        EXPECT_EQ(widths[0].args[0], 1.0);
    }
}

TEST(DT_DrawTaperedSegment, SeparateCirclesDrawTheirHullThroughTheTangentPoints) {
    RecordingCanvas canvas;
    canvas.logDraws = true;
    const GR_Point2d a{0, 0};
    const GR_Point2d b{50, 0};
    // The centres are 50 apart and the radii add up to 20, so the circles do not touch and two
    // outer tangents join them.
    DT_DrawTaperedSegment(canvas, a, b, 5.0, 15.0);
    const auto draws = CallsNamed(canvas, "DrawArrays");
    ASSERT_EQ(draws.size(), 2U);
    const std::vector<GR_Point2d> fan = brushDrawnVertices(draws[0]);
    // s = (15 - 5) / 50, c = sqrt(1 - s^2): the directions n = (-s, +-c).
    const double s = 0.2;
    const double c = std::sqrt(1.0 - s * s);
    // A tangent line touches both circles along the same unit normal n, so n * (b - a) = 5 - 15
    // and n.x = -0.2. That puts the touching points at about (-1, +-4.9) on the small circle and
    // (47, +-14.7) on the large one.
    const GR_Point2d tangents[] = {{-5 * s, 5 * c}, {-5 * s, -5 * c}, {50 - 15 * s, -15 * c}, {50 - 15 * s, 15 * c}};
    // The points are searched for by distance, so their place in the fan is left open except for
    // the first, which is checked below.
    for (const GR_Point2d& t : tangents) {
        bool found = false;
        for (const GR_Point2d& v : fan) found = found || (std::abs(v.x - t.x) < 1e-4 && std::abs(v.y - t.y) < 1e-4);
        EXPECT_TRUE(found) << t.x << ", " << t.y;
    }
    EXPECT_NEAR(fan.front().x, tangents[0].x, 1e-4);  // the outline starts at A + a n1
    EXPECT_NEAR(fan.front().y, tangents[0].y, 1e-4);
    // Counter-clockwise and convex: every turn goes left, and no vertex leaves the two circles.
    for (std::size_t i = 0; i < fan.size(); ++i) {
        const GR_Point2d& p = fan[i];
        const GR_Point2d& q = fan[(i + 1) % fan.size()];
        const GR_Point2d& r = fan[(i + 2) % fan.size()];
        // Cross product of two successive edges: positive for a left turn, and the small negative
        // allowance covers rounding and edges in line. The indexes wrap round, so the corners
        // where the outline closes are tested as well.
        EXPECT_GE((q.x - p.x) * (r.y - q.y) - (q.y - p.y) * (r.x - q.x), -1e-6) << i;
        const double inA = std::hypot(p.x - a.x, p.y - a.y) - 5.0;
        const double inB = std::hypot(p.x - b.x, p.y - b.y) - 15.0;
        // The lesser value is negative or near zero when the vertex lies inside or on at least one
        // circle.
        EXPECT_LT(std::min(inA, inB), 1e-4) << i;
    }
    EXPECT_EQ(draws[1].args[0], VS_CanvasObjBuilder::kLines);
}

}  // namespace
