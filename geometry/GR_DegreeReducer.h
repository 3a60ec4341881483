#pragma once
#include "geometry/GR_Bezier2d.h"
#include "geometry/GR_BezierPath2d.h"

#include <cstdint>

// Rewrites Bezier curves with a lower degree: each curve is cut into equal parameter pieces,
// as many as its shape needs for the tolerance, and each piece is reduced to the target
// degree. Curves at or below the target degree are kept as they are. A plain value.
class GR_DegreeReducer {
public:
    // Most pieces one curve is cut into. A curve that would need more at the given tolerance
    // (a tolerance of 0 or below, or coordinates far beyond any drawing) gets this many; at
    // any tolerance a caller uses, real curves need a handful.
    static constexpr std::int32_t kMaxPieceCount = 1024;

    // targetDegree below 1 counts as 1 (a path has no segments of degree 0); tolerance in
    // drawing units.
    GR_DegreeReducer(std::int32_t targetDegree, double tolerance);

    [[nodiscard]] std::int32_t GetTargetDegree() const noexcept { return m_targetDegree; }
    [[nodiscard]] double GetTolerance() const noexcept { return m_tolerance; }

    // Number of cuts for the curve: it is reduced in PieceCount + 1 pieces, from 0 up to
    // kMaxPieceCount - 1. From the curve's n-th difference D (n its degree, m the target):
    // floor((|D| (n - m) / tolerance)^(1/n)); 0 when D is 0 or the curve is at or below the
    // target degree.
    [[nodiscard]] std::int32_t PieceCount(const GR_Bezier2d& curve) const;
    // Appends the reduced pieces of the curve to output; each piece starts exactly at the
    // output's last point.
    void ReduceCurve(const GR_Bezier2d& curve, GR_BezierPath2d& output) const;
    // Appends the reduced form of every segment of input to output (not cleared).
    void ReducePath(const GR_BezierPath2d& input, GR_BezierPath2d& output) const;

private:
    std::int32_t m_targetDegree = 2;
    double m_tolerance = 1.0;
};
