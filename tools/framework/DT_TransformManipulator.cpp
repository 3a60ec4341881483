/*
 * Turns a handle drag into a new mapping matrix and supplies the picking, angle and drawing
 * helpers that concrete manipulators build on. ComputeMatrix is the entry for a drag: it runs the
 * virtual DragMatrix and falls back to the current matrix when the result is singular. Neither
 * stores its result, so a new matrix takes effect only through SetMatrix.
 */
#include "tools/framework/DT_TransformManipulator.h"

#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_PickingColorTransform.h"

#include "render/views/VS_OverlayShapes.h"

#include <cmath>
#include <cstdlib>
#include <memory>

namespace transform_manipulator {

// Degrees per radian.
constexpr double kDegreesPerRadian = 57.29577951308232;

// The angle of the vector, 0 for the zero vector.
double angleOf(GR_Point2d v) {
    return v.x == 0.0 && v.y == 0.0 ? 0.0 : std::atan2(v.y, v.x);
}

}  // namespace transform_manipulator

GR_Matrix2d DT_TransformManipulator::ComputeMatrix(std::int32_t handle, GR_Point2d press, GR_Point2d current,
                                                   bool shift) const {
    const GR_Matrix2d result = DragMatrix(handle, press, current, shift);
    // A singular mapping could never be dragged back: the drag keeps the matrix it started from.
    if (result.Determinant() == 0.0) return m_matrix;
    return result;
}

GR_Matrix2d DT_TransformManipulator::DragMatrix(std::int32_t handle, GR_Point2d press, GR_Point2d current,
                                                bool shift) const {
    using transform_manipulator::angleOf;
    // Multiply applies the left matrix first, so the shift acts after M, in drawing units,
    // whatever scale or rotation M holds.
    if (handle == kTranslateHandle) return m_matrix.Multiply(GR_Matrix2d::Translation(current - press));
    if (handle == kRotateHandle) {
        const GR_Point2d c = GetRotationCentre();
        double a = angleOf(current - c) - angleOf(press - c);
        // Rounds to the nearest step: 0.5 rad is 1.91 steps, so it becomes 2 steps, or 30 degrees.
        if (shift) a = std::floor(a / kRotationStep + 0.5) * kRotationStep;
        // Moving the centre to the origin before the rotation and back afterwards keeps the centre
        // fixed.
        GR_Matrix2d result = m_matrix.Multiply(GR_Matrix2d::Translation({-c.x, -c.y}));
        result = result.Multiply(GR_Matrix2d::Rotation(a));
        return result.Multiply(GR_Matrix2d::Translation(c));
    }
    return m_matrix;
}

GR_Point2d DT_TransformManipulator::ProjectOnAxis(GR_Point2d origin, GR_Point2d axis, GR_Point2d point) {
    const double length2 = axis.x * axis.x + axis.y * axis.y;
    if (length2 == 0.0) return axis;
    const GR_Point2d v = point - origin;
    // For axis (10, 0) at origin (0, 0), the point (5, 3) gives k = 0.5 and the result (5, 0); the
    // point (-5, 3) gives (-5, 0). A point square to the axis gives a zero vector, which
    // ComputeMatrix then rejects as singular.
    const double k = (v.x * axis.x + v.y * axis.y) / length2;
    return {axis.x * k, axis.y * k};
}

std::int32_t DT_TransformManipulator::PickAmong(UT_Point point, const GR_GraphicOps& ops, const std::int32_t* ids,
                                                const GR_Point2d* positions, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const GR_ScreenPixel at = ops.ModelToScreenPixel(positions[i]);
        // The bounds are strict, so an offset of 3 pixels hits and 4 misses. The first match wins,
        // which makes the order of ids a priority.
        if (std::abs(at.x - point.x) < kPickPixels && std::abs(at.y - point.y) < kPickPixels) return ids[i];
    }
    return kNoHandle;
}

double DT_TransformManipulator::GetHandleAngle(std::int32_t handle, const GR_GraphicOps& ops) const {
    GR_Point2d unit{0.0, 0.0};
    if (handle == 3) unit = {1.0, 0.0};
    else if (handle == 4) unit = {0.0, 1.0};
    else if (handle == 5) unit = {1.0, 1.0};
    // Subtracting the image of the origin removes M's translation and leaves a direction. Other
    // handles keep the zero unit vector and so end at angle 0.
    const GR_Point2d w = ops.ModelVectorToScreen(Map(unit.x, unit.y) - Map(0.0, 0.0));
    if (w.x == 0.0 && w.y == 0.0) return 0.0;
    return -std::atan2(w.y, w.x) * transform_manipulator::kDegreesPerRadian;
}

GR_Point2d DT_RotationHandlePosition(GR_Point2d a, GR_Point2d b, const GR_GraphicOps& ops) {
    const GR_Point2d s = ops.ModelToScreen(a);
    const GR_Point2d e = ops.ModelToScreen(b);
    const GR_Point2d d = e - s;
    const double length = std::hypot(d.x, d.y);
    if (length == 0.0) return ops.ScreenToModel(e);
    // With a and b 30 pixels apart, k is 45 / 30 = 1.5, which puts the handle 15 pixels past b at
    // any zoom.
    const double k = (length + DT_TransformManipulator::kRotationHandlePixels) / length;
    return ops.ScreenToModel(GR_Point2d{s.x + d.x * k, s.y + d.y * k});
}

void DT_DrawTransformHandle(GR_GraphicOps& ops, bool rotated, GR_Point2d position, std::int32_t handle) {
    using M = DT_TransformManipulator;
    const VS_Vec3 at{static_cast<float>(position.x), static_cast<float>(position.y), 0.0F};
    GR_PickingColorTransform* picking =
        ops.GetPickingMode() != GR_GraphicOps::kPickNone ? ops.GetPickingColorTransform() : nullptr;
    const std::int32_t size = picking != nullptr ? M::kPickingHandlePixels : M::kHandlePixels;
    CM_ColorRGBA previous{0, 0, 0, 255};
    // The colour returned here is put back after drawing, so that later shapes are not drawn in
    // this handle's picking colour.
    if (picking != nullptr) previous = picking->RegisterPickable(std::make_unique<M::Pickable>(handle));
    if (rotated)
        VS_DrawRotatedHandle(ops, at, 0.0, M::kOutlineColor, M::kFillColor, size);
    else
        VS_DrawSquareHandle(ops, at, M::kOutlineColor, M::kFillColor, size);
    if (picking != nullptr) picking->SetCurrentColor(previous);
}
