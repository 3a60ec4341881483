#pragma once
#include "geometry/GR_BezierPath2d.h"
#include "geometry/GR_Point2d.h"

#include <cstdint>
#include <vector>

// Fits a path of cubic Bezier segments to a sequence of points (a freehand stroke, a smoothed
// outline, a traced edge) within a distance tolerance, in drawing units. Corners become joints
// with independent tangents; the stretches between them are fitted with as few cubics as the
// tolerance allows, meeting with equal tangent directions. Built once with its settings, it
// may fit any number of paths; its work lists are reused from fit to fit. Every caller uses
// (tolerance, 3, 0, 1, 1, 1, 0, 3, 100.0).
class GR_BezierPath2dFitter {
public:
    // degree: stored only, fitted segments are always cubic. fitMethod: 0 recursive splitting,
    // 1 incremental extension. parameterization: 0 point index, 1 chord length, 2 square root
    // of chord length. detectCorners, resampleInput (at three times the tolerance),
    // optimizeTangents: 1 to switch on. cornerAngle in degrees: a bend whose interior angle is
    // sharper becomes a joint.
    GR_BezierPath2dFitter(double tolerance, std::int32_t degree, std::int32_t fitMethod, std::int32_t parameterization,
                          std::int32_t detectCorners, std::int32_t resampleInput, std::int32_t optimizeTangents,
                          std::int32_t maxNewtonIterations, double cornerAngle);
    virtual ~GR_BezierPath2dFitter();

    // Sets the tolerance with its square and the reach of the straightness measure.
    void SetTolerance(double tolerance);
    [[nodiscard]] double GetTolerance() const noexcept { return m_tolerance; }
    // 1: resample the input at three times the tolerance before fitting; otherwise fit the
    // points as they are.
    void SetResampleInput(std::int32_t resampleInput) noexcept { m_resampleInput = resampleInput; }

    // Replaces the output by the fitted path: empty for fewer than 2 prepared points, one
    // straight segment for 2 or 3, else cubic segments whose ends are all anchors. The input
    // and the output may be the same path.
    void Fit(const GR_BezierPath2d& input, GR_BezierPath2d& output);
    // Prepares the points as Fit does and finds the corners whatever detectCorners says:
    // points becomes the prepared points as a polyline (every point an anchor), corners the
    // ascending joint indices 0, the corners, n - 1 (just 0 for one point, empty for none).
    void FindCorners(const GR_BezierPath2d& input, GR_BezierPath2d& points, std::vector<std::int32_t>& corners);

private:
    // One fitted cubic: Q0 = P[first], Q1 = Q0 + alpha1 * startTangent,
    // Q2 = P[last] + alpha2 * endTangent, Q3 = P[last]; both tangents point along the path.
    struct FitSegment {
        std::int32_t first = 0;
        std::int32_t last = 0;
        GR_Point2d startTangent;
        GR_Point2d endTangent;
        double alpha1 = 0.0;
        double alpha2 = 0.0;
        double maxErrorSquared = 0.0;
        std::int32_t maxErrorIndex = 0;
        // Least-squares sums over the inner points.
        double c11 = 0.0;
        double c12 = 0.0;
        double c22 = 0.0;
        GR_Point2d x1;
        GR_Point2d x2;
    };
    // A stretch still to be fitted by recursive splitting.
    struct PendingRange {
        std::int32_t first = 0;
        std::int32_t last = 0;
        GR_Point2d startTangent;
        GR_Point2d endTangent;
    };

    void PreparePoints(const GR_BezierPath2d& input);
    void Parameterize();
    [[nodiscard]] int SearchForward(int k, double reach) const noexcept;
    [[nodiscard]] int SearchBackward(int k, double reach) const noexcept;
    [[nodiscard]] double GetStraightness(int i) const noexcept;
    void DetectCorners();

    // Quadratic through the window s .. e constrained at k; returns 0 (start fixed), 1 (end
    // fixed) or the parameter of the interior constraint point.
    double FitConstrainedQuadratic(int s, int e, int k, GR_Bezier2d& quadratic) const;
    [[nodiscard]] GR_Point2d GetStartTangentAt(int k) const;
    [[nodiscard]] GR_Point2d GetEndTangentAt(int k) const;
    [[nodiscard]] GR_Point2d GetInteriorTangentAt(int k) const;

    void FitOneSegment(int s, int e, GR_Point2d startTangent, GR_Point2d endTangent, FitSegment& segment);
    void ComputeSums(FitSegment& segment) const;
    void ComputeAlphas(FitSegment& segment) const;
    void ComputeError(FitSegment& segment);
    void FitRunBySplitting(int a, int b);
    void FitRunByExtension(int a, int b);
    void OptimizeTangents(std::size_t firstSegment);
    void WriteOutput(GR_BezierPath2d& output) const;

    double m_tolerance = 0.0;
    std::int32_t m_degree = 3;
    std::int32_t m_fitMethod = 0;
    std::int32_t m_parameterization = 1;
    std::int32_t m_detectCorners = 1;
    std::int32_t m_resampleInput = 1;
    std::int32_t m_optimizeTangents = 0;
    std::int32_t m_maxNewtonIterations = 3;
    double m_cornerAngle = 100.0;
    double m_toleranceSquared = 0.0;
    std::int32_t m_minRunIntervals = 3;
    double m_tangentWindow = 5.0;
    double m_cornerWindow = 0.0;
    std::vector<GR_Point2d> m_points;
    std::int32_t m_pointCount = 0;
    std::vector<std::int32_t> m_corners;
    std::vector<double> m_u;
    std::vector<double> m_t;
    std::vector<GR_Point2d> m_residuals;
    std::vector<FitSegment> m_segments;
    // Scratch of preparation, splitting and tangent optimisation, kept for reuse.
    std::vector<GR_Point2d> m_flattened;
    std::vector<PendingRange> m_pending;
    std::vector<double> m_diagonal;
    std::vector<double> m_upper;
    std::vector<double> m_lower;
    std::vector<GR_Point2d> m_rhs;
};

// Smooths a rough path and fits it: a polyline is copied, any other path is flattened at the
// tolerance and resampled at three times it; the polyline is smoothed with the given number of
// passes and fitted by a fitter built with (tolerance, 3, 0, 1, 1, 1, 0, 3, 100.0). The input
// and the output may be the same path.
void SmoothAndFitPath(GR_BezierPath2d& output, const GR_BezierPath2d& input, std::int32_t passes, double tolerance);
