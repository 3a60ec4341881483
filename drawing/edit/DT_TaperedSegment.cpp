// A tapered segment is a capsule: the centre-line segment from A to B with radii a and b
// becomes the convex hull of the two circles, which is exact for a linear change of width
// along the segment. Brush strokes and pencil lines turned into brush shapes are drawn as
// chains of them. The hull is the larger circle alone when one circle
// holds the other (h <= |a - b|); otherwise it is bounded by the two outer common tangents,
// which touch the circles in the directions n = -s u +/- c u', with u the unit vector from
// A to B, u' = (-u.y, u.x), s = (b - a) / h and c = sqrt(1 - s^2). Going round the hull
// counter-clockwise from the tangent point A + a n1 (n1 = -s u + c u') gives: the points of
// the circle table on A's outer arc (the side away from B), A + a n2, B + b n2, the table
// points on B's outer arc, B + b n1. The polygon is convex, so one fan from its first vertex
// fills it. A one-pixel line from A to B follows, so that a stroke thinner than a pixel
// still leaves a connected trace.
#include "drawing/edit/DT_TaperedSegment.h"

#include "canvas/VS_Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kCircleStep = kTwoPi / kTaperedCircleSteps;
// The width of the centre line drawn over each capsule, in pixels.
constexpr float kCentreLineWidth = 1.0F;

VS_Vec3 brushVertex(GR_Point2d centre, double radius, GR_Point2d direction) {
    return {static_cast<float>(centre.x + radius * direction.x), static_cast<float>(centre.y + radius * direction.y),
            0.0F};
}

// The table points of the circle whose angles lie strictly inside the arc that starts at
// angle `from` and runs `length` radians counter-clockwise, in that order.
void addBrushArc(VS_CanvasObjBuilder& canvas, GR_Point2d centre, double radius, double from, double length) {
    const auto& table = DT_GetTaperedCircleTable();
    double start = std::fmod(from, kTwoPi);
    if (start < 0.0) start += kTwoPi;
    auto index = static_cast<std::int64_t>(std::floor(start / kCircleStep)) + 1;
    for (;; ++index) {
        const double angle = static_cast<double>(index) * kCircleStep;
        if (angle >= start + length) break;
        canvas.AddVertex(brushVertex(centre, radius, table[static_cast<std::size_t>(index % kTaperedCircleSteps)]));
    }
}

double brushDistance(GR_Point2d a, GR_Point2d b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

const std::array<GR_Point2d, kTaperedCircleSteps>& DT_GetTaperedCircleTable() {
    static const std::array<GR_Point2d, kTaperedCircleSteps> table = [] {
        std::array<GR_Point2d, kTaperedCircleSteps> t{};
        for (int i = 0; i < kTaperedCircleSteps; ++i) t[static_cast<std::size_t>(i)] = {std::cos(i * kCircleStep), std::sin(i * kCircleStep)};
        return t;
    }();
    return table;
}

void DT_DrawTaperedSegment(VS_CanvasObjBuilder& canvas, GR_Point2d a, GR_Point2d b, double ra, double rb) {
    const double h = brushDistance(a, b);
    canvas.BeginTriangleFan();
    if (h == 0.0 || h <= std::abs(ra - rb)) {
        const GR_Point2d centre = ra > rb ? a : b;
        const double radius = std::max(ra, rb);
        for (const GR_Point2d& direction : DT_GetTaperedCircleTable())
            canvas.AddVertex(brushVertex(centre, radius, direction));
    } else {
        const GR_Point2d u{(b.x - a.x) / h, (b.y - a.y) / h};
        const double s = (rb - ra) / h;
        const double phi = std::acos(std::clamp(-s, -1.0, 1.0));  // angle of n1 from u
        const double theta = std::atan2(u.y, u.x);
        const GR_Point2d n1{std::cos(theta + phi), std::sin(theta + phi)};
        const GR_Point2d n2{std::cos(theta - phi), std::sin(theta - phi)};
        canvas.AddVertex(brushVertex(a, ra, n1));
        addBrushArc(canvas, a, ra, theta + phi, kTwoPi - 2.0 * phi);
        canvas.AddVertex(brushVertex(a, ra, n2));
        canvas.AddVertex(brushVertex(b, rb, n2));
        addBrushArc(canvas, b, rb, theta - phi, 2.0 * phi);
        canvas.AddVertex(brushVertex(b, rb, n1));
    }
    canvas.EndPrimitive();
    canvas.SetLineWidth(kCentreLineWidth);
    canvas.BeginLines();
    canvas.AddVertex(brushVertex(a, 0.0, {}));
    canvas.AddVertex(brushVertex(b, 0.0, {}));
    canvas.EndPrimitive();
}
