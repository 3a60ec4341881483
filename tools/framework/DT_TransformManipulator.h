#pragma once
#include "drawing/render/GR_ManipulableObj.h"

#include "geometry/GR_Matrix2d.h"
#include "geometry/GR_Point2d.h"
#include "platform/CM_ColorRGBA.h"
#include "platform/UT_Point.h"

#include <cstdint>

class GR_GraphicOps;

// The mapping matrix M of a texture or gradient fill with the handles that edit it. M maps
// the mapping's unit space to drawing units: (m0, m1) is the image of the x axis, (m2, m3)
// that of the y axis, (m4, m5) that of the origin. A subclass places the handles and turns a
// drag of one into a new matrix; the manipulator never changes M by itself. Owned by the edit
// transform tool.
class DT_TransformManipulator {
public:
    // What a handle registers in a picking pass: its id.
    class Pickable : public GR_ManipulableObj {
    public:
        explicit Pickable(std::int32_t handle = kTranslateHandle) noexcept : m_handle(handle) {}
        [[nodiscard]] std::int32_t GetHandle() const noexcept { return m_handle; }
        void SetHandle(std::int32_t handle) noexcept { m_handle = handle; }

    private:
        std::int32_t m_handle = kTranslateHandle;
    };

    // Handle ids every manipulator shares; 0 is no handle.
    static constexpr std::int32_t kNoHandle = 0;
    static constexpr std::int32_t kTranslateHandle = 1;
    static constexpr std::int32_t kRotateHandle = 2;
    // Rotation with Shift goes in steps of 15 degrees, in radians.
    static constexpr double kRotationStep = 0.2617993877991494;
    // A handle is hit when the pointer lies closer than this along x and along y, in pixels.
    static constexpr std::int32_t kPickPixels = 4;
    // The rotation handle sits this many pixels beyond the axis end.
    static constexpr double kRotationHandlePixels = 15.0;
    // Handle sizes in pixels, drawn and in the picking pass.
    static constexpr std::int32_t kHandlePixels = 6;
    static constexpr std::int32_t kPickingHandlePixels = 7;
    static constexpr CM_ColorRGBA kOutlineColor{64, 128, 255, 255};
    static constexpr CM_ColorRGBA kFillColor{255, 255, 255, 255};

    explicit DT_TransformManipulator(const GR_Matrix2d& matrix) : m_matrix(matrix) {}
    DT_TransformManipulator(const DT_TransformManipulator&) = delete;
    DT_TransformManipulator& operator=(const DT_TransformManipulator&) = delete;
    virtual ~DT_TransformManipulator() = default;

    // The outline (not in a picking pass) and the handles; in a picking pass each handle is
    // registered as a Pickable of its id.
    virtual void Draw(GR_GraphicOps& ops) = 0;
    // The matrix a drag of the handle from the press point to the current point makes of M
    // (both points in drawing units); shift is the keyboard's Shift now. A result that would
    // be singular is M itself.
    [[nodiscard]] GR_Matrix2d ComputeMatrix(std::int32_t handle, GR_Point2d press, GR_Point2d current,
                                            bool shift) const;
    // The id of the handle under the screen point (canvas pixels), kNoHandle for none.
    [[nodiscard]] virtual std::int32_t PickHandle(UT_Point point, const GR_GraphicOps& ops) const = 0;

    void SetMatrix(const GR_Matrix2d& matrix) noexcept { m_matrix = matrix; }
    [[nodiscard]] const GR_Matrix2d& GetMatrix() const noexcept { return m_matrix; }
    // The screen direction of the axis handles (3: x axis, 4: y axis, 5: the diagonal) in
    // degrees, counter-clockwise on screen; 0 for the other handles and for an axis that
    // shows as a point.
    [[nodiscard]] double GetHandleAngle(std::int32_t handle, const GR_GraphicOps& ops) const;

    // M applied to a point of the unit space.
    [[nodiscard]] GR_Point2d Map(double x, double y) const { return m_matrix.TransformPoint({x, y}); }

protected:
    // The unchecked matrix of a handle drag; the default translates for handle 1, rotates
    // about the centre for handle 2 and keeps M for the others.
    [[nodiscard]] virtual GR_Matrix2d DragMatrix(std::int32_t handle, GR_Point2d press, GR_Point2d current,
                                                 bool shift) const;
    // The centre of rotation, in drawing units.
    [[nodiscard]] virtual GR_Point2d GetRotationCentre() const = 0;
    // The axis image e made to follow the point: its projection on e (which flips e when it
    // falls behind the origin o); e itself when e has no length.
    [[nodiscard]] static GR_Point2d ProjectOnAxis(GR_Point2d origin, GR_Point2d axis, GR_Point2d point);
    // The handle under the point among the positions (model points), tried in the given order.
    [[nodiscard]] static std::int32_t PickAmong(UT_Point point, const GR_GraphicOps& ops, const std::int32_t* ids,
                                                const GR_Point2d* positions, std::size_t count);

private:
    GR_Matrix2d m_matrix;
};

// The rotation handle of the axis from a to b (drawing units): 15 pixels beyond b on the
// screen ray from a, b itself when the axis shows as a point; in drawing units.
[[nodiscard]] GR_Point2d DT_RotationHandlePosition(GR_Point2d a, GR_Point2d b, const GR_GraphicOps& ops);
// One manipulator handle: a round handle when plain, else a square turned by 0 degrees; in a
// picking pass a pixel larger, registered as the handle's Pickable while it draws.
void DT_DrawTransformHandle(GR_GraphicOps& ops, bool rotated, GR_Point2d position, std::int32_t handle);
