/*
 * Records a pen stroke as points and pressure readings, then paints it as a chain of round-ended
 * segments whose radius follows the pressure. Arc length ties the two together: each reading is
 * stored at the length reached so far, and drawing measures its way along the points to look the
 * radius up again. Live drawing paints just the newest segment, while a full redraw walks the
 * whole centre line, which may have been refitted into curves in between.
 */
#include "tools/drawing/DT_BrushStroke.h"

#include "drawing/edit/DT_TaperedSegment.h"
#include "drawing/render/GR_GraphicOps.h"
#include "geometry/GR_BezierPath2dFitter.h"
#include "geometry/GR_FlattenParams.h"
#include "geometry/GR_PathFlattener.h"
#include "canvas/VS_Canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Screen pixels of slack round a stroke's bounds beyond its largest radius.
constexpr double kBoundsMargin = 2.0;

double brushDistance(GR_Point2d a, GR_Point2d b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

void DT_BrushStroke::SetHalfWidths(std::int32_t minimum, std::int32_t maximum) noexcept {
    m_minimumHalfWidth = minimum;
    m_maximumHalfWidth = maximum;
}

// The point goes in first, because the reading is stored at the arc length that includes it. A
// repeated point adds no length, yet its pressure is still appended at the unchanged position.
void DT_BrushStroke::AddSample(const GR_GraphicOps& ops, UT_Point point, float pressure) {
    AddPoint(ops, point);
    Append(pressure, static_cast<float>(m_arcLength));
}

void DT_BrushStroke::AddPoint(const GR_GraphicOps& ops, UT_Point point) {
    const GR_Point2d p = ops.ScreenToModel(GR_Point2d{static_cast<double>(point.x), static_cast<double>(point.y)});
    const int count = m_path.GetPointCount();
    if (count > 0) {
        const GR_Point2d last = m_path.GetPoint(count - 1);
        if (last.x == p.x && last.y == p.y) return;
    }
    if (!m_path.AddPoint(p, true)) return;
    if (count == 0) {
        m_arcLength = 0.0;
        return;
    }
    // The count was taken before the append, so it is now the index of the new point.
    m_arcLength += brushDistance(m_path.GetPoint(count - 1), m_path.GetPoint(count));
}

double DT_BrushStroke::GetHalfWidthAt(double s, std::int32_t& hint) const {
    const std::vector<GR_PressureSample>& samples = GetSamples();
    const auto position = static_cast<float>(s);
    // At or beyond the last sample the last pressure holds; asked there directly, the lookup
    // does not walk the whole profile.
    const double pressure =
        !samples.empty() && position >= samples.back().position ? samples.back().pressure : Evaluate(position, hint);
    // Widening to double before subtracting keeps extreme half-widths from overflowing 32 bits.
    // With half-widths 10 and 30, pressure 0.25 gives 10 + 20 x 0.25 = 15.
    return m_minimumHalfWidth + (static_cast<double>(m_maximumHalfWidth) - m_minimumHalfWidth) * pressure;
}

bool DT_BrushStroke::IsPolyline() const noexcept {
    return m_path.GetAnchorStep() == 1 || m_path.GetAnchorCount() == m_path.GetPointCount();
}

void DT_BrushStroke::DrawLastSegment(GR_GraphicOps& ops) const {
    VS_CanvasObjBuilder* canvas = ops.GetCanvas();
    const int count = m_path.GetPointCount();
    if (canvas == nullptr || count == 0) return;
    const GR_Point2d end = m_path.GetPoint(count - 1);
    const GR_Point2d start = count >= 2 ? m_path.GetPoint(count - 2) : end;
    // The lookup starts at the last interval, where the segment lies, so that the cost of a
    // drag event does not grow with the stroke.
    std::int32_t hint = std::max(static_cast<std::int32_t>(GetSamples().size()) - 2, -1);
    // For a lone point start equals end, so the distance is 0 and both widths agree.
    const double startWidth = GetHalfWidthAt(m_arcLength - brushDistance(start, end), hint);
    const double endWidth = GetHalfWidthAt(m_arcLength, hint);
    DT_DrawTaperedSegment(*canvas, start, end, startWidth, endWidth);
}

void DT_BrushStroke::DrawAll(GR_GraphicOps& ops) const {
    VS_CanvasObjBuilder* canvas = ops.GetCanvas();
    const int count = m_path.GetPointCount();
    if (canvas == nullptr || count == 0) return;
    std::vector<GR_Point2d> points;
    // Control points of a fitted path generally lie off the curve, so it must be flattened; a
    // polyline's points can be used as they are.
    if (!IsPolyline() && count >= 2) {
        const GR_FlattenParams params(ops.ModelLengthToScreen(1.0));
        (void)GR_PathFlattener::Flatten(params, m_path, points);
    } else {
        points.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) points.push_back(m_path.GetPoint(i));
    }
    DrawPolyline(*canvas, points.data(), points.size());
}

void DT_BrushStroke::DrawPolyline(VS_CanvasObjBuilder& canvas, const GR_Point2d* points, std::size_t count) const {
    if (count == 0) return;
    std::int32_t hint = -1;
    double s = 0.0;
    double startWidth = GetHalfWidthAt(0.0, hint);
    if (count == 1) {
        DT_DrawTaperedSegment(canvas, points[0], points[0], startWidth, startWidth);
        return;
    }
    for (std::size_t i = 1; i < count; ++i) {
        s += brushDistance(points[i - 1], points[i]);
        const double endWidth = GetHalfWidthAt(s, hint);
        DT_DrawTaperedSegment(canvas, points[i - 1], points[i], startWidth, endWidth);
        // Neighbouring capsules share the radius at their joint, so the outline has no step there.
        startWidth = endWidth;
    }
}

void DT_BrushStroke::FitPath(const GR_GraphicOps& ops, double smoothing) {
    if (m_path.GetAnchorCount() < 2) return;
    GR_BezierPath2dFitter fitter(smoothing / ops.GetTessellationScale(), 3, 0, 1, 1, 1, 0, 3, 100.0);
    // Only the path is replaced: the pressure samples and m_arcLength keep their recorded values.
    fitter.Fit(m_path, m_path);
}

std::optional<UT_IntRect> DT_BrushStroke::GetScreenBounds(const GR_GraphicOps& ops) const {
    const int count = m_path.GetPointCount();
    if (count == 0) return std::nullopt;
    GR_BoundingBox box;
    // Control points are included too; a Bezier curve stays within their hull, so the box also
    // covers a fitted path.
    for (int i = 0; i < count; ++i) box.AddPoint(ops.ModelToScreen(m_path.GetPoint(i)));
    // The half-width is in drawing units and must be converted before the pixel margin is added. A
    // left edge at 10.3 with a 5-pixel radius becomes 3.3, floored to 3.
    box.Inflate(ops.ModelLengthToScreen(m_maximumHalfWidth) + kBoundsMargin);
    return UT_IntRect{{static_cast<std::int32_t>(std::floor(box.GetXMin())), static_cast<std::int32_t>(std::floor(box.GetYMin()))},
                      {static_cast<std::int32_t>(std::ceil(box.GetXMax())), static_cast<std::int32_t>(std::ceil(box.GetYMax()))}};
}
