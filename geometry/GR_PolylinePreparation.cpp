#include "geometry/GR_PolylinePreparation.h"

#include <algorithm>
#include <cmath>

namespace {

std::vector<GR_Point2d> pathPoints(const GR_BezierPath2d& path) {
    std::vector<GR_Point2d> points;
    points.reserve(static_cast<std::size_t>(path.GetPointCount()));
    for (int i = 0; i < path.GetPointCount(); ++i) points.push_back(path.GetPoint(i));
    return points;
}

// Most pieces between two input points: more points than a path can hold are of no use, and
// a tiny step or a huge gap must not turn into an endless run of points.
constexpr double kMaxPiecesPerGap = GR_BezierPath2d::kMaxPointCount;

// Number of pieces between two points at the given step; 1 when the gap is not finite.
std::size_t pieceCount(GR_Point2d p, GR_Point2d q, double step) {
    const double k = std::max(std::trunc(std::fabs(q.x - p.x) / step), std::trunc(std::fabs(q.y - p.y) / step)) + 1.0;
    if (!std::isfinite(k) || k < 1.0) return 1;
    return static_cast<std::size_t>(std::min(k, kMaxPiecesPerGap));
}

// Calls emit for each resampled point of the input, in order.
template <typename Emit>
void resample(double step, const std::vector<GR_Point2d>& input, Emit emit) {
    if (input.empty()) return;
    if (!(step > 0.0)) {
        for (const GR_Point2d& p : input) emit(p);
        return;
    }
    for (std::size_t i = 0; i + 1 < input.size(); ++i) {
        const GR_Point2d p = input[i];
        const GR_Point2d d = input[i + 1] - p;
        const std::size_t k = pieceCount(p, input[i + 1], step);
        if (!emit(p)) return;  // the input point itself, also when the gap is not finite
        for (std::size_t j = 1; j < k; ++j) {
            if (!emit(p + d * (static_cast<double>(j) / static_cast<double>(k)))) return;
        }
    }
    emit(input.back());
}

void resampleToList(double step, const std::vector<GR_Point2d>& input, std::vector<GR_Point2d>& output) {
    std::vector<GR_Point2d> result;
    resample(step, input, [&result](GR_Point2d p) { result.push_back(p); return true; });
    output = std::move(result);
}

// A path holds at most GR_BezierPath2d::kMaxPointCount points; resampling stops there.
void resampleToPath(double step, const std::vector<GR_Point2d>& input, GR_BezierPath2d& output) {
    GR_BezierPath2d result;
    resample(step, input, [&result](GR_Point2d p) { return result.AddPoint(p, true); });
    output = std::move(result);
}

} // namespace

void ResamplePolyline(double step, const GR_BezierPath2d& input, std::vector<GR_Point2d>& output) {
    resampleToList(step, pathPoints(input), output);
}

void ResamplePoints(double step, const std::vector<GR_Point2d>& input, std::vector<GR_Point2d>& output) {
    resampleToList(step, input, output);
}

void ResamplePolylineToPath(double step, const GR_BezierPath2d& input, GR_BezierPath2d& output) {
    resampleToPath(step, pathPoints(input), output);
}

void ResamplePointsToPath(double step, const std::vector<GR_Point2d>& input, GR_BezierPath2d& output) {
    resampleToPath(step, input, output);
}

void SmoothPolyline(GR_BezierPath2d& path, std::int32_t passes) {
    const int n = path.GetPointCount();
    if (n < 3) return;
    std::vector<GR_Point2d> before = pathPoints(path);
    for (std::int32_t pass = 0; pass < passes; ++pass) {
        for (int j = 1; j + 1 < n; ++j) {
            const auto u = static_cast<std::size_t>(j);
            path.SetPoint(j, before[u] * 0.5 + before[u - 1] * 0.25 + before[u + 1] * 0.25);
        }
        before = pathPoints(path);
    }
}

void RemoveCollinearPoints(const GR_BezierPath2d& input, GR_BezierPath2d& output) {
    const std::vector<GR_Point2d> points = pathPoints(input);
    if (points.size() <= 2) {
        for (const GR_Point2d& p : points) output.AddPoint(p, true);
        return;
    }
    output.AddPoint(points.front(), true);
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        if ((points[i] - points[i - 1]).CrossProduct(points[i + 1] - points[i]) != 0.0) output.AddPoint(points[i], true);
    }
    output.AddPoint(points.back(), true);
}
