/*
 * Turns the selected level, or moves its pivot, through a rotate command that the tool owns. A
 * press builds a new command, finds out by hit test or pick what was grabbed, and begins the
 * gesture if that gave a handle part or a pivot peg. Drags hand the command the pointer's world
 * position, and the release ends and drops it. The overlay then creates a command again to show
 * the handles, so a command can exist without a gesture; IsBusy tells the two apart.
 */
#include "sceneplanning/SP_CanvasRotateTool.h"

#include "sceneplanning/SP_PickableHandle.h"
#include "sceneplanning/SP_CanvasSelectTool.h"
#include "sceneplanning/detail/sceneToolState.h"

#include "sceneplanning/SP_ScenePlanningToolManager.h"

#include "commands/DC_InteractiveRotateCommand.h"
#include "commands/SPO_SettingsMgr.h"
#include "commands/SP_ToolContext.h"
#include "drawing/render/GR_GraphicOps.h"
#include "functions/C3DPoint.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_PegLevelBase.h"

#include <cmath>

namespace sp_rotate_tool {

// Both bounds count as turned; less than 10 degrees from a full circle counts as unrotated.
constexpr double kLeastTurn = 10.0;
constexpr double kMostTurn = 350.0;

using sp_scene_tool::cell;
using sp_scene_tool::currentFrame;
using sp_scene_tool::currentLevel;

// Whether a is b or an ancestor of b in the current composition order.
bool isAncestorOrSelf(const AS_DopeSheetLevelObj& a, const AS_DopeSheetLevelObj& b) {
    const AS_CompositionOrder* order = cell().GetCompositionOrder();
    if (order == nullptr) return false;
    const std::int32_t ia = order->FindLevelIndex(a.GetId());
    const std::int32_t ib = order->FindLevelIndex(b.GetId());
    // A level that the order does not know has a negative index and is related to nothing.
    return ia >= 0 && ib >= 0 && order->IsAncestor(ia, ib);
}

bool isPickingPass(const GR_GraphicOps& ops) { return ops.GetPickingMode() != GR_GraphicOps::kPickNone; }

}  // namespace sp_rotate_tool

namespace rotateTool = sp_rotate_tool;

SP_CanvasRotateTool::SP_CanvasRotateTool() = default;

SP_CanvasRotateTool::~SP_CanvasRotateTool() = default;

bool SP_CanvasRotateTool::IsAngleAwayFromZero(double degrees) {
    // fmod keeps the sign, hence the abs: -365 gives 5 and counts as unrotated, -20 gives 20 and
    // counts as turned, 355 is too near the full circle.
    const double turned = std::abs(std::fmod(degrees, 360.0));
    return turned >= rotateTool::kLeastTurn && turned <= rotateTool::kMostTurn;
}

bool SP_CanvasRotateTool::IsRotatedAwayFromZero(const AS_PegLevelBase* peg) {
    if (peg == nullptr) return false;
    return IsAngleAwayFromZero(peg->GetRotationAt(rotateTool::currentFrame()) + peg->GetRotationOffset());
}

// The pick callbacks receive no modifiers, so they ask here. It is virtual so that a subclass can
// supply the key state.
bool SP_CanvasRotateTool::IsAltHeld() const { return PL_KeyModifiers(true).IsAltDown(); }

bool SP_CanvasRotateTool::IsBusy() { return m_command != nullptr && m_command->IsActive(); }

void SP_CanvasRotateTool::EnsureRotateCommand() { sp_scene_tool::ensureRotateCommand(m_command, GetSettings()); }

// ---- Cursors.

int SP_CanvasRotateTool::GetCursorId(SP_ToolContext& /*ctx*/, UT_Point /*position*/) {
    if (m_command == nullptr) return 1;
    const std::int32_t handle = m_command->GetPickedPart();
    // No part is picked: the cursor then tells whether a reference level is set.
    if (handle == -1) return m_command->HasReference() ? 3 : 1;
    return handle % 2 != 0 ? 3 : 5;
}

int SP_CanvasRotateTool::GetCursorIdForPick(SP_ToolContext& ctx, SP_PickableObj* picked) {
    if (picked == nullptr || ctx.viewType != SP_ToolContext::kCameraView) return 1;
    // Handles come before levels, since a handle has no level to look up. Odd and even ids get the
    // same cursors as in GetCursorId.
    if (auto* handle = dynamic_cast<SP_PickableHandle*>(picked)) return handle->GetHandleId() % 2 != 0 ? 3 : 5;
    AS_DopeSheetLevelObj* l = GetPickedLevel(*picked, false);
    if (l == nullptr || AS_GetPegSide(l) == nullptr) return 1;
    AS_DopeSheetLevelObj* q = rotateTool::currentLevel();
    const bool alt = IsAltHeld();
    // On the selection itself a peg gives 2, and so does an element that is not turned. A turned
    // element gives 3 with Alt, where a click takes it as its own pivot reference, and 1 without.
    if (l == q) {
        if (q->GetKind() == AS_DopeSheetLevelObj::kPeg) return 2;
        if (!IsRotatedAwayFromZero(AS_GetPegSide(q))) return 2;
        return alt ? 3 : 1;
    }
    // Mirrors the condition of the pick methods, so the cursor announces a pivot pick where a
    // click would try one.
    if (alt && q != nullptr && rotateTool::isAncestorOrSelf(*q, *l)) return IsRotatedAwayFromZero(AS_GetPegSide(q)) ? 3 : 1;
    // In peg-only mode an element without a parent peg gives the plain cursor.
    if (l->GetKind() != AS_DopeSheetLevelObj::kPeg && GetSettings() != nullptr && GetSettings()->IsPegOnlyMode()) {
        const AS_CompositionOrder* order = rotateTool::cell().GetCompositionOrder();
        if (order == nullptr || order->GetParentPeg(l->GetId()) == nullptr) return 1;
    }
    return 2;
}

// ---- Picks.

void SP_CanvasRotateTool::OnPickHandle(std::int32_t handleId) {
    if (m_command != nullptr) m_command->SetPickedPart(handleId);
}

void SP_CanvasRotateTool::OnPickPeg(AS_DopeSheetLevelObj* peg) {
    AS_DopeSheetLevelObj* q = rotateTool::currentLevel();
    // An Alt-click below the selection is used up here and does not reach the base class, even
    // when the command refuses the reference. The pivot peg is set only after SetReference
    // succeeds, because OnPointerPress begins a gesture on the strength of it.
    if (peg != nullptr && q != nullptr && peg != q && IsAltHeld() && rotateTool::isAncestorOrSelf(*q, *peg)) {
        if (m_command != nullptr && IsRotatedAwayFromZero(AS_GetPegSide(q)) && m_command->SetReference(peg))
            m_pivotPeg = AS_GetPegSide(peg);
        return;
    }
    SP_CanvasTool::OnPickPeg(peg);
}

void SP_CanvasRotateTool::OnPickElement(AS_DopeSheetLevelObj* element) {
    AS_DopeSheetLevelObj* q = rotateTool::currentLevel();
    // Unlike OnPickPeg this does not exclude the selected level, so a turned element can serve as
    // its own reference. The selection needs a peg side, which the peg version does not ask for
    // before the rotation test.
    if (element != nullptr && q != nullptr && IsAltHeld() && AS_GetPegSide(q) != nullptr &&
        rotateTool::isAncestorOrSelf(*q, *element)) {
        if (m_command != nullptr && IsRotatedAwayFromZero(AS_GetPegSide(q)) && m_command->SetReference(element))
            m_pivotPeg = AS_GetPegSide(element);
        return;
    }
    SP_CanvasTool::OnPickElement(element);
}

// ---- Pointer.

void SP_CanvasRotateTool::PlaceHandles(GR_GraphicOps& ops) {
    // A drawing pass without a canvas places the handles where they are drawn now.
    VS_Canvas* canvas = ops.SetCanvas(nullptr);
    m_command->SetDepthLimit(GetCameraDepth());
    m_command->Draw(&ops);
    // Without this the caller's later drawing through ops would have no canvas.
    ops.SetCanvas(canvas);
}

std::int32_t SP_CanvasRotateTool::HitHandle(SP_ToolContext& ctx, UT_Point position) {
    if (m_command == nullptr || ctx.graphicOps == nullptr) return -1;
    if (AS_IsDragLockedDrawing(m_command->GetTarget())) return -1;
    GR_GraphicOps& ops = *ctx.graphicOps;
    // The handles are placed anew before the test, so it does not depend on an earlier drawing
    // pass.
    PlaceHandles(ops);
    const auto near = [&](const C3DPoint& world) {
        const VS_Vec3 s = ops.WorldToScreen3d(VS_Vec3{world.x, world.y, world.z});
        // The distance is taken on screen, so the target keeps its size at any zoom: 3 by 5 pixels
        // off is about 5.8 and hits, 5 by 5 is about 7.1 and misses.
        return std::hypot(s.x - position.x, s.y - position.y) <= kHandleHitPixels;
    };
    // Where both lie under the pointer, the main handle wins over the pivot.
    if (near(m_command->GetHandleStart())) return DC_InteractiveRotateCommand::kMainHandlePart;
    C3DPoint pivot;
    if (near(m_command->GetPivot(pivot))) return DC_InteractiveRotateCommand::kPivotPart;
    return -1;
}

void SP_CanvasRotateTool::OnPointerPress(SP_ToolContext& ctx, PL_KeyModifiers buttons, UT_Point position,
                                         float /*pressure*/) {
    m_command.reset();
    // The settings go in before EnsureRotateCommand, which passes them to the command.
    if (ctx.settings != nullptr) SetSettings(ctx.settings);
    EnsureRotateCommand();
    m_pressPoint = position;
    if (m_command != nullptr) {
        // Part, pivot peg and reference are cleared together, so that what is found set further
        // down comes from this press.
        m_command->SetPickedPart(-1);
        m_pivotPeg = nullptr;
        (void)m_command->SetReference(nullptr);
    }
    if (ctx.viewType == SP_ToolContext::kCameraView) {
        // The command's handles lie over everything else and the view's pick does not see
        // them: they are hit-tested first.
        const std::int32_t hit = m_command != nullptr && m_command->GetTarget() == rotateTool::currentLevel()
                                     ? HitHandle(ctx, position)
                                     : -1;
        // A handle hit skips the pick, so a level lying under the handle cannot take the press.
        // Otherwise the results arrive through the OnPick methods.
        if (hit != -1)
            m_command->SetPickedPart(hit);
        else if (ctx.manager != nullptr)
            ctx.manager->PickForTool(ctx, *this, position, true);
    }
    if (m_command != nullptr) {
        // The pick can change the current level. The command was made for the former one, so it is
        // dropped and the press does no more than select.
        if (m_command->GetTarget() != rotateTool::cell().GetCurrentLevel()) {
            m_command.reset();
            Repaint(ctx);
            return;
        }
        // If neither a part nor a pivot peg was found, the command is not begun; IsBusy stays
        // false and the drags leave the level alone.
        if (m_command->GetPickedPart() != -1) {
            m_command->Begin(ctx.project, m_command->GetTarget());
            Repaint(ctx);
        } else if (m_pivotPeg != nullptr) {
            m_command->Begin(ctx.project, m_command->GetTarget());
            Repaint(ctx);
            // In a turn about another level no handle was grabbed, so the command gets the press
            // position itself, in screen pixels with z 0.
            m_command->SetPressPoint(C3DPoint(static_cast<float>(position.x), static_cast<float>(position.y), 0.0f));
        }
    }
    m_lastPoint = position;
    m_lastModifiers = buttons;
}

void SP_CanvasRotateTool::OnPointerDrag(SP_ToolContext& ctx, PL_KeyModifiers buttons, const UT_Point* positions,
                                        const float* /*pressures*/, std::int32_t count) {
    if (positions == nullptr || count <= 0) return;
    const UT_Point q = positions[count - 1];
    if (IsBusy() && ctx.graphicOps != nullptr) {
        C3DPoint pivot;
        (void)m_command->GetPivot(pivot);
        // A screen point has no depth of its own. Taking the pivot's depth puts the pointer's
        // world point level with the pivot, as the turn needs.
        const float d = ctx.graphicOps->WorldToScreen3d(VS_Vec3{pivot.x, pivot.y, pivot.z}).z;
        const VS_Vec3 w =
            ctx.graphicOps->ScreenToWorld3d(VS_Vec3{static_cast<float>(q.x), static_cast<float>(q.y), d});
        C3DPoint used;
        (void)m_command->DragTo(used, ctx.graphicOps, C3DPoint(w.x, w.y, w.z), buttons.IsShiftDown());
        Repaint(ctx);
    }
    m_lastPoint = q;
    m_lastModifiers = buttons;
}

void SP_CanvasRotateTool::OnPointerRelease(SP_ToolContext& ctx, PL_KeyModifiers /*buttons*/, UT_Point /*position*/) {
    // The command is gone after the first release, so a second release or a late cancel does
    // nothing.
    if (!IsBusy()) return;
    m_command->End(&ctx);
    m_command.reset();
    m_pivotPeg = nullptr;
    Repaint(ctx);
}

// Cancelling ends the command just as a release does; nothing is rolled back here. The stored
// point and modifiers fill the parameters.
void SP_CanvasRotateTool::CancelGesture(SP_ToolContext& ctx) { OnPointerRelease(ctx, m_lastModifiers, m_lastPoint); }

// ---- Overlay.

void SP_CanvasRotateTool::DrawOverlay(GR_GraphicOps& context) {
    const std::int32_t mask = rotateTool::cell().GetSelectedKinds();
    // While path points are selected the rotation handles stay hidden.
    if (mask == AS_CellIterator::kPathPointMask || mask == AS_CellIterator::kPickedPathPointMask) return;
    // A release drops the command, so the overlay has to create it again to show handles between
    // gestures.
    EnsureRotateCommand();
    if (m_command == nullptr) return;
    // A drag-locked drawing shows its handles without registering them.
    const bool pickingPass = rotateTool::isPickingPass(context);
    if (pickingPass && AS_IsDragLockedDrawing(m_command->GetTarget())) return;
    m_command->SetDepthLimit(GetCameraDepth());
    m_command->Draw(&context);
}
