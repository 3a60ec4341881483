/*
 * Turns picks, pointer drags and arrow keys into changes of the selected element, peg, camera or
 * path point. The pick handlers write the selection into the shared cell iterator, and a press
 * then reads it back to choose the interactive command that lives until the release. Each drag
 * event computes a position from the press point and the command's start position and hands it to
 * that command, except that a drag of camera handle 0 sets the field of view. Arrow keys bypass
 * the interactive command and execute one update command on the history per key event. The order
 * press, drag, release matters, because the drag code relies on the press point and start position
 * set up by the press.
 */
#include "sceneplanning/SP_CanvasSelectTool.h"

#include "sceneplanning/SP_PickableFramePointObj.h"
#include "sceneplanning/detail/sceneToolState.h"

#include "sceneplanning/SP_ScenePlanningToolManager.h"

#include "commands/DC_InteractiveSelectCameraCommand.h"
#include "commands/DC_InteractiveSelectElementCommand.h"
#include "commands/DC_InteractiveSelectPegCommand.h"
#include "commands/DC_InteractiveSelectSplinePointByChildCommand.h"
#include "commands/DC_InteractiveSelectSplinePointCommand.h"
#include "commands/DC_SplineCommands.h"
#include "commands/DC_UpdateCameraCommand.h"
#include "commands/DC_UpdateElementCommand.h"
#include "commands/DC_UpdatePegCommand.h"
#include "commands/SPO_SettingsMgr.h"
#include "commands/SP_ToolContext.h"
#include "drawing/render/GR_GraphicOps.h"
#include "functions/C3DFunction.h"
#include "functions/C3DFunctionPoint.h"
#include "canvas/VL_View.h"
#include "scene/AS_BaseLevelElement.h"
#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_PegLevelBase.h"
#include "scene/CDopeSheetObj.h"
#include "scene/SP_CameraDrawingObj.h"
#include "platform/UT_CommandHistory.h"

#include <QtCore/Qt>

#include <algorithm>

namespace sp_select_tool {

// The nudge: screen-independent units of one arrow press at zoom 1, and the fine fraction.
constexpr double kNudgeUnits = 50.0;
constexpr double kNudgeFine = 0.1;
constexpr double kNudgeCoarse = 1.0;
// The field of view a camera drag reads is kept in this range (degrees).
constexpr double kMinFieldOfView = 10.0;
constexpr double kMaxFieldOfView = 150.0;
constexpr std::int32_t kFrameMarker = SP_PickableFramePointObj::kPositionMarker;

using sp_scene_tool::cell;
using sp_scene_tool::currentFrame;

// The matrix of the level's ancestors at the frame, in a mode of AS_ComputeLevelMatrix.
VS_Matrix4 ancestors(const AS_DopeSheetLevelObj* level, std::int32_t frame, std::int32_t mode) {
    // The output starts as identity, so a null level yields a matrix that changes nothing and
    // callers need no check of their own.
    VS_Matrix4 out = VS_Matrix4::MakeIdentity();
    if (level != nullptr) AS_ComputeLevelMatrix(cell().GetCompositionOrder(), frame, level->GetId(), mode, out, -1);
    return out;
}

// The whole mask has to equal the picked path point mask; a selection of any other kind does not
// count.
bool isFramePointSelected() { return cell().GetSelectedKinds() == AS_CellIterator::kPickedPathPointMask; }

}  // namespace sp_select_tool

namespace selectTool = sp_select_tool;

// The lock is held by the parent peg, not by the drawing, so a drawing without a parent peg is
// never locked. The optional output is cleared at once and becomes true only for a locked drawing
// that is the first vector drawing among the peg's children.
bool AS_IsDragLockedDrawing(const AS_DopeSheetLevelObj* level, bool* first) {
    if (first != nullptr) *first = false;
    if (level == nullptr || level->GetKind() != AS_DopeSheetLevelObj::kVectorDrawing) return false;
    const AS_CompositionOrder* order = selectTool::cell().GetCompositionOrder();
    const AS_DopeSheetLevelObj* peg = order != nullptr ? order->GetParentPeg(level->GetId()) : nullptr;
    const AS_PegLevelBase* side = AS_GetPegSide(const_cast<AS_DopeSheetLevelObj*>(peg));
    if (side == nullptr) return false;
    if (!side->IsDragLocked()) return false;
    if (first != nullptr) {
        const std::int32_t pegIndex = order->FindLevelIndex(peg->GetId());
        // The loop has no upper bound; a negative child index ends it. Children of other kinds are
        // skipped, so with a peg holding a camera and then drawings A and B, A is the first and B
        // is not.
        for (std::int32_t n = 0;; ++n) {
            const std::int32_t child = order->GetChildIndex(pegIndex, n, false);
            if (child < 0) break;
            const AS_DopeSheetLevelObj* childLevel = order->GetLevelAt(child);
            if (childLevel != nullptr && childLevel->GetKind() == AS_DopeSheetLevelObj::kVectorDrawing) {
                *first = childLevel == level;
                break;
            }
        }
    }
    return true;
}

void AS_SetDragLock(AS_PegLevelBase* peg, bool on) {
    if (peg != nullptr) peg->SetDragLocked(on);
}

SP_CanvasSelectTool::SP_CanvasSelectTool() = default;

SP_CanvasSelectTool::~SP_CanvasSelectTool() = default;

// ---- Keys and modifiers.

VS_Vec3 SP_CanvasSelectTool::MapArrowKey(std::int32_t viewType, int key, double step, bool alt) {
    // Each view maps the keys onto the two axes it shows, and an unknown view or key gives a zero
    // vector. Alt matters only in the camera view, where Up and Down switch from y to z with the
    // sign reversed: with a step of 5, Up gives y +5, but Alt+Up gives z -5.
    const auto s = static_cast<float>(step);
    VS_Vec3 d;
    switch (viewType) {
    case SP_ToolContext::kCameraView:
        if (key == Qt::Key_Up) (alt ? d.z : d.y) = alt ? -s : s;
        if (key == Qt::Key_Down) (alt ? d.z : d.y) = alt ? s : -s;
        if (key == Qt::Key_Right) d.x = s;
        if (key == Qt::Key_Left) d.x = -s;
        break;
    case SP_ToolContext::kSideView:
        if (key == Qt::Key_Up) d.y = s;
        if (key == Qt::Key_Down) d.y = -s;
        if (key == Qt::Key_Right) d.z = -s;
        if (key == Qt::Key_Left) d.z = s;
        break;
    case SP_ToolContext::kTopView:
        if (key == Qt::Key_Up) d.z = -s;
        if (key == Qt::Key_Down) d.z = s;
        if (key == Qt::Key_Right) d.x = s;
        if (key == Qt::Key_Left) d.x = -s;
        break;
    default: break;
    }
    return d;
}

// Dividing by the zoom keeps the nudge about the same size on screen. At zoom 2 a plain press
// gives 0.1 * 50 / 2 = 2.5 units and a Shift press gives 25.
double SP_CanvasSelectTool::NudgeStep(bool shift, double zoom) {
    // A zero or negative zoom counts as 1, which avoids a division by zero and a reversed
    // direction.
    if (zoom <= 0.0) zoom = 1.0;
    return (shift ? selectTool::kNudgeCoarse : selectTool::kNudgeFine) * selectTool::kNudgeUnits / zoom;
}

// Key presses, hover cursors and the overlay get no modifiers passed in, so they ask here and in
// IsAltHeld. The pointer handlers use the modifiers that come with their event instead.
bool SP_CanvasSelectTool::IsShiftHeld() const { return PL_KeyModifiers(true).IsShiftDown(); }

bool SP_CanvasSelectTool::IsAltHeld() const { return PL_KeyModifiers(true).IsAltDown(); }

// ---- Cursors.

int SP_CanvasSelectTool::GetCursorId(SP_ToolContext& /*ctx*/, UT_Point /*position*/) { return m_cursor; }

int SP_CanvasSelectTool::GetCursorIdForPick(SP_ToolContext& ctx, SP_PickableObj* picked) {
    if (picked == nullptr) {
        m_cursor = 1;
        return m_cursor;
    }
    // The view type has to be stored before the picked object is asked, because GetMoveCursorId
    // takes no context and reads it from this member.
    m_hoverViewType = ctx.viewType;
    m_cursor = picked->QueryCursorId(this);
    return m_cursor;
}

int SP_CanvasSelectTool::GetElementCursorId(AS_DopeSheetLevelObj* element) {
    return AS_IsDragLockedDrawing(element) ? 1 : GetMoveCursorId();
}

// Once a command exists, its own depth flag picks the cursor, so pressing or letting go of Alt in
// the middle of a drag does not change it. Before that, Alt gives the depth cursor 9 only in the
// camera view.
int SP_CanvasSelectTool::GetMoveCursorId() {
    if (m_command != nullptr) return m_command->IsDepthDrag() ? 9 : 3;
    return IsAltHeld() && m_hoverViewType == SP_ToolContext::kCameraView ? 9 : 3;
}

bool SP_CanvasSelectTool::IsBusy() { return m_command != nullptr && m_command->IsActive(); }

// ---- Picks.

void SP_CanvasSelectTool::SelectColumnOf(AS_DopeSheetLevelObj* level) {
    // Selecting the level and moving the current cell are two separate steps. If the level has no
    // place in the global view, the index is negative and the current cell stays where it was,
    // while the level is still selected.
    if (level == nullptr) return;
    AS_CellIteratorObservable& c = selectTool::cell();
    c.SelectLevel(*level);
    if (const AS_CompositionOrder* order = c.GetCompositionOrder()) {
        const AS_ViewPosition at = order->GetViewPosition(AS_CellIterator::kGlobalViewKind, level->GetId());
        if (at.index >= 0) c.SetCurrentCell(c.GetCurrentFrame(), at.kind, at.index);
    }
}

void SP_CanvasSelectTool::OnPickHandle(std::int32_t handleId) {
    m_pickedHandle = handleId;
    NotifySelectionChanged();
}

void SP_CanvasSelectTool::OnPickCamera(AS_CameraLevelObj* camera) {
    m_pickedHandle = -1;
    SelectColumnOf(camera);
}

void SP_CanvasSelectTool::OnPickPeg(AS_DopeSheetLevelObj* peg) {
    m_pickedHandle = -1;
    SelectColumnOf(peg);
}

void SP_CanvasSelectTool::OnPickElement(AS_DopeSheetLevelObj* element) {
    if (element == nullptr) return;
    // In peg-only mode a click on an element stands for its parent peg. An element without a peg
    // clears the selection instead of being selected itself.
    if (GetSettings() != nullptr && GetSettings()->IsPegOnlyMode()) {
        const AS_CompositionOrder* order = selectTool::cell().GetCompositionOrder();
        AS_DopeSheetLevelObj* peg = order != nullptr ? order->GetParentPeg(element->GetId()) : nullptr;
        if (peg != nullptr)
            OnPickPeg(peg);
        else
            OnPickNothing();
        return;
    }
    m_pickedHandle = -1;
    SelectColumnOf(element);
}

void SP_CanvasSelectTool::OnPickFramePoint(AS_DopeSheetLevelObj* peg, std::int32_t frame) {
    // Only the position marker selects a frame point; any ordinary frame number falls back to
    // picking the peg as a whole.
    if (frame != selectTool::kFrameMarker) {
        OnPickPeg(peg);
        return;
    }
    m_pickedHandle = -1;
    if (peg == nullptr) return;
    AS_CellIteratorObservable& c = selectTool::cell();
    (void)c.PickPathPoint(*peg, selectTool::kFrameMarker);
    if (const AS_CompositionOrder* order = c.GetCompositionOrder()) {
        const AS_ViewPosition at = order->GetViewPosition(AS_CellIterator::kGlobalViewKind, peg->GetId());
        if (at.index >= 0) c.SetCurrentCell(c.GetCurrentFrame(), at.kind, at.index);
    }
}

void SP_CanvasSelectTool::OnPickSplinePoint(AS_DopeSheetLevelObj* peg, std::int32_t pointIndex) {
    m_pickedHandle = -1;
    if (peg != nullptr) {
        // The index is translated before it is used, so the selected path point and the handle
        // stored below agree. With a null peg nothing is selected, but the untranslated index
        // still becomes the handle.
        pointIndex = PathPointMeantAt(*peg, pointIndex);
        (void)selectTool::cell().SelectPathPoint(*peg, pointIndex);
    }
    OnPickHandle(pointIndex);
}

// This leaves the selection alone and only remembers the child. The child later goes to the peg
// command, adds the peg's own matrix to the drag space and prevents a depth drag; it is forgotten
// at the release that ends a command.
void SP_CanvasSelectTool::OnPickKeyFramePoint(AS_DopeSheetLevelObj* /*peg*/, AS_DopeSheetLevelObj* element) {
    m_pickedHandle = -1;
    m_pickedChildElement = element;
}

void SP_CanvasSelectTool::OnPickNothing() {
    m_pickedHandle = -1;
    selectTool::cell().ClearSelection();
}

// ---- Pointer.

std::unique_ptr<DC_InteractiveSelectCommand> SP_CanvasSelectTool::CreateDragCommand(const SP_ToolContext& ctx,
                                                                                    bool alt) {
    // The current level's kind chooses the command, and null means that there is nothing to drag.
    // For a peg the order of the tests counts: the frame marker comes first and has no path point
    // to pass, then a selected path point, and the whole peg is the last resort.
    AS_CellIteratorObservable& c = selectTool::cell();
    AS_DopeSheetLevelObj* level = c.GetCurrentLevel();
    if (level == nullptr) return nullptr;
    const bool motion = ctx.pickMode == SP_ToolContext::kMotionPickMode;
    switch (level->GetKind()) {
    case AS_DopeSheetLevelObj::kPeg:
        if (c.GetPickedPathPointIndex() == selectTool::kFrameMarker)
            return std::make_unique<DC_InteractiveSelectSplinePointCommand>(GetSettings(), nullptr);
        if (const C3DFunctionPoint* point = c.GetSelectedPathPoint())
            return std::make_unique<DC_InteractiveSelectSplinePointCommand>(GetSettings(), point);
        return std::make_unique<DC_InteractiveSelectPegCommand>(
            GetSettings(), alt, dynamic_cast<AS_BaseLevelElement*>(m_pickedChildElement));
    case AS_DopeSheetLevelObj::kCamera:
        // In motion pick mode, dragging a camera or an element edits a path point through its
        // child rather than the level's own position.
        if (motion) return std::make_unique<DC_InteractiveSelectSplinePointByChildCommand>(GetSettings());
        return std::make_unique<DC_InteractiveSelectCameraCommand>(GetSettings());
    default:
        if (dynamic_cast<AS_BaseLevelElement*>(level) == nullptr) return nullptr;
        if (motion) return std::make_unique<DC_InteractiveSelectSplinePointByChildCommand>(GetSettings());
        return std::make_unique<DC_InteractiveSelectElementCommand>(GetSettings());
    }
}

void SP_CanvasSelectTool::OnPointerPress(SP_ToolContext& ctx, PL_KeyModifiers buttons, UT_Point position,
                                         float /*pressure*/) {
    // The handle must be cleared before the pick, because the pick handlers fill it in and it is
    // passed to the new command further down. Otherwise a handle from an earlier press could be
    // taken for this one.
    m_pickedHandle = -1;
    // The manager tells the observers of the selection after the pick.
    if (ctx.manager != nullptr) ctx.manager->PickForTool(ctx, *this, position, true);
    AS_CellIteratorObservable& c = selectTool::cell();
    // A picked frame point other than the position marker can be selected but not dragged. A drag
    // also does not start for a drag-locked drawing or an empty selection.
    const bool otherFramePoint = selectTool::isFramePointSelected() && c.GetPickedPathPointIndex() != selectTool::kFrameMarker;
    if (!otherFramePoint && !AS_IsDragLockedDrawing(c.GetCurrentLevel()) && !c.IsSelectionEmpty()) {
        if (ctx.settings != nullptr) SetSettings(ctx.settings);
        m_command.reset();
        m_command = CreateDragCommand(ctx, buttons.IsAltDown());
        if (m_command != nullptr) {
            m_command->SetPickedPart(m_pickedHandle);
            m_command->Begin(ctx.project, c.GetCurrentLevel());
            m_pressPoint = position;
            // Alt is read here for the whole gesture; later drag events do not look at it again. A
            // picked child element rules out a depth drag even with Alt down.
            m_command->SetDepthDrag(buttons.IsAltDown() && m_pickedChildElement == nullptr);
        }
    }
    m_lastPoint = position;
    m_lastModifiers = buttons;
}

void SP_CanvasSelectTool::DragFieldOfView(SP_ToolContext& ctx, UT_Point q) {
    if (ctx.pickMode == SP_ToolContext::kMotionPickMode || ctx.graphicOps == nullptr) return;
    auto* command = dynamic_cast<DC_InteractiveSelectCameraCommand*>(m_command.get());
    auto* camera = dynamic_cast<AS_CameraLevelObj*>(selectTool::cell().GetCurrentLevel());
    if (command == nullptr || camera == nullptr) return;
    const std::int32_t frame = selectTool::currentFrame();
    // The drawable works out the angle under the model matrix of the camera's ancestors, so that
    // matrix is set just for this call and the saved one is put back before anything else draws.
    // The result is then clamped, so 5 degrees becomes 10 and 170 becomes 150.
    const VS_Matrix4 saved = ctx.graphicOps->GetModelMatrix();
    ctx.graphicOps->SetModelMatrix(selectTool::ancestors(camera, frame, kLevelMatrixPlacement));
    const CDopeSheetObj* scene = selectTool::cell().GetScene();
    const SP_CameraDrawingObj drawable(camera, scene != nullptr ? scene->GetCurrentCamera() : nullptr);
    const double fov = drawable.GetFovFromPointer(*ctx.graphicOps, frame, q.x);
    ctx.graphicOps->SetModelMatrix(saved);
    command->SetFieldOfView(std::clamp(fov, selectTool::kMinFieldOfView, selectTool::kMaxFieldOfView));
}

bool SP_CanvasSelectTool::ComputeDragPosition(SP_ToolContext& ctx, UT_Point q, bool shift, VS_Vec3& out) {
    const DC_InteractiveSelectCommand::Position& b = m_command->GetStartPosition();
    // The result is always built from the command's start position and the press point, never from
    // the previous drag event, so rounding does not pile up over a long drag. When false is
    // returned, the caller skips the move and the level keeps its last position.
    out = VS_Vec3{static_cast<float>(b[0]), static_cast<float>(b[1]), static_cast<float>(b[2])};
    if (ctx.graphicOps == nullptr) return false;
    AS_CellIteratorObservable& c = selectTool::cell();
    AS_DopeSheetLevelObj* level = c.GetCurrentLevel();
    const std::int32_t frame = selectTool::currentFrame();
    const std::int32_t mask = c.GetSelectedKinds();
    const bool depth = m_command->IsDepthDrag() && m_command->AllowsDepthDrag() &&
                       ctx.viewType == SP_ToolContext::kCameraView;
    if (depth) {
        // 30 units per pixel along the world's front-back axis, carried into the parent space.
        VS_Matrix4 inverse;
        if (!inverse.Invert(selectTool::ancestors(level, frame, kLevelMatrixWhole))) return false;
        const auto dy = static_cast<float>(q.y - m_pressPoint.y);
        // Transforming the origin as well and subtracting it removes the translation of the
        // inverse, leaving a pure direction. With identity ancestors, a drag that raises the
        // pointer's y by 10 pixels adds 300 to z; with rotated ancestors x and y may change too.
        const VS_Vec3 a = inverse.TransformPoint(VS_Vec3{});
        const VS_Vec3 d = inverse.TransformPoint(VS_Vec3{0.0f, 0.0f, dy}).Minus(a);
        out = out.Plus(d.ScaledBy(static_cast<float>(SP_CanvasSelectTool::kDepthUnitsPerPixel)));
        return true;
    }
    // Here p is used only to find the depth at which the pointer is projected, while m, the matrix
    // from the moved position's space to the world, also decides how the pointer's movement is
    // converted back.
    VS_Vec3 p = out;
    VS_Matrix4 m = VS_Matrix4::MakeIdentity();
    AS_PegLevelBase* side = AS_GetPegSide(level);
    switch (mask) {
    case 0: break;
    case AS_CellIterator::kDrawingBit:
    case AS_CellIterator::kMediaLinkBit:
        // The path position at this frame is added so that the depth is taken where the element is
        // shown. It does not enter the returned position, which still starts from b.
        if (side != nullptr) {
            C3DPoint path;
            (void)side->GetPosition(path, frame);
            p = p.Plus(VS_Vec3{static_cast<float>(path.x), static_cast<float>(path.y), static_cast<float>(path.z)});
        }
        m = selectTool::ancestors(level, frame, kLevelMatrixWhole);
        break;
    case AS_CellIterator::kPegBit:
        m = selectTool::ancestors(level, frame, kLevelMatrixWhole);
        // With a picked child, the peg's own matrix at the frame joins the ancestors, so the
        // pointer's movement is also taken back through the peg's own transform.
        if (m_pickedChildElement != nullptr && level != nullptr) {
            VS_Matrix4 own = VS_Matrix4::MakeIdentity();
            level->GetMatrixAtFrame(own, frame);
            m.SetProduct(own, m);
        }
        break;
    case AS_CellIterator::kCameraBit: m = selectTool::ancestors(level, frame, kLevelMatrixPlacement); break;
    case AS_CellIterator::kPathPointMask:
    case AS_CellIterator::kPickedPathPointMask:
        m = selectTool::ancestors(level, frame, kLevelMatrixWhole);
        // Path points lie inside the peg's offsets, so the offset matrix has to be part of the
        // conversion for a point to follow the pointer.
        if (side != nullptr) {
            VS_Matrix4 offsets = VS_Matrix4::MakeIdentity();
            side->GetOffsetMatrix(offsets);
            m.SetProduct(offsets, m);
        }
        break;
    default: m = selectTool::ancestors(level, frame, kLevelMatrixWhole); break;
    }
    VS_Matrix4 n;
    // A matrix that cannot be inverted, for example one with a zero scale, gives no way back from
    // the world, so the drag step is dropped.
    if (!n.Invert(m)) return false;
    const VS_Vec3 w = m.TransformPoint(p);
    VS_Vec3 z{0.0f, 0.0f, w.z};
    const CDopeSheetObj* scene = c.GetScene();
    if (mask == AS_CellIterator::kCameraBit && scene != nullptr && level != nullptr &&
        static_cast<const AS_DopeSheetLevelObj*>(scene->GetCurrentCamera()) == level)
        z.z = w.z - SP_CanvasSelectTool::kCameraFrameDistance;
    // Both pointer positions get this one depth, so they are projected onto the same plane. With
    // different depths, a perspective view would add movement that the pointer did not make.
    const float d = ctx.graphicOps->WorldToScreen3d(z).z;
    const VS_Vec3 a{static_cast<float>(m_pressPoint.x), static_cast<float>(m_pressPoint.y), d};
    VS_Vec3 cpt{static_cast<float>(q.x), static_cast<float>(q.y), d};
    // Snapping happens in screen coordinates before the projection, so the 15 degree steps are
    // those the user sees, not angles in the level's space.
    if (shift) cpt = SnapTo15Degrees(a, cpt);
    const VS_Vec3 wa = ctx.graphicOps->ScreenToWorld3d(a);
    const VS_Vec3 wc = ctx.graphicOps->ScreenToWorld3d(cpt);
    m_lineStart = wa;
    m_lineEnd = wc;
    const VS_Vec3 la = n.TransformPoint(wa);
    const VS_Vec3 lc = n.TransformPoint(wc);
    const std::int32_t v = ctx.viewType;
    // Only the difference between the two converted points is added, so grabbing a level off its
    // centre does not make it jump: with b[0] = 100, la.x = 20 and lc.x = 35, x becomes 115. Each
    // view skips the axis it looks along: z in the camera view, x in the side view, y in the top
    // view.
    if (v != SP_ToolContext::kCameraView) out.z = static_cast<float>(b[2] + (lc.z - la.z));
    if (v != SP_ToolContext::kSideView) out.x = static_cast<float>(b[0] + (lc.x - la.x));
    if (v != SP_ToolContext::kTopView) out.y = static_cast<float>(b[1] + (lc.y - la.y));
    return true;
}

void SP_CanvasSelectTool::OnPointerDrag(SP_ToolContext& ctx, PL_KeyModifiers buttons, const UT_Point* positions,
                                        const float* /*pressures*/, std::int32_t count) {
    if (positions == nullptr || count <= 0) return;
    // Only the newest position of a batch matters, since every step is measured from the press and
    // not from the step before.
    const UT_Point q = positions[count - 1];
    if (m_command != nullptr && m_command->IsActive()) {
        // Handle 0 of a selected camera changes its field of view. This branch leaves m_dragging
        // unset, so no constraint guide appears for it.
        if (selectTool::cell().GetSelectedKinds() == AS_CellIterator::kCameraBit && m_pickedHandle == 0) {
            DragFieldOfView(ctx, q);
        } else {
            m_dragging = true;
            VS_Vec3 position;
            if (ComputeDragPosition(ctx, q, buttons.IsShiftDown(), position)) {
                // The start position's doubles stand for the axes the view leaves alone.
                const DC_InteractiveSelectCommand::Position& b = m_command->GetStartPosition();
                const std::int32_t v = ctx.viewType;
                const bool depth = m_command->IsDepthDrag() && m_command->AllowsDepthDrag() &&
                                   v == SP_ToolContext::kCameraView;
                C3DPoint next(position.x, position.y, position.z);
                // A depth drag keeps all three computed axes, because its direction may lean once
                // it is carried into the parent space.
                if (!depth) {
                    if (v == SP_ToolContext::kCameraView) next.z = static_cast<float>(b[2]);
                    if (v == SP_ToolContext::kSideView) next.x = static_cast<float>(b[0]);
                    if (v == SP_ToolContext::kTopView) next.y = static_cast<float>(b[1]);
                }
                m_command->MoveTo(next);
            }
        }
        Repaint(ctx);
    }
    m_lastPoint = q;
    m_lastModifiers = buttons;
}

void SP_CanvasSelectTool::OnPointerRelease(SP_ToolContext& ctx, PL_KeyModifiers /*buttons*/, UT_Point /*position*/) {
    m_dragging = false;
    // The command is ended before it is destroyed, and the remembered child goes with it. A
    // release without a command skips this block but still goes on to the selection below.
    if (m_command != nullptr) {
        m_command->End(&ctx);
        m_command.reset();
        m_cursor = 1;
        m_pickedChildElement = nullptr;
    }
    // From here on, a frame point selection left by the pick is turned into something lasting: the
    // path point at the current frame if there is one, otherwise the whole level. Other selections
    // and motion pick mode keep what they have.
    if (ctx.pickMode == SP_ToolContext::kMotionPickMode || !selectTool::isFramePointSelected()) return;
    AS_CellIteratorObservable& c = selectTool::cell();
    AS_DopeSheetLevelObj* level = c.GetCurrentLevel();
    AS_PegLevelBase* side = AS_GetPegSide(level);
    if (side == nullptr) return;
    // Path points are looked up by frames counted from the peg's start: at frame 12 with a start
    // frame of 1, the search uses 11.
    const std::int32_t r = c.GetCurrentFrame() - side->GetStartFrame();
    const C3DFunction* path = side->GetMotionPath();
    const std::int16_t index = path != nullptr ? path->FindPointAtFrame(r) : -1;
    if (index >= 0)
        (void)c.SelectPathPoint(*level, index);
    else
        c.SelectLevel(*level);
    if (const AS_CompositionOrder* order = c.GetCompositionOrder()) {
        const AS_ViewPosition at = order->GetViewPosition(AS_CellIterator::kGlobalViewKind, level->GetId());
        if (at.index >= 0) c.SetCurrentCell(c.GetCurrentFrame(), at.kind, at.index);
    }
    // Setting the current cell keeps the mask; the point selection has to be made again.
    if (index >= 0) (void)c.SelectPathPoint(*level, index);
    NotifySelectionChanged();
}

// Cancelling takes the same path as a release, so the command is ended and dropped and a frame
// point selection is resolved in the same way.
void SP_CanvasSelectTool::CancelGesture(SP_ToolContext& ctx) { OnPointerRelease(ctx, m_lastModifiers, m_lastPoint); }

// ---- Nudge.

bool SP_CanvasSelectTool::OnKeyPress(SP_ToolContext& ctx, int key, bool /*autoRepeat*/) {
    // While a command exists, every key is reported as handled, so an arrow press cannot change
    // the level in the middle of a drag.
    if (m_command != nullptr) return true;
    if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down) return false;
    if (ctx.manager == nullptr || ctx.manager->GetActiveView() == nullptr || ctx.view == nullptr) return false;
    const double step = NudgeStep(IsShiftHeld(), ctx.view->GetZoomFactor());
    const VS_Vec3 d = MapArrowKey(ctx.viewType, key, step, IsAltHeld());
    AS_CellIteratorObservable& c = selectTool::cell();
    AS_DopeSheetLevelObj* level = c.GetCurrentLevel();
    if (level == nullptr || ctx.history == nullptr) return false;
    const std::int32_t scene = DC_InteractiveCommand::CurrentSceneNumber(ctx.project);
    // The mask must match one of these cases exactly; with any other selection the key is reported
    // as unhandled.
    switch (c.GetSelectedKinds()) {
    case AS_CellIterator::kDrawingBit:
    case AS_CellIterator::kMediaLinkBit: {
        auto* element = dynamic_cast<AS_BaseLevelElement*>(level);
        if (element == nullptr) return false;
        ElementUpdateData data;
        // The update carries absolute offsets, so the step is added to the present value on all
        // three axes; those the key does not move get zero. The autoRepeat flag is ignored, so
        // each repeat of a held key executes a further command.
        data.eastWest = element->GetOffsetX() + d.x;
        data.northSouth = element->GetOffsetY() + d.y;
        data.frontBack = element->GetOffsetZ() + d.z;
        DC_UpdateElementCommand command(ctx.project, level->GetId(), DC_ElementChange::kOffsets, data, UT_String(), scene);
        (void)ctx.history->Execute(command, DC_UpdateElementCommand::GetLabel(DC_ElementChange::kOffsets));
        return true;
    }
    case AS_CellIterator::kPegBit: {
        AS_PegLevelBase* peg = AS_GetPegSide(level);
        if (peg == nullptr) return false;
        PegUpdateData data;
        data.offsetEW = peg->GetOffsetX() + d.x;
        data.offsetNS = peg->GetOffsetY() + d.y;
        data.offsetFB = peg->GetOffsetZ() + d.z;
        DC_UpdatePegCommand command(ctx.project, level->GetId(), DC_PegChange::kOffsets, data, scene);
        (void)ctx.history->Execute(command, DC_UpdatePegCommand::GetLabel(DC_PegChange::kOffsets));
        return true;
    }
    case AS_CellIterator::kCameraBit: {
        auto* camera = dynamic_cast<AS_CameraLevelObj*>(level);
        if (camera == nullptr) return false;
        CameraUpdateData data;
        data.eastWest = camera->GetEastWest() + d.x;
        data.northSouth = camera->GetNorthSouth() + d.y;
        data.frontBack = camera->GetFrontBack() + d.z;
        DC_UpdateCameraCommand command(ctx.project, level->GetId(), DC_CameraChange::kPosition, data, UT_String(), scene);
        (void)ctx.history->Execute(command, DC_UpdateCameraCommand::GetLabel(DC_CameraChange::kPosition));
        return true;
    }
    case AS_CellIterator::kPathPointMask: {
        const C3DFunctionPoint* point = c.GetSelectedPathPoint();
        // The mask alone does not guarantee a point, so a null one leaves the key unhandled before
        // its coordinates are read.
        if (point == nullptr) return false;
        SplinePointData data;
        data.pointIndex = static_cast<std::int16_t>(c.GetSelectedPathPointIndex());
        data.position = C3DPoint(point->x + d.x, point->y + d.y, point->z + d.z);
        DC_UpdateSplinePointCommand command(ctx.project, level->GetId(), ToInt(DC_SplinePointProperty::kPosition), 0,
                                            data, {}, scene);
        (void)ctx.history->Execute(command, DC_UpdateSplinePointCommand::GetLabel(DC_SplinePointProperty::kPosition));
        return true;
    }
    default: return false;
    }
}

// ---- Overlay.

void SP_CanvasSelectTool::DrawOverlay(GR_GraphicOps& context) {
    // Shift is tested at the moment of drawing, so the guide comes and goes with the key during a
    // drag. A camera dragged in the camera view gets no guide.
    if (!m_dragging || !IsShiftHeld()) return;
    if (context.GetViewType() == SP_ToolContext::kCameraView &&
        selectTool::cell().GetSelectedKinds() == AS_CellIterator::kCameraBit)
        return;
    const VS_Matrix4 saved = context.GetModelMatrix();
    // The line ends were stored as world points by ComputeDragPosition, so they are drawn under an
    // identity model matrix. The saved matrix is restored for whatever is drawn next.
    context.SetModelMatrix(VS_Matrix4::MakeIdentity());
    DrawConstraintGuide(context, m_lineStart, m_lineEnd);
    context.SetModelMatrix(saved);
}
