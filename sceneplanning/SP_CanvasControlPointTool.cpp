// The motion tool. A click on a peg's motion path is found by walking the path's samples
// pairwise: each segment is projected to the screen, tried against the click rectangle (the
// pointer widened by kClickSlop pixels) through its own screen rectangle (widened by
// kSegmentSlop), and, when they meet, the click is projected onto the segment's direction; a
// fraction u in (0, 1] gives a candidate, the 3-D point and the path parameter interpolated
// at u. Of all candidates the one nearest to the eye of the view and in front of it wins. In
// the camera view the part of the path at or beyond the camera's depth plane is cut away
// first: a segment wholly behind it is skipped, one crossing it is shortened to the plane.
#include "sceneplanning/SP_CanvasControlPointTool.h"

#include "sceneplanning/SP_CanvasSelectTool.h"
#include "sceneplanning/SP_PickableLevelObj.h"
#include "sceneplanning/detail/sceneToolState.h"

#include "render/views/CSceneViewInterface.h"
#include "sceneplanning/SP_ScenePlanningToolManager.h"
#include "render/views/SP_SplinePointClip.h"

#include "commands/DC_Command.h"
#include "commands/DC_InteractiveCommand.h"
#include "commands/DC_InteractiveSelectSplinePointByChildCommand.h"
#include "commands/DC_SplineCommands.h"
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
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_PegLevelBase.h"
#include "scene/CDopeSheetObj.h"
#include "platform/PR_Preferences.h"
#include "platform/UT_Beep.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_ComplexCommand.h"
#include "platform/UT_LocalizedString.h"

#include <QtCore/Qt>

#include <algorithm>
#include <cmath>

namespace sp_motion_tool {

// The scene change the paste special announces.
constexpr std::int32_t kPastedPointCode = 29;
// Cursor ids of the tool.
constexpr int kArrowCursor = 1;
constexpr int kMoveCursor = 3;
constexpr int kDepthCursor = 9;
constexpr int kAddKeyFrameCursor = 49;
constexpr int kAddPointCursor = 50;

using sp_scene_tool::cell;
using sp_scene_tool::currentFrame;

// A null level, or one the matrix call leaves untouched, yields the identity, so DragChild can
// invert the result without a separate null test.
VS_Matrix4 levelMatrix(const AS_DopeSheetLevelObj* level, std::int32_t frame) {
    VS_Matrix4 out = VS_Matrix4::MakeIdentity();
    if (level != nullptr) AS_ComputeLevelMatrix(cell().GetCompositionOrder(), frame, level->GetId(), kLevelMatrixWhole, out, -1);
    return out;
}

VS_Vec3 toVec(const C3DPoint& p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}

VS_Vec3 lerp(const VS_Vec3& a, const VS_Vec3& b, float u) { return a.Plus(b.Minus(a).ScaledBy(u)); }

float dot(const VS_Vec3& a, const VS_Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The corners are rounded outward and then widened, so even a level or upright segment gets a
// rectangle with an area. With x values 10.2 and 14.7 and a slop of 1 the rectangle runs from 9 to
// 16; with both at 10 it runs from 9 to 11. IntersectRects refuses rectangles without width or
// height, so the slop must stay above zero.
UT_IntRect boundsOf(const VS_Vec3& a, const VS_Vec3& b, std::int32_t slop) {
    return {{static_cast<std::int32_t>(std::floor(std::min(a.x, b.x))) - slop,
             static_cast<std::int32_t>(std::floor(std::min(a.y, b.y))) - slop},
            {static_cast<std::int32_t>(std::ceil(std::max(a.x, b.x))) + slop,
             static_cast<std::int32_t>(std::ceil(std::max(a.y, b.y))) + slop}};
}

// The camera the scene is currently seen through cannot be dragged in its own view. OnPointerPress
// and GetCursorIdForPick both ask this, so the cursor and the press agree.
bool isCameraOfCameraView(const AS_DopeSheetLevelObj* level, std::int32_t viewType) {
    if (viewType != SP_ToolContext::kCameraView || level == nullptr) return false;
    const CDopeSheetObj* scene = cell().GetScene();
    return scene != nullptr && static_cast<const AS_DopeSheetLevelObj*>(scene->GetCurrentCamera()) == level;
}

AS_DopeSheetLevelObj* parentPeg(const AS_DopeSheetLevelObj* level) {
    const AS_CompositionOrder* order = cell().GetCompositionOrder();
    return order != nullptr && level != nullptr ? order->GetParentPeg(level->GetId()) : nullptr;
}

}  // namespace sp_motion_tool

namespace motionTool = sp_motion_tool;

SP_CanvasControlPointTool::SP_CanvasControlPointTool() : m_selectTool(std::make_unique<SP_CanvasSelectTool>()) {}

SP_CanvasControlPointTool::~SP_CanvasControlPointTool() = default;

bool SP_CanvasControlPointTool::IsShiftHeld() const { return PL_KeyModifiers(true).IsShiftDown(); }

bool SP_CanvasControlPointTool::IsAltHeld() const { return PL_KeyModifiers(true).IsAltDown(); }

// The private select tool has its own settings pointer, so it must be handed each change too, or
// it would go on working with the old one.
void SP_CanvasControlPointTool::SetSettings(SPO_SettingsMgr* settings) {
    SP_CanvasTool::SetSettings(settings);
    m_selectTool->SetSettings(settings);
}

template <class Call>
void SP_CanvasControlPointTool::WithSelectTool(SP_ToolContext& ctx, Call call) {
    // The context belongs to the caller, so its pick mode is only borrowed for the length of the
    // call. The old value is put back afterwards so that later picks through the same context are
    // not limited to pegs.
    const std::int32_t saved = ctx.pickMode;
    ctx.pickMode = SP_ToolContext::kMotionPickMode;
    call(*m_selectTool);
    ctx.pickMode = saved;
}

// ---- Geometry.

std::optional<UT_IntRect> SP_CanvasControlPointTool::IntersectRects(const UT_IntRect& a, const UT_IntRect& b) {
    const UT_IntRect r{{std::max(a.first.x, b.first.x), std::max(a.first.y, b.first.y)},
                       {std::min(a.second.x, b.second.x), std::min(a.second.y, b.second.y)}};
    // Both comparisons are strict, so rectangles that only touch do not meet: x ranges 0 to 4 and
    // 4 to 8 give left 4 and right 4, hence no intersection.
    if (r.first.x < r.second.x && r.first.y < r.second.y) return r;
    return std::nullopt;
}

std::optional<SP_CanvasControlPointTool::PathHit> SP_CanvasControlPointTool::HitPath(
    std::span<const C3DSample> samples, const VS_Matrix4& pathMatrix, const GR_GraphicOps& ops, UT_Point click,
    std::int32_t viewType, std::optional<float> clipDepth, const VS_Vec3& cameraEye) {
    // A click at (100, 50) gives the rectangle from (96, 46) to (104, 54).
    const UT_IntRect clickRect{{click.x - kClickSlop, click.y - kClickSlop}, {click.x + kClickSlop, click.y + kClickSlop}};
    // The passed eye is used only outside the top and side views, looking along negative z. The
    // other two views replace it with a far point on their own axis, so the later depth test ranks
    // hits by height in the top view and by x in the side view.
    VS_Vec3 eye = cameraEye;
    VS_Vec3 look{0.0f, 0.0f, -1.0f};
    if (viewType == SP_ToolContext::kTopView) {
        eye = {0.0f, kFarEye, 0.0f};
        look = {0.0f, -1.0f, 0.0f};
    } else if (viewType == SP_ToolContext::kSideView) {
        eye = {kFarEye, 0.0f, 0.0f};
        look = {-1.0f, 0.0f, 0.0f};
    }
    std::optional<PathHit> best;
    float bestDistance = 0.0f;
    const VS_Vec3 c{static_cast<float>(click.x), static_cast<float>(click.y), 0.0f};
    // Segment i joins samples i - 1 and i, so a path with fewer than two samples runs no pass and
    // gives no hit.
    for (std::size_t i = 1; i < samples.size(); ++i) {
        VS_Vec3 a = motionTool::toVec(samples[i - 1].position);
        VS_Vec3 b = motionTool::toVec(samples[i].position);
        double ta = samples[i - 1].frame;
        double tb = samples[i].frame;
        // The cut is made in path space and before the projection, so only the part in front of
        // the plane reaches the screen tests. A point lying exactly on the plane counts as behind.
        if (clipDepth) {
            const float d = *clipDepth;
            const bool aBehind = a.z >= d;
            const bool bBehind = b.z >= d;
            if (aBehind && bBehind) continue;
            if (aBehind != bBehind) {
                // Exactly one end is behind here, so the two z values differ and the division is
                // sound. With the plane at 10 and z running from 4 to 16, u is 0.5; frames 3 and 4
                // then give 3.5, and b with its frame moves to the cut. The frame has to move with
                // the point, or the interpolation at the click would return a wrong path
                // parameter.
                const float u = (d - a.z) / (b.z - a.z);
                const VS_Vec3 cut = motionTool::lerp(a, b, u);
                const double tc = ta + (tb - ta) * u;
                if (aBehind) {
                    a = cut;
                    ta = tc;
                } else {
                    b = cut;
                    tb = tc;
                }
            }
        }
        const VS_Vec3 sa = ops.WorldToScreen3d(pathMatrix.TransformPoint(a));
        const VS_Vec3 sb = ops.WorldToScreen3d(pathMatrix.TransformPoint(b));
        // This cheap test drops segments far from the pointer before any square root. It is also
        // the only limit on how far the click may lie to the side of a segment, because the
        // projection below measures only along it.
        if (!IntersectRects(motionTool::boundsOf(sa, sb, kSegmentSlop), clickRect)) continue;
        // Depth is left out, so the fraction is measured on the screen, where the click was made.
        const VS_Vec3 seg{sb.x - sa.x, sb.y - sa.y, 0.0f};
        const float length = std::sqrt(motionTool::dot(seg, seg));
        // Both ends can fall on the same screen point, for instance when a segment runs along the
        // line of sight. It then has no direction to project on and would cause a division by
        // zero. The negated form rejects a NaN length as well.
        if (!(length > 0.0f)) continue;
        const VS_Vec3 toClick{c.x - sa.x, c.y - sa.y, 0.0f};
        // Dividing twice by the length gives the fraction along the segment. From (0, 0) to (10,
        // 0) with the click at (4, 3), the dot product is 40 and u is 0.4; between frames 2 and 3
        // the hit gets the parameter 2.4.
        const float u = motionTool::dot(toClick, seg) / length / length;
        // Zero is left out and one is kept, so a click that projects exactly on a shared sample
        // counts for the segment ending there and not again for the one starting there.
        if (!(u > 0.0f && u <= 1.0f)) continue;
        PathHit hit{motionTool::lerp(a, b, u), ta + (tb - ta) * u};
        const VS_Vec3 world = pathMatrix.TransformPoint(hit.point);
        // This is the depth along the viewing direction, not the straight distance from the eye. A
        // negative value means the point lies behind the eye.
        const float along = motionTool::dot(world.Minus(eye), look);
        if (along < 0.0f) continue;
        // The comparison is strict, so of two hits at equal depth the one earlier on the path
        // stays.
        if (!best || along < bestDistance) {
            best = hit;
            bestDistance = along;
        }
    }
    return best;
}

// Fills m_pathMatrix from m_currentPeg at the current frame together with the peg's own offsets.
// It has to run after the pick has settled m_currentPeg and before PressOnPath, which hands the
// matrix to HitPath.
void SP_CanvasControlPointTool::ComputePathMatrices(const SP_ToolContext& /*ctx*/, const AS_PegLevelBase& peg) {
    VS_Matrix4 parents = VS_Matrix4::MakeIdentity();
    AS_ComputeCurrentLevelMatrix(parents, motionTool::currentFrame(), m_currentPeg);
    VS_Matrix4 offsets = VS_Matrix4::MakeIdentity();
    offsets.SetTranslation(static_cast<float>(peg.GetOffsetX()), static_cast<float>(peg.GetOffsetY()),
                           static_cast<float>(peg.GetOffsetZ()));
    m_pathMatrix.SetProduct(offsets, parents);
}

// ---- Suspension and activation.

void SP_CanvasControlPointTool::OnDeactivate() {
    AS_CellIteratorObservable& c = motionTool::cell();
    // Only a selection made up solely of a path point is changed: it falls back to the level that
    // owns the point. Any other selection outlives the change of tool.
    if (c.GetSelectedKinds() != AS_CellIterator::kPathPointMask) return;
    if (AS_DopeSheetLevelObj* level = c.GetCurrentLevel()) c.SelectLevel(*level);
    NotifySelectionChanged();
}

// The level is remembered by id, not by pointer, so a level that is gone by the time of OnResume
// is found missing by the lookup there. Without a current peg both values become -1 and OnResume
// has nothing to restore.
void SP_CanvasControlPointTool::OnSuspend() {
    AS_CellIteratorObservable& c = motionTool::cell();
    m_remembered = c.GetCurrentPegBase() != nullptr;
    m_rememberedLevelId = m_remembered ? c.GetCurrentLevelId() : -1;
    m_rememberedPoint = m_remembered ? c.GetSelectedPathPointIndex() : -1;
}

void SP_CanvasControlPointTool::OnResume() {
    AS_CellIteratorObservable& c = motionTool::cell();
    // A peg selected in the meantime takes precedence over the remembered one, so the memo is
    // dropped and the selection stays.
    if (!m_remembered || c.GetCurrentPegBase() != nullptr) {
        m_remembered = false;
        return;
    }
    const CDopeSheetObj* scene = c.GetScene();
    AS_DopeSheetLevelObj* level = scene != nullptr ? scene->GetLevel(m_rememberedLevelId) : nullptr;
    // The remembered level may have vanished or have no peg side any more; the selection is then
    // cleared. Otherwise the level is selected first and the point, if there was one, after it,
    // since selecting the level is what makes it current.
    if (level == nullptr || AS_GetPegSide(level) == nullptr) {
        c.ClearSelection();
    } else if (m_rememberedPoint < 0) {
        SelectColumnOf(level);
    } else {
        SelectColumnOf(level);
        (void)c.SelectPathPoint(*level, m_rememberedPoint);
    }
    m_remembered = false;
    NotifySelectionChanged();
}

// ---- Picks.

void SP_CanvasControlPointTool::SelectColumnOf(AS_DopeSheetLevelObj* level) {
    if (level == nullptr) return;
    AS_CellIteratorObservable& c = motionTool::cell();
    c.SelectLevel(*level);
    if (const AS_CompositionOrder* order = c.GetCompositionOrder()) {
        const AS_ViewPosition at = order->GetViewPosition(AS_CellIterator::kGlobalViewKind, level->GetId());
        // The current cell moves to the level's column while the frame stays. A level without a
        // place in the global view has a negative index and leaves the cell alone.
        if (at.index >= 0) c.SetCurrentCell(c.GetCurrentFrame(), at.kind, at.index);
    }
}

// Besides storing the handle this takes the current level as the current peg. Callers that pick a
// point must therefore change the selection first, as OnPickFramePoint and OnPickSplinePoint do.
void SP_CanvasControlPointTool::OnPickHandle(std::int32_t handleId) {
    m_currentPeg = motionTool::cell().GetCurrentLevel();
    m_handle = handleId;
}

// A camera is moved through its parent peg, so the peg is selected and the camera becomes the
// dragged child. A camera without a parent peg counts as a click on nothing, which clears the
// selection and ends the press.
void SP_CanvasControlPointTool::OnPickCamera(AS_CameraLevelObj* camera) {
    AS_DopeSheetLevelObj* peg = motionTool::parentPeg(camera);
    if (peg == nullptr) {
        OnPickNothing();
        return;
    }
    OnPickPeg(peg);
    m_pickedChild = camera;
}

void SP_CanvasControlPointTool::OnPickPeg(AS_DopeSheetLevelObj* peg) {
    m_currentPeg = peg;
    SelectColumnOf(peg);
}

void SP_CanvasControlPointTool::OnPickElement(AS_DopeSheetLevelObj* element) {
    if (element == nullptr) return;
    AS_CellIteratorObservable& c = motionTool::cell();
    AS_DopeSheetLevelObj* current = c.GetCurrentLevel();
    const AS_CompositionOrder* order = c.GetCompositionOrder();
    const std::int32_t currentAt = order != nullptr && current != nullptr ? order->FindLevelIndex(current->GetId()) : -1;
    const std::int32_t elementAt = order != nullptr ? order->FindLevelIndex(element->GetId()) : -1;
    // When the selected level has a peg side and stands above the clicked element, the selection
    // is kept and the element only becomes the handle for the drag. This lets the user select a
    // peg high in the hierarchy and drag it by a drawing below it; the base pick would change the
    // selection.
    if (!c.IsSelectionEmpty() && currentAt >= 0 && elementAt >= 0 && currentAt != elementAt &&
        AS_GetPegSide(current) != nullptr && order->IsAncestor(currentAt, elementAt)) {
        m_pickedChild = element;
        return;
    }
    SP_CanvasTool::OnPickElement(element);
    // The base pick may end with nothing selected, and then there is no path to edit, so no child
    // drag is set up.
    if (!c.IsSelectionEmpty()) m_pickedChild = element;
}

void SP_CanvasControlPointTool::OnPickFramePoint(AS_DopeSheetLevelObj* peg, std::int32_t frame) {
    AS_PegLevelBase* side = AS_GetPegSide(peg);
    if (side == nullptr) return;
    if (frame != kCurrentFrameMark) {
        OnPickPeg(peg);
        return;
    }
    const C3DFunction* path = side->GetMotionPath();
    // Path points count from the peg's start frame: at current frame 12 with a start frame of 5
    // the point at path frame 7 is looked for. A real control point found there is picked in place
    // of the mark, so it can be edited and deleted like the others.
    const std::int16_t index = path != nullptr ? path->FindPointAtFrame(motionTool::currentFrame() - side->GetStartFrame()) : -1;
    if (index >= 0) {
        OnPickSplinePoint(peg, index);
        return;
    }
    SelectColumnOf(peg);
    (void)motionTool::cell().PickPathPoint(*peg, kCurrentFrameMark);
    OnPickHandle(-1);
}

void SP_CanvasControlPointTool::OnPickSplinePoint(AS_DopeSheetLevelObj* peg, std::int32_t pointIndex) {
    if (peg != nullptr) {
        // The index is translated before use, so the selection and the handle stored by
        // OnPickHandle both name the same point.
        pointIndex = PathPointMeantAt(*peg, pointIndex);
        SelectColumnOf(peg);
        (void)motionTool::cell().SelectPathPoint(*peg, pointIndex);
    }
    OnPickHandle(pointIndex);
}

void SP_CanvasControlPointTool::OnPickNothing() {
    // OnPointerPress reads this flag right after its pick and stops there, so a click on empty
    // canvas never reaches the path test or the select tool.
    m_nothingPicked = true;
    motionTool::cell().ClearSelection();
    NotifySelectionChanged();
}

// ---- Cursors.

int SP_CanvasControlPointTool::GetCursorIdForPick(SP_ToolContext& ctx, SP_PickableObj* picked) {
    // The cursor queries that QueryCursorId may lead back to receive no context, so the view type
    // is kept here for GetCameraCursorId.
    m_viewType = ctx.viewType;
    if (picked == nullptr) {
        m_cursorId = motionTool::kArrowCursor;
        return m_cursorId;
    }
    if (auto* levelPick = dynamic_cast<SP_PickableLevelObj*>(picked)) {
        AS_DopeSheetLevelObj* level = levelPick->GetLevel();
        if (level != nullptr && level->GetKind() != AS_DopeSheetLevelObj::kPeg) {
            const bool pegOnly = GetSettings() != nullptr && GetSettings()->IsPegOnlyMode();
            // The arrow shows that a drag would have nothing to move: the level is the view's own
            // camera, or it has no parent peg and its own peg side is absent or ruled out by the
            // pegs-only setting.
            if (motionTool::isCameraOfCameraView(level, ctx.viewType) ||
                ((pegOnly || AS_GetPegSide(level) == nullptr) && motionTool::parentPeg(level) == nullptr)) {
                m_cursorId = motionTool::kArrowCursor;
                return m_cursorId;
            }
        }
    }
    m_cursorId = picked->QueryCursorId(this);
    return m_cursorId;
}

int SP_CanvasControlPointTool::GetCameraCursorId() {
    return IsAltHeld() && m_viewType == SP_ToolContext::kCameraView ? motionTool::kDepthCursor : motionTool::kMoveCursor;
}

int SP_CanvasControlPointTool::GetPegCursorId(std::int32_t /*part*/) {
    // Alt is tested before Shift, as in PressOnPath, so with both keys held the cursor announces
    // the key frame that the click would add.
    if (IsAltHeld()) return motionTool::kAddKeyFrameCursor;
    if (IsShiftHeld()) return motionTool::kAddPointCursor;
    return motionTool::kArrowCursor;
}

int SP_CanvasControlPointTool::GetElementCursorId(AS_DopeSheetLevelObj* /*element*/) {
    // During a drag the cursor follows the mode fixed at the press, so pressing or letting go of
    // Alt midway does not change it.
    if (m_childCommand != nullptr) return m_childCommand->IsDepthDrag() ? motionTool::kDepthCursor : motionTool::kMoveCursor;
    return GetCameraCursorId();
}

int SP_CanvasControlPointTool::GetFramePointCursorId(std::int32_t frame) {
    return frame == kCurrentFrameMark ? GetSplinePointCursorId(-1) : GetPegCursorId(0);
}

int SP_CanvasControlPointTool::GetSplinePointCursorId(std::int32_t /*pointIndex*/) { return GetCameraCursorId(); }

// ---- Pointer.

void SP_CanvasControlPointTool::OnPointerPress(SP_ToolContext& ctx, PL_KeyModifiers buttons, UT_Point position,
                                               float pressure) {
    // The state of the last press is reset before the pick, because the pick callbacks only set
    // these members. A leftover child or flag would otherwise steer this press.
    OnPickHandle(-1);
    m_nothingPicked = false;
    m_pickedChild = nullptr;
    if (ctx.manager != nullptr) ctx.manager->PickForTool(ctx, *this, position, true);
    // The view's own camera is no draggable child, but its parent peg stays picked, so the press
    // goes on as a press on that peg.
    if (m_pickedChild != nullptr && motionTool::isCameraOfCameraView(m_pickedChild, ctx.viewType)) m_pickedChild = nullptr;
    m_lastPosition = position;
    m_lastButtons = buttons;
    if (m_nothingPicked) return;
    AS_CellIteratorObservable& c = motionTool::cell();
    if (m_pickedChild != nullptr) {
        if (ctx.settings != nullptr) SetSettings(ctx.settings);
        m_childCommand = std::make_unique<DC_InteractiveSelectSplinePointByChildCommand>(GetSettings());
        // The part is set before Begin, and Alt is read once, here: whether the drag changes depth
        // is settled at the press and holds until the release.
        WithSelectTool(ctx, [&](SP_CanvasSelectTool&) {
            m_childCommand->SetPickedPart(m_handle);
            m_childCommand->Begin(ctx.project, m_pickedChild);
            m_childCommand->SetDepthDrag(buttons.IsAltDown());
        });
        m_pressPosition = position;
        return;
    }
    AS_PegLevelBase* peg = AS_GetPegSide(m_currentPeg);
    if (peg != nullptr) {
        m_view = ctx.view;
        m_viewType = ctx.viewType;
        ComputePathMatrices(ctx, *peg);
        if (c.GetPickedPathPointIndex() == kCurrentFrameMark) {
            // The mark of the current frame is dragged by the select tool.
        } else if (const C3DFunctionPoint* point = c.GetSelectedPathPoint()) {
            // Shift on a selected key frame jumps to its frame: start frame 5 and path frame 7
            // make 12 the current frame. The press still goes on to the select tool, so the point
            // can be dragged in the same gesture.
            if (buttons.IsShiftDown() && point->IsKeyFrame()) {
                c.SetCurrentFrame(peg->GetStartFrame() + static_cast<std::int32_t>(point->GetFrame()));
                c.NotifyObservers(nullptr, {AS_CellIteratorObserverData::kRefresh, -1});
            }
        } else {
            // The path is tried only when neither the current-frame mark nor a control point was
            // picked, so a click on an existing point never adds another beside it.
            if (PressOnPath(ctx, buttons, position, *peg)) return;
        }
    }
    WithSelectTool(ctx, [&](SP_CanvasSelectTool& tool) { tool.OnPointerPress(ctx, buttons, position, pressure); });
    m_lastPosition = position;
    m_lastButtons = buttons;
}

bool SP_CanvasControlPointTool::PressOnPath(SP_ToolContext& ctx, PL_KeyModifiers buttons, UT_Point position,
                                            AS_PegLevelBase& peg) {
    C3DFunction* path = peg.GetMotionPath();
    if (path == nullptr || ctx.graphicOps == nullptr) return false;
    // The samples are read straight from the curve below, so a changed path has to be rebuilt
    // first or the click would be tried against its old shape.
    if (path->IsDirty()) path->Rebuild(false);
    std::optional<float> clip;
    VS_Vec3 eye;
    if (ctx.viewType == SP_ToolContext::kCameraView) {
        const AS_CameraLevelObj* camera = ctx.view != nullptr ? ctx.view->GetCameraElement() : nullptr;
        if (camera != nullptr) {
            eye = {static_cast<float>(camera->GetEastWest()), static_cast<float>(camera->GetNorthSouth()),
                   static_cast<float>(camera->GetFrontBack())};
            // HitPath compares sample z values before the path matrix is applied, so the peg's
            // depth offset is taken off the camera depth: camera 12 and offset 2 put the plane at
            // 10.
            clip = static_cast<float>(camera->GetFrontBack() - peg.GetOffsetZ());
        } else {
            // Without a camera there is no plane to cut at, and the far eye ranks the hits by z
            // alone.
            eye = {0.0f, 0.0f, kFarEye};
        }
    }
    const std::optional<PathHit> hit = HitPath(path->GetSampledCurve().GetSamples(), m_pathMatrix, *ctx.graphicOps,
                                               position, ctx.viewType, clip, eye);
    if (!hit) return false;
    const bool alt = buttons.IsAltDown();
    double t = hit->t;
    if (alt) {
        // A key frame goes to the nearest whole frame, with halves rounded up: 6.4 becomes 6 and
        // 6.5 becomes 7. A point already on that frame is left as it is, and the beep uses up the
        // press.
        t = std::floor(t + 0.5);
        if (path->HasPointAtFrame(t)) {
            UT_Beep();
            return true;
        }
    } else if (!buttons.IsShiftDown()) {
        // A plain click on the path is used up without a change, so the select tool does not get
        // this press.
        return true;
    }
    // The path parameter is turned back into a scene frame: start frame 5 and parameter 2.4 give
    // 7.4. With Alt only the frame is rounded; the position stays where the path was clicked.
    AddControlPoint(ctx, peg, hit->point, peg.GetStartFrame() + t, alt);
    return true;
}

void SP_CanvasControlPointTool::AddControlPoint(SP_ToolContext& ctx, AS_PegLevelBase& peg, const VS_Vec3& point,
                                                double frame, bool keyFrame) {
    if (ctx.history == nullptr || m_currentPeg == nullptr) return;
    const PR_Preferences& preferences = PR_Preferences::Instance();
    DC_AddSplinePointCommand command(ctx.project, m_currentPeg->GetId(), C3DPoint(point.x, point.y, point.z), frame,
                                     preferences.GetCreateConstantKeyFrame(),
                                     DC_InteractiveCommand::CurrentSceneNumber(ctx.project), keyFrame,
                                     preferences.GetUseLinearSpline(), false);
    // The new point is selected only once the command has succeeded, because its index comes from
    // the command. If it fails, the selection is left untouched.
    if (!ctx.history->Execute(command, DC_AddSplinePointCommand::GetLabel())) return;
    if (command.GetNewPointIndex() >= 0 && AS_GetPegSide(m_currentPeg) == &peg) {
        SelectColumnOf(m_currentPeg);
        (void)motionTool::cell().SelectPathPoint(*m_currentPeg, command.GetNewPointIndex());
    }
    NotifySelectionChanged();
}

void SP_CanvasControlPointTool::DragChild(SP_ToolContext& ctx, UT_Point position, bool shift) {
    // Each move is worked out from the position at the press, not from the previous move, so
    // rounding does not build up and returning the pointer to its start restores the start
    // position.
    const DC_InteractiveSelectCommand::Position& s = m_childCommand->GetStartPosition();
    C3DPoint next(s[0], s[1], s[2]);
    const std::int32_t frame = motionTool::currentFrame();
    VS_Matrix4 m = motionTool::levelMatrix(m_pickedChild, frame);
    VS_Matrix4 inverse;
    // A matrix that cannot be inverted, for instance after a scale of zero, offers no way back
    // into the child's space, so the move is skipped.
    if (!inverse.Invert(m)) return;
    if (m_childCommand->IsDepthDrag() && ctx.viewType == SP_ToolContext::kCameraView) {
        const auto dz = static_cast<float>(position.y - m_pressPosition.y);
        // Subtracting the transformed origin removes the translation and leaves a pure direction.
        // With an identity matrix a drag of 10 pixels down gives 10, and the depth grows by 300
        // units.
        const VS_Vec3 v = inverse.TransformPoint(VS_Vec3{0.0f, 0.0f, dz}).Minus(inverse.TransformPoint(VS_Vec3{}));
        next.z = s[2] + kDepthUnitsPerPixel * v.z;
    } else if (ctx.graphicOps != nullptr) {
        m_inPlaneDrag = true;
        VS_Vec3 p{static_cast<float>(s[0]), static_cast<float>(s[1]), static_cast<float>(s[2])};
        if (AS_PegLevelBase* element = AS_GetPegSide(motionTool::cell().GetCurrentElement())) {
            C3DPoint at;
            (void)element->GetPosition(at, frame);
            p = p.Plus(motionTool::toVec(at));
        }
        // Both pointer positions are taken back to the world at the screen depth of the dragged
        // position, so the drag runs at that depth and not at an arbitrary one.
        const float depth = ctx.graphicOps->WorldToScreen3d(m.TransformPoint(p)).z;
        const VS_Vec3 a{static_cast<float>(m_pressPosition.x), static_cast<float>(m_pressPosition.y), depth};
        VS_Vec3 q{static_cast<float>(position.x), static_cast<float>(position.y), depth};
        if (shift) q = SnapTo15Degrees(a, q);
        m_pressWorld = ctx.graphicOps->ScreenToWorld3d(a);
        m_currentWorld = ctx.graphicOps->ScreenToWorld3d(q);
        const VS_Vec3 d = inverse.TransformPoint(m_currentWorld).Minus(inverse.TransformPoint(m_pressWorld));
        // The axis each view looks along keeps its starting value: the camera view moves x and y,
        // the top view x and z, the side view y and z.
        if (ctx.viewType != SP_ToolContext::kSideView) next.x = s[0] + d.x;
        if (ctx.viewType != SP_ToolContext::kTopView) next.y = s[1] + d.y;
        if (ctx.viewType != SP_ToolContext::kCameraView) next.z = s[2] + d.z;
    }
    m_childCommand->MoveTo(next);
    if (ctx.manager != nullptr)
        if (CSceneViewInterface* view = ctx.manager->GetActiveView()) view->UpdateWidget();
}

void SP_CanvasControlPointTool::OnPointerDrag(SP_ToolContext& ctx, PL_KeyModifiers buttons, const UT_Point* positions,
                                              const float* pressures, std::int32_t count) {
    if (positions == nullptr || count <= 0) return;
    // A batch may hold several positions. The child drag needs only the last, since its target is
    // absolute, while the select tool gets the whole batch.
    const UT_Point q = positions[count - 1];
    if (m_pickedChild != nullptr && m_childCommand != nullptr)
        DragChild(ctx, q, buttons.IsShiftDown());
    else
        WithSelectTool(ctx, [&](SP_CanvasSelectTool& tool) { tool.OnPointerDrag(ctx, buttons, positions, pressures, count); });
    m_lastPosition = q;
    m_lastButtons = buttons;
}

void SP_CanvasControlPointTool::OnPointerRelease(SP_ToolContext& ctx, PL_KeyModifiers buttons, UT_Point position) {
    m_inPlaneDrag = false;
    // A child drag never passed its press to the select tool, so the release must not reach it
    // either. Ending and resetting the command also makes IsBusy and the cursor queries see the
    // drag as over.
    if (m_childCommand != nullptr) {
        m_childCommand->End(&ctx);
        m_childCommand.reset();
        return;
    }
    WithSelectTool(ctx, [&](SP_CanvasSelectTool& tool) { tool.OnPointerRelease(ctx, buttons, position); });
    AS_CellIteratorObservable& c = motionTool::cell();
    AS_DopeSheetLevelObj* level = c.GetCurrentLevel();
    AS_PegLevelBase* peg = AS_GetPegSide(level);
    // After a drag of the current-frame mark the path may have a control point at that frame. If
    // so, it replaces the mark as the selection; otherwise the level alone is selected.
    if (c.GetSelectedKinds() != AS_CellIterator::kPickedPathPointMask || peg == nullptr) return;
    const C3DFunction* path = peg->GetMotionPath();
    const std::int16_t index = path != nullptr ? path->FindPointAtFrame(c.GetCurrentFrame() - peg->GetStartFrame()) : -1;
    SelectColumnOf(level);
    if (index >= 0) (void)c.SelectPathPoint(*level, index);
    NotifySelectionChanged();
}

// The gesture ends as a release would end it, with the position and buttons of the last press or
// drag, so no command is left open.
void SP_CanvasControlPointTool::CancelGesture(SP_ToolContext& ctx) { OnPointerRelease(ctx, m_lastButtons, m_lastPosition); }

bool SP_CanvasControlPointTool::IsBusy() { return m_childCommand != nullptr || m_selectTool->IsBusy(); }

// ---- Keys and overlay.

bool SP_CanvasControlPointTool::OnKeyPress(SP_ToolContext& ctx, int key, bool autoRepeat) {
    if (motionTool::cell().GetSelectedKinds() != AS_CellIterator::kPathPointMask) return false;
    // The key counts as used even when DeleteSelectedPoint declines, as it does for the first and
    // the last point, so it does not go on to another handler.
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        DeleteSelectedPoint(ctx, false);
        return true;
    }
    bool used = false;
    WithSelectTool(ctx, [&](SP_CanvasSelectTool& tool) { used = tool.OnKeyPress(ctx, key, autoRepeat); });
    return used;
}

void SP_CanvasControlPointTool::DrawOverlay(GR_GraphicOps& context) {
    if (!m_inPlaneDrag || !IsShiftHeld()) return;
    // The guide's ends are already world positions, so the model matrix must be the identity while
    // it is drawn. The old one is restored for whatever is drawn next.
    const VS_Matrix4 saved = context.GetModelMatrix();
    context.SetModelMatrix(VS_Matrix4::MakeIdentity());
    DrawConstraintGuide(context, m_pressWorld, m_currentWorld);
    context.SetModelMatrix(saved);
}

// ---- Deleting and pasting.

void SP_CanvasControlPointTool::DeleteSelectedPoint(SP_ToolContext& ctx, bool asCut) {
    AS_CellIteratorObservable& c = motionTool::cell();
    AS_DopeSheetLevelObj* level = c.GetCurrentLevel();
    AS_PegLevelBase* peg = c.GetCurrentPegBase();
    const C3DFunction* path = peg != nullptr ? peg->GetMotionPath() : nullptr;
    const std::int32_t index = c.GetSelectedPathPointIndex();
    if (path == nullptr || level == nullptr || ctx.history == nullptr) return;
    // With four points only indices 1 and 2 pass. The test also stops the negative index of a
    // missing selection.
    if (index <= 0 || index >= static_cast<std::int32_t>(path->GetPoints().size()) - 1) return;
    DC_DeleteSplinePointCommand command(ctx.project, level->GetId(), static_cast<std::int16_t>(index),
                                        DC_InteractiveCommand::CurrentSceneNumber(ctx.project), false);
    // The selection is moved off the point before it is deleted, so it never names a point that is
    // gone. Afterwards the same index names the next point: deleting 1 of 0 to 3 selects the
    // former 2. That index stays valid because the last point cannot be deleted.
    c.SelectLevel(*level);
    const UT_String label =
        asCut ? UT_GetLocalizedString("IDS_SPT_CUT_POINT", "SPT_Strings") : DC_DeleteSplinePointCommand::GetLabel();
    (void)ctx.history->Execute(command, label);
    (void)c.SelectPathPoint(*level, index);
    NotifySelectionChanged();
}

void SP_CanvasControlPointTool::GetPasteSpecialDefaults(PasteOptions& options) {
    options.fill(false);
    options[0] = options[1] = options[2] = true;
}

bool SP_CanvasControlPointTool::CanPaste() {
    const AS_CellIteratorObservable& c = motionTool::cell();
    return c.GetSelectedKinds() == AS_CellIterator::kPathPointMask && c.GetCurrentPegBase() != nullptr;
}

bool SP_CanvasControlPointTool::PasteSpecial(SP_ToolContext& ctx, std::span<const std::byte> record,
                                             const PasteOptions& options, bool fromDialog) {
    AS_CellIteratorObservable& c = motionTool::cell();
    AS_DopeSheetLevelObj* level = c.GetCurrentLevel();
    const std::int32_t index = c.GetSelectedPathPointIndex();
    SP_ScenePlanningToolManager* manager = GetManager(ctx);
    const std::optional<SP_SplinePointClip> clip = SP_SplinePointClip::FromBytes(record);
    // Everything is checked before the first paste call, so a record that cannot be read or a
    // missing selection leaves the scene unchanged.
    if (level == nullptr || c.GetCurrentPegBase() == nullptr || index < 0 || manager == nullptr || !clip) return false;
    PasteOptions used = options;
    // The group exists only for a paste from the dialog, where it gathers all parts into one undo
    // step. A direct paste leaves it null, forces the first three options on and pastes the
    // position part alone.
    std::unique_ptr<UT_ComplexCommand> group;
    if (fromDialog)
        group = std::make_unique<UT_ComplexCommand>();
    else
        used[0] = used[1] = used[2] = true;
    manager->PastePositionPart(group.get(), *clip, used, *level, index);
    if (group != nullptr) {
        manager->PasteCurveParametersPart(group.get(), *clip, used, *level, index);
        manager->PastePivotPart(group.get(), *clip, used, *level, index);
        manager->PasteRotationPart(group.get(), *clip, used, *level, index);
        manager->PasteScalePart(group.get(), *clip, used, *level, index);
        if (ctx.history != nullptr)
            (void)ctx.history->Execute(*group, UT_GetLocalizedString("IDS_SPT_PASTE_SPECIAL_COMMAND", "SPT_Strings"));
    }
    // The change is announced last, after the group has been executed, so listeners find the
    // pasted values in place.
    DC_BroadcastTransformChange(ctx.project, motionTool::kPastedPointCode, dynamic_cast<CPersistentObjBase*>(level));
    return true;
}
