/*
 * Collects the screen points of a lasso and turns them into a path in model coordinates, either
 * point by point or as fitted curves. Begin starts a new outline, Add extends it and End closes
 * it; DrawFeedback passes on the points added since it last ran.
 */
#include "tools/framework/DT_LassoRecorder.h"

#include "tools/framework/DT_OverlayWindow.h"

#include "drawing/render/GR_GraphicOps.h"

#include "geometry/GR_BezierPath2d.h"
#include "geometry/GR_BezierPath2dFitter.h"

namespace {

// The fitter's settings for a lasso: cubic segments, recursive splitting, chord-length
// parameters, corners found, input resampled, tangents left as found, three Newton steps, and
// bends sharper than 100 degrees kept as corners.
constexpr std::int32_t kLassoFitDegree = 3;
constexpr std::int32_t kLassoFitMethod = 0;
constexpr std::int32_t kLassoFitChordLength = 1;
constexpr std::int32_t kLassoFitCorners = 1;
constexpr std::int32_t kLassoFitResample = 1;
constexpr std::int32_t kLassoFitOptimizeTangents = 0;
constexpr std::int32_t kLassoFitNewtonSteps = 3;
constexpr double kLassoFitCornerAngle = 100.0;

}  // namespace

// Skips a point equal to the one before it, so A, A, B is kept as A, B; a later return to A is
// kept.
void DT_LassoRecorder::Append(UT_Point point) {
    if (m_points.empty() || m_points.back() != point) m_points.push_back(point);
}

void DT_LassoRecorder::Begin(UT_Point point) {
    m_start = point;
    m_points.clear();
    m_points.push_back(point);
    m_newPoints = 0;
}

void DT_LassoRecorder::Add(const UT_Point* points, std::int32_t count) {
    if (points == nullptr || count <= 0) return;
    for (std::int32_t i = 0; i < count; ++i) Append(points[i]);
    m_newPoints += count;
}

// Closes the outline with the start point rather than the release point, adding nothing if the
// last point is already there.
void DT_LassoRecorder::End(UT_Point /*point*/) { Append(m_start); }

void DT_LassoRecorder::DrawFeedback(GR_GraphicOps& ops, DT_OverlayWindow* overlay) {
    if (overlay != nullptr) overlay->DrawLassoTail(ops, m_points, m_newPoints);
    // Reset even without an overlay, so those points are not counted again next time.
    m_newPoints = 0;
}

void DT_LassoRecorder::ToModelPath(const GR_GraphicOps& ops, const std::vector<UT_Point>& points,
                                   GR_BezierPath2d& path) {
    path.Clear();
    for (const UT_Point& point : points)
        if (!path.AddPoint(ops.ScreenToModel(GR_Point2d(point.x, point.y)), true)) break;
}

void DT_LassoRecorder::ToFittedPath(const GR_GraphicOps& ops, double tolerance, GR_BezierPath2d& path) const {
    ToModelPath(ops, path);
    // The tolerance is divided by the view's scale to suit model units: 2 at a scale of 4 reaches
    // the fitter as 0.5.
    GR_BezierPath2dFitter fitter(tolerance / ops.GetTessellationScale(), kLassoFitDegree, kLassoFitMethod,
                                 kLassoFitChordLength, kLassoFitCorners, kLassoFitResample, kLassoFitOptimizeTangents,
                                 kLassoFitNewtonSteps, kLassoFitCornerAngle);
    // The path is both input and output, so the fitted curves replace the raw points.
    fitter.Fit(path, path);
}
