/*
 * Turns a pointer drag on a box round the current peg or element into a shear and stretch of the
 * selected levels. A press clears the old state, tests the drawn handles, falls back to a pick
 * through the manager, and starts either the pivot command or the transform command. Drag steps
 * then feed that command, and the release ends it and returns the tool to idle. The skew is
 * recomputed from the press point on every step, so the stored press point, the handle id and the
 * pivot command must last until the release. The overlay and the hit test share the same box and
 * matrix helpers, so a change to one has to be matched in the other.
 */
#include "sceneplanning/SP_CanvasSkewTool.h"

#include "sceneplanning/SP_PickableHandle.h"
#include "sceneplanning/detail/sceneToolState.h"

#include "sceneplanning/SP_ScenePlanningToolManager.h"
#include "render/views/VS_OverlayShapes.h"

#include "commands/DC_InteractiveDynamicTransformCommand.h"
#include "commands/DC_InteractiveRotateCommand.h"
#include "commands/SPO_SettingsMgr.h"
#include "commands/SP_ToolContext.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_PickingColorTransform.h"
#include "functions/C3DPoint.h"
#include "canvas/VS_Canvas.h"
#include "scene/AS_BaseLevelElement.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_EffectLevel.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_PegLevelBase.h"
#include "scene/FX_DropShadow.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sp_skew_tool {

// The skew handles: squares of this many pixels across; a press within kHitPixels of one
// takes it.
constexpr std::int32_t kHandlePixels = 8;
// Measured from the handle's centre. A square 8 pixels across has its corners 4 * sqrt(2), about
// 5.66 pixels, from the centre, so a radius of 6 covers the whole square. The pivot is hit with
// the same radius.
constexpr double kHitPixels = 6.0;
constexpr CM_ColorRGBA kBlack{0, 0, 0, 255};
constexpr CM_ColorRGBA kWhite{255, 255, 255, 255};

using sp_scene_tool::cell;
using sp_scene_tool::currentFrame;
using sp_scene_tool::currentLevel;

bool isElement(const AS_DopeSheetLevelObj* level) {
    return level != nullptr && (level->GetKind() == AS_DopeSheetLevelObj::kVectorDrawing ||
                                level->GetKind() == AS_DopeSheetLevelObj::kBitmapDrawing);
}

// Null gives false, because a dynamic_cast of a null pointer is null. An effect level counts only
// when the effect it holds is a drop shadow.
bool isDropShadowLevel(const AS_DopeSheetLevelObj* level) {
    const auto* effect = dynamic_cast<const AS_EffectLevel*>(level);
    return effect != nullptr && dynamic_cast<const FX_DropShadow*>(effect->GetEffect()) != nullptr;
}

// A peg may be skewed when it carries an element or a peg, none of its children is selected
// and no selected peg or drop shadow lies above it.
bool isSkewablePeg(const AS_CompositionOrder& order, const AS_CellIteratorObservable& c,
                   const AS_DopeSheetLevelObj& peg) {
    const std::int32_t index = order.FindLevelIndex(peg.GetId());
    if (index < 0) return false;
    bool hasChild = false;
    // Children are numbered from 0 until a negative index comes back. Children of other kinds,
    // such as effects, are passed over: they neither satisfy nor block the rule, even when
    // selected.
    for (std::int32_t n = 0;; ++n) {
        const std::int32_t child = order.GetChildIndex(index, n, true);
        if (child < 0) break;
        const AS_DopeSheetLevelObj* level = order.GetLevelAt(child);
        if (level == nullptr || (!isElement(level) && level->GetKind() != AS_DopeSheetLevelObj::kPeg)) continue;
        if (c.IsLevelSelected(level->GetId())) return false;
        hasChild = true;
    }
    if (!hasChild) return false;
    // Goes all the way to the root, not just to the direct parent. An unselected level in between
    // does not end the search, so a selected grandparent peg still refuses the skew.
    for (std::int32_t up = order.GetParentIndex(index); up >= 0; up = order.GetParentIndex(up)) {
        const AS_DopeSheetLevelObj* above = order.GetLevelAt(up);
        if (above == nullptr || !c.IsLevelSelected(above->GetId())) continue;
        if (above->GetKind() == AS_DopeSheetLevelObj::kPeg || isDropShadowLevel(above)) return false;
    }
    return true;
}

VS_Vec3 vec(double x, double y, double z = 0.0) {
    return VS_Vec3{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

VS_Vec3 vec(const C3DPoint& p) { return VS_Vec3{p.x, p.y, p.z}; }

bool isPickingPass(const GR_GraphicOps& ops) { return ops.GetPickingMode() != GR_GraphicOps::kPickNone; }

}  // namespace sp_skew_tool

namespace skewTool = sp_skew_tool;

// The transform command lives as long as the tool and is used without null checks. The pivot
// command comes and goes with the selection, so its uses are guarded.
SP_CanvasSkewTool::SP_CanvasSkewTool() : m_transform(std::make_unique<DC_InteractiveDynamicTransformCommand>()) {}

// Defined here because the header only forward-declares the command classes, and unique_ptr needs
// the complete types to delete them.
SP_CanvasSkewTool::~SP_CanvasSkewTool() = default;

// ---- Geometry.

SP_CanvasSkewTool::Box SP_CanvasSkewTool::GetSkewBox(const AS_DopeSheetLevelObj& level, std::int32_t frame) {
    VS_Vec3 c;
    // The element test comes first, so a level that is an element uses its rotation pivot even if
    // it also has a peg side.
    if (const auto* element = dynamic_cast<const AS_BaseLevelElement*>(&level)) {
        const AS_BaseLevelElement::Point3& p = element->GetRotationPivot();
        c = VS_Vec3{p[0], p[1], p[2]};
    } else if (const AS_PegLevelBase* peg = AS_GetPegSide(const_cast<AS_DopeSheetLevelObj*>(&level));
               peg != nullptr && !peg->GetPivotAppliesToScaling()) {
        C3DPoint p;
        (void)peg->GetPivotPosition(p, frame, false);
        c = skewTool::vec(p);
    }
    // y grows upwards, so the top edge is the larger value. A pivot at (10, 20) gives left -240,
    // top 270, right 260 and bottom -230.
    return Box{c.x - kBoxHalfSide, c.y + kBoxHalfSide, c.x + kBoxHalfSide, c.y - kBoxHalfSide};
}

// The matrix takes v to P + K(a) S(L) (v - P): S(L) scales y by L, K(a) is the shear
// x' = x + sin a y, y' = cos a y. Written out: x' = x + L sin a (y - Py), y' = Py + L cos a (y - Py).
VS_Matrix4 SP_CanvasSkewTool::ComputeSkewMatrix(const VS_Vec3& pivot, const VS_Vec3& pressWorld,
                                                const VS_Vec3& pointer) {
    // The reference point S takes its x from the press, not from the pivot, so a handle grabbed
    // off the pivot's vertical starts without tilt. If press and pivot share the same z, a pointer
    // still at the press point gives the identity and nothing jumps.
    const double sx = pressWorld.x;
    const double sy = pivot.y;
    const double sz = pivot.z;
    double dx = pointer.x - sx;
    double dy = pointer.y - sy;
    double dz = pointer.z - sz;
    // Mirroring through S lets both handles use one formula with the angle measured from +y. With
    // the pivot at the origin, dragging the bottom handle from (0, -250) to (100, -250) gives d =
    // (-100, 250), hence shear -0.4 and stretch 1, which takes the handle to x = -0.4 * -250 =
    // 100.
    if (pivot.y > pressWorld.y) {  // the bottom handle
        dx = -dx;
        dy = -dy;
        dz = -dz;
    }
    double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    double a = 0.0;
    if (length > kLeastDistance) {
        // Rounding can push the quotient just past 1, where acos would return NaN.
        const double ny = std::clamp(dy / length, -1.0, 1.0);
        a = std::acos(ny);
        // acos yields only 0 to pi and so loses the side; the sign of dx restores it, positive for
        // a tilt to the right.
        if (dx < 0.0) a = -a;
    }
    // The length becomes a ratio to the distance at the press. Pivot at the origin, press (0,
    // 250), pointer (250, 250): length 353.6 over reach 250 is 1.414 at 45 degrees, so shear and
    // stretch are both 1 and the handle lands under the pointer. A press at the pivot's own height
    // has no usable reach, and the ratio falls back to 1.
    const double reach = std::hypot(pressWorld.x - sx, pressWorld.y - sy, pressWorld.z - sz);
    length = reach > kLeastDistance ? length / reach : 1.0;
    const double shear = length * std::sin(a);
    const double stretch = length * std::cos(a);
    VS_Matrix4 m = VS_Matrix4::MakeIdentity();
    float* v = m.Data();
    v[4] = static_cast<float>(shear);                                          // x' from y
    // The constants keep the pivot's height fixed. With shear 0.4 and pivot y 100 this is -40,
    // which cancels the 0.4 * 100 that a point at that height gains.
    v[12] = static_cast<float>(-shear * sy);                                   // x' constant
    v[5] = static_cast<float>(stretch);                                        // y' from y
    v[13] = static_cast<float>(sy - stretch * sy);                             // y' constant
    return m;
}

bool SP_CanvasSkewTool::CanSkewSelection() {
    const AS_CellIteratorObservable* global = AS_CellIteratorObservable::FindGlobal();
    if (global == nullptr || global->IsSelectionEmpty()) return false;
    const AS_CompositionOrder* order = global->GetCompositionOrder();
    if (order == nullptr) return false;
    AS_CellIterator cells(*global);
    bool any = false;
    // One unsuitable column refuses the whole selection. Elements pass without the hierarchy
    // checks that pegs must meet.
    for (bool more = cells.FirstSelectedColumn(); more; more = cells.NextSelectedColumn()) {
        const AS_DopeSheetLevelObj* level = cells.GetCurrentLevel();
        if (level == nullptr) return false;
        if (skewTool::isElement(level)) {
            any = true;
            continue;
        }
        if (level->GetKind() != AS_DopeSheetLevelObj::kPeg || !skewTool::isSkewablePeg(*order, *global, *level))
            return false;
        any = true;
    }
    return any;
}

bool SP_CanvasSkewTool::GetBoxMatrix(VS_Matrix4& out, AS_DopeSheetLevelObj*& boxLevel, std::int32_t frame) {
    AS_DopeSheetLevelObj* level = skewTool::currentLevel();
    if (level == nullptr) return false;
    // boxLevel reports the level actually used, which may be the parent, and GetSkewBox must be
    // given that one for box and matrix to share a space. On failure both outputs stay untouched.
    if (AS_GetPegSide(level) == nullptr) {
        const AS_CompositionOrder* order = skewTool::cell().GetCompositionOrder();
        level = order != nullptr ? order->GetParentLevel(*level) : nullptr;
        if (level == nullptr || AS_GetPegSide(level) == nullptr) return false;
    }
    VS_Matrix4 own = VS_Matrix4::MakeIdentity();
    level->GetMatrixAtFrame(own, frame);
    VS_Matrix4 parents = VS_Matrix4::MakeIdentity();
    AS_ComputeCurrentLevelMatrix(parents, frame, level);
    // The level's own matrix applies first and the parents' after it, taking the level's space to
    // world space.
    out.SetProduct(own, parents);
    boxLevel = level;
    return true;
}

VS_Vec3 SP_CanvasSkewTool::GetSkewPivot() const {
    // While a skew runs, the saved point is returned, because the dragged levels change the live
    // matrix and the pointer's depth would drift with them. This point gives only depth; the skew
    // itself turns about the pivot command's pivot.
    if (m_handle != -1 && m_handle != kPivotHandle && m_transform->IsActive()) return m_savedPivot;
    VS_Matrix4 m;
    AS_DopeSheetLevelObj* level = nullptr;
    if (!GetBoxMatrix(m, level, skewTool::currentFrame()) || AS_GetPegSide(skewTool::currentLevel()) == nullptr)
        return VS_Vec3{};
    return m.TransformPoint(VS_Vec3{});
}

void SP_CanvasSkewTool::SaveSkewPivot() { m_savedPivot = GetSkewPivot(); }

VS_Vec3 SP_CanvasSkewTool::PointerToWorld(const SP_ToolContext& ctx, UT_Point pointer) const {
    if (ctx.graphicOps == nullptr) return VS_Vec3{};
    // A screen point has no depth of its own, so it borrows the pivot's. Press and drag points
    // then lie at one screen depth and can be compared as world points.
    const float depth = ctx.graphicOps->WorldToScreen3d(GetSkewPivot()).z;
    return ctx.graphicOps->ScreenToWorld3d(VS_Vec3{static_cast<float>(pointer.x), static_cast<float>(pointer.y), depth});
}

VS_Matrix4 SP_CanvasSkewTool::SkewFor(const VS_Vec3& pointer) const {
    if (m_handle != kSkewHandle || m_pivotCommand == nullptr) return VS_Matrix4::MakeIdentity();
    C3DPoint pivot;
    (void)m_pivotCommand->GetPivot(pivot);
    // Built from the press to the current pointer, so the result is the whole skew so far and not
    // a step to add to the last one.
    return ComputeSkewMatrix(skewTool::vec(pivot), m_pressWorld, pointer);
}

// ---- Commands and state.

void SP_CanvasSkewTool::EnsureRotateCommand() { sp_scene_tool::ensureRotateCommand(m_pivotCommand, GetSettings()); }

bool SP_CanvasSkewTool::IsBusy() {
    // The field of view handle has no command here, so its id alone marks the tool busy until
    // OnPickHandle(-1) clears it at the release.
    return (m_pivotCommand != nullptr && m_pivotCommand->IsActive()) || m_handle == kFieldOfViewHandle ||
           m_transform->IsActive();
}

int SP_CanvasSkewTool::GetCursorId(SP_ToolContext& /*ctx*/, UT_Point /*position*/) {
    if (!IsBusy()) return 1;
    return m_handle == kSkewHandle ? kSkewCursor : 3;
}

int SP_CanvasSkewTool::GetCursorIdForPick(SP_ToolContext& ctx, SP_PickableObj* picked) {
    if (picked == nullptr || ctx.viewType != SP_ToolContext::kCameraView) return 1;
    if (auto* handle = dynamic_cast<SP_PickableHandle*>(picked))
        return handle->GetHandleId() == kSkewHandle ? kSkewCursor : 3;
    AS_DopeSheetLevelObj* l = GetPickedLevel(*picked, false);
    if (l == nullptr || AS_GetPegSide(l) == nullptr) return 1;
    AS_DopeSheetLevelObj* current = skewTool::currentLevel();
    // In peg-only mode an element stands for its parent peg, so that peg is compared with the
    // current level instead of the element.
    if (l->GetKind() != AS_DopeSheetLevelObj::kPeg && GetSettings() != nullptr && GetSettings()->IsPegOnlyMode()) {
        const AS_CompositionOrder* order = skewTool::cell().GetCompositionOrder();
        const AS_DopeSheetLevelObj* parent = order != nullptr ? order->GetParentPeg(l->GetId()) : nullptr;
        return parent != nullptr && parent != current ? 2 : 1;
    }
    return l != current ? 2 : 1;
}

void SP_CanvasSkewTool::OnPickHandle(std::int32_t handleId) {
    m_handle = handleId;
    if (m_pivotCommand != nullptr) m_pivotCommand->SetPickedPart(handleId == kPivotHandle ? kPivotHandle : -1);
}

// ---- Pointer.

void SP_CanvasSkewTool::PlacePivot(GR_GraphicOps& ops) {
    if (m_pivotCommand == nullptr) return;
    // A drawing pass without a canvas places the pivot where it is drawn now.
    VS_Canvas* canvas = ops.SetCanvas(nullptr);
    // HitHandle relies on this pass before it reads the pivot. The canvas is put back straight
    // after, since the graphic ops belong to the view.
    m_pivotCommand->DrawPivots(&ops);
    ops.SetCanvas(canvas);
}

std::int32_t SP_CanvasSkewTool::HitHandle(SP_ToolContext& ctx, UT_Point position) {
    if (ctx.graphicOps == nullptr || !CanSkewSelection()) return -1;
    GR_GraphicOps& ops = *ctx.graphicOps;
    const auto near = [&](const VS_Vec3& world) {
        const VS_Vec3 s = ops.WorldToScreen3d(world);
        return std::hypot(s.x - position.x, s.y - position.y) <= skewTool::kHitPixels;
    };
    if (m_pivotCommand != nullptr) {
        PlacePivot(ops);
        C3DPoint pivot;
        const AS_PegLevelBase* side = AS_GetPegSide(m_pivotCommand->GetTarget());
        // The pivot is tested before the skew handles and wins where they overlap. A peg whose
        // pivot applies to scaling does not offer it.
        if ((side == nullptr || !side->GetPivotAppliesToScaling()) && near(skewTool::vec(m_pivotCommand->GetPivot(pivot))))
            return kPivotHandle;
    }
    const std::int32_t frame = skewTool::currentFrame();
    VS_Matrix4 m;
    AS_DopeSheetLevelObj* level = nullptr;
    // DrawOverlay applies the same depth test, so a box that is not drawn cannot be grabbed.
    if (!GetBoxMatrix(m, level, frame) || GetSkewPivot().z > GetCameraDepth()) return -1;
    const Box box = GetSkewBox(*level, frame);
    const double middle = (box.x0 + box.x1) / 2.0;
    if (near(m.TransformPoint(skewTool::vec(middle, box.y0))) || near(m.TransformPoint(skewTool::vec(middle, box.y1))))
        return kSkewHandle;
    return -1;
}

void SP_CanvasSkewTool::OnPointerPress(SP_ToolContext& ctx, PL_KeyModifiers buttons, UT_Point position,
                                       float /*pressure*/) {
    if (ctx.settings != nullptr) SetSettings(ctx.settings);
    if (ctx.viewType == SP_ToolContext::kCameraView) {
        m_pivotCommand.reset();
        EnsureRotateCommand();
        m_pressPoint = position;
        if (m_pivotCommand != nullptr) {
            m_pivotCommand->SetPickedPart(-1);
            (void)m_pivotCommand->SetReference(nullptr);
        }
        m_pressWorld = PointerToWorld(ctx, position);
        OnPickHandle(-1);
        // The handles lie over everything else: a press on one as drawn takes it without a
        // pick (a view without a picking pass over the overlay still finds it).
        const std::int32_t hit = HitHandle(ctx, position);
        if (hit != -1)
            OnPickHandle(hit);
        else if (ctx.manager != nullptr)
            ctx.manager->PickForTool(ctx, *this, position, true);
        // The pick may have changed the current level. A command still aimed at the former one is
        // dropped, and with it gone the block below starts no drag.
        if (m_pivotCommand != nullptr && m_pivotCommand->GetTarget() != nullptr &&
            m_pivotCommand->GetTarget() != skewTool::currentLevel())
            m_pivotCommand.reset();
        if (m_pivotCommand != nullptr && m_handle != -1) {
            if (m_handle == kPivotHandle) {
                m_pivotCommand->Begin(ctx.project, m_pivotCommand->GetTarget());
            } else if (m_handle == kSkewHandle) {
                // Must come before Begin: once the transform is active, GetSkewPivot returns the
                // saved value, and this call would store the old pivot over itself.
                SaveSkewPivot();
                m_transform->Begin();
            }
        }
        Repaint(ctx);
    }
    // Recorded in every view, because CancelGesture replays the last point and modifiers.
    m_lastPoint = position;
    m_lastModifiers = buttons;
}

void SP_CanvasSkewTool::OnPointerDrag(SP_ToolContext& ctx, PL_KeyModifiers buttons, const UT_Point* positions,
                                      const float* /*pressures*/, std::int32_t count) {
    if (positions == nullptr || count <= 0) return;
    // Only the newest sample matters, as the result depends on the press and the current point and
    // not on the path between them.
    const UT_Point q = positions[count - 1];
    if (ctx.viewType == SP_ToolContext::kCameraView && m_pivotCommand != nullptr && IsBusy()) {
        const VS_Vec3 w = PointerToWorld(ctx, q);
        if (m_handle == kPivotHandle) {
            if (m_pivotCommand->IsActive()) {
                C3DPoint used;
                (void)m_pivotCommand->DragTo(used, ctx.graphicOps, C3DPoint(w.x, w.y, w.z), buttons.IsShiftDown());
            }
        } else if (m_transform->IsActive()) {
            m_transform->Apply(&ctx, SkewFor(w), false, false, false, nullptr, false);
        }
        Repaint(ctx);
    }
    m_lastPoint = q;
    m_lastModifiers = buttons;
}

// A release always ends the gesture, whatever the press picked: a tool left busy would block
// every override of the manager.
void SP_CanvasSkewTool::OnPointerRelease(SP_ToolContext& ctx, PL_KeyModifiers /*buttons*/, UT_Point position) {
    if (m_pivotCommand != nullptr && m_pivotCommand->IsActive()) {
        m_pivotCommand->End(&ctx);
        // Dropped only after a pivot drag. During a skew it has to stay, because SkewFor below
        // still asks it for the pivot.
        m_pivotCommand.reset();
    }
    if (m_transform->IsActive()) {
        if (ctx.viewType == SP_ToolContext::kCameraView) {
            // The release point may lie past the last drag step: the levels follow it first.
            m_dragMatrix = SkewFor(PointerToWorld(ctx, position));
            m_transform->Apply(&ctx, m_dragMatrix, false, false, false, nullptr, false);
        }
        m_transform->End(&ctx, m_dragMatrix, false, false, false);
    }
    // Has to follow the final SkewFor, which returns the identity once the skew handle is no
    // longer set.
    OnPickHandle(-1);
    // DrawOverlay multiplies the box by this matrix, so a leftover value would skew the box a
    // second time.
    m_dragMatrix = VS_Matrix4::MakeIdentity();
    Repaint(ctx);
}

// Takes the full release path at the last recorded point: an active command is ended there, and
// nothing here rolls the drag back.
void SP_CanvasSkewTool::CancelGesture(SP_ToolContext& ctx) { OnPointerRelease(ctx, m_lastModifiers, m_lastPoint); }

// ---- Overlay.

void SP_CanvasSkewTool::DrawOverlay(GR_GraphicOps& context) {
    if (context.GetViewType() != SP_ToolContext::kCameraView || !CanSkewSelection()) return;
    EnsureRotateCommand();
    if (m_pivotCommand == nullptr) return;
    m_pivotCommand->DrawPivots(&context);
    if (GetSkewPivot().z > GetCameraDepth()) return;
    const std::int32_t frame = skewTool::currentFrame();
    VS_Matrix4 own;
    AS_DopeSheetLevelObj* level = nullptr;
    VS_Canvas* canvas = context.GetCanvas();
    if (canvas == nullptr || !GetBoxMatrix(own, level, frame)) return;
    VS_Matrix4 m;
    m.SetProduct(own, m_dragMatrix);
    const Box box = GetSkewBox(*level, frame);
    GR_PickingColorTransform* picking = skewTool::isPickingPass(context) ? context.GetPickingColorTransform() : nullptr;

    const VS_Matrix4 saved = context.GetModelMatrix();
    m_transform->SetFeedbackColor(canvas, &context);
    context.SetModelMatrix(m);
    canvas->SetLineWidth(1.0f);
    canvas->BeginLineStrip();
    // The first corner is repeated as the fifth point to close the strip.
    for (const auto& [x, y] : std::array<std::array<double, 2>, 5>{
             {{box.x0, box.y0}, {box.x1, box.y0}, {box.x1, box.y1}, {box.x0, box.y1}, {box.x0, box.y0}}})
        canvas->AddVertex(skewTool::vec(x, y));
    canvas->EndPrimitive();
    const double middle = (box.x0 + box.x1) / 2.0;
    for (const double y : {box.y0, box.y1}) {
        const VS_Vec3 at = m.TransformPoint(skewTool::vec(middle, y));
        CM_ColorRGBA previous{0, 0, 0, 255};
        // Both handles register the same id. Which one was pressed is worked out later in
        // ComputeSkewMatrix, from whether the press lies below the pivot.
        if (picking != nullptr) previous = picking->RegisterPickable(std::make_unique<SP_PickableHandle>(kSkewHandle));
        // The position is already in world space, so the box matrix must be off here or it would
        // be applied twice.
        context.SetModelMatrix(VS_Matrix4::MakeIdentity());
        VS_DrawRotatedHandle(context, at, 0.0, skewTool::kBlack, skewTool::kWhite, skewTool::kHandlePixels);
        context.SetModelMatrix(m);
        if (picking != nullptr) {
            // Restores the colour that was current before the handle, so that what is drawn next
            // is not picked as this handle.
            picking->SetCurrentColor(previous);
            m_transform->SetFeedbackColor(canvas, &context);
        }
    }
    context.SetModelMatrix(VS_Matrix4::MakeIdentity());
    context.SetModelMatrix(saved);
}
