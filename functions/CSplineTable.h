#pragma once
#include <cstddef>
#include <optional>
#include <vector>

class CFunctionBase;
class CSpline;

// A read-only copy of a spline for evaluating it many times while it stays unchanged (timing
// a motion path evaluates its velocity function a few times per sample). Every segment keeps
// the frames and values of the curve at the parameters that the seven halvings of
// CSpline::BracketSegment can reach, so that a value costs seven table reads in place of the
// curve polynomials; the values are bit for bit those of CSpline::Evaluate.
class CSplineTable {
public:
    // Segments beyond this many are not tabled (each holds two grids of 129 values).
    static constexpr std::size_t kMaxSegments = 1024;

    explicit CSplineTable(const CSpline& spline);

    // A table for the function when it is a plain spline of at most kMaxSegments segments.
    [[nodiscard]] static std::optional<CSplineTable> For(const CFunctionBase& function);

    [[nodiscard]] double Evaluate(double frame) const;

private:
    [[nodiscard]] double Interpolate(std::size_t lo, double frame) const;

    std::vector<double> m_frames;
    std::vector<double> m_values;
    std::vector<unsigned char> m_hold;
    std::vector<double> m_gridFrames;  // per segment, the curve's frame at k / 128, k = 0..128
    std::vector<double> m_gridValues;  // and its value there
    std::vector<unsigned char> m_gridRising;  // per segment, whether the grid frames never fall
    double m_defaultValue = 0.0;
    mutable std::size_t m_hint = 0;
    mutable int m_gridHint = 0;
};
