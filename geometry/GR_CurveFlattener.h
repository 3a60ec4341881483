#pragma once
#include "geometry/GR_Bezier2d.h"
#include "geometry/GR_Point2d.h"

#include <cstdint>
#include <span>
#include <vector>

// Flattens one curve of degree 1 to 3 into a polyline by adaptive forward differencing and
// hands the points out one at a time. Every length is multiplied by the scale (output units,
// typically pixels, per model unit) before it is compared with a threshold: a larger scale
// gives a finer polyline. Owned by its caller; the point list is reused from curve to curve.
class GR_CurveFlattener {
public:
    // Chord deviations, in output units: below kDefaultFlat a step may grow, from
    // kDefaultVisible on the middle point is worth emitting, from kDefaultCoarse on the step
    // shrinks.
    static constexpr double kDefaultFlat = 0.15;
    static constexpr double kDefaultVisible = 0.5;
    static constexpr double kDefaultCoarse = 0.9;

    // thresholds: three doubles (flat, visible, coarse), or null for the defaults.
    explicit GR_CurveFlattener(double scale, const double* thresholds = nullptr);

    // Replaces the point list by the polyline of the curve and returns its point count. P0 is
    // emitted only when the curve's start is closed, the end point only when its end is closed.
    std::int32_t Start(const GR_Bezier2d& curve);
    // The next point of the current curve; false once all have been handed out.
    bool Next(GR_Point2d& point);

    void SetScale(double scale) noexcept { m_scale = scale; }
    // thresholds: three doubles, or null for the defaults.
    void SetThresholds(const double* thresholds) noexcept;
    [[nodiscard]] double GetScale() const noexcept { return m_scale; }
    // The points of the current curve.
    [[nodiscard]] std::span<const GR_Point2d> GetPoints() const noexcept { return m_points; }

private:
    double m_scale = 1.0;
    double m_flat = kDefaultFlat;
    double m_visible = kDefaultVisible;
    double m_coarse = kDefaultCoarse;
    std::vector<GR_Point2d> m_points;
    std::int32_t m_next = 0;
};
