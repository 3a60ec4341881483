#include "geometry/GR_FlattenParams.h"

#include "geometry/GR_Bezier2d.h"
#include "geometry/GR_BezierPath2d.h"

#include <algorithm>

GR_FlattenParams::GR_FlattenParams(double scale, const double* thresholds) : m_scale(scale) {
    if (thresholds) std::copy(thresholds, thresholds + 3, m_thresholds.begin());
}

GR_FlattenParams::~GR_FlattenParams() = default;
GR_FlattenParams::GR_FlattenParams(GR_FlattenParams&&) noexcept = default;
GR_FlattenParams& GR_FlattenParams::operator=(GR_FlattenParams&&) noexcept = default;

std::int32_t GR_FlattenParams::Begin(const GR_BezierPath2d& path) {
    m_path = &path;
    if (!m_flattener) {
        m_flattener = std::make_unique<GR_CurveFlattener>(m_scale, m_thresholds.data());
    } else {
        m_flattener->SetScale(m_scale);
        m_flattener->SetThresholds(m_thresholds.data());
    }
    m_segment = 0;
    m_segmentCount = std::max(path.GetAnchorCount() - 1, 0);
    if (m_segmentCount <= 0) {
        m_finished = true;
        return m_segmentCount;
    }
    m_finished = false;
    GR_Bezier2d curve(3, 1, 1);
    path.GetSegment(0, curve);
    return m_flattener->Start(curve);
}

bool GR_FlattenParams::Next(GR_Point2d& point) {
    if (m_finished || !m_flattener || !m_path) return false;
    if (m_flattener->Next(point)) return true;
    GR_Bezier2d curve(3, 1, 1);
    while (++m_segment < m_segmentCount) {
        m_path->GetSegment(m_segment, curve);
        if (m_flattener->Start(curve) < 2) continue;
        GR_Point2d joint;
        m_flattener->Next(joint);  // the previous segment's last point
        return m_flattener->Next(point);
    }
    m_finished = true;
    return false;
}
