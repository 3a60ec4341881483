#pragma once
#include "geometry/GR_PathPoint.h"
#include "geometry/GR_BoundingBox.h"
#include "geometry/GR_Point2d.h"
#include <array>
#include <cstdint>

class GR_Matrix2d;

// One Bezier curve of degree 0 to 3 cut out of a curve or path, with the parameter interval
// [t0, t1] that it covers there, a closed flag per end (1: the end point belongs to the curve
// for bounds and intersection) and cached bounds of its control points. Only P0 ... P(degree)
// are meaningful. The cache is empty (not computed) or valid for the current points and flags.
class GR_Bezier2d {
public:
    static constexpr int kMaxDegree = 3;

    // A scratch curve is made with (3, 1, 1): t0 = 0, t1 = 1, control points zero.
    explicit GR_Bezier2d(unsigned degree = 3, std::int32_t startClosed = 1, std::int32_t endClosed = 1);

    void CopyFrom(const GR_Bezier2d& other) { *this = other; }
    // Compares degree, both end flags and P0 ... P(degree) exactly; t0, t1 and the cache
    // take no part.
    bool operator==(const GR_Bezier2d& other) const noexcept;
    bool operator!=(const GR_Bezier2d& other) const noexcept { return !(*this == other); }

    [[nodiscard]] unsigned GetDegree() const noexcept { return m_degree; }
    // Degrees above 3 are clamped to 3; the points beyond the old degree keep their values.
    void SetDegree(unsigned degree) noexcept;
    [[nodiscard]] double GetT0() const noexcept { return m_t0; }
    [[nodiscard]] double GetT1() const noexcept { return m_t1; }
    void SetT0(double t) noexcept { m_t0 = t; }
    void SetT1(double t) noexcept { m_t1 = t; }
    void SetInterval(double t0, double t1) noexcept { m_t0 = t0; m_t1 = t1; }
    [[nodiscard]] std::int32_t GetStartClosed() const noexcept { return m_startClosed; }
    [[nodiscard]] std::int32_t GetEndClosed() const noexcept { return m_endClosed; }
    void SetStartClosed(std::int32_t closed) noexcept;
    void SetEndClosed(std::int32_t closed) noexcept;

    // Control point 0 ... 3 (indices above 3 read point 3).
    [[nodiscard]] const GR_Point2d& GetControlPoint(unsigned index) const noexcept;
    void SetControlPoint(unsigned index, GR_Point2d p) noexcept;
    [[nodiscard]] const GR_Point2d& GetStartPoint() const noexcept { return m_points[0]; }
    [[nodiscard]] const GR_Point2d& GetEndPoint() const noexcept { return m_points[m_degree]; }

    // The cached bounds, computed when empty: P0 and P(degree) added closed or open by
    // their flags, the inner points closed.
    [[nodiscard]] const GR_BoundingBox& GetBoundingBox() const;
    [[nodiscard]] GR_BoundingBox CopyBoundingBox() const { return GetBoundingBox(); }

    // Point at curve parameter t in [0, 1] (de Casteljau); degree 0 gives P0.
    [[nodiscard]] GR_Point2d Evaluate(double t) const noexcept;

    // Keep the part over [0, t] / [t, 1]; t0 and t1 follow, the new end is closed.
    void KeepHead(double t);
    void KeepTail(double t);
    // The same, then the newly made end point is put on the 1/1024 grid.
    void KeepHeadSnapped(double t);
    void KeepTailSnapped(double t);
    // De Casteljau split into left [0, t] and right [t, 1]; nothing snapped.
    void Split(double t, GR_Bezier2d& left, GR_Bezier2d& right) const;
    // The same with the split point snapped in both halves.
    void SplitSnapped(double t, GR_Bezier2d& left, GR_Bezier2d& right) const;
    // Keeps the part over [min(a, b), max(a, b)].
    void GetSubCurve(double a, double b);

    // Direction at P0 / at P(degree), both pointing forward along the curve: the chord of a
    // small end piece (halved until 2 * (width + height) of its bounds is below 32).
    [[nodiscard]] GR_Point2d GetStartTangent() const;
    [[nodiscard]] GR_Point2d GetEndTangent() const;
    // Position and directions at curve parameter x in [t0, t1]; parameter = x.
    void GetPathPointAt(double x, GR_PathPoint& out) const;

    // Every inner control point lies exactly on the chord and between its ends;
    // true below degree 2, false for a zero chord.
    [[nodiscard]] bool IsStraight() const noexcept;
    // A straight curve of degree 2 or more becomes the line P0-P(degree); true when it did.
    [[nodiscard]] bool ReduceToLine() noexcept;
    // Shape of a cubic, 0 ... 4; 4 means a loop that crosses itself. 0 below degree 3.
    [[nodiscard]] int Classify() const noexcept;
    [[nodiscard]] bool HasLoop() const noexcept { return Classify() == kLoop; }

    // Raise / lower the degree by one per step (callers keep the degree within 0 ... 3).
    void ElevateDegree(unsigned steps);
    void ReduceDegree(unsigned steps);
    // The hodograph: degree - 1, out.P(i) = degree * (P(i+1) - P(i)); degree 0 gives P0 = 0.
    void GetDerivative(GR_Bezier2d& out) const;

    void Transform(const GR_Matrix2d& m);
    // out becomes a new curve of this degree, flags 1 and 1, t0 = 0, t1 = 1.
    void GetTransformed(GR_Bezier2d& out, const GR_Matrix2d& m) const;
    // Each coordinate v becomes g * floor(v / g + 0.5).
    void SnapToGrid(double g);
    // Control points in reverse order, end flags exchanged, t0' = 1 - t1, t1' = 1 - t0.
    void Reverse();
    void GetReversed(GR_Bezier2d& out) const;

    static constexpr int kLoop = 4;

private:
    void InvalidateBounds() noexcept { m_bounds.Reset(); }
    // Halves a copy towards one end until it is small; returns its chord.
    [[nodiscard]] GR_Point2d SmallEndChord(bool atStart) const;

    double m_t0 = 0.0;
    double m_t1 = 1.0;
    std::array<GR_Point2d, 4> m_points{};
    unsigned m_degree = 3;
    std::int32_t m_startClosed = 1;
    std::int32_t m_endClosed = 1;
    mutable GR_BoundingBox m_bounds;
};
