#pragma once
#include "geometry/GR_CurveFlattener.h"
#include "geometry/GR_Point2d.h"

#include <array>
#include <cstdint>
#include <memory>

class GR_BezierPath2d;

// Flattening settings (a scale and the three thresholds of GR_CurveFlattener) and a walk over
// a path, segment by segment and point by point: Begin, then Next until it returns false.
// Joints are handed out once. The path walked is not owned and must outlive the walk; the
// curve flattener is created by the first Begin and reused by later walks.
class GR_FlattenParams {
public:
    // thresholds: three doubles (flat, visible, coarse), or null for the defaults.
    explicit GR_FlattenParams(double scale, const double* thresholds = nullptr);
    ~GR_FlattenParams();
    GR_FlattenParams(const GR_FlattenParams&) = delete;
    GR_FlattenParams& operator=(const GR_FlattenParams&) = delete;
    GR_FlattenParams(GR_FlattenParams&&) noexcept;
    GR_FlattenParams& operator=(GR_FlattenParams&&) noexcept;

    // Starts a walk over the path with the current settings. Returns the number of points of
    // its first segment, or 0 (the walk already finished) when the path has fewer than two
    // anchors.
    std::int32_t Begin(const GR_BezierPath2d& path);
    // The next point of the walk; false once it is finished (and before any Begin).
    bool Next(GR_Point2d& point);

    [[nodiscard]] double GetScale() const noexcept { return m_scale; }
    void SetScale(double scale) noexcept { m_scale = scale; }
    // The three thresholds: flat, visible, coarse.
    [[nodiscard]] const double* GetThresholds() const noexcept { return m_thresholds.data(); }

private:
    double m_scale = 1.0;
    std::array<double, 3> m_thresholds{GR_CurveFlattener::kDefaultFlat, GR_CurveFlattener::kDefaultVisible,
                                       GR_CurveFlattener::kDefaultCoarse};
    const GR_BezierPath2d* m_path = nullptr;
    std::unique_ptr<GR_CurveFlattener> m_flattener;
    std::int32_t m_segment = 0;
    std::int32_t m_segmentCount = 0;
    bool m_finished = false;
};
