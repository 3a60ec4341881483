/*
 * Draws, picks and drags the handles of the linear gradient, texture and radial gradient
 * manipulators. Handle positions are fixed points of the unit space sent through Map, so drawing
 * and picking both follow the current matrix and must use the same points. Each DragMatrix handles
 * the ids particular to its shape and leaves the rest to the base class. The radial manipulator
 * draws a circle and then reuses the texture's square and handles.
 */
#include "tools/framework/DT_LinearGradientManipulator.h"
#include "tools/framework/DT_RadialGradientManipulator.h"
#include "tools/framework/DT_TextureManipulator.h"

#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_LayerRenderer.h"

#include "geometry/GR_BezierPath2d.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

namespace transform_manipulators {

// Outlines: plain lines flattened at the view's scale.
constexpr double kOutlineWidth = 0.0;
constexpr double kOutlineFlattening = 1.0;

void drawOutlineLines(GR_GraphicOps& ops, std::initializer_list<std::pair<GR_Point2d, GR_Point2d>> lines) {
    // Outlines carry no handle id, so they are left out of a picking pass.
    if (ops.GetPickingMode() != GR_GraphicOps::kPickNone) return;
    GR_LayerRenderer renderer;
    for (const auto& [a, b] : lines) {
        GR_BezierPath2d path;
        path.AppendLine(a, b);
        renderer.DrawPath(ops, path, DT_TransformManipulator::kOutlineColor, false, kOutlineWidth,
                          kOutlineFlattening);
    }
}

}  // namespace transform_manipulators

// ---- Linear gradient

void DT_LinearGradientManipulator::Draw(GR_GraphicOps& ops) {
    // The gradient runs along the unit x axis from 0 to 1. The translate handle sits halfway, and
    // cross bars of unit length mark both ends.
    const GR_Point2d centre = Map(0.5, 0.0);
    const GR_Point2d end = Map(1.0, 0.0);
    const GR_Point2d rotation = DT_RotationHandlePosition(centre, end, ops);
    transform_manipulators::drawOutlineLines(
        ops, {{Map(0.0, 0.5), Map(0.0, -0.5)}, {Map(0.0, 0.0), rotation}, {Map(1.0, 0.5), Map(1.0, -0.5)}});
    DT_DrawTransformHandle(ops, false, centre, kTranslateHandle);
    DT_DrawTransformHandle(ops, true, end, kAxisHandle);
    DT_DrawTransformHandle(ops, false, rotation, kRotateHandle);
}

std::int32_t DT_LinearGradientManipulator::PickHandle(UT_Point point, const GR_GraphicOps& ops) const {
    const GR_Point2d centre = Map(0.5, 0.0);
    const GR_Point2d end = Map(1.0, 0.0);
    // The reverse of the drawing order, so where handles overlap the one drawn last is picked.
    // Each id must keep the same index as its position below.
    const std::array<std::int32_t, 3> ids = {kRotateHandle, kAxisHandle, kTranslateHandle};
    const std::array<GR_Point2d, 3> positions = {DT_RotationHandlePosition(centre, end, ops), end, centre};
    return PickAmong(point, ops, ids.data(), positions.data(), ids.size());
}

GR_Matrix2d DT_LinearGradientManipulator::DragMatrix(std::int32_t handle, GR_Point2d press, GR_Point2d current,
                                                     bool shift) const {
    if (handle != kAxisHandle) return DT_TransformManipulator::DragMatrix(handle, press, current, shift);
    const GR_Point2d origin = Map(0.0, 0.0);
    // Projection lets the drag change only the length or sign of the axis; turning it is left to
    // the rotate handle.
    const GR_Point2d x = ProjectOnAxis(origin, Map(1.0, 0.0) - origin, current);
    const GR_Matrix2d& m = GetMatrix();
    // The y axis is rebuilt as the x axis turned a quarter turn, with equal length, so any earlier
    // skew or separate y scale is dropped. If x becomes (20, 0), y becomes (0, 20).
    return {x.x, x.y, -x.y, x.x, m.GetTx(), m.GetTy()};
}

// ---- Texture

void DT_TextureManipulator::DrawSquare(GR_GraphicOps& ops) {
    const GR_Point2d origin = Map(0.0, 0.0);
    const GR_Point2d rotation = DT_RotationHandlePosition(origin, Map(1.0, 0.0), ops);
    // The line from the origin to the rotation handle passes through (1, 0), so it also serves as
    // the fourth side of the square.
    transform_manipulators::drawOutlineLines(ops, {{Map(0.0, 1.0), origin},
                                                   {Map(0.0, 1.0), Map(1.0, 1.0)},
                                                   {origin, rotation},
                                                   {Map(1.0, 1.0), Map(1.0, 0.0)}});
    DT_DrawTransformHandle(ops, true, Map(0.0, 1.0), kYAxisHandle);
    DT_DrawTransformHandle(ops, false, origin, kTranslateHandle);
    DT_DrawTransformHandle(ops, true, Map(0.5, 1.0), kTopHandle);
    DT_DrawTransformHandle(ops, true, Map(1.0, 1.0), kCornerHandle);
    DT_DrawTransformHandle(ops, true, Map(1.0, 0.5), kSideHandle);
    DT_DrawTransformHandle(ops, true, Map(1.0, 0.0), kXAxisHandle);
    DT_DrawTransformHandle(ops, false, rotation, kRotateHandle);
}

void DT_TextureManipulator::Draw(GR_GraphicOps& ops) {
    DrawSquare(ops);
}

std::int32_t DT_TextureManipulator::PickHandle(UT_Point point, const GR_GraphicOps& ops) const {
    const GR_Point2d origin = Map(0.0, 0.0);
    // Again the reverse of the drawing order in DrawSquare, paired by index with the positions; a
    // handle added there needs an entry in both arrays.
    const std::array<std::int32_t, 7> ids = {kRotateHandle, kXAxisHandle, kSideHandle,     kCornerHandle,
                                             kTopHandle,    kTranslateHandle, kYAxisHandle};
    const std::array<GR_Point2d, 7> positions = {DT_RotationHandlePosition(origin, Map(1.0, 0.0), ops),
                                                 Map(1.0, 0.0),
                                                 Map(1.0, 0.5),
                                                 Map(1.0, 1.0),
                                                 Map(0.5, 1.0),
                                                 origin,
                                                 Map(0.0, 1.0)};
    return PickAmong(point, ops, ids.data(), positions.data(), ids.size());
}

GR_Matrix2d DT_TextureManipulator::DragMatrix(std::int32_t handle, GR_Point2d press, GR_Point2d current,
                                              bool shift) const {
    const GR_Matrix2d& m = GetMatrix();
    const GR_Point2d origin = Map(0.0, 0.0);
    if (handle == kXAxisHandle) {
        // Only the length or sign of the x axis changes; the y axis and the translation are kept
        // as they are.
        const GR_Point2d x = ProjectOnAxis(origin, Map(1.0, 0.0) - origin, current);
        return {x.x, x.y, m.GetC(), m.GetD(), m.GetTx(), m.GetTy()};
    }
    if (handle == kYAxisHandle) {
        const GR_Point2d y = ProjectOnAxis(origin, Map(0.0, 1.0) - origin, current);
        return {m.GetA(), m.GetB(), y.x, y.y, m.GetTx(), m.GetTy()};
    }
    if (handle != kCornerHandle && handle != kTopHandle && handle != kSideHandle)
        return DT_TransformManipulator::DragMatrix(handle, press, current, shift);
    GR_Matrix2d inverse;
    GR_Point2d u = current;
    // Expresses the pointer in M's unit space, where the corner, top and side handles have fixed
    // coordinates. If the inversion fails, u stays in drawing units.
    if (inverse.Invert(m)) u = inverse.TransformPoint(current);
    if (handle == kCornerHandle) {
        // The corner lies at (1, 1), so u itself is the pair of scale factors. For u = (2, 1.5)
        // the x axis doubles and the y axis grows by half; with Shift both factors are 2.
        const GR_Point2d factors = shift ? GR_Point2d{std::max(u.x, u.y), std::max(u.x, u.y)} : u;
        // Scaling stands on the left so that it acts in unit space, before M, which leaves the
        // origin's image in place.
        return GR_Matrix2d::Scaling(factors.x, factors.y).Multiply(m);
    }
    if (handle == kTopHandle) {
        // Solves for the y axis that puts the handle (0.5, 1) under the pointer while x stays:
        // half of x plus the new y must equal the image of u. For u = (0.75, 1) the new y is the
        // old y plus a quarter of x, which is a skew.
        const GR_Point2d y = Map(u.x - 0.5, u.y) - origin;
        return {m.GetA(), m.GetB(), y.x, y.y, m.GetTx(), m.GetTy()};
    }
    // The same with the axes exchanged: the handle is (1, 0.5), so half of y is taken off and x
    // absorbs the rest.
    const GR_Point2d x = Map(u.x, u.y - 0.5) - origin;
    return {x.x, x.y, m.GetC(), m.GetD(), m.GetTx(), m.GetTy()};
}

// ---- Radial gradient

void DT_RadialGradientManipulator::Draw(GR_GraphicOps& ops) {
    if (ops.GetPickingMode() == GR_GraphicOps::kPickNone) {
        constexpr double k = kCircleConstant;
        // Quarter arcs through (0, 1), (1, 0), (0, -1), (-1, 0) and back, clockwise.
        const std::array<std::array<GR_Point2d, 3>, 4> arcs = {{{{{k, 1.0}, {1.0, k}, {1.0, 0.0}}},
                                                                {{{1.0, -k}, {k, -1.0}, {0.0, -1.0}}},
                                                                {{{-k, -1.0}, {-1.0, -k}, {-1.0, 0.0}}},
                                                                {{{-1.0, k}, {-k, 1.0}, {0.0, 1.0}}}}};
        // Mapping the control points is enough, since an affine map of a Bezier curve is the curve
        // of its mapped points; M can thus turn the circle into an ellipse. The flag is true for
        // points on the curve and false for control points.
        GR_BezierPath2d circle;
        (void)circle.AddPoint(Map(0.0, 1.0), true);
        for (const auto& arc : arcs) {
            (void)circle.AddPoint(Map(arc[0].x, arc[0].y), false);
            (void)circle.AddPoint(Map(arc[1].x, arc[1].y), false);
            (void)circle.AddPoint(Map(arc[2].x, arc[2].y), true);
        }
        GR_LayerRenderer renderer;
        renderer.DrawPath(ops, circle, kOutlineColor, false, transform_manipulators::kOutlineWidth,
                          transform_manipulators::kOutlineFlattening);
    }
    // The square spans (0, 0) to (1, 1), so its translate handle marks the circle's centre and its
    // axis handles lie on the circle.
    DrawSquare(ops);
}
