#pragma once
#include "geometry/GR_Point2d.h"
#include "platform/UT_IntRect.h"
#include "canvas/VS_Matrix4.h"

#include <cstdint>
#include <vector>

class GR_ColoredBezierPath2d;
class GR_GraphicOps;

// How a brush stroke's screen rectangle is laid on the 2048-pixel vectorisation grid: per axis
// an integer magnification of at most 3 for extents that fit, else the reduction 1 / n with
// the least n that fits (n = extent / 2048 rounded up), so the whole stroke always lands on the
// grid. Forward: x' = (x - left) kx, y' = (y - top) ky, z unchanged. A plain value.
class DT_BrushGridTransform {
public:
    // The side of the square grid, in pixels.
    static constexpr std::int32_t kGridSize = 2048;
    // The largest magnification: finer tracing of small strokes costs more than it shows.
    static constexpr double kMaxFactor = 3.0;

    // The rectangle's corners (left, top) and (right, bottom) in screen pixels.
    explicit DT_BrushGridTransform(const UT_IntRect& screen);

    // The factor of one axis of the extent (pixels, 0 or more).
    [[nodiscard]] static double FactorFor(std::int32_t extent) noexcept;

    [[nodiscard]] double GetFactorX() const noexcept { return m_kx; }
    [[nodiscard]] double GetFactorY() const noexcept { return m_ky; }
    [[nodiscard]] GR_Point2d Forward(GR_Point2d screen) const noexcept;
    [[nodiscard]] GR_Point2d Inverse(GR_Point2d grid) const noexcept;
    // The forward transform as a canvas matrix (applied after the world-to-screen matrix).
    [[nodiscard]] VS_Matrix4 GetMatrix() const;
    // The stroke's rectangle on the grid: (0, 0) to (trunc(kx w), trunc(ky h)).
    [[nodiscard]] UT_IntRect GetGridRect() const noexcept;

private:
    std::int32_t m_left = 0;
    std::int32_t m_top = 0;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    double m_kx = kMaxFactor;
    double m_ky = kMaxFactor;
};

// The fitting tolerance, in grid pixels, of outlines traced with the smoothing: 0.7 up to 0.7,
// 4 above 4, the smoothing itself between.
[[nodiscard]] double DT_OutlineTolerance(double smoothing) noexcept;

// Smooths each traced path once (1/4, 1/2, 1/4 over interior points; ends kept), fits it with
// DT_OutlineTolerance(smoothing), maps it from the grid back to the drawing through the
// transform's inverse and the context, and moves it to the end of outlines; where that mapping
// mirrors, the side colours are exchanged so that the painted colour stays inside. traced is
// left empty; the paths belong to outlines.
void DT_FitOutlinePaths(std::vector<GR_ColoredBezierPath2d*>& outlines, std::vector<GR_ColoredBezierPath2d*>& traced,
                        const DT_BrushGridTransform& grid, const GR_GraphicOps& ops, double smoothing);

// One pass of the 1/4, 1/2, 1/4 filter over the interior points of the path, each taken from
// the points as they were before the pass; the end points stay.
void DT_SmoothOutlinePoints(GR_ColoredBezierPath2d& path);
