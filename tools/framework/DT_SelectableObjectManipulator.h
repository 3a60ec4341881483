#pragma once
#include "tools/framework/DT_SelectionManipulator.h"

#include "geometry/GR_BoundingBox.h"
#include "geometry/GR_Matrix2d.h"
#include "geometry/GR_Point2d.h"
#include "platform/PL_KeyModifiers.h"
#include "platform/UT_Point.h"
#include "platform/UT_String.h"

#include <cstdint>

class GR_GraphicOps;

// The handle box of a selection: it knows the handles' places in screen pixels, turns a press
// on a handle and the drag that follows into one matrix (move, scale, rotate) or a move of
// the pivot, and draws the box. The matrix is rebuilt from the press at every drag step and
// is the identity between gestures; the pivot offset (pivot minus box centre) outlives them.
// Selection boxes are in drawing units, points in canvas pixels.
class DT_SelectableObjectManipulator : public DT_SelectionManipulator {
public:
    // The gesture in progress; the values are the ones the tools store.
    enum class Mode : std::int32_t {
        kIdle = 0,
        kMove = 1,
        kCopy = 2,
        kScaleHorizontally = 3,
        kScaleVertically = 4,
        kScale = 5,
        kRotate = 6,
        kMovePivot = 7,
        kRubberBand = 8,  // the select tool's framing; ignored here
    };
    // Handle codes of the hit test: corners 1, 3, 6, 8; left and right middles 2, 7; top and
    // bottom middles 4, 5 (screen top first); rotation 9; pivot 10; none 0.
    static constexpr std::int32_t kNoHandle = 0;
    static constexpr std::int32_t kRotationHandle = 9;
    static constexpr std::int32_t kPivotHandle = 10;
    // A pointer hits a handle coordinate closer than this, in pixels.
    static constexpr std::int32_t kNearPixels = 4;
    // The rotation handle lies strictly between these distances right of the box, in pixels.
    static constexpr std::int32_t kRotationNearPixels = 16;
    static constexpr std::int32_t kRotationFarPixels = 24;
    // Rotation snaps to multiples of this, in degrees.
    static constexpr double kSnapDegrees = 15.0;

    DT_SelectableObjectManipulator() = default;
    ~DT_SelectableObjectManipulator() override = default;

    // The point through the matrix of the gesture in progress.
    [[nodiscard]] virtual GR_Point2d TransformPoint(GR_Point2d point) const { return m_matrix.TransformPoint(point); }
    // The box and its handles, in plain drawing only (idle, not a picking pass).
    virtual void DrawHandles(GR_GraphicOps& ops, const GR_BoundingBox& selectionBox);
    // The pivot handle alone, where the pivot is now (while it is dragged).
    void DrawPivot(GR_GraphicOps& ops, const GR_BoundingBox& selectionBox) const;

    // Matrix to the identity, pivot offset to zero; mode and handle stay.
    void Reset();
    // True when the point hits a handle of the box: the mode becomes the handle's gesture and
    // the anchor is fixed for it. Otherwise nothing changes. keyboard: the modifiers held now.
    [[nodiscard]] bool PressHandle(UT_Point point, const GR_GraphicOps& ops, const GR_BoundingBox& selectionBox,
                     PL_KeyModifiers keyboard);
    // An idle manipulator starts a move from the point; a pressed handle keeps its press. The
    // matrix becomes the identity; an empty selection makes it idle again.
    void BeginDrag(UT_Point point, const GR_GraphicOps& ops, bool selectionEmpty);
    // One drag step to the point: rebuilds the matrix (or moves the pivot) and sets it on
    // `overlay`, which becomes a copy of ops. Nothing when idle.
    void DragTo(UT_Point point, const GR_GraphicOps& ops, const GR_BoundingBox& selectionBox, GR_GraphicOps& overlay,
                PL_KeyModifiers keyboard);
    // After a scale or rotation the pivot keeps its place in the drawing (after a move it
    // travels with the box); the mode becomes idle.
    void EndTransform(const GR_BoundingBox& newBox);
    // The localised label of the gesture's undo step; empty for the others.
    [[nodiscard]] UT_String GetUndoLabel() const;

    [[nodiscard]] Mode GetMode() const noexcept { return m_mode; }
    void SetMode(Mode mode) noexcept { m_mode = mode; }
    [[nodiscard]] std::int32_t GetHandle() const noexcept { return m_handle; }
    [[nodiscard]] const GR_Matrix2d& GetMatrix() const noexcept { return m_matrix; }
    [[nodiscard]] GR_Point2d GetPivotOffset() const noexcept { return m_pivotOffset; }
    void SetPivotOffset(GR_Point2d offset) noexcept { m_pivotOffset = offset; }
    [[nodiscard]] GR_Point2d GetAnchor() const noexcept { return m_anchor; }
    [[nodiscard]] GR_Point2d GetPressPoint() const noexcept { return m_pressPoint; }
    // Set for one drag step each: Shift in the pointer event, and keeping the pointer inside
    // the view while moving.
    void SetSnapRotation(bool on) noexcept { m_snapRotation = on; }
    void SetClamp(bool on) noexcept { m_clamp = on; }

    // The selection box grown about its centre to a square of trunc(32 s) drawing units, s
    // being the drawing length of one pixel.
    [[nodiscard]] static GR_BoundingBox GrowBoxToMinimum(const GR_GraphicOps& ops, const GR_BoundingBox& box);
    // The handle code under the point for the box and the pivot (drawing units).
    [[nodiscard]] static std::int32_t PickHandle(UT_Point point, const GR_GraphicOps& ops,
                                                 const GR_BoundingBox& selectionBox, GR_Point2d pivot);

private:
    void ComputeAnchor(const GR_GraphicOps& ops, const GR_BoundingBox& selectionBox, PL_KeyModifiers keyboard);
    [[nodiscard]] GR_Matrix2d ScaleMatrix(const GR_GraphicOps& ops, GR_Point2d point, PL_KeyModifiers keyboard) const;
    [[nodiscard]] GR_Matrix2d RotationMatrix(GR_Point2d point) const;
    [[nodiscard]] GR_Point2d ClampToView(const GR_GraphicOps& ops, GR_Point2d point) const;

    Mode m_mode = Mode::kIdle;
    std::int32_t m_handle = kNoHandle;
    GR_Point2d m_pressPoint;
    GR_Point2d m_centre;
    GR_Point2d m_pivotOffset;
    GR_Point2d m_anchor;
    GR_Matrix2d m_matrix;
    bool m_snapRotation = false;
    bool m_clamp = false;
};
