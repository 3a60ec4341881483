// Degree reduction of Bezier curves.
//
// A curve of degree n is cut into k + 1 equal parameter pieces and each piece is lowered to
// degree m by n - m steps of GR_Bezier2d::ReduceDegree. The number of cuts comes from the
// n-th difference D of the control points (the sum of (-1)^i C(n, i) P_i), which bounds how far
// the curve is from one of lower degree: k = floor((|D| (n - m) / tolerance)^(1/n)). D is 0 for
// a curve that is an elevated curve of lower degree, which then stays one piece.
//
// The count is bounded by kMaxPieceCount: a tolerance of 0 or below, or coordinates so large
// that the formula asks for more, gives that many pieces rather than millions. NaN
// coordinates give one piece.
//
// Each piece after the first starts at the output's last point, so the pieces join exactly;
// the last piece ends at the curve's own end point.
#include "geometry/GR_DegreeReducer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Pascal's triangle up to the highest curve degree.
constexpr int kRows = GR_Bezier2d::kMaxDegree + 1;
constexpr std::array<std::array<int, kRows>, kRows> makePascal() {
    std::array<std::array<int, kRows>, kRows> rows{};
    for (int r = 0; r < kRows; ++r) {
        rows[r][0] = 1;
        rows[r][r] = 1;
        for (int k = 1; k < r; ++k) rows[r][k] = rows[r - 1][k - 1] + rows[r - 1][k];
    }
    return rows;
}
constexpr auto kPascal = makePascal();

// The n-th difference of the control points of a curve of degree n.
GR_Point2d highestDifference(const GR_Bezier2d& curve) {
    const unsigned n = std::min<unsigned>(curve.GetDegree(), GR_Bezier2d::kMaxDegree);
    GR_Point2d sum;
    for (unsigned i = 0; i <= n; ++i) {
        const double sign = (i % 2 == 0) ? 1.0 : -1.0;
        sum += curve.GetControlPoint(i) * (sign * kPascal[n][i]);
    }
    return sum;
}

}  // namespace

GR_DegreeReducer::GR_DegreeReducer(std::int32_t targetDegree, double tolerance)
    : m_targetDegree(std::max<std::int32_t>(targetDegree, 1)), m_tolerance(tolerance) {}

std::int32_t GR_DegreeReducer::PieceCount(const GR_Bezier2d& curve) const {
    constexpr std::int32_t kMaxCuts = kMaxPieceCount - 1;
    const auto n = static_cast<std::int32_t>(std::min<unsigned>(curve.GetDegree(), GR_Bezier2d::kMaxDegree));
    if (m_targetDegree >= n) return 0;
    const double size = highestDifference(curve).GetLength();
    if (size == 0.0 || std::isnan(size)) return 0;
    if (!(m_tolerance > 0.0)) return kMaxCuts;  // no error is small enough: as fine as allowed
    const double cuts = std::floor(std::pow(size * (n - m_targetDegree) / m_tolerance, 1.0 / n));
    if (!(cuts < kMaxCuts)) return kMaxCuts;  // also an infinite or NaN result
    return static_cast<std::int32_t>(cuts);
}

void GR_DegreeReducer::ReduceCurve(const GR_Bezier2d& curve, GR_BezierPath2d& output) const {
    const auto n = static_cast<std::int32_t>(curve.GetDegree());
    if (m_targetDegree >= n) {
        output.AppendSegment(curve);
        return;
    }
    const std::int32_t cuts = PieceCount(curve);
    const double pieces = cuts + 1.0;
    for (std::int32_t d = 0; d <= cuts; ++d) {
        GR_Bezier2d piece = curve;
        piece.GetSubCurve(d / pieces, (d + 1) / pieces);
        piece.ReduceDegree(static_cast<unsigned>(n - m_targetDegree));
        if (d > 0 && output.GetPointCount() > 0) piece.SetControlPoint(0, output.GetLastPoint());
        if (d == cuts) piece.SetControlPoint(piece.GetDegree(), curve.GetEndPoint());
        output.AppendSegment(piece);
    }
}

void GR_DegreeReducer::ReducePath(const GR_BezierPath2d& input, GR_BezierPath2d& output) const {
    GR_Bezier2d curve(3, 1, 1);
    const int segments = input.GetSegmentCount();
    for (int i = 0; i < segments; ++i) {
        input.GetSegment(i, curve);
        ReduceCurve(curve, output);
    }
}
