#pragma once
#include "geometry/GR_BezierPath2d.h"
#include "geometry/GR_Point2d.h"
#include "geometry/GR_PressureProfile.h"
#include "platform/UT_IntRect.h"
#include "platform/UT_Point.h"

#include <cstddef>
#include <cstdint>
#include <optional>

class GR_GraphicOps;
class VS_CanvasObjBuilder;

// A brush stroke as the brush records it: a centre line in drawing coordinates with the pen
// pressure along it (the base profile, by arc length), and the half-widths at pressure 0 and
// 1. Drawn as a chain of tapered capsules, one per centre-line segment. The centre line is a
// polyline while it is recorded and a cubic path once FitPath refitted it; FitPath and
// SmoothPressure change the stroke, so its outline is built once. A plain value.
class DT_BrushStroke : public GR_PressureProfile {
public:
    // Half-widths in drawing units: the radius at pressure 0 and at pressure 1.
    void SetHalfWidths(std::int32_t minimum, std::int32_t maximum) noexcept;
    [[nodiscard]] std::int32_t GetMinimumHalfWidth() const noexcept { return m_minimumHalfWidth; }
    [[nodiscard]] std::int32_t GetMaximumHalfWidth() const noexcept { return m_maximumHalfWidth; }

    // Adds the screen point (AddPoint) and a pressure reading at the arc length reached.
    void AddSample(const GR_GraphicOps& ops, UT_Point point, float pressure);
    // Maps the screen point to the drawing and appends it as an anchor, unless it equals the
    // last point; the arc length grows by the distance covered.
    void AddPoint(const GR_GraphicOps& ops, UT_Point point);

    // The radius at arc length s: minimum + (maximum - minimum) x pressure(s). hint carries
    // the profile's lookup from call to call (-1 to start).
    [[nodiscard]] double GetHalfWidthAt(double s, std::int32_t& hint) const;

    // The capsule of the last segment (a disc for a lone point) on the context's canvas, in
    // its current colour; nothing without points or canvas.
    void DrawLastSegment(GR_GraphicOps& ops) const;
    // Every capsule of the stroke on the context's canvas: a fitted centre line is flattened
    // at one screen pixel first.
    void DrawAll(GR_GraphicOps& ops) const;
    // Refits the centre line into cubics with the tolerance smoothing / tessellation scale;
    // nothing below two anchors.
    void FitPath(const GR_GraphicOps& ops, double smoothing);
    void SmoothPressure(std::int32_t passes, std::int32_t radius) { Smooth(passes, radius); }
    // The screen pixels the stroke can cover: the centre points' box on screen grown by the
    // largest radius plus 2 pixels, floored and ceiled. None without points.
    [[nodiscard]] std::optional<UT_IntRect> GetScreenBounds(const GR_GraphicOps& ops) const;

    [[nodiscard]] const GR_BezierPath2d& GetPath() const noexcept { return m_path; }
    // Length of the recorded polyline, in drawing units.
    [[nodiscard]] double GetArcLength() const noexcept { return m_arcLength; }
    // The recorded centre line is a polyline (every point an anchor).
    [[nodiscard]] bool IsPolyline() const noexcept;

private:
    // The capsules between consecutive points, widths at their accumulated arc lengths.
    void DrawPolyline(VS_CanvasObjBuilder& canvas, const GR_Point2d* points, std::size_t count) const;

    GR_BezierPath2d m_path;
    double m_arcLength = 0.0;
    std::int32_t m_minimumHalfWidth = 0;
    std::int32_t m_maximumHalfWidth = 0;
};
