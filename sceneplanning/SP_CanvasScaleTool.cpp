/*
 * Scales the selected level, or moves its scale pivot, by dragging handles or pressing arrow keys.
 * A press fixes the level, its parent matrix, the grabbed handle and the starting scale; drags
 * turn the pointer into level space, compute new scales from it and pass them to the interactive
 * command, which the release ends. Box, pivot, anchors and level matrix come from the same helpers
 * for drawing, hit test, cursor and drag, so what is shown is also what is hit. The arrow keys
 * bypass the interactive command and run undoable update commands through the history.
 */
#include "sceneplanning/SP_CanvasScaleTool.h"

#include "sceneplanning/SP_CanvasSelectTool.h"
#include "sceneplanning/SP_PickableHandle.h"
#include "sceneplanning/detail/sceneToolState.h"

#include "sceneplanning/SP_ScenePlanningToolManager.h"
#include "render/views/VS_OverlayShapes.h"

#include "commands/DC_InteractiveScalePegCommand.h"
#include "commands/DC_UpdateElementCommand.h"
#include "commands/DC_UpdatePegCommand.h"
#include "commands/SPO_SettingsMgr.h"
#include "commands/SP_ToolContext.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_PickingColorTransform.h"
#include "functions/C3DPoint.h"
#include "functions/CFunctionBase.h"
#include "canvas/VS_Canvas.h"
#include "scene/AS_BaseLevelElement.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_PegLevelBase.h"
#include "platform/PR_Preferences.h"
#include "platform/UT_CommandHistory.h"

#include <QtCore/Qt>

#include <algorithm>
#include <array>
#include <cmath>

namespace sp_scale_tool {

// The angle constant of the screen angles.
constexpr double kPi = 3.1416;
// Handles: half the side of the squares and the pivot mark, in pixels.
constexpr std::int32_t kHandlePixels = 8;
constexpr std::int32_t kPivotPixels = 5;
constexpr double kHitPixels = 6.0;
constexpr CM_ColorRGBA kBlack{0, 0, 0, 255};
constexpr CM_ColorRGBA kWhite{255, 255, 255, 255};
constexpr CM_ColorRGBA kPivotGreen{0, 150, 0, 255};
constexpr CM_ColorRGBA kPivotGrey{192, 192, 192, 255};

using sp_scene_tool::cell;
using sp_scene_tool::currentFrame;

// Zero counts as positive, so multiplying by the sign never wipes out a scale.
double sign(double v) { return v >= 0.0 ? 1.0 : -1.0; }

// A scale must not reach zero: ComputeScale multiplies by the current scale, so zero would stay
// zero in later drags, and the level's matrix could no longer be inverted.
double atLeastMinimum(double v) {
    if (std::abs(v) >= SP_CanvasScaleTool::kMinScale) return v;
    return v > 0.0 ? SP_CanvasScaleTool::kMinScale : -SP_CanvasScaleTool::kMinScale;
}

bool keepsProportions(const AS_DopeSheetLevelObj* level) {
    // The cast is there because AS_GetPegSide takes a non-const level; the level is just read.
    const AS_PegLevelBase* side = AS_GetPegSide(const_cast<AS_DopeSheetLevelObj*>(level));
    return side != nullptr && side->GetProportionalScaling();
}

// A key with the value at the scene frame: the key there changes, or one is added with the
// preferences' key settings.
void setScaleKey(CFunctionBase& function, double frame, double value) {
    if (function.IsKeyFrame(frame)) {
        (void)function.SetKeyValue(function.GetKeyIndexAt(frame), value);
        return;
    }
    const PR_Preferences& preferences = PR_Preferences::Instance();
    function.AddKey(preferences.GetUseLinearSpline(), preferences.GetCreateConstantKeyFrame(), frame, value, false);
}

VS_Vec3 vec(double x, double y, double z = 0.0) {
    return VS_Vec3{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

}  // namespace sp_scale_tool

namespace scaleTool = sp_scale_tool;

SP_CanvasScaleTool::SP_CanvasScaleTool() = default;

SP_CanvasScaleTool::~SP_CanvasScaleTool() = default;

// ---- Geometry.

int SP_CanvasScaleTool::CursorForAngle(double d) noexcept {
    // Twelve sectors of 15 degrees, centred on multiples of 15, cover the half circle: 0 gives 51,
    // 40 gives 54, -20 gives 58. A line at 90 degrees is the same as one at -90, so both ends
    // share 57.
    if (d >= 82.5 || d < -82.5) return 57;
    if (d >= 67.5) return 56;
    if (d >= 52.5) return 55;
    if (d >= 37.5) return 54;
    if (d >= 22.5) return 53;
    if (d >= 7.5) return 52;
    if (d >= -7.5) return 51;
    if (d >= -22.5) return 58;
    if (d >= -37.5) return 59;
    if (d >= -52.5) return 60;
    if (d >= -67.5) return 61;
    return 62;
}

double SP_CanvasScaleTool::ScreenAngle(double dx, double dy) noexcept {
    // A vertical line has no quotient and is answered directly; this also covers two equal points.
    if (dx == 0.0) return 90.0;
    // The minus makes lines that rise on a screen with y pointing down positive: dx 10, dy -10
    // gives about 45. Opposite directions give the same angle, which is all a two-headed cursor
    // needs.
    return -std::atan(dy / dx) * 180.0 / scaleTool::kPi;
}

SP_CanvasScaleTool::Box SP_CanvasScaleTool::WidenBox(Box box) noexcept {
    // y0 is the upper edge and y1 the lower one. A box that is too small grows at x1 and y0 while
    // x0 and y1 stay, so an empty or flat drawing still gets separate handles, and the far edge
    // never coincides with the pivot.
    if (box.x1 - box.x0 < kMinBoxSize) box.x1 = box.x0 + kMinBoxSize;
    if (box.y0 - box.y1 < kMinBoxSize) box.y0 = box.y1 + kMinBoxSize;
    return box;
}

SP_CanvasScaleTool::Box SP_CanvasScaleTool::GetScaleBox(const AS_DopeSheetLevelObj& level, std::int32_t frame) {
    if (const auto* element = dynamic_cast<const AS_BaseLevelElement*>(&level)) {
        const GR_BoundingBox drawing = element->GetDrawingBox(frame);
        Box box;
        // The order is left, top, right, bottom. An empty drawing leaves the default box, which
        // WidenBox brings to the least size.
        if (!drawing.IsEmpty()) box = Box{drawing.GetXMin(), drawing.GetYMax(), drawing.GetXMax(), drawing.GetYMin()};
        return WidenBox(box);
    }
    // A peg has no drawing to enclose, so it gets a box of the least size with its lower left
    // corner on the pivot.
    const VS_Vec3 pivot = GetScalePivot(level, frame);
    return Box{pivot.x, pivot.y + kMinBoxSize, pivot.x + kMinBoxSize, pivot.y};
}

SP_CanvasScaleTool::Anchors SP_CanvasScaleTool::GetBoxAnchors(const Box& box, double x, double y) noexcept {
    Anchors a;
    // The handles go to the edges farther from the pivot, which gives the drag the longer lever.
    // With edges at 0 and 10, a pivot at 2 picks 10 and a pivot at 9 picks 0; a tie goes to x1 and
    // y0.
    a.farX = std::abs(x - box.x0) <= std::abs(x - box.x1) ? box.x1 : box.x0;
    a.farY = std::abs(y - box.y1) <= std::abs(y - box.y0) ? box.y0 : box.y1;
    a.corner = scaleTool::vec(a.farX, a.farY);
    // The handle for horizontal scaling sits halfway up the far side edge, the one for vertical
    // scaling halfway along the far top or bottom edge.
    a.horizontal = scaleTool::vec(a.farX, (box.y0 + box.y1) / 2.0);
    a.vertical = scaleTool::vec((box.x0 + box.x1) / 2.0, a.farY);
    return a;
}

void SP_CanvasScaleTool::ComputeScale(const ScaleInput& in, double px, double py, double& horizontal,
                                      double& vertical) {
    const Anchors a = GetBoxAnchors(in.box, in.pivotX, in.pivotY);
    const double dx = a.farX - in.pivotX;
    const double dy = a.farY - in.pivotY;
    // The pointer is given in level space, where the current scale has been divided out, so the
    // ratio is multiplied by it again. With the pivot at 0, the edge at 10, a current scale of 2
    // and the pointer at 15, the result is 3. The test for zero guards the division.
    const double nx = dx != 0.0 ? (px - in.pivotX) * in.currentX / dx : 0.0;
    const double ny = dy != 0.0 ? (py - in.pivotY) * in.currentY / dy : 0.0;
    // An axis that the handle does not move keeps its scale from the press, not the one of the
    // last drag step. Releasing Shift in mid-drag thus brings the other axis back.
    horizontal = in.startX;
    vertical = in.startY;
    const bool proportional = in.shift || in.keepProportions;
    // A level with locked proportions is scaled as if by its corner, whichever handle is given.
    const std::int32_t handle = in.keepProportions ? kCornerHandle : in.handle;
    if (handle == kVerticalHandle || handle == kCornerHandle) vertical = ny;
    if (handle == kHorizontalHandle || handle == kCornerHandle) horizontal = nx;
    if (proportional) {
        double c = 1.0;
        double d = 1.0;
        // Shift keeps the ratio the level had at the press. The level's own lock leaves c and d at
        // 1, which makes both scales equal in size.
        if (in.shift && !in.keepProportions) {
            c = std::abs(in.startX);
            d = std::abs(in.startY);
        }
        // A starting scale of zero has no usable ratio, and c or d would be divided by below;
        // equal scales are used instead.
        if (c == 0.0 || d == 0.0) c = d = 1.0;
        // The axis that grew more in relation to its start leads. Starting from 2 by 1 with nx 3
        // and ny 1, 2 is less than 3, so horizontal becomes 3 and vertical 1.5.
        if (c * std::abs(ny) < d * std::abs(nx)) {
            horizontal = nx;
            // The size follows the leading axis but the sign stays with this one, so dragging
            // across the pivot mirrors each axis by itself.
            vertical = scaleTool::sign(ny) * (d / c) * std::abs(nx);
        } else {
            vertical = ny;
            horizontal = scaleTool::sign(nx) * (c / d) * std::abs(ny);
        }
    }
    horizontal = scaleTool::atLeastMinimum(horizontal);
    vertical = scaleTool::atLeastMinimum(vertical);
}

VS_Vec3 SP_CanvasScaleTool::GetScalePivot(const AS_DopeSheetLevelObj& level, std::int32_t frame) {
    if (const auto* element = dynamic_cast<const AS_BaseLevelElement*>(&level)) {
        // An element's scale pivot does not vary with the frame; the frame matters for pegs below.
        const AS_BaseLevelElement::Point3& p = element->GetScalePivot();
        return VS_Vec3{p[0], p[1], p[2]};
    }
    const AS_PegLevelBase* peg = AS_GetPegSide(const_cast<AS_DopeSheetLevelObj*>(&level));
    // A peg whose pivot does not apply to scaling gets a default vector instead of its pivot
    // position.
    if (peg == nullptr || !peg->GetPivotAppliesToScaling()) return VS_Vec3{};
    C3DPoint p;
    (void)peg->GetPivotPosition(p, frame, false);
    return VS_Vec3{p.x, p.y, p.z};
}

// Relies on m_parentMatrix having been computed for this same level and frame, by OnPointerPress
// or by DrawOverlay.
VS_Matrix4 SP_CanvasScaleTool::LevelToWorld(const AS_DopeSheetLevelObj& level, std::int32_t frame) const {
    VS_Matrix4 own = VS_Matrix4::MakeIdentity();
    level.GetMatrixAtFrame(own, frame);
    VS_Matrix4 out;
    out.SetProduct(own, m_parentMatrix);
    return out;
}

VS_Vec3 SP_CanvasScaleTool::PointerToLevelSpace(const SP_ToolContext& ctx, UT_Point pointer, bool positionOnly) const {
    if (m_level == nullptr || ctx.graphicOps == nullptr) return VS_Vec3{};
    const std::int32_t frame = scaleTool::currentFrame();
    VS_Matrix4 own = VS_Matrix4::MakeIdentity();
    // For a pivot drag the level's space is built from its position alone, offset plus path, so
    // its rotation and scale do not enter into the measured point.
    if (positionOnly) {
        if (const AS_PegLevelBase* side = AS_GetPegSide(m_level)) {
            C3DPoint path;
            (void)side->GetPosition(path, frame);
            own.SetTranslation(static_cast<float>(side->GetOffsetX() + path.x),
                               static_cast<float>(side->GetOffsetY() + path.y),
                               static_cast<float>(side->GetOffsetZ() + path.z));
        }
    } else {
        m_level->GetMatrixAtFrame(own, frame);
    }
    VS_Matrix4 toWorld;
    toWorld.SetProduct(own, m_parentMatrix);
    VS_Matrix4 inverse;
    // A matrix without an inverse yields a default vector rather than a point computed from
    // garbage.
    if (!inverse.Invert(toWorld)) return VS_Vec3{};
    // The pointer is taken at the screen depth of the level's origin, since a screen point carries
    // no depth.
    const float d = ctx.graphicOps->WorldToScreen3d(toWorld.TransformPoint(VS_Vec3{})).z;
    const VS_Vec3 world =
        ctx.graphicOps->ScreenToWorld3d(VS_Vec3{static_cast<float>(pointer.x), static_cast<float>(pointer.y), d});
    return inverse.TransformPoint(world);
}

// ---- Cursors and picks.

bool SP_CanvasScaleTool::IsShiftHeld() const { return PL_KeyModifiers(true).IsShiftDown(); }

bool SP_CanvasScaleTool::IsBusy() { return m_command != nullptr && m_command->IsActive(); }

int SP_CanvasScaleTool::GetCursorIdForPick(SP_ToolContext& ctx, SP_PickableObj* picked) {
    if (picked == nullptr || ctx.viewType != SP_ToolContext::kCameraView) return 1;
    if (auto* handle = dynamic_cast<SP_PickableHandle*>(picked)) {
        const std::int32_t id = handle->GetHandleId();
        if (id == kPivotHandle) return 3;
        // The value of a scale handle is the screen angle that DrawOverlay registered with it, so
        // the cursor follows the handle as drawn.
        if (id >= kVerticalHandle && id <= kCornerHandle) return CursorForAngle(handle->GetValue());
        return 1;
    }
    AS_DopeSheetLevelObj* l = GetPickedLevel(*picked, false);
    if (l == nullptr || AS_GetPegSide(l) == nullptr) return 1;
    // With an empty selection nothing counts as current, so any level with a peg side can show the
    // selecting cursor.
    AS_DopeSheetLevelObj* current = scaleTool::cell().IsSelectionEmpty() ? nullptr : scaleTool::cell().GetCurrentLevel();
    // In peg-only mode an element stands for its parent peg: 2 appears if that parent exists and
    // is not already the current level.
    if (l->GetKind() != AS_DopeSheetLevelObj::kPeg && GetSettings() != nullptr && GetSettings()->IsPegOnlyMode()) {
        const AS_CompositionOrder* order = scaleTool::cell().GetCompositionOrder();
        const AS_DopeSheetLevelObj* parent = order != nullptr ? order->GetParentPeg(l->GetId()) : nullptr;
        return parent != nullptr && parent != current ? 2 : 1;
    }
    return l != current ? 2 : 1;
}

void SP_CanvasScaleTool::OnPickHandle(std::int32_t handleId) {
    // The tool keeps its own copy, because UpdateScaleCursor may later give the command a
    // different part.
    m_handle = handleId;
    if (m_command != nullptr) m_command->SetPickedPart(handleId);
}

void SP_CanvasScaleTool::UpdateScaleCursor(SP_ToolContext& ctx, bool shift) {
    if (m_handle == kPivotHandle) {
        m_cursor = 3;
        return;
    }
    if (m_level == nullptr || ctx.graphicOps == nullptr) return;
    // Shift or locked proportions turn a side handle into the corner for cursor and command.
    // m_handle itself stays, so the grabbed handle is effective again once Shift is let go.
    const std::int32_t handle = shift || scaleTool::keepsProportions(m_level) ? kCornerHandle : m_handle;
    const std::int32_t frame = scaleTool::currentFrame();
    const VS_Matrix4 m = LevelToWorld(*m_level, frame);
    const Box box = GetScaleBox(*m_level, frame);
    const VS_Vec3 pivot = GetScalePivot(*m_level, frame);
    const Anchors a = GetBoxAnchors(box, pivot.x, pivot.y);
    VS_Vec3 from = pivot;
    VS_Vec3 to = a.corner;
    // For the side handles the angle is that of a box edge, because the line from pivot to handle
    // need not run along the axis being scaled.
    if (handle == kHorizontalHandle) {
        from = scaleTool::vec(box.x0, box.y0);
        to = scaleTool::vec(box.x1, box.y0);
    } else if (handle == kVerticalHandle) {
        from = scaleTool::vec(box.x0, box.y0);
        to = scaleTool::vec(box.x0, box.y1);
    }
    const VS_Vec3 sf = ctx.graphicOps->WorldToScreen3d(m.TransformPoint(from));
    const VS_Vec3 st = ctx.graphicOps->WorldToScreen3d(m.TransformPoint(to));
    if (m_command != nullptr) m_command->SetPickedPart(handle);
    m_cursor = CursorForAngle(ScreenAngle(st.x - sf.x, st.y - sf.y));
}

// ---- Pointer.

std::int32_t SP_CanvasScaleTool::HitHandle(SP_ToolContext& ctx, UT_Point position) {
    if (m_level == nullptr || ctx.graphicOps == nullptr) return -1;
    const std::int32_t frame = scaleTool::currentFrame();
    const VS_Matrix4 m = LevelToWorld(*m_level, frame);
    const Box box = GetScaleBox(*m_level, frame);
    const VS_Vec3 pivot = GetScalePivot(*m_level, frame);
    const Anchors a = GetBoxAnchors(box, pivot.x, pivot.y);
    // Points are transformed from level space to the screen first, so the hit radius is in pixels
    // whatever the level's scale.
    const auto near = [&](const VS_Vec3& local) {
        const VS_Vec3 s = ctx.graphicOps->WorldToScreen3d(m.TransformPoint(local));
        return std::hypot(s.x - position.x, s.y - position.y) <= scaleTool::kHitPixels;
    };
    const AS_PegLevelBase* side = AS_GetPegSide(m_level);
    // An element's pivot can be moved at any time, a peg's only if it applies to scaling;
    // DrawOverlay uses the same rule to register the pivot.
    const bool pivotMoves = dynamic_cast<AS_BaseLevelElement*>(m_level) != nullptr ||
                            (side != nullptr && side->GetPivotAppliesToScaling());
    // On overlap the pivot wins, then the corner, then the side handles. On a small box the pivot
    // would otherwise be hard to grab.
    if (pivotMoves && near(pivot)) return kPivotHandle;
    if (near(a.corner)) return kCornerHandle;
    // With locked proportions the side handles are not drawn, so they must not be hit either.
    if (!scaleTool::keepsProportions(m_level)) {
        if (near(a.vertical)) return kVerticalHandle;
        if (near(a.horizontal)) return kHorizontalHandle;
    }
    return -1;
}

void SP_CanvasScaleTool::OnPointerPress(SP_ToolContext& ctx, PL_KeyModifiers buttons, UT_Point position,
                                        float /*pressure*/) {
    if (ctx.settings != nullptr) SetSettings(ctx.settings);
    AS_CellIteratorObservable& c = scaleTool::cell();
    // Level, command and handle are set anew before the first early return, so nothing of an
    // earlier gesture is left over.
    m_level = c.IsSelectionEmpty() ? nullptr : c.GetCurrentLevel();
    m_command.reset();
    m_handle = -1;
    if (m_level == nullptr) return;
    // The peg variant is bound to the level at construction; a level without a peg side gets the
    // plain command.
    if (AS_GetPegSide(m_level) != nullptr)
        m_command = std::make_unique<DC_InteractiveScalePegCommand>(GetSettings(), m_level);
    else
        m_command = std::make_unique<DC_InteractiveScaleCommand>(GetSettings());
    m_command->SetPickedPart(-1);
    const std::int32_t frame = scaleTool::currentFrame();
    // Must come before the hit test, which reaches this matrix through LevelToWorld.
    AS_ComputeCurrentLevelMatrix(m_parentMatrix, frame, m_level);
    if (ctx.viewType == SP_ToolContext::kCameraView) {
        // The handles lie over everything else: a press on one as drawn takes it without a
        // pick (a view without a picking pass over the overlay still finds it).
        const std::int32_t hit = c.HasOneSelectedColumn() && !AS_IsDragLockedDrawing(m_level) ? HitHandle(ctx, position) : -1;
        // Both ways end in OnPickHandle when a handle is found, so tool and command agree on the
        // part.
        if (hit != -1)
            OnPickHandle(hit);
        else if (ctx.manager != nullptr)
            ctx.manager->PickForTool(ctx, *this, position, true);
    }
    // The pick selected another level: the command belongs to the old one and is dropped, and no
    // scaling starts with this press.
    if (c.GetCurrentLevel() != m_level) {
        m_command.reset();
        Repaint(ctx);
        return;
    }
    // Nothing was grabbed. The command remains but is not begun, so IsBusy is false and drags just
    // record the pointer.
    if (m_handle == -1) {
        m_lastPoint = position;
        m_lastModifiers = buttons;
        return;
    }
    AS_PegLevelBase* side = AS_GetPegSide(m_level);
    const bool peg = m_level->GetKind() == AS_DopeSheetLevelObj::kPeg;
    // Scaling needs a peg side, and a peg's pivot can be dragged only if it applies to scaling.
    // From here on side is not null.
    if (side == nullptr || (peg && m_handle == kPivotHandle && !side->GetPivotAppliesToScaling())) {
        m_command.reset();
        m_handle = -1;
        Repaint(ctx);
        return;
    }
    m_command->Begin(ctx.project, m_level);
    // These serve the whole gesture: as the fixed scale of an ungrabbed axis and as the ratio that
    // Shift preserves.
    m_startX = side->GetScaleXAt(frame);
    m_startY = side->GetScaleYAt(frame);
    // An element's pivot drag starts from the element's own pivot and follows the pointer.
    m_pressPivot = GetScalePivot(*m_level, frame);
    // Measured with the position alone, as in the pivot branch of OnPointerDrag, so that the
    // difference of the two points is the pointer's movement.
    m_pressPointer = PointerToLevelSpace(ctx, position, true);
    UpdateScaleCursor(ctx, buttons.IsShiftDown());
    m_lastPoint = position;
    m_lastModifiers = buttons;
}

void SP_CanvasScaleTool::OnPointerDrag(SP_ToolContext& ctx, PL_KeyModifiers buttons, const UT_Point* positions,
                                       const float* /*pressures*/, std::int32_t count) {
    if (positions == nullptr || count <= 0) return;
    const UT_Point q = positions[count - 1];
    if (IsBusy() && m_level != nullptr) {
        const std::int32_t frame = scaleTool::currentFrame();
        AS_PegLevelBase* side = AS_GetPegSide(m_level);
        if (m_handle == kPivotHandle) {
            const VS_Vec3 p = PointerToLevelSpace(ctx, q, true);
            if (dynamic_cast<AS_BaseLevelElement*>(m_level) != nullptr) {
                // The pivot moves by the pointer's travel and does not jump to it: pivot (1, 1),
                // press at (3, 2), pointer at (4, 2) gives (2, 1).
                const VS_Vec3 moved = m_pressPivot.Plus(p.Minus(m_pressPointer));
                m_command->MovePivot(moved.x, moved.y, 0);
            } else {
                // For a peg the pivot goes to the pointer itself, and the position it had before
                // this step is remembered first.
                if (side != nullptr) {
                    C3DPoint pivot;
                    (void)side->GetPivotPosition(pivot, frame, false);
                    m_rememberedPivot = VS_Vec3{pivot.x, pivot.y, pivot.z};
                }
                m_command->MovePivot(p.x, p.y, frame);
            }
            Repaint(ctx);
        } else if (side != nullptr) {
            // Here the full matrix is inverted, scale included, which is what ComputeScale expects
            // together with the current scale.
            const VS_Vec3 p = PointerToLevelSpace(ctx, q, false);
            ScaleInput in;
            in.handle = m_handle;
            in.box = GetScaleBox(*m_level, frame);
            const VS_Vec3 pivot = GetScalePivot(*m_level, frame);
            in.pivotX = pivot.x;
            in.pivotY = pivot.y;
            // Read again at each drag event: the previous ScaleTo changed the level, and the
            // pointer was just measured in that changed space. The press values would not match
            // it.
            in.currentX = side->GetScaleXAt(frame);
            in.currentY = side->GetScaleYAt(frame);
            in.startX = m_startX;
            in.startY = m_startY;
            in.shift = buttons.IsShiftDown();
            in.keepProportions = side->GetProportionalScaling();
            double horizontal = 1.0;
            double vertical = 1.0;
            ComputeScale(in, p.x, p.y, horizontal, vertical);
            // ScaleTo takes the vertical scale first, the reverse of ComputeScale's results.
            m_command->ScaleTo(vertical, horizontal, frame);
            Repaint(ctx);
            // Comes after ScaleTo, since the cursor angle is computed from the level's new matrix.
            UpdateScaleCursor(ctx, buttons.IsShiftDown());
        }
    }
    m_lastPoint = q;
    m_lastModifiers = buttons;
}

void SP_CanvasScaleTool::OnPointerRelease(SP_ToolContext& ctx, PL_KeyModifiers /*buttons*/, UT_Point /*position*/) {
    if (!IsBusy()) return;
    // End has to run while the command still exists; the reset then makes IsBusy false, so a
    // repeated release has no effect.
    m_command->End(&ctx);
    m_command.reset();
    m_handle = -1;
    m_cursor = 1;
    Repaint(ctx);
}

// Takes the release path, so a cancelled gesture is ended with what was done so far, not undone
// here.
void SP_CanvasScaleTool::CancelGesture(SP_ToolContext& ctx) { OnPointerRelease(ctx, m_lastModifiers, m_lastPoint); }

// ---- Keys.

bool SP_CanvasScaleTool::OnKeyPress(SP_ToolContext& ctx, int key, bool /*autoRepeat*/) {
    AS_CellIteratorObservable& c = scaleTool::cell();
    AS_DopeSheetLevelObj* level = c.GetCurrentLevel();
    if (level == nullptr || ctx.history == nullptr) return false;
    if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_Left && key != Qt::Key_Right) return false;
    const std::int32_t scene = DC_InteractiveCommand::CurrentSceneNumber(ctx.project);
    // The key event brings no modifiers, so Shift is asked for separately.
    const bool shift = IsShiftHeld();
    // Up and Down change just the vertical scale, Right and Left just the horizontal one.
    // Multiplying and dividing by the same factor lets opposite keys cancel out, apart from
    // rounding.
    const auto scaled = [key](double sx, double sy, double& outX, double& outY) {
        outX = sx;
        outY = sy;
        if (key == Qt::Key_Up) outY = sy * kArrowFactor;
        if (key == Qt::Key_Down) outY = sy / kArrowFactor;
        if (key == Qt::Key_Right) outX = sx * kArrowFactor;
        if (key == Qt::Key_Left) outX = sx / kArrowFactor;
    };
    // The kinds must match one case exactly; a selection mixing several kinds falls to the default
    // and the key is left unhandled.
    switch (c.GetSelectedKinds()) {
    case AS_CellIterator::kDrawingBit: {
        auto* element = dynamic_cast<AS_BaseLevelElement*>(level);
        if (element == nullptr) return false;
        double sx = 1.0;
        double sy = 1.0;
        scaled(element->GetScaleFactorX(), element->GetScaleFactorY(), sx, sy);
        const UT_String label = DC_UpdateElementCommand::GetLabel(DC_ElementChange::kScaleNS);
        // One value serves both axes here, and it is built on the vertical scale: Right and Left,
        // which changed sx above, are applied to sy instead. If the scales differed before, the
        // horizontal one takes over the vertical.
        if (element->GetProportionalScaling() || shift) {
            if (key == Qt::Key_Right) sy *= kArrowFactor;
            if (key == Qt::Key_Left) sy /= kArrowFactor;
            DC_UpdateElementProportionalScaling command(ctx.project, level->GetId(), sy, sy, scene);
            (void)ctx.history->Execute(command, label);
            return true;
        }
        ElementUpdateData data;
        const bool vertical = key == Qt::Key_Up || key == Qt::Key_Down;
        // A single key changes one axis, so one value and the matching change kind are sent.
        data.value = vertical ? sy : sx;
        DC_UpdateElementCommand command(ctx.project, level->GetId(),
                                        vertical ? DC_ElementChange::kScaleNS : DC_ElementChange::kScaleEW, data,
                                        UT_String(), scene);
        (void)ctx.history->Execute(command, label);
        return true;
    }
    case AS_CellIterator::kPegBit: {
        AS_PegLevelBase* peg = AS_GetPegSide(level);
        if (peg == nullptr || peg->GetScaleX() == nullptr || peg->GetScaleY() == nullptr) return false;
        const std::int32_t frame = c.GetCurrentFrame();
        double sx = 1.0;
        double sy = 1.0;
        scaled(peg->GetScaleXAt(frame), peg->GetScaleYAt(frame), sx, sy);
        // The axis the key changed sets the other, so both scales become equal in size and sign.
        if (shift || peg->GetProportionalScaling()) {
            if (key == Qt::Key_Up || key == Qt::Key_Down) sx = sy;
            if (key == Qt::Key_Left || key == Qt::Key_Right) sy = sx;
        }
        // The scale functions are keyed relative to the peg's start frame: with a start at 5,
        // scene frame 12 becomes 7.
        const double rel = frame - peg->GetStartFrame();
        // The keys are set on clones, so the peg's own functions stay as they are until the
        // commands execute.
        std::unique_ptr<CFunctionBase> vertical = peg->GetScaleY()->Clone(true);
        std::unique_ptr<CFunctionBase> horizontal = peg->GetScaleX()->Clone(true);
        scaleTool::setScaleKey(*vertical, rel, sy);
        scaleTool::setScaleKey(*horizontal, rel, sx);
        PegUpdateData verticalData;
        // The update data holds a raw pointer, so the unique_ptr gives up ownership here.
        verticalData.function = vertical.release();
        PegUpdateData horizontalData;
        horizontalData.function = horizontal.release();
        DC_UpdatePegCommand first(ctx.project, level->GetId(), DC_PegChange::kScaleNSFunction, verticalData, scene);
        DC_UpdatePegCommand second(ctx.project, level->GetId(), DC_PegChange::kScaleEWFunction, horizontalData, scene);
        // Both axes go into one group, so a single undo takes back the whole key press.
        ctx.history->BeginGroup();
        // What was applied stays undoable even when the second change fails.
        if (ctx.history->Execute(first, UT_String())) (void)ctx.history->Execute(second, UT_String());
        // Reached whether or not the changes succeeded, so the group is not left open.
        ctx.history->EndGroup(DC_UpdatePegCommand::GetLabel(DC_PegChange::kScaleNSFunction));
        return true;
    }
    default: return false;
    }
}

// ---- Overlay.

void SP_CanvasScaleTool::DrawOverlay(GR_GraphicOps& context) {
    if (context.GetViewType() != SP_ToolContext::kCameraView) return;
    AS_CellIteratorObservable& c = scaleTool::cell();
    AS_DopeSheetLevelObj* level = c.GetCurrentLevel();
    if (level == nullptr || !c.HasOneSelectedColumn() || AS_GetPegSide(level) == nullptr ||
        AS_IsDragLockedDrawing(level))
        return;
    VS_Canvas* canvas = context.GetCanvas();
    if (canvas == nullptr) return;
    const std::int32_t frame = scaleTool::currentFrame();
    // While a command exists, the matrix computed at the press is kept; otherwise it is computed
    // for the level being drawn, which may not be the one last pressed.
    if (m_command == nullptr) AS_ComputeCurrentLevelMatrix(m_parentMatrix, frame, level);
    const VS_Matrix4 m = LevelToWorld(*level, frame);
    const VS_Vec3 pivot = GetScalePivot(*level, frame);
    const AS_PegLevelBase* side = AS_GetPegSide(level);
    // side was found non-null by the early return above, and that is what allows the use without a
    // check here and below.
    const bool movable = dynamic_cast<AS_BaseLevelElement*>(level) != nullptr || side->GetPivotAppliesToScaling();
    const Box box = GetScaleBox(*level, frame);
    const Anchors a = GetBoxAnchors(box, pivot.x, pivot.y);

    // The model matrix is replaced several times below, so the caller's is kept for the end.
    const VS_Matrix4 saved = context.GetModelMatrix();
    context.SetModelMatrix(m);
    GR_PickingColorTransform* picking =
        context.GetPickingMode() != GR_GraphicOps::kPickNone ? context.GetPickingColorTransform() : nullptr;
    const auto screenAngle = [&](const VS_Vec3& from, const VS_Vec3& to) {
        const VS_Vec3 sf = context.WorldToScreen3d(m.TransformPoint(from));
        const VS_Vec3 st = context.WorldToScreen3d(m.TransformPoint(to));
        return ScreenAngle(st.x - sf.x, st.y - sf.y);
    };
    canvas->AddColor(context.TransformRgba(scaleTool::kBlack));
    canvas->SetLineWidth(1.0f);
    canvas->BeginLineStrip();
    // Five points, the first repeated, close the outline. They are in level space, so the box
    // turns and scales with the level.
    for (const auto& [x, y] : std::array<std::array<double, 2>, 5>{
             {{box.x0, box.y0}, {box.x1, box.y0}, {box.x1, box.y1}, {box.x0, box.y1}, {box.x0, box.y0}}})
        canvas->AddVertex(scaleTool::vec(x, y));
    canvas->EndPrimitive();
    const auto handle = [&](std::int32_t id, const VS_Vec3& at, double angle) {
        CM_ColorRGBA previous{0, 0, 0, 255};
        // In a picking pass each handle gets a pick colour of its own, together with the angle
        // that GetCursorIdForPick turns into a cursor. The colour set before is put back after
        // drawing, so later shapes are not taken for this handle.
        if (picking != nullptr) previous = picking->RegisterPickable(std::make_unique<SP_PickableHandle>(id, angle));
        // The position is already transformed to world space, so the model matrix has to be the
        // identity or it would be applied twice.
        context.SetModelMatrix(VS_Matrix4::MakeIdentity());
        VS_DrawSquareHandle(context, m.TransformPoint(at), scaleTool::kBlack, scaleTool::kWhite, scaleTool::kHandlePixels);
        context.SetModelMatrix(m);
        if (picking != nullptr) picking->SetCurrentColor(previous);
    };
    handle(kCornerHandle, a.corner, screenAngle(pivot, a.corner));
    // Locked proportions leave the corner as the one scale handle, in line with HitHandle.
    if (!side->GetProportionalScaling()) {
        handle(kVerticalHandle, a.vertical, screenAngle(scaleTool::vec(box.x0, box.y0), scaleTool::vec(box.x0, box.y1)));
        handle(kHorizontalHandle, a.horizontal, screenAngle(scaleTool::vec(box.x0, box.y0), scaleTool::vec(box.x1, box.y0)));
    }
    context.SetModelMatrix(VS_Matrix4::MakeIdentity());
    if (movable) {
        CM_ColorRGBA previous{0, 0, 0, 255};
        if (picking != nullptr) previous = picking->RegisterPickable(std::make_unique<SP_PickableHandle>(kPivotHandle));
        VS_DrawSquareHandle(context, m.TransformPoint(pivot), scaleTool::kPivotGreen, scaleTool::kPivotGreen,
                            scaleTool::kPivotPixels);
        if (picking != nullptr) picking->SetCurrentColor(previous);
    } else {
        // A fixed pivot is drawn grey and not registered, so a pick cannot return it as a handle.
        VS_DrawSquareHandle(context, m.TransformPoint(pivot), scaleTool::kPivotGrey, scaleTool::kPivotGrey,
                            scaleTool::kPivotPixels);
    }
    context.SetModelMatrix(saved);
}
