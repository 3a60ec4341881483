#include "drawing/edit/DT_BrushGridTransform.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/render/GR_GraphicOps.h"
#include "geometry/GR_BezierPath2dFitter.h"

#include <algorithm>
#include <cmath>

namespace {

// Outline fitting tolerances, in grid pixels: finer than 0.7 follows the pixel steps, coarser
// than 4 loses the shape of thin strokes.
constexpr double kMinOutlineTolerance = 0.7;
constexpr double kMaxOutlineTolerance = 4.0;
// The vectoriser puts pixel (x, y) at the point (x, y), while the canvas fills pixel x for the
// coordinates x to x + 1: a traced point moves by half a pixel to where the painted area is.
// Across a row the canvas fills both end pixels of each span, one pixel more than down a
// column; moving only a quarter pixel across shares that pixel between the two sides.
constexpr double kTracedOffsetX = 0.25;
constexpr double kTracedOffsetY = 0.5;

}  // namespace

DT_BrushGridTransform::DT_BrushGridTransform(const UT_IntRect& screen)
    : m_left(screen.first.x),
      m_top(screen.first.y),
      m_width(screen.second.x - screen.first.x),
      m_height(screen.second.y - screen.first.y),
      m_kx(FactorFor(m_width)),
      m_ky(FactorFor(m_height)) {}

double DT_BrushGridTransform::FactorFor(std::int32_t extent) noexcept {
    if (extent <= 0) return kMaxFactor;
    if (extent <= kGridSize) return std::min(std::floor(static_cast<double>(kGridSize) / extent), kMaxFactor);
    return 1.0 / std::ceil(static_cast<double>(extent) / kGridSize);
}

GR_Point2d DT_BrushGridTransform::Forward(GR_Point2d screen) const noexcept {
    return {(screen.x - m_left) * m_kx, (screen.y - m_top) * m_ky};
}

GR_Point2d DT_BrushGridTransform::Inverse(GR_Point2d grid) const noexcept {
    return {grid.x / m_kx + m_left, grid.y / m_ky + m_top};
}

VS_Matrix4 DT_BrushGridTransform::GetMatrix() const {
    VS_Matrix4 m = VS_Matrix4::MakeIdentity();
    m.Set(0, 0, static_cast<float>(m_kx));
    m.Set(1, 1, static_cast<float>(m_ky));
    m.Set(3, 0, static_cast<float>(-m_left * m_kx));
    m.Set(3, 1, static_cast<float>(-m_top * m_ky));
    return m;
}

UT_IntRect DT_BrushGridTransform::GetGridRect() const noexcept {
    return {{0, 0},
            {static_cast<std::int32_t>(std::trunc(m_kx * m_width)), static_cast<std::int32_t>(std::trunc(m_ky * m_height))}};
}

double DT_OutlineTolerance(double smoothing) noexcept {
    if (smoothing <= kMinOutlineTolerance) return kMinOutlineTolerance;
    if (smoothing > kMaxOutlineTolerance) return kMaxOutlineTolerance;
    return smoothing;
}

void DT_SmoothOutlinePoints(GR_ColoredBezierPath2d& path) {
    const int count = path.GetPointCount();
    if (count < 3) return;
    GR_Point2d previous = path.GetPoint(0);
    GR_Point2d current = path.GetPoint(1);
    for (int i = 1; i + 1 < count; ++i) {
        const GR_Point2d next = path.GetPoint(i + 1);
        path.SetPoint(i, {0.25 * previous.x + 0.5 * current.x + 0.25 * next.x,
                          0.25 * previous.y + 0.5 * current.y + 0.25 * next.y});
        previous = current;
        current = next;
    }
}

namespace {

// Whether the screen-to-drawing mapping mirrors (the usual case: the screen's y runs down, the
// drawing's up). The vectoriser names the sides of a path for the grid's frame, so a mirror
// puts the painted colour on the other side of the mapped path.
bool screenToModelMirrors(const GR_GraphicOps& ops) {
    const GR_Point2d o = ops.ScreenToModel(GR_Point2d{0.0, 0.0});
    const GR_Point2d x = ops.ScreenToModel(GR_Point2d{1.0, 0.0});
    const GR_Point2d y = ops.ScreenToModel(GR_Point2d{0.0, 1.0});
    return (x.x - o.x) * (y.y - o.y) - (x.y - o.y) * (y.x - o.x) < 0.0;
}

void swapOutlineSides(GR_ColoredBezierPath2d& path) {
    UT_SharePtr<GR_Color> first = path.GetSideColorRef(0);
    path.GetSideColorRef(0) = path.GetSideColorRef(1);
    path.GetSideColorRef(1) = first;
}

}  // namespace

void DT_FitOutlinePaths(std::vector<GR_ColoredBezierPath2d*>& outlines, std::vector<GR_ColoredBezierPath2d*>& traced,
                        const DT_BrushGridTransform& grid, const GR_GraphicOps& ops, double smoothing) {
    const bool mirrors = screenToModelMirrors(ops);
    GR_BezierPath2dFitter fitter(DT_OutlineTolerance(smoothing), 3, 0, 1, 1, 1, 0, 3, 100.0);
    fitter.SetResampleInput(0);
    outlines.reserve(outlines.size() + traced.size());
    for (GR_ColoredBezierPath2d* path : traced) {
        DT_SmoothOutlinePoints(*path);
        fitter.Fit(*path, *path);
        const int count = path->GetPointCount();
        for (int i = 0; i < count; ++i) {
            const GR_Point2d p = path->GetPoint(i);
            const GR_Point2d screen = grid.Inverse({p.x + kTracedOffsetX, p.y + kTracedOffsetY});
            path->SetPoint(i, ops.ScreenToModel(screen));
        }
        if (mirrors) swapOutlineSides(*path);
        outlines.push_back(path);
    }
    traced.clear();
}
