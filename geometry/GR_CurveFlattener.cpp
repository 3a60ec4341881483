// Flattening of one Bezier curve by adaptive forward differencing.
//
// The curve is taken in cubic form C0 ... C3 (a quadratic is raised by one degree). Its
// control-polygon length, times the scale, fixes the first step: it is halved until one step
// covers at most kMaxStepLength output units. The forward differences D (the current point),
// C, B, A of one step then walk the curve with additions only; a step is halved or doubled in
// place (power-of-two changes, exact on the parameter) and never evaluates the curve.
//
// Three points are tracked: E0, the last emitted point, and E1, E2, the next two points one
// step apart. The deviation of E1 from the chord E0-E2, times the scale, decides:
//   - below flat (and the doubled steps still fit before the end): emit E2, double the step;
//   - below visible: emit E2;
//   - below coarse: emit E1 and E2;
//   - otherwise: emit E1, halve the step from E1.
// The walk first coarsens the step from the start while the curve stays within flat / 2 of
// its chord; its first measure after that still takes C0 as E0. Where a point falls exactly on
// the end it is the exact control point, never the value reached by the differences. Only the
// middle point of each double step is measured, so a cubic with several tight turns inside
// one step may stray further than coarse from the polyline.
//
// Limits: at most kMaxSteps steps to begin with, and a step is never halved below kMinStep of
// the curve; from there it advances as if the deviation were acceptable. So coordinates out of
// range, rounding noise at huge scales and non-finite points end in a bounded number of points.
// The deviation is measured against the chord as a segment, not as a line: where E1 does not
// project between E0 and E2 (a cusp, a curve running back along itself, a zero-length chord)
// it is E1's distance from the nearer end.
#include "geometry/GR_CurveFlattener.h"

#include "geometry/detail/curve_flattening.h"

#include <algorithm>
#include <cmath>

namespace geometry_detail {

namespace {

// One step of the differences may span at most this many output units to begin with.
constexpr double kMaxStepLength = 2.0;
// 2^16 steps: 131072 output units per curve at the first step length; longer curves start
// with longer steps.
constexpr long kMaxSteps = 1L << 16;
// 2^-20 of the curve: a step is not halved below this (noise or non-finite values would
// otherwise halve it forever).
const double kMinStep = std::ldexp(1.0, -20);

// Forward differences of a cubic for one step: D the point, C, B, A the first to third
// differences.
struct Differences {
    GR_Point2d d, c, b, a;

    void Advance() noexcept {
        d += c;
        c += b;
        b += a;
    }
    void HalveStep() noexcept {
        const GR_Point2d a0 = a;
        const GR_Point2d b0 = b;
        a = a0 * 0.125;
        b = b0 * 0.25 - a0 * 0.125;
        c = c * 0.5 - b0 * 0.125 + a0 * 0.0625;
    }
    void DoubleStep() noexcept {
        const GR_Point2d a0 = a;
        const GR_Point2d b0 = b;
        a = a0 * 8.0;
        b = a0 * 4.0 + b0 * 4.0;
        c = c * 2.0 + b0;
    }
};

// Distance of e1 from the chord e0-e2: from the line through them where e1 projects between
// them, else from the nearer end, so a curve that runs back along its own line is not taken
// for straight. A zero-length chord gives the distance e0-e1.
double chordDistance(GR_Point2d e0, GR_Point2d e1, GR_Point2d e2) noexcept {
    const GR_Point2d chord = e2 - e0;
    const GR_Point2d v = e1 - e0;
    const double lengthSquared = chord.GetLengthSquared();
    const double along = chord.DotProduct(v);
    if (lengthSquared == 0.0 || along <= 0.0) return v.GetLength();
    if (along >= lengthSquared) return (e1 - e2).GetLength();
    return std::fabs(chord.CrossProduct(v)) / std::sqrt(lengthSquared);
}

// The control points in cubic form (a quadratic raised by one degree, as ElevateDegree does).
void toCubic(const GR_Point2d* p, unsigned degree, GR_Point2d (&c)[4]) noexcept {
    if (degree == 3) {
        for (int i = 0; i < 4; ++i) c[i] = p[i];
        return;
    }
    c[0] = p[0];
    c[1] = p[1] * (1.0 - 1.0 / 3.0) + p[0] * (1.0 / 3.0);
    c[2] = p[2] * (1.0 - 2.0 / 3.0) + p[1] * (2.0 / 3.0);
    c[3] = p[2];
}

// The walk over a curve that needs at least four steps; appends everything after P0, the end
// point included.
void walk(const FlattenSettings& s, Differences start, long steps, GR_Point2d end, std::vector<GR_Point2d>& out) {
    const double flat = s.flat;
    const double visible = s.visible;
    const double coarse = s.coarse;
    const double scale = s.scale;
    const GR_Point2d e0start = start.d;

    // Coarsening from the start; E0 stays C0.
    Differences atE1 = start;
    atE1.Advance();
    Differences atE2 = atE1;
    atE2.Advance();
    double dev = coarse;
    while (steps >= 4) {
        dev = scale * chordDistance(e0start, atE1.d, atE2.d);
        if (dev > flat / 2.0) break;
        atE1 = atE2;
        atE1.DoubleStep();
        steps /= 2;
        atE2 = atE1;
        atE2.Advance();
    }
    // Two steps cover the curve: their middle point is measured too, as a curve that runs back
    // along its own line can look straight at every finer step.
    if (steps == 2) dev = std::max(dev, scale * chordDistance(e0start, atE1.d, end));
    if (dev >= visible) out.push_back(atE1.d);
    if (steps == 2) {
        out.push_back(end);  // E2 is the end of the curve
        return;
    }
    out.push_back(atE2.d);

    // The main walk; E0 is C0 until the first point is emitted in it.
    GR_Point2d e0 = e0start;
    double stepSize = 1.0 / static_cast<double>(steps);
    atE1 = atE2;
    atE1.Advance();
    atE2 = atE1;
    atE2.Advance();
    double u = 4.0 * stepSize;  // curve parameter of E2
    const auto atEnd = [&](double parameter, GR_Point2d p) { return parameter == 1.0 ? end : p; };
    while (u <= 1.0) {
        dev = scale * chordDistance(e0, atE1.d, atE2.d);
        if (dev < flat && u + 4.0 * stepSize < 1.0) {
            out.push_back(atE2.d);
            e0 = atE2.d;
            atE2.DoubleStep();
            stepSize *= 2.0;
            atE1 = atE2;
        } else if (dev < visible) {
            out.push_back(atEnd(u, atE2.d));
            e0 = atE2.d;
            atE1 = atE2;
        } else if (dev < coarse || stepSize <= kMinStep) {
            out.push_back(atE1.d);
            out.push_back(atEnd(u, atE2.d));
            e0 = atE2.d;
            atE1 = atE2;
        } else {
            out.push_back(atE1.d);
            e0 = atE1.d;
            u -= stepSize;
            atE1.HalveStep();
            stepSize /= 2.0;
        }
        atE1.Advance();
        atE2 = atE1;
        atE2.Advance();
        u += 2.0 * stepSize;
    }

    // The tail: E2 lies beyond the end.
    if (u - stepSize < 1.0) {
        out.push_back(atE1.d);
        out.push_back(end);
    } else if (u - stepSize == 1.0 || u - 2.0 * stepSize < 1.0) {
        out.push_back(end);
    }
}

} // namespace

int flattenCurve(const FlattenSettings& s, const GR_Point2d* p, unsigned degree, bool startClosed, bool endClosed,
                 std::vector<GR_Point2d>& out) {
    const std::size_t first = out.size();
    if (degree > 3) degree = 3;
    const GR_Point2d end = p[degree];
    if (startClosed) out.push_back(p[0]);
    if (degree <= 1) {
        if (endClosed) out.push_back(end);
        return static_cast<int>(out.size() - first);
    }

    double length = (p[1] - p[0]).GetLength() + (p[2] - p[1]).GetLength();
    if (degree == 3) length += (p[3] - p[2]).GetLength();
    length *= s.scale;
    const double chord = s.scale * (end - p[0]).GetLength();
    const bool tiny = length <= 2.0 && length + chord <= 2.0;
    // Non-finite lengths (coordinates out of range, a non-finite scale) take one step.
    if (tiny || !std::isfinite(length) || !std::isfinite(chord)) {
        if (endClosed) out.push_back(end);
        return static_cast<int>(out.size() - first);
    }

    GR_Point2d c[4];
    toCubic(p, degree, c);
    Differences diff{c[0], c[3] - c[0], (c[1] - c[2] * 2.0 + c[3]) * 6.0,
                     (-c[0] + c[1] * 3.0 - c[2] * 3.0 + c[3]) * 6.0};
    long steps = 1;
    while (length > kMaxStepLength && steps < kMaxSteps) {
        diff.HalveStep();
        steps *= 2;
        length /= 2.0;
    }
    if (steps == 1) {
        if (endClosed) out.push_back(end);
    } else {
        walk(s, diff, steps, end, out);
        if (!endClosed && out.size() > first) out.pop_back();
    }
    return static_cast<int>(out.size() - first);
}

} // namespace geometry_detail

GR_CurveFlattener::GR_CurveFlattener(double scale, const double* thresholds) : m_scale(scale) {
    SetThresholds(thresholds);
}

void GR_CurveFlattener::SetThresholds(const double* thresholds) noexcept {
    m_flat = thresholds ? thresholds[0] : kDefaultFlat;
    m_visible = thresholds ? thresholds[1] : kDefaultVisible;
    m_coarse = thresholds ? thresholds[2] : kDefaultCoarse;
}

std::int32_t GR_CurveFlattener::Start(const GR_Bezier2d& curve) {
    m_points.clear();
    GR_Point2d p[4];
    const unsigned degree = curve.GetDegree();
    for (unsigned i = 0; i <= degree; ++i) p[i] = curve.GetControlPoint(i);
    const geometry_detail::FlattenSettings settings{m_scale, m_flat, m_visible, m_coarse};
    geometry_detail::flattenCurve(settings, p, degree, curve.GetStartClosed() == 1, curve.GetEndClosed() == 1,
                                  m_points);
    m_next = 0;
    return static_cast<std::int32_t>(m_points.size());
}

bool GR_CurveFlattener::Next(GR_Point2d& point) {
    if (m_next < 0 || static_cast<std::size_t>(m_next) >= m_points.size()) return false;
    point = m_points[static_cast<std::size_t>(m_next++)];
    return true;
}
