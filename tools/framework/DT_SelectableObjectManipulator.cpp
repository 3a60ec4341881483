/*
 * Turns presses and drags on a selection's box into a move, scaling, rotation or pivot shift.
 * PressHandle finds the handle and fixes the mode, centre and press point; BeginDrag makes a press
 * off the handles a move; DragTo then rebuilds the matrix from the press point at each step and
 * applies it to an overlay view. EndTransform corrects the pivot and returns to idle, so
 * GetUndoLabel has to be asked before it. Picking, anchors and drawing share one box, grown to a
 * minimum size and laid out on the screen. The pivot is kept as an offset from the selection's
 * centre.
 */
#include "tools/framework/DT_SelectableObjectManipulator.h"

#include "tools/framework/DT_Util.h"

#include "render/views/VS_OverlayShapes.h"

#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_LayerRenderer.h"

#include "geometry/GR_BezierPath2d.h"
#include "platform/UT_LocalizedString.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace selectable_manipulator {

using Mode = DT_SelectableObjectManipulator::Mode;

constexpr CM_ColorRGBA kWhite{255, 255, 255, 255};
// Handle sizes in pixels: the box's handles, and the rotation and pivot handles.
constexpr std::int32_t kBoxHandlePixels = 6;
constexpr std::int32_t kRoundHandlePixels = 8;
// Length of the rotation handle's stem right of the box, in pixels.
constexpr double kStemPixels = 20.0;
// Plain one-pixel lines, flattened at the view's scale.
constexpr double kLineWidth = 0.0;
constexpr double kLineFlattening = 1.0;

// The grown box on screen: untruncated, and truncated with the smaller coordinates first.
struct ScreenBox {
    // ComputeAnchor uses this for exact anchors; picking and drawing use the whole-pixel sides
    // below.
    GR_BoundingBox exact;
    std::int32_t x0 = 0;
    std::int32_t y0 = 0;
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
    // Integer division drops the half pixel: sides at 10 and 15 give 12. Picking uses this value.
    [[nodiscard]] std::int32_t MidX() const noexcept { return (x0 + x1) / 2; }
    [[nodiscard]] std::int32_t MidY() const noexcept { return (y0 + y1) / 2; }
};

ScreenBox screenBoxOf(const GR_GraphicOps& ops, const GR_BoundingBox& selectionBox) {
    ScreenBox box;
    box.exact = ops.ModelBoxToScreenBox(DT_SelectableObjectManipulator::GrowBoxToMinimum(ops, selectionBox));
    // The casts cut towards zero, so 12.9 becomes 12 and -3.7 becomes -3.
    const auto a = static_cast<std::int32_t>(box.exact.GetMin().x);
    const auto b = static_cast<std::int32_t>(box.exact.GetMax().x);
    const auto c = static_cast<std::int32_t>(box.exact.GetMin().y);
    const auto d = static_cast<std::int32_t>(box.exact.GetMax().y);
    box.x0 = std::min(a, b);
    box.x1 = std::max(a, b);
    box.y0 = std::min(c, d);
    box.y1 = std::max(c, d);
    return box;
}

// The comparison is strict: a distance of exactly kNearPixels is a miss.
bool isNear(std::int32_t a, std::int32_t b) noexcept {
    return std::abs(a - b) < DT_SelectableObjectManipulator::kNearPixels;
}

GR_Point2d midpoint(GR_Point2d a, GR_Point2d b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// A zero vector stays zero, as dividing by its length would give NaN. This happens when the
// pointer or the press lies exactly on the anchor.
GR_Point2d normalised(GR_Point2d v) {
    const double length = std::hypot(v.x, v.y);
    return length == 0.0 ? GR_Point2d{0, 0} : GR_Point2d{v.x / length, v.y / length};
}

// Anchor about which a scaling handle works without Alt: the handle opposite.
GR_Point2d oppositeAnchor(Mode mode, std::int32_t handle, const std::array<GR_Point2d, 4>& corners,
                          GR_Point2d fallback) {
    // The first digit is the x side and the second the y side, on the screen. Handles 1 to 3 run
    // down the left side, 4 and 5 are the top and bottom middles, and 6 to 8 run down the right.
    // Handle 2 on the left thus holds the middle of the right side still.
    const auto [a00, a10, a01, a11] = corners;
    if (mode == Mode::kScaleHorizontally) {
        if (handle == 2) return midpoint(a10, a11);
        if (handle == 7) return midpoint(a00, a01);
    } else if (mode == Mode::kScaleVertically) {
        if (handle == 4) return midpoint(a01, a11);
        if (handle == 5) return midpoint(a00, a10);
    } else if (mode == Mode::kScale) {
        if (handle == 1) return a11;
        if (handle == 3) return a10;
        if (handle == 6) return a01;
        if (handle == 8) return a00;
    }
    // Modes without an opposite handle, such as moving the pivot, keep the anchor they had.
    return fallback;
}

// A number not listed here gives kIdle, which PressHandle treats as a miss.
Mode modeOfHandle(std::int32_t handle) {
    switch (handle) {
    case 1: case 3: case 6: case 8: return Mode::kScale;
    case 2: case 7: return Mode::kScaleHorizontally;
    case 4: case 5: return Mode::kScaleVertically;
    case DT_SelectableObjectManipulator::kRotationHandle: return Mode::kRotate;
    case DT_SelectableObjectManipulator::kPivotHandle: return Mode::kMovePivot;
    default: return Mode::kIdle;
    }
}

// One screen-space scale factor; a pointer on the anchor gives 1 / d, never 0.
double scaleFactor(double pointer, double anchor, double press) {
    // With the anchor at 100 and the press at 200, a pointer at 250 gives 1.5 and one at 50 gives
    // -0.5, which mirrors the selection.
    const double d = press - anchor;
    // A press level with the anchor has no extent to compare with, so this axis stays unscaled.
    if (d == 0.0) return 1.0;
    return pointer == anchor ? 1.0 / d : (pointer - anchor) / d;
}

VS_Vec3 toVec(GR_Point2d p) { return {static_cast<float>(p.x), static_cast<float>(p.y), 0.0f}; }

}  // namespace selectable_manipulator

// Keeps the handles of a tiny selection far enough apart to be told apart. The two points lie
// symmetrically about the centre, so the box grows without shifting, and one that is already
// larger stays as it is. An empty box grows about the origin.
GR_BoundingBox DT_SelectableObjectManipulator::GrowBoxToMinimum(const GR_GraphicOps& ops, const GR_BoundingBox& box) {
    GR_BoundingBox grown = box;
    // The minimum is cut to whole drawing units before halving: 41.6 becomes 41 and half of it
    // 20.5.
    const double half = std::trunc(kMinimumHandlePixels * ops.ScreenLengthToModel(1.0)) * 0.5;
    const GR_Point2d centre = box.IsEmpty() ? GR_Point2d{0, 0} : box.GetCenter();
    grown.AddPoint({centre.x - half, centre.y - half});
    grown.AddPoint({centre.x + half, centre.y + half});
    return grown;
}

// The order of the tests settles overlaps: the pivot beats the box handles, and the left column
// beats the middle and right ones. Once x is near a column, that column alone decides, even if its
// answer is no handle.
std::int32_t DT_SelectableObjectManipulator::PickHandle(UT_Point point, const GR_GraphicOps& ops,
                                                        const GR_BoundingBox& selectionBox, GR_Point2d pivot) {
    using selectable_manipulator::isNear;
    const selectable_manipulator::ScreenBox box = selectable_manipulator::screenBoxOf(ops, selectionBox);
    const GR_Point2d pivotOnScreen = ops.ModelToScreen(pivot);
    const auto px = static_cast<std::int32_t>(std::floor(pivotOnScreen.x));
    const auto py = static_cast<std::int32_t>(std::floor(pivotOnScreen.y));
    const std::int32_t x = point.x;
    const std::int32_t y = point.y - 1;  // the pointer's tip is one pixel above its point
    if (isNear(x, px) && isNear(y, py)) return kPivotHandle;
    // Finds the handle by height within one column. The middle column passes kNoHandle as its
    // middle, because the box has no handle of its own at its centre.
    const auto column = [&](std::int32_t top, std::int32_t middle, std::int32_t bottom) {
        if (isNear(y, box.y0)) return top;
        if (middle != kNoHandle && isNear(y, box.MidY())) return middle;
        if (isNear(y, box.y1)) return bottom;
        return kNoHandle;
    };
    if (isNear(x, box.x0)) return column(1, 2, 3);
    if (isNear(x, box.MidX())) return column(4, kNoHandle, 5);
    if (isNear(x, box.x1)) return column(6, 7, 8);
    // The rotation handle sits kStemPixels to the right of the box in DrawHandles; a change to the
    // stem's length needs a matching change to this band.
    if (x > box.x1 + kRotationNearPixels && x < box.x1 + kRotationFarPixels && isNear(y, box.MidY()))
        return kRotationHandle;
    return kNoHandle;
}

// A zero offset puts the pivot back on the selection's centre. The mode, anchor and press point
// are left alone.
void DT_SelectableObjectManipulator::Reset() {
    m_matrix = GR_Matrix2d();
    m_pivotOffset = {0, 0};
}

bool DT_SelectableObjectManipulator::PressHandle(UT_Point point, const GR_GraphicOps& ops,
                                                 const GR_BoundingBox& selectionBox, PL_KeyModifiers keyboard) {
    const GR_Point2d centre = selectionBox.IsEmpty() ? GR_Point2d{0, 0} : selectionBox.GetCenter();
    const std::int32_t handle = PickHandle(point, ops, selectionBox, centre + m_pivotOffset);
    const Mode mode = selectable_manipulator::modeOfHandle(handle);
    // A miss leaves the members unchanged, so an idle manipulator stays idle and BeginDrag can
    // start a move.
    if (mode == Mode::kIdle) return false;
    // The centre is frozen for the drag: DragTo measures the pivot from it, and EndTransform
    // compares the new centre with it.
    m_centre = centre;
    m_pressPoint = ops.ScreenToModel(GR_Point2d(point.x, point.y));
    m_handle = handle;
    m_mode = mode;
    // Must come after the assignments above, since it reads the centre, handle and mode.
    ComputeAnchor(ops, selectionBox, keyboard);
    return true;
}

void DT_SelectableObjectManipulator::ComputeAnchor(const GR_GraphicOps& ops, const GR_BoundingBox& selectionBox,
                                                   PL_KeyModifiers keyboard) {
    // The untruncated box is used so that the fixed side does not slip by a fraction of a pixel.
    const GR_BoundingBox screen = selectable_manipulator::screenBoxOf(ops, selectionBox).exact;
    const double x0 = screen.GetMin().x;
    const double y0 = screen.GetMin().y;
    const double x1 = screen.GetMax().x;
    const double y1 = screen.GetMax().y;
    const std::array<GR_Point2d, 4> corners = {ops.ScreenToModel(GR_Point2d(x0, y0)),
                                               ops.ScreenToModel(GR_Point2d(x1, y0)),
                                               ops.ScreenToModel(GR_Point2d(x0, y1)),
                                               ops.ScreenToModel(GR_Point2d(x1, y1))};
    const GR_Point2d pivot = m_centre + m_pivotOffset;
    // Alt works in opposite ways: a rotation normally turns about the pivot and with Alt about the
    // centre, while scaling normally holds the opposite handle and with Alt the pivot. DragTo
    // calls this at each step, so pressing or releasing Alt in mid-drag takes effect at once.
    if (m_mode == Mode::kRotate) m_anchor = keyboard.IsAltDown() ? m_centre : pivot;
    else if (keyboard.IsAltDown()) m_anchor = pivot;
    else m_anchor = selectable_manipulator::oppositeAnchor(m_mode, m_handle, corners, m_anchor);
}

void DT_SelectableObjectManipulator::BeginDrag(UT_Point point, const GR_GraphicOps& ops, bool selectionEmpty) {
    // After a handle press the mode and press point are already set and must be kept.
    if (m_mode == Mode::kIdle) {
        m_mode = Mode::kMove;
        m_pressPoint = ops.ScreenToModel(GR_Point2d(point.x, point.y));
    }
    m_matrix = GR_Matrix2d();
    // Nothing selected means nothing to transform, so even a handle press is dropped and DragTo
    // returns at once.
    if (selectionEmpty) m_mode = Mode::kIdle;
}

GR_Point2d DT_SelectableObjectManipulator::ClampToView(const GR_GraphicOps& ops, GR_Point2d point) const {
    const auto viewport = ops.GetViewport();
    const GR_Point2d l = ops.ScreenToModel(GR_Point2d(0, 0));
    // Only the viewport's width and height are used, so the corners are taken relative to its own
    // origin. Sorting the bounds below also meets the rule of std::clamp that the lower one must
    // not exceed the upper.
    const GR_Point2d r = ops.ScreenToModel(GR_Point2d(viewport[2] - viewport[0], viewport[3] - viewport[1]));
    // The corners' order in drawing space depends on the view's orientation (drawing y grows
    // upwards in a plain view; a turned or flipped view swaps them): clamp to the box they span.
    return {std::clamp(point.x, std::min(l.x, r.x), std::max(l.x, r.x)),
            std::clamp(point.y, std::min(l.y, r.y), std::max(l.y, r.y))};
}

// The factors are measured on the screen, so a side handle stretches along the screen's axes even
// when the view is turned. The finished matrix is carried to drawing space at the end.
GR_Matrix2d DT_SelectableObjectManipulator::ScaleMatrix(const GR_GraphicOps& ops, GR_Point2d point,
                                                        PL_KeyModifiers keyboard) const {
    using selectable_manipulator::scaleFactor;
    const GR_Point2d p = ops.ModelToScreen(point);
    const GR_Point2d anchor = ops.ModelToScreen(m_anchor);
    const GR_Point2d press = ops.ModelToScreen(m_pressPoint);
    double sx = 1.0;
    double sy = 1.0;
    // A side handle leaves the other axis at 1 unless Shift is down.
    if (m_mode != Mode::kScaleVertically) sx = scaleFactor(p.x, anchor.x, press.x);
    if (m_mode != Mode::kScaleHorizontally) sy = scaleFactor(p.y, anchor.y, press.y);
    if (keyboard.IsShiftDown()) {
        // With Shift a corner handle gives both axes the larger magnitude, each keeping its own
        // sign: -0.5 and 2 become -2 and 2.
        if (m_mode == Mode::kScale) {
            if (std::abs(sx) < std::abs(sy)) sx = std::copysign(std::abs(sy), sx);
            else sy = std::copysign(std::abs(sx), sy);
        } else if (m_mode == Mode::kScaleHorizontally) {
            // The other axis takes the size but not the sign, so dragging past the anchor mirrors
            // only along the dragged direction.
            sy = std::abs(sx);
        } else {
            sx = std::abs(sy);
        }
    }
    // Moving the anchor to the origin, scaling and moving back keeps the anchor fixed. With the
    // anchor at 100 and a factor of 1.5, a press at 200 lands at 250, under the pointer.
    GR_Matrix2d screen = GR_Matrix2d::Translation(-anchor);
    screen.Compose(GR_Matrix2d::Scaling(sx, sy));
    screen.Compose(GR_Matrix2d::Translation(anchor));
    (void)ops.GetModelToScreenMatrix();
    return ops.ScreenTransformToModel(screen);
}

GR_Matrix2d DT_SelectableObjectManipulator::RotationMatrix(GR_Point2d point) const {
    using selectable_manipulator::normalised;
    const GR_Point2d u = normalised(m_pressPoint - m_anchor);
    const GR_Point2d v = normalised(point - m_anchor);
    // The arguments give the turn from v to u, the reverse of the drag, which is why the matrix
    // below uses -angle. From u = (1, 0) to v = (0, 1) the angle is -90 degrees and the rotation
    // +90.
    double angle = std::atan2(u.y * v.x - u.x * v.y, u.x * v.x + u.y * v.y);
    if (m_snapRotation) {
        // Snaps to the nearest multiple, with halves going up. If the step were 15, 22.5 would
        // become 30 and -22.5 would become -15.
        const double degrees = std::floor(angle * 180.0 / std::numbers::pi / kSnapDegrees + 0.5) * kSnapDegrees;
        angle = degrees * std::numbers::pi / 180.0;
    }
    GR_Matrix2d matrix = GR_Matrix2d::Translation(-m_anchor);
    matrix.Compose(GR_Matrix2d::Rotation(-angle));
    matrix.Compose(GR_Matrix2d::Translation(m_anchor));
    return matrix;
}

void DT_SelectableObjectManipulator::DragTo(UT_Point point, const GR_GraphicOps& ops,
                                            const GR_BoundingBox& selectionBox, GR_GraphicOps& overlay,
                                            PL_KeyModifiers keyboard) {
    if (m_mode == Mode::kIdle) return;
    ComputeAnchor(ops, selectionBox, keyboard);
    GR_Point2d p = ops.ScreenToModel(GR_Point2d(point.x, point.y));
    // The overlay starts afresh from the plain view at each step; otherwise the transforms of
    // successive steps would pile up, as each matrix already covers the whole drag.
    overlay = ops;
    switch (m_mode) {
    case Mode::kMove:
    case Mode::kCopy:
        // Only the pointer is held inside the view; the selection itself may still reach beyond
        // it.
        if (m_clamp) p = ClampToView(ops, p);
        m_matrix = GR_Matrix2d::Translation(p - m_pressPoint);
        break;
    case Mode::kScaleHorizontally:
    case Mode::kScaleVertically:
    case Mode::kScale: m_matrix = ScaleMatrix(ops, p, keyboard); break;
    case Mode::kRotate: m_matrix = RotationMatrix(p); break;
    // Returns before the overlay is transformed, because moving the pivot leaves the objects where
    // they are.
    case Mode::kMovePivot: m_pivotOffset = p - m_centre; return;
    default: return;
    }
    overlay.ConcatModelTransform(m_matrix);
}

void DT_SelectableObjectManipulator::EndTransform(const GR_BoundingBox& newBox) {
    switch (m_mode) {
    case Mode::kScaleHorizontally:
    case Mode::kScaleVertically:
    case Mode::kScale:
    case Mode::kRotate:
        // Keeps the pivot at the same place in the drawing although the centre has changed. With
        // the old centre (10, 10), offset (5, 0) and new centre (14, 10), the offset becomes (1,
        // 0) and the pivot stays at (15, 10). A move skips this, so the pivot travels with the
        // selection.
        if (!newBox.IsEmpty()) m_pivotOffset = m_pivotOffset + (m_centre - newBox.GetCenter());
        break;
    default: break;
    }
    m_mode = Mode::kIdle;
}

UT_String DT_SelectableObjectManipulator::GetUndoLabel() const {
    const char* key = nullptr;
    switch (m_mode) {
    case Mode::kMove: key = "IDS_DT_MOVE_OBJECT"; break;
    case Mode::kCopy: key = "IDS_DT_COPY_OBJECT"; break;
    case Mode::kScaleHorizontally:
    case Mode::kScaleVertically:
    case Mode::kScale: key = "IDS_DT_SCALE_OBJECT"; break;
    case Mode::kRotate: key = "IDS_DT_ROTATE_OBJECT"; break;
    // Idle and pivot moves have no label and return here, before the lookup could be given a null
    // key.
    default: return {};
    }
    return UT_GetLocalizedString(key, "DT_Strings");
}

void DT_SelectableObjectManipulator::DrawHandles(GR_GraphicOps& ops, const GR_BoundingBox& selectionBox) {
    using namespace selectable_manipulator;
    // The handles are hidden during a drag and left out of picking passes.
    if (m_mode != Mode::kIdle || ops.GetPickingMode() != GR_GraphicOps::kPickNone) return;
    const ScreenBox box = screenBoxOf(ops, selectionBox);
    const auto model = [&ops](std::int32_t x, std::int32_t y) { return ops.ScreenToModel(GR_Point2d(x, y)); };
    // These run around the box so that neighbours share a side. ComputeAnchor orders its corners
    // differently, and that order would draw two sides as diagonals.
    const std::array<GR_Point2d, 4> corners = {model(box.x0, box.y0), model(box.x1, box.y0), model(box.x1, box.y1),
                                               model(box.x0, box.y1)};
    GR_BezierPath2d outline;
    for (std::size_t i = 0; i < corners.size(); ++i) outline.AppendLine(corners[i], corners[(i + 1) % corners.size()]);
    const GR_Point2d rightMiddle = midpoint(corners[1], corners[2]);
    // Subtracting the converted origin removes the view's shift and leaves only its scale and
    // turn, so the stem points right on the screen with a fixed pixel length.
    const GR_Point2d stem = ops.ScreenToModel(GR_Point2d(kStemPixels, 0)) - ops.ScreenToModel(GR_Point2d(0, 0));
    // The stem is a path of its own: appended to the box, it would be joined to the box's
    // last corner.
    GR_BezierPath2d rotationStem;
    rotationStem.AppendLine(rightMiddle, rightMiddle + stem);
    GR_LayerRenderer renderer;
    renderer.DrawPath(ops, outline, DT_Util::kHandleBlue, false, kLineWidth, kLineFlattening);
    renderer.DrawPath(ops, rotationStem, DT_Util::kHandleBlue, false, kLineWidth, kLineFlattening);
    VS_DrawSquareHandle(ops, toVec(rightMiddle + stem), DT_Util::kHandleBlue, kWhite, kRoundHandlePixels);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        VS_DrawRotatedHandle(ops, toVec(corners[i]), 0.0, DT_Util::kHandleBlue, kWhite, kBoxHandlePixels);
        VS_DrawRotatedHandle(ops, toVec(midpoint(corners[i], corners[(i + 1) % corners.size()])), 0.0,
                             DT_Util::kHandleBlue, kWhite, kBoxHandlePixels);
    }
    // Drawn last, so the pivot lies over the other handles, matching PickHandle, which tests it
    // first.
    DrawPivot(ops, selectionBox);
}

// Unlike DrawHandles this does not test the mode, so it can also show the pivot during a drag. The
// centre comes from the truncated screen box and may differ slightly from the selection's exact
// centre.
void DT_SelectableObjectManipulator::DrawPivot(GR_GraphicOps& ops, const GR_BoundingBox& selectionBox) const {
    using namespace selectable_manipulator;
    const ScreenBox box = screenBoxOf(ops, selectionBox);
    const GR_Point2d centre = midpoint(ops.ScreenToModel(GR_Point2d(box.x0, box.y0)),
                                       ops.ScreenToModel(GR_Point2d(box.x1, box.y1)));
    VS_DrawSquareHandle(ops, toVec(centre + m_pivotOffset), DT_Util::kHandleBlue, kWhite, kRoundHandlePixels);
}
