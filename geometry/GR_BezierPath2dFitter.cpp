// Curve fitting: preparation of the points, their parameters, corner detection and tangent
// estimation. Segment fitting and the two fit methods are in GR_BezierPath2dFitter_Segments.cpp.
//
// Preparing: a polyline (every point an anchor) is resampled at 3 * tolerance, or copied when
// resampling is off; any other path is flattened with the tolerance as the scale first. Fewer
// than 2 points give an empty path, 2 or 3 points one straight segment.
//
// Parameters u grow along the points (by index, chord length or its square root); windows are
// measured in u. The forward search from k for a reach x gives the first i > k with
// u[i] >= u[k] + x (else n - 1), the backward search the last i < k with u[i] < u[k] - x (else 0).
//
// Corners: the straightness at i is |P[f] - P[b]| / (u[f] - u[b]) over the searches for the
// corner window (0 when u[f] = u[b]); two straight arms meeting at interior angle A give
// sin(A / 2). A corner is the least straight point of a dip below sin(cornerAngle / 2), taken
// once the points straighten beyond sin((cornerAngle + 20) / 2). Corners lie at least 3 points
// from either end and at least 4 points apart.
//
// Tangents come from a quadratic fitted by least squares to a window around the point and
// pinned to it: its start or end direction, or its direction at the pinned point.
#include "geometry/GR_BezierPath2dFitter.h"

#include "geometry/GR_Bezier2d.h"
#include "geometry/GR_FlattenParams.h"
#include "geometry/GR_PathFlattener.h"
#include "geometry/GR_PolylinePreparation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Input points are resampled at this many tolerances.
constexpr double kResampleTolerances = 3.0;
// The straightness measure reaches this many tolerances each way.
constexpr double kCornerWindowTolerances = 3.0;
// The upper corner threshold lies this many degrees above the corner angle.
constexpr double kCornerAngleSpread = 20.0;
// Tangent windows hold at least this many intervals on each side of their point.
constexpr int kMinTangentIntervals = 3;

GR_Point2d unitOrZero(GR_Point2d v) {
    const double length = v.GetLength();
    if (!(length > 0.0) || !std::isfinite(length)) return {};
    return v / length;
}

double halfAngleSine(double degrees) { return std::sin(degrees / 2.0 * std::numbers::pi / 180.0); }

void makeLine(GR_Point2d a, GR_Point2d b, GR_Bezier2d& curve) {
    curve = GR_Bezier2d(1, 1, 1);
    curve.SetControlPoint(0, a);
    curve.SetControlPoint(1, b);
}

} // namespace

GR_BezierPath2dFitter::GR_BezierPath2dFitter(double tolerance, std::int32_t degree, std::int32_t fitMethod,
                                             std::int32_t parameterization, std::int32_t detectCorners,
                                             std::int32_t resampleInput, std::int32_t optimizeTangents,
                                             std::int32_t maxNewtonIterations, double cornerAngle)
    : m_degree(degree), m_fitMethod(fitMethod), m_parameterization(parameterization), m_detectCorners(detectCorners),
      m_resampleInput(resampleInput), m_optimizeTangents(optimizeTangents), m_maxNewtonIterations(maxNewtonIterations),
      m_cornerAngle(cornerAngle) {
    SetTolerance(tolerance);
}

GR_BezierPath2dFitter::~GR_BezierPath2dFitter() = default;

void GR_BezierPath2dFitter::SetTolerance(double tolerance) {
    m_tolerance = tolerance;
    m_toleranceSquared = tolerance * tolerance;
    m_cornerWindow = kCornerWindowTolerances * tolerance;
}

// --- preparation --------------------------------------------------------------------------

void GR_BezierPath2dFitter::PreparePoints(const GR_BezierPath2d& input) {
    const double step = kResampleTolerances * m_tolerance;
    if (input.IsPolyline()) {
        if (m_resampleInput == 1) {
            ResamplePolyline(step, input, m_points);
        } else {
            m_points.clear();
            for (const auto& p : input.GetStoredPoints()) m_points.emplace_back(p.x, p.y);
        }
    } else {
        m_flattened.clear();
        const GR_FlattenParams params(m_tolerance);
        GR_PathFlattener::Flatten(params, input, m_flattened);
        if (m_resampleInput == 1) ResamplePoints(step, m_flattened, m_points);
        else std::swap(m_points, m_flattened);
    }
    m_pointCount = static_cast<std::int32_t>(m_points.size());
}

void GR_BezierPath2dFitter::Parameterize() {
    const auto n = static_cast<std::size_t>(m_pointCount);
    m_u.resize(n);
    if (n == 0) return;
    m_u[0] = 0.0;
    for (std::size_t i = 1; i < n; ++i) {
        double step = 1.0;
        if (m_parameterization != 0) {
            step = m_points[i].GetDistance(m_points[i - 1]);
            if (m_parameterization == 2) step = std::sqrt(step);
        }
        m_u[i] = m_u[i - 1] + step;
    }
}

int GR_BezierPath2dFitter::SearchForward(int k, double reach) const noexcept {
    const double target = m_u[static_cast<std::size_t>(k)] + reach;
    for (int i = k + 1; i < m_pointCount; ++i)
        if (m_u[static_cast<std::size_t>(i)] >= target) return i;
    return m_pointCount - 1;
}

int GR_BezierPath2dFitter::SearchBackward(int k, double reach) const noexcept {
    const double target = m_u[static_cast<std::size_t>(k)] - reach;
    for (int i = k - 1; i >= 0; --i)
        if (m_u[static_cast<std::size_t>(i)] < target) return i;
    return 0;
}

// --- corners ------------------------------------------------------------------------------

double GR_BezierPath2dFitter::GetStraightness(int i) const noexcept {
    const auto f = static_cast<std::size_t>(SearchForward(i, m_cornerWindow));
    const auto b = static_cast<std::size_t>(SearchBackward(i, m_cornerWindow));
    const double du = m_u[f] - m_u[b];
    if (!(du > 0.0)) return 0.0;
    return m_points[f].GetDistance(m_points[b]) / du;
}

void GR_BezierPath2dFitter::DetectCorners() {
    m_corners.clear();
    const int n = m_pointCount;
    if (n == 0) return;
    m_corners.push_back(0);
    if (n == 1) return;
    const double low = halfAngleSine(m_cornerAngle);
    const double high = halfAngleSine(m_cornerAngle + kCornerAngleSpread);
    double minimum = 1.0;
    int minIndex = 0;
    for (int i = 3; i < n - 3; ++i) {
        const double s = GetStraightness(i);
        if (s < minimum) {
            minimum = s;
            minIndex = i;
        }
        if (s > high && minimum < low) {
            if (minIndex != 0) {
                m_corners.push_back(minIndex);
                i = std::max(i, minIndex + 3);
            }
            minimum = s;
        }
    }
    m_corners.push_back(n - 1);
}

// --- tangents -----------------------------------------------------------------------------

double GR_BezierPath2dFitter::FitConstrainedQuadratic(int s, int e, int k, GR_Bezier2d& quadratic) const {
    const auto& P = m_points;
    const auto at = [](int i) { return static_cast<std::size_t>(i); };
    const double us = m_u[at(s)];
    const double span = m_u[at(e)] - us;
    if (e - s + 1 < 3 || !(span > 0.0)) {
        makeLine(P[at(s)], P[at(e)], quadratic);
        return 0.0;
    }
    const auto localT = [&](int j) { return j == s ? 0.0 : (j == e ? 1.0 : (m_u[at(j)] - us) / span); };
    enum class Mode { FixedStart, FixedEnd, FixedInterior };
    Mode mode = Mode::FixedInterior;
    double w = 0.0;
    if (k == s) {
        mode = Mode::FixedStart;
    } else if (k == e) {
        mode = Mode::FixedEnd;
    } else {
        w = localT(k);
        if (w == 0.0) mode = Mode::FixedStart;
        else if (w == 1.0) mode = Mode::FixedEnd;
    }
    const GR_Point2d h = P[at(k)];

    // Normal equations of the two free control points (x and y share the coefficients).
    double m11 = 0.0, m12 = 0.0, m22 = 0.0;
    GR_Point2d r1, r2;
    for (int j = s; j <= e; ++j) {
        const double t = localT(j);
        const double mt = 1.0 - t;
        double b1 = 0.0, b2 = 0.0, fixed = 0.0;
        switch (mode) {
        case Mode::FixedStart: b1 = 2.0 * t * mt; b2 = t * t; fixed = mt * mt; break;
        case Mode::FixedEnd: b1 = mt * mt; b2 = 2.0 * t * mt; fixed = t * t; break;
        case Mode::FixedInterior: b1 = mt * mt; b2 = t * t; fixed = 2.0 * t * mt; break;
        }
        const GR_Point2d r = P[at(j)] - h * fixed;
        m11 += b1 * b1;
        m12 += b1 * b2;
        m22 += b2 * b2;
        r1 += r * b1;
        r2 += r * b2;
    }
    const double det = m11 * m22 - m12 * m12;
    if (det == 0.0) {
        makeLine(P[at(s)], P[at(e)], quadratic);
        return 0.0;
    }
    const GR_Point2d first = (r1 * m22 - r2 * m12) / det;
    const GR_Point2d second = (r2 * m11 - r1 * m12) / det;
    quadratic = GR_Bezier2d(2, 1, 1);
    switch (mode) {
    case Mode::FixedStart:
        quadratic.SetControlPoint(0, h);
        quadratic.SetControlPoint(1, first);
        quadratic.SetControlPoint(2, second);
        return 0.0;
    case Mode::FixedEnd:
        quadratic.SetControlPoint(0, first);
        quadratic.SetControlPoint(1, second);
        quadratic.SetControlPoint(2, h);
        return 1.0;
    case Mode::FixedInterior:
        break;
    }
    // The middle control point that makes the curve pass through h at w.
    const GR_Point2d middle =
        h / (2.0 * w * (1.0 - w)) - first * ((1.0 - w) / (2.0 * w)) - second * (w / (2.0 * (1.0 - w)));
    quadratic.SetControlPoint(0, first);
    quadratic.SetControlPoint(1, middle);
    quadratic.SetControlPoint(2, second);
    return w;
}

GR_Point2d GR_BezierPath2dFitter::GetStartTangentAt(int k) const {
    const int e = std::min(std::max(SearchForward(k, m_tangentWindow * m_tolerance), k + kMinTangentIntervals),
                           m_pointCount - 1);
    GR_Bezier2d quadratic;
    FitConstrainedQuadratic(k, e, k, quadratic);
    return unitOrZero(quadratic.GetStartTangent());
}

GR_Point2d GR_BezierPath2dFitter::GetEndTangentAt(int k) const {
    const int s = std::max(std::min(SearchBackward(k, m_tangentWindow * m_tolerance), k - kMinTangentIntervals), 0);
    GR_Bezier2d quadratic;
    FitConstrainedQuadratic(s, k, k, quadratic);
    return unitOrZero(quadratic.GetEndTangent());
}

GR_Point2d GR_BezierPath2dFitter::GetInteriorTangentAt(int k) const {
    const double reach = m_tangentWindow * m_tolerance;
    const int s = std::max(std::min(SearchBackward(k, reach), k - kMinTangentIntervals), 0);
    const int e = std::min(std::max(SearchForward(k, reach), k + kMinTangentIntervals), m_pointCount - 1);
    GR_Bezier2d quadratic;
    const double w = FitConstrainedQuadratic(s, e, k, quadratic);
    if (w < 0.5) {
        quadratic.KeepTail(w);
        return unitOrZero(quadratic.GetStartTangent());
    }
    quadratic.KeepHead(w);
    return unitOrZero(quadratic.GetEndTangent());
}

// --- entry points -------------------------------------------------------------------------

void GR_BezierPath2dFitter::Fit(const GR_BezierPath2d& input, GR_BezierPath2d& output) {
    PreparePoints(input);  // copies everything it needs: input and output may be one path
    m_corners.clear();
    m_segments.clear();
    const int n = m_pointCount;
    if (n <= 1) {
        output.Clear();
        return;
    }
    if (n <= 3) {
        const GR_Point2d first = m_points.front();
        const GR_Point2d last = m_points.back();
        output.Clear();
        output.AppendLine(first, last);
        return;
    }
    Parameterize();
    if (m_detectCorners == 1) {
        DetectCorners();
    } else {
        m_corners.push_back(0);
        m_corners.push_back(n - 1);
    }
    m_t.assign(static_cast<std::size_t>(n), 0.0);
    m_residuals.assign(static_cast<std::size_t>(n), GR_Point2d());
    for (std::size_t r = 0; r + 1 < m_corners.size(); ++r) {
        const std::size_t firstSegment = m_segments.size();
        if (m_fitMethod == 1) FitRunByExtension(m_corners[r], m_corners[r + 1]);
        else FitRunBySplitting(m_corners[r], m_corners[r + 1]);
        if (m_optimizeTangents == 1) OptimizeTangents(firstSegment);
    }
    WriteOutput(output);
}

void GR_BezierPath2dFitter::FindCorners(const GR_BezierPath2d& input, GR_BezierPath2d& points,
                                        std::vector<std::int32_t>& corners) {
    PreparePoints(input);
    Parameterize();
    DetectCorners();
    points.Clear();
    for (const GR_Point2d& p : m_points)
        if (!points.AddPoint(p, true)) break;
    corners = m_corners;
}

void GR_BezierPath2dFitter::WriteOutput(GR_BezierPath2d& output) const {
    output.Clear();
    GR_Bezier2d cubic(3, 1, 1);
    for (const FitSegment& segment : m_segments) {
        const GR_Point2d q0 = m_points[static_cast<std::size_t>(segment.first)];
        const GR_Point2d q3 = m_points[static_cast<std::size_t>(segment.last)];
        cubic.SetControlPoint(0, q0);
        cubic.SetControlPoint(1, q0 + segment.startTangent * segment.alpha1);
        cubic.SetControlPoint(2, q3 + segment.endTangent * segment.alpha2);
        cubic.SetControlPoint(3, q3);
        output.AppendSegment(cubic);
    }
}

void SmoothAndFitPath(GR_BezierPath2d& output, const GR_BezierPath2d& input, std::int32_t passes, double tolerance) {
    GR_BezierPath2d working;
    if (input.IsPolyline()) {
        working = input;
    } else {
        std::vector<GR_Point2d> flattened;
        const GR_FlattenParams params(tolerance);
        GR_PathFlattener::Flatten(params, input, flattened);
        ResamplePointsToPath(kResampleTolerances * tolerance, flattened, working);
    }
    SmoothPolyline(working, passes);
    GR_BezierPath2dFitter fitter(tolerance, 3, 0, 1, 1, 1, 0, 3, 100.0);
    fitter.Fit(working, output);
}
