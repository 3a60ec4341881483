// Curve fitting: one cubic segment by least squares, refined by Newton re-parameterisation,
// and the two ways of covering a run between joints with segments.
//
// A segment from P[s] to P[e] with unit tangents T1, T2 is the cubic P[s], P[s] + a1 T1,
// P[e] + a2 T2, P[e]; the lengths a1, a2 minimise the squared distances of the inner points
// from the cubic at their local parameters t = (u - u[s]) / (u[e] - u[s]). Where all points of
// the segment share one u (coincident points) the parameters are spread by index instead.
// When the system is singular, the segment too short (fewer than 3 intervals) or the solution
// turns a tangent backwards, a1 = |P[e] - P[s]| / 3 and a2 = -a1.
//
// Recursive splitting fits the whole run and splits it at the point of largest error (or in
// the middle when that lies within 3 points of an end) until each piece is within tolerance
// or spans fewer than 6 intervals. It keeps its pending pieces on an explicit stack, so a long
// run cannot exhaust the call stack. Incremental extension grows a piece 3 points at a time
// while it stays within tolerance, allowing one failed extension.
#include "geometry/GR_BezierPath2dFitter.h"

#include "geometry/detail/lerp.h"

#include <array>

namespace {

// Re-parameterisation stops once the error is within the tolerance by this factor (squared:
// 1.5 times closer), and gives up on an error this far (squared: 1.5 times) beyond it; the
// first iteration tries errors up to kFirstNewtonLimit (squared: 3 times) the tolerance.
constexpr double kNewtonGoodEnough = 1.0 / 2.25;
constexpr double kNewtonLimit = 2.25;
constexpr double kFirstNewtonLimit = 9.0;

using geometry_detail::lerp;

// de Casteljau over the N control points.
template <std::size_t N>
GR_Point2d evaluate(std::array<GR_Point2d, N> p, double t) {
    for (std::size_t r = 1; r < N; ++r)
        for (std::size_t i = 0; i + r < N; ++i) p[i] = lerp(p[i], p[i + 1], t);
    return p[0];
}

} // namespace

void GR_BezierPath2dFitter::ComputeSums(FitSegment& segment) const {
    const GR_Point2d ps = m_points[static_cast<std::size_t>(segment.first)];
    const GR_Point2d pe = m_points[static_cast<std::size_t>(segment.last)];
    double c11 = 0.0, c12 = 0.0, c22 = 0.0;
    GR_Point2d x1, x2;
    for (int i = segment.first + 1; i < segment.last; ++i) {
        const auto ui = static_cast<std::size_t>(i);
        const double t = m_t[ui];
        const double mt = 1.0 - t;
        const double b0 = mt * mt * mt;
        const double b1 = 3.0 * t * mt * mt;
        const double b2 = 3.0 * t * t * mt;
        const double b3 = t * t * t;
        const GR_Point2d r = m_points[ui] - ps * (b0 + b1) - pe * (b2 + b3);
        c11 += b1 * b1;
        c12 += b1 * b2;
        c22 += b2 * b2;
        x1 += r * b1;
        x2 += r * b2;
    }
    segment.c11 = c11;
    segment.c12 = c12;
    segment.c22 = c22;
    segment.x1 = x1;
    segment.x2 = x2;
}

void GR_BezierPath2dFitter::ComputeAlphas(FitSegment& segment) const {
    const GR_Point2d t1 = segment.startTangent;
    const GR_Point2d t2 = segment.endTangent;
    if (segment.last - segment.first >= m_minRunIntervals) {
        const double a = t1.GetLengthSquared() * segment.c11;
        const double c = t2.GetLengthSquared() * segment.c22;
        const double b = t1.DotProduct(t2) * segment.c12;
        const double det = a * c - b * b;
        if (det != 0.0) {
            const double y1 = t1.DotProduct(segment.x1);
            const double y2 = t2.DotProduct(segment.x2);
            const double alpha1 = (c * y1 - b * y2) / det;
            const double alpha2 = (a * y2 - b * y1) / det;
            if (alpha1 >= 0.0 && alpha2 <= 0.0) {
                segment.alpha1 = alpha1;
                segment.alpha2 = alpha2;
                return;
            }
        }
    }
    const double d = m_points[static_cast<std::size_t>(segment.last)].GetDistance(
        m_points[static_cast<std::size_t>(segment.first)]);
    segment.alpha1 = d / 3.0;
    segment.alpha2 = -d / 3.0;
}

void GR_BezierPath2dFitter::ComputeError(FitSegment& segment) {
    const GR_Point2d q0 = m_points[static_cast<std::size_t>(segment.first)];
    const GR_Point2d q3 = m_points[static_cast<std::size_t>(segment.last)];
    const std::array<GR_Point2d, 4> q{q0, q0 + segment.startTangent * segment.alpha1,
                                      q3 + segment.endTangent * segment.alpha2, q3};
    segment.maxErrorSquared = 0.0;
    segment.maxErrorIndex = 0;
    for (int i = segment.first + 1; i < segment.last; ++i) {
        const auto ui = static_cast<std::size_t>(i);
        const GR_Point2d r = evaluate(q, m_t[ui]) - m_points[ui];
        m_residuals[ui] = r;
        const double e = r.GetLengthSquared();
        if (i == segment.first + 1 || e > segment.maxErrorSquared) {
            segment.maxErrorSquared = e;
            segment.maxErrorIndex = i;
        }
    }
}

void GR_BezierPath2dFitter::FitOneSegment(int s, int e, GR_Point2d startTangent, GR_Point2d endTangent,
                                          FitSegment& segment) {
    segment = FitSegment{};
    segment.first = s;
    segment.last = e;
    segment.startTangent = startTangent;
    segment.endTangent = endTangent;

    const double us = m_u[static_cast<std::size_t>(s)];
    const double span = m_u[static_cast<std::size_t>(e)] - us;
    const bool spread = span > 0.0;
    for (int i = s + 1; i < e; ++i)
        m_t[static_cast<std::size_t>(i)] =
            spread ? (m_u[static_cast<std::size_t>(i)] - us) / span : static_cast<double>(i - s) / (e - s);
    ComputeSums(segment);
    ComputeAlphas(segment);
    ComputeError(segment);

    FitSegment work = segment;
    for (int iteration = 0; iteration < m_maxNewtonIterations; ++iteration) {
        if (work.maxErrorSquared < m_toleranceSquared * kNewtonGoodEnough) break;
        const double limit = iteration == 0 ? kFirstNewtonLimit : kNewtonLimit;
        if (work.maxErrorSquared > m_toleranceSquared * limit) break;
        const GR_Point2d q0 = m_points[static_cast<std::size_t>(s)];
        const GR_Point2d q3 = m_points[static_cast<std::size_t>(e)];
        const GR_Point2d q1 = q0 + work.startTangent * work.alpha1;
        const GR_Point2d q2 = q3 + work.endTangent * work.alpha2;
        const std::array<GR_Point2d, 3> d1{(q1 - q0) * 3.0, (q2 - q1) * 3.0, (q3 - q2) * 3.0};
        const std::array<GR_Point2d, 2> d2{(d1[1] - d1[0]) * 2.0, (d1[2] - d1[1]) * 2.0};
        for (int i = s + 1; i < e; ++i) {
            const auto ui = static_cast<std::size_t>(i);
            const double t = m_t[ui];
            const GR_Point2d r = m_residuals[ui];
            const GR_Point2d first = evaluate(d1, t);
            const GR_Point2d second = evaluate(d2, t);
            const double denominator = first.GetLengthSquared() + r.DotProduct(second);
            if (denominator != 0.0) m_t[ui] = t - r.DotProduct(first) / denominator;
        }
        ComputeSums(work);
        ComputeAlphas(work);
        ComputeError(work);
        if (work.maxErrorSquared <= segment.maxErrorSquared) segment = work;
    }
}

void GR_BezierPath2dFitter::FitRunBySplitting(int a, int b) {
    m_pending.clear();
    m_pending.push_back({a, b, GetStartTangentAt(a), GetEndTangentAt(b)});
    FitSegment segment;
    while (!m_pending.empty()) {
        const PendingRange range = m_pending.back();
        m_pending.pop_back();
        const int s = range.first;
        const int e = range.last;
        FitOneSegment(s, e, range.startTangent, range.endTangent, segment);
        if (segment.maxErrorSquared > m_toleranceSquared && e - s >= 2 * m_minRunIntervals) {
            int d = segment.maxErrorIndex;
            if (d - s < m_minRunIntervals || e - d < m_minRunIntervals) d = (s + e) / 2;
            const GR_Point2d middle = GetInteriorTangentAt(d);
            // The later piece first: the stack hands the pieces out in path order.
            m_pending.push_back({d, e, middle, range.endTangent});
            m_pending.push_back({s, d, range.startTangent, middle});
        } else {
            m_segments.push_back(segment);
        }
    }
}

void GR_BezierPath2dFitter::FitRunByExtension(int a, int b) {
    GR_Point2d startTangent = GetStartTangentAt(a);
    int c = a;
    bool first = true;
    int failures = 0;
    FitSegment best;
    FitSegment work;
    while (a < b) {
        c = b < c + 2 * m_minRunIntervals ? b : c + m_minRunIntervals;
        const GR_Point2d endTangent = c == b ? GetEndTangentAt(b) : GetInteriorTangentAt(c);
        FitOneSegment(a, c, startTangent, endTangent, work);
        if (work.maxErrorSquared <= m_toleranceSquared || first) {
            best = work;
            failures = 0;
            first = false;
            if (c != b) continue;
        } else {
            ++failures;
            if (failures < 2 && c != b) continue;
        }
        m_segments.push_back(best);
        startTangent = best.endTangent;
        a = best.last;
        c = a;
        first = true;
    }
}

void GR_BezierPath2dFitter::OptimizeTangents(std::size_t firstSegment) {
    if (firstSegment >= m_segments.size()) return;
    const std::size_t m = m_segments.size() - firstSegment;
    m_diagonal.assign(m + 1, 0.0);
    m_upper.assign(m + 1, 0.0);
    m_lower.assign(m + 1, 0.0);
    m_rhs.assign(m + 1, GR_Point2d());
    for (std::size_t k = 0; k < m; ++k) {
        const FitSegment& s = m_segments[firstSegment + k];
        const double coupling = s.alpha1 * s.alpha2 * s.c12;
        m_diagonal[k] += s.alpha1 * s.alpha1 * s.c11;
        m_diagonal[k + 1] += s.alpha2 * s.alpha2 * s.c22;
        m_upper[k] += coupling;
        m_lower[k + 1] += coupling;
        m_rhs[k] += s.x1 * s.alpha1;
        m_rhs[k + 1] += s.x2 * s.alpha2;
    }
    // Forward elimination, then back substitution; a zero pivot leaves the tangents as they are.
    for (std::size_t j = 1; j <= m; ++j) {
        if (m_diagonal[j - 1] == 0.0) return;
        const double f = m_lower[j] / m_diagonal[j - 1];
        m_diagonal[j] -= f * m_upper[j - 1];
        m_rhs[j] -= m_rhs[j - 1] * f;
    }
    if (m_diagonal[m] == 0.0) return;
    m_rhs[m] = m_rhs[m] / m_diagonal[m];
    for (std::size_t j = m; j-- > 0;) m_rhs[j] = (m_rhs[j] - m_rhs[j + 1] * m_upper[j]) / m_diagonal[j];
    for (std::size_t k = 0; k < m; ++k) {
        FitSegment& s = m_segments[firstSegment + k];
        s.startTangent = m_rhs[k];
        s.endTangent = m_rhs[k + 1];
        ComputeAlphas(s);
    }
}
