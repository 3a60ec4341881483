/*
 * Moves, rotates, scales, skews and flips the selected levels, and draws the box and handles used
 * for it. A press runs the manager's pick, whose callbacks set the handle, the selection and the
 * permission to transform; the press then starts a transform command, a camera command, a pivot
 * drag or a rubber band. Each drag step turns the pressed and current world points into one matrix
 * for the command to preview, and the release commits it. Arrow keys use the same command from the
 * first key press to a key release, so only one such gesture can run at a time.
 */
#include "sceneplanning/SP_CanvasTransformTool.h"

#include "sceneplanning/SP_PickableHandle.h"
#include "sceneplanning/detail/sceneToolState.h"

#include "render/views/CSceneViewInterface.h"
#include "sceneplanning/SP_ScenePlanningToolManager.h"
#include "render/views/VS_OverlayShapes.h"

#include "commands/DC_InteractiveDynamicTransformCommand.h"
#include "commands/DC_InteractiveSelectCameraCommand.h"
#include "commands/DC_InteractiveStaticTransformCommand.h"
#include "commands/SPO_SettingsMgr.h"
#include "commands/SP_ToolContext.h"
#include "scene/AS_BaseLevelElement.h"
#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_PegLevelBase.h"
#include "scene/CDopeSheetObj.h"
#include "scene/SP_CameraDrawingObj.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_PickingColorTransform.h"
#include "canvas/VL_View.h"
#include "canvas/VS_Canvas.h"
#include "platform/UT_Config.h"

#include <QtCore/Qt>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace sp_transform_tool {

// Below this distance from the centre a rotation or scale drag does nothing.
constexpr double kDegenerateDistance = 1e-15;
// Shift snaps a rotation down to a multiple of this, in degrees.
constexpr double kRotationSnapDegrees = 15.0;
// A rubber band counts as dragged once the pointer left this circle (pixels).
constexpr double kRubberBandRadius = 3.0;
// The camera's frame lies this far in front of it.
constexpr float kCameraFrameDistance = 4000.0f;
// Nudge steps: the distance in screen pixels at zoom 1, with and without Shift.
constexpr double kNudgePixels = 50.0;
constexpr double kNudgeFine = 0.1;
constexpr double kNudgeCoarse = 1.0;
// Handles: side of the squares, the knob's distance from the box and its dot, in pixels.
constexpr std::int32_t kHandlePixels = 8;
constexpr double kKnobPixels = 40.0;
// Only the direction of this step along x matters: DrawBox normalises it and takes the length from
// kKnobPixels.
constexpr float kKnobDirection = 20.0f;
// The pivot mark (0xFF2400) and its size.
constexpr CM_ColorRGBA kPivotColor{255, 36, 0, 255};
constexpr std::int32_t kPivotPixels = 5;
constexpr CM_ColorRGBA kBlack{0, 0, 0, 255};
constexpr CM_ColorRGBA kWhite{255, 255, 255, 255};
// The rubber band: a white line under a black one.
constexpr float kBandOuterWidth = 3.0f;
constexpr float kBandInnerWidth = 1.0f;

// Selected-level kinds.
constexpr std::int32_t kCameraMask = AS_CellIterator::kCameraBit;
constexpr std::int32_t kEffectMask = AS_CellIterator::kEffectBit;

using sp_scene_tool::cell;
using sp_scene_tool::currentFrame;

// CanTransformSelection uses this to refuse a selection that mixes these kinds with others.
bool isDrawingLike(std::int32_t kind) {
    return kind == AS_DopeSheetLevelObj::kVectorDrawing || kind == AS_DopeSheetLevelObj::kBitmapDrawing ||
           kind == AS_DopeSheetLevelObj::kMediaLink;
}

bool isElement(const AS_DopeSheetLevelObj& level) { return dynamic_cast<const AS_BaseLevelElement*>(&level) != nullptr; }

// The levels at the selected columns, in the selection's order.
std::vector<AS_DopeSheetLevelObj*> selectedLevels() {
    std::vector<AS_DopeSheetLevelObj*> levels;
    const AS_CellIteratorObservable& c = cell();
    const AS_CompositionOrder* order = c.GetCompositionOrder();
    if (order == nullptr) return levels;
    // A column for which the order gives no level is dropped, so the result can be shorter than
    // the selection.
    for (const std::int32_t column : c.GetSelection().GetColumns())
        if (AS_DopeSheetLevelObj* level = order->GetViewLevel(AS_ViewPosition{c.GetSelectionViewKind(), column}))
            levels.push_back(level);
    return levels;
}

// The own matrix of the level followed by its parents', at the frame.
VS_Matrix4 levelToWorld(const AS_DopeSheetLevelObj& level, std::int32_t frame) {
    VS_Matrix4 own = VS_Matrix4::MakeIdentity();
    level.GetMatrixAtFrame(own, frame);
    VS_Matrix4 parents = VS_Matrix4::MakeIdentity();
    AS_ComputeCurrentLevelMatrix(parents, frame, &level);
    VS_Matrix4 out;
    // The first factor of SetProduct is applied first, so a local point goes through the level's
    // own matrix and then through its parents'.
    out.SetProduct(own, parents);
    return out;
}

// Whether a selected peg or drop-shadow effect lies above the level.
bool hasSelectedAncestor(const AS_CompositionOrder& order, const AS_DopeSheetLevelObj& level) {
    const AS_CellIteratorObservable& c = cell();
    // The walk starts at the parent, so the level's own selection does not count, and it ends at
    // the first negative index, above the topmost ancestor.
    for (std::int32_t index = order.GetParentIndexOfLevel(level.GetId()); index >= 0;
         index = order.GetParentIndex(index)) {
        const AS_DopeSheetLevelObj* parent = order.GetLevelAt(index);
        if (parent != nullptr && c.IsLevelSelected(parent->GetId())) return true;
    }
    return false;
}

// Translation to c after m after translation by -c.
VS_Matrix4 aboutCentre(const VS_Vec3& c, const VS_Matrix4& m) {
    // The centre stays fixed. With c.x = 10 and a scale of 2 in x, a point at 12 goes to 2, then
    // 4, then 14, while 10 goes to 0 and back to 10.
    VS_Matrix4 out;
    out.SetTranslation(-c.x, -c.y, -c.z);
    out.SetProduct(out, m);
    out.Translate(c);
    return out;
}

VS_Vec3 normalised(const VS_Vec3& v) {
    const float length = v.Length();
    // A zero vector stays zero instead of being divided by its length; a rotation that was pressed
    // exactly on the centre then comes out as angle 0.
    return length > 0.0f ? v.DividedBy(length) : VS_Vec3{};
}

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

}  // namespace sp_transform_tool

namespace transformTool = sp_transform_tool;

// The variant is fixed for the life of the tool and also decides whether cameras and effects can
// be picked. The command is created once and reused by each gesture, so the other methods call it
// without a null check.
SP_CanvasTransformTool::SP_CanvasTransformTool(bool staticVariant) : m_static(staticVariant) {
    if (staticVariant)
        m_transformCommand = std::make_unique<DC_InteractiveStaticTransformCommand>();
    else
        m_transformCommand = std::make_unique<DC_InteractiveDynamicTransformCommand>();
}

SP_CanvasTransformTool::~SP_CanvasTransformTool() = default;

// ---- Drag maths.

void SP_CanvasTransformTool::ComputeScaleFactors(std::int32_t handle, const VS_Vec3& c, const VS_Vec3& p,
                                                 const VS_Vec3& q, bool shift, double& sx, double& sy) {
    // Both factors start at 1, so an early return, or a handle that scales one axis, leaves the
    // rest at its size.
    sx = 1.0;
    sy = 1.0;
    if (q.Minus(c).Length() <= transformTool::kDegenerateDistance) return;
    const auto factor = [](double now, double then) {
        if (then == 0.0) return 1.0;  // the press lies on the centre's line: that axis keeps its size
        // The factor is the ratio of the distances from the centre now and at the press. With the
        // centre at 0 and the press at 50, a pointer at 75 gives 1.5 and one at -50 gives -1, a
        // mirror image.
        const double f = now / then;
        // A factor close to zero, of either sign, is replaced by the positive minimum, so the
        // level is not flattened to nothing.
        return std::abs(f) < kMinScaleFactor ? kMinScaleFactor : f;
    };
    const double fx = factor(static_cast<double>(q.x) - c.x, static_cast<double>(p.x) - c.x);
    const double fy = factor(static_cast<double>(q.y) - c.y, static_cast<double>(p.y) - c.y);
    switch (handle) {
    case kScaleYHandle: sy = fy; return;
    case kScaleXHandle: sx = fx; return;
    case kScaleCornerHandle:
    case kScaleOtherCornerHandle:
        sx = fx;
        sy = fy;
        if (shift) {
            // Shift gives both axes the larger magnitude while each keeps its own sign: 1.5 and
            // -0.8 become 1.5 and -1.5.
            const double larger = std::max(std::abs(sx), std::abs(sy));
            sx = std::copysign(larger, sx);
            sy = std::copysign(larger, sy);
        }
        return;
    default: return;
    }
}

VS_Matrix4 SP_CanvasTransformTool::ComputeDragMatrix(std::int32_t handle, const VS_Vec3& c, const VS_Vec3& p,
                                                     const VS_Vec3& q, bool shift, double* rotationDegrees) {
    // c is the centre, p the pressed point and q the current one, all in world space. The angle is
    // cleared before the switch, so a gesture other than a rotation reports 0.
    if (rotationDegrees != nullptr) *rotationDegrees = 0.0;
    VS_Matrix4 m = VS_Matrix4::MakeIdentity();
    switch (handle) {
    // A plain move needs no centre; it also carries any difference in depth between the two
    // points.
    case kNoHandle: m.SetTranslationVec(q.Minus(p)); return m;
    case kRotateHandle: {
        double a = 0.0;
        if (q.Minus(c).Length() > transformTool::kDegenerateDistance) {
            const VS_Vec3 u = transformTool::normalised(q.Minus(c));
            const VS_Vec3 v = transformTool::normalised(p.Minus(c));
            // The angle runs from the current direction to the pressed one, so dragging from +x to
            // +y gives -90 degrees. The matrix and the reported angle share this sign, which is
            // why DrawBox negates the angle when it turns the handles.
            a = std::atan2(static_cast<double>(u.Cross(v).z), static_cast<double>(u.Dot(v)));
            // The floor goes towards minus infinity, not to the nearest step: 29 degrees becomes
            // 15, and -10 becomes -15.
            if (shift) a = transformTool::radians(std::floor(a * 180.0 / std::numbers::pi / transformTool::kRotationSnapDegrees) *
                                       transformTool::kRotationSnapDegrees);
        }
        // Reported after snapping, so the handles turn by the same angle as the levels.
        if (rotationDegrees != nullptr) *rotationDegrees = a * 180.0 / std::numbers::pi;
        VS_Matrix4 r;
        r.SetRotationZ(static_cast<float>(a));
        return transformTool::aboutCentre(c, r);
    }
    case kScaleYHandle:
    case kScaleXHandle:
    case kScaleCornerHandle:
    case kScaleOtherCornerHandle: {
        double sx = 1.0;
        double sy = 1.0;
        ComputeScaleFactors(handle, c, p, q, shift, sx, sy);
        VS_Matrix4 s;
        s.SetScale(static_cast<float>(sx), static_cast<float>(sy), 1.0f);
        return transformTool::aboutCentre(c, s);
    }
    case kSkewXHandle:
    case kSkewYHandle: {
        const bool alongX = handle == kSkewXHandle;
        // b is the foot of the pressed point on the centre's line. The pointer is then held to a
        // slide parallel to that line, so the vector from b to it gives both the lean and the
        // stretch of the skewed axis.
        const VS_Vec3 b = alongX ? VS_Vec3{p.x, c.y, c.z} : VS_Vec3{c.x, p.y, c.z};
        VS_Vec3 current = q;
        if (alongX)
            current.y = p.y;
        else
            current.x = p.x;
        VS_Vec3 w = current.Minus(b);
        // A press below or left of the centre is turned round, so both sides measure the lean from
        // the positive axis. Without it, an unmoved press below the centre would read as 180
        // degrees instead of 0.
        if (alongX ? c.y > p.y : c.x > p.x) w = w.Negated();
        const float reach = p.Minus(b).Length();
        // A press on the centre's line gives no axis to lean and would make the division by reach
        // fail; the drag then does nothing.
        if (w.Length() == 0.0f || reach == 0.0f) return m;
        const VS_Vec3 n = transformTool::normalised(w);
        // acos yields 0 to 180 degrees without a side, so the sign comes from w afterwards. With
        // the centre at (0, 0), a press at (0, 10) and the pointer at x = 10, w is (10, 10), f is
        // 45 degrees and h is 1.414.
        double f = std::acos(std::clamp(static_cast<double>(alongX ? n.y : n.x), -1.0, 1.0));
        if (alongX ? w.x < 0.0f : w.y < 0.0f) f = -f;
        const double h = w.Length() / reach;
        VS_Matrix4 step;
        if (alongX) {
            step.SetScale(1.0f, static_cast<float>(h), 1.0f);
            step.SkewX(static_cast<float>(f));
        } else {
            step.SetScale(static_cast<float>(h), 1.0f, 1.0f);
            step.SkewY(static_cast<float>(f));
        }
        return transformTool::aboutCentre(c, step);
    }
    // The pivot and field-of-view handles have no matrix of their own and get the identity; the
    // drag handler treats them separately.
    default: return m;
    }
}

int SP_CanvasTransformTool::GetHandleCursor(std::int32_t handle, bool staticVariant) noexcept {
    switch (handle) {
    case kFieldOfViewHandle: return staticVariant ? 7 : 1;
    case kPivotHandle: return 3;
    case kRotateHandle: return 5;
    case kScaleYHandle:
    case kSkewYHandle: return 57;
    case kScaleXHandle:
    case kSkewXHandle: return 51;
    case kScaleCornerHandle: return 54;
    case kScaleOtherCornerHandle: return 60;
    // Anything without a cursor of its own gets 1, the arrow that the base class also returns.
    default: return 1;
    }
}

VS_Vec3 SP_CanvasTransformTool::GetNudgeOffset(std::int32_t viewType, int key, bool shift, bool alt, double zoom) {
    // A zero or negative zoom would divide by zero or reverse the direction, so it counts as 1.
    if (zoom <= 0.0) zoom = 1.0;
    // Dividing by the zoom keeps the step the same size on screen. At zoom 1 a step is 5 units, or
    // 50 with Shift; at zoom 2 it is 2.5 or 25.
    const auto step = static_cast<float>((shift ? transformTool::kNudgeCoarse : transformTool::kNudgeFine) * transformTool::kNudgePixels / zoom);
    VS_Vec3 offset;
    switch (viewType) {
    // In the side view the horizontal arrows run along the depth and the vertical ones along y.
    case SP_ToolContext::kSideView:
        if (key == Qt::Key_Up) offset.y = step;
        if (key == Qt::Key_Down) offset.y = -step;
        if (key == Qt::Key_Right) offset.z = -step;
        if (key == Qt::Key_Left) offset.z = step;
        break;
    case SP_ToolContext::kTopView:
        if (key == Qt::Key_Up) offset.z = -step;
        if (key == Qt::Key_Down) offset.z = step;
        if (key == Qt::Key_Right) offset.x = step;
        if (key == Qt::Key_Left) offset.x = -step;
        break;
    default:
        // Alt turns the vertical arrows into depth steps, with the same signs as in the top view:
        // Alt and Up give z = -step.
        if (key == Qt::Key_Up) (alt ? offset.z : offset.y) = alt ? -step : step;
        if (key == Qt::Key_Down) (alt ? offset.z : offset.y) = alt ? step : -step;
        if (key == Qt::Key_Right) offset.x = step;
        if (key == Qt::Key_Left) offset.x = -step;
        break;
    }
    return offset;
}

// ---- Modifiers and configuration.

bool SP_CanvasTransformTool::IsShiftHeld() const { return PL_KeyModifiers(true).IsShiftDown(); }

bool SP_CanvasTransformTool::IsAltHeld() const { return PL_KeyModifiers(true).IsAltDown(); }

// Off when the flag is not configured. It governs the rubber band as well as adding to the
// selection with Shift.
bool SP_CanvasTransformTool::IsRectangleSelectionOn() const {
    return UT_Config::FlagOr(kRectangleSelectionFlag, false);
}

bool SP_CanvasTransformTool::IsPegOnly() const { return GetSettings() != nullptr && GetSettings()->IsPegOnlyMode(); }

// ---- Whether levels can be transformed.

bool SP_CanvasTransformTool::CanTransformLevel(AS_DopeSheetLevelObj& level, bool addMode) const {
    // First the level's own kind and ancestors are checked, then, in add mode, how it would fit
    // with the levels already selected. Nothing can be transformed without a composition order.
    const AS_CompositionOrder* order = transformTool::cell().GetCompositionOrder();
    if (order == nullptr) return false;
    // Adding exists only together with rectangle selection; with that off, the checks against the
    // selection are skipped.
    addMode = addMode && IsRectangleSelectionOn();
    const bool ancestorSelected = transformTool::hasSelectedAncestor(*order, level);
    // A level below a selected one already moves with it, so it is normally refused. A selection
    // made up of effects alone is the exception.
    const bool maskAllowsAncestors = transformTool::cell().GetSelectedKinds() == transformTool::kEffectMask;
    AS_DopeSheetLevelObj* candidate = &level;
    switch (level.GetKind()) {
    case AS_DopeSheetLevelObj::kPeg:
        if (ancestorSelected && !maskAllowsAncestors) return false;
        break;
    case AS_DopeSheetLevelObj::kCamera: return m_static;
    default:
        if (!transformTool::isElement(level)) return false;
        if (ancestorSelected && !maskAllowsAncestors) return false;
        if (IsPegOnly()) {
            // In peg-only mode a selected ancestor rules the element out even when the effect
            // exception above applies, and so does a lock on the element.
            if (ancestorSelected || level.IsLocked()) return false;
            // From here on the peg is the candidate, so the checks below compare the peg, not the
            // element, with the selection.
            candidate = order->GetParentPeg(level.GetId());
            if (candidate == nullptr) return false;
        }
        break;
    }
    if (!addMode) return true;
    const AS_PegLevelBase* candidatePeg = AS_GetPegSide(candidate);
    for (AS_DopeSheetLevelObj* selected : transformTool::selectedLevels()) {
        if (selected == candidate) continue;
        const std::int32_t a = order->FindLevelIndex(selected->GetId());
        const std::int32_t b = order->FindLevelIndex(candidate->GetId());
        // Ancestry is tested both ways, because the new level may lie above or below a selected
        // one. A level missing from the order has a negative index and skips this test.
        if (a >= 0 && b >= 0 && (order->IsAncestor(a, b) || order->IsAncestor(b, a))) return false;
        const AS_PegLevelBase* selectedPeg = AS_GetPegSide(selected);
        // Two peg levels that stand for the same shared peg may not be selected together.
        if (candidatePeg != nullptr && selectedPeg != nullptr && candidate->GetKind() == AS_DopeSheetLevelObj::kPeg &&
            selected->GetKind() == AS_DopeSheetLevelObj::kPeg && candidatePeg->GetSharedPeg() == selectedPeg->GetSharedPeg())
            return false;
    }
    return true;
}

bool SP_CanvasTransformTool::CanTransformSelection() const {
    const std::vector<AS_DopeSheetLevelObj*> levels = transformTool::selectedLevels();
    bool drawingLike = false;
    bool other = false;
    // An empty selection passes, so callers that need something to transform must test for
    // emptiness themselves, as OnKeyPress and DrawOverlay do.
    for (AS_DopeSheetLevelObj* level : levels) {
        if (level->GetKind() == AS_DopeSheetLevelObj::kEffect) return false;
        // The levels are already selected, so there is nothing to add and the pairwise checks are
        // left out.
        if (!CanTransformLevel(*level, false)) return false;
        (transformTool::isDrawingLike(level->GetKind()) ? drawingLike : other) = true;
    }
    // Two drawings pass, and so do two pegs, but a drawing together with a peg does not.
    return !(drawingLike && other);
}

// ---- Pivot, centre and box.

void SP_CanvasTransformTool::RecomputePivot(bool resetOffset) {
    // The pivot is kept in the current level's own space; GetCurrentCentre maps it to the world.
    // If the current level is neither an element nor a peg, or there is none, the stored pivot
    // stays as it was.
    AS_DopeSheetLevelObj* level = transformTool::cell().GetCurrentLevel();
    const std::int32_t frame = transformTool::currentFrame();
    if (auto* element = dynamic_cast<AS_BaseLevelElement*>(level)) {
        const auto& pivot = element->GetRotationPivot();
        m_pivot = VS_Vec3{pivot[0], pivot[1], pivot[2]};
    } else if (AS_PegLevelBase* peg = AS_GetPegSide(level)) {
        C3DPoint pivot;
        (void)peg->GetPivotPosition(pivot, frame, false);
        m_pivot = VS_Vec3{static_cast<float>(pivot.x), static_cast<float>(pivot.y), static_cast<float>(pivot.z)};
    }
    // The offset is how far the user has dragged the pivot from the level's own one; dropping it
    // returns the mark to the level's pivot.
    if (resetOffset) m_pivotOffset = VS_Vec3{};
    // A running rotation, scale or skew must keep the centre it started with, or the levels would
    // jump under the pointer.
    const bool handleGesture = IsBusy() && m_handle != kNoHandle && m_handle != kPivotHandle;
    if (!handleGesture) m_gestureCentre = GetCurrentCentre();
}

VS_Vec3 SP_CanvasTransformTool::GetCurrentCentre() const {
    // During a handle gesture the preview already changes the level's matrix. Working the centre
    // out again would feed that change back into the next step, so the stored centre is returned.
    if (m_handle != kNoHandle && m_handle != kPivotHandle &&
        (m_transformCommand->IsActive() || m_cameraCommand != nullptr))
        return m_gestureCentre;
    const VS_Vec3 local = m_pivot.Plus(m_pivotOffset);
    AS_DopeSheetLevelObj* level = transformTool::cell().GetCurrentLevel();
    if (level == nullptr) return local;
    if (level->GetKind() == AS_DopeSheetLevelObj::kCamera) {
        const auto* camera = dynamic_cast<const AS_CameraLevelObj*>(level);
        VS_Vec3 centre = local;
        // The camera is handled at its frame, not at its own position: a front-back value of 0
        // puts the centre at z = -4000.
        if (camera != nullptr) centre.z = static_cast<float>(camera->GetFrontBack()) - transformTool::kCameraFrameDistance;
        return centre;
    }
    // Without a peg side there is no level matrix to apply, so the local pivot is used directly as
    // the world position.
    if (AS_GetPegSide(level) == nullptr) return local;
    return transformTool::levelToWorld(*level, transformTool::currentFrame()).TransformPoint(local);
}

void SP_CanvasTransformTool::KeepGestureCentre() {
    // Re-place the pivot offset so that the stored gesture centre stays where it is.
    AS_DopeSheetLevelObj* level = transformTool::cell().GetCurrentLevel();
    if (level == nullptr || AS_GetPegSide(level) == nullptr) return;
    VS_Matrix4 inverse;
    // A matrix that cannot be inverted leaves the pivot offset unchanged.
    if (!inverse.Invert(transformTool::levelToWorld(*level, transformTool::currentFrame()))) return;
    // Solves for the offset whose sum with the pivot the level's present matrix maps onto the
    // stored centre. It therefore has to run after the level has changed.
    m_pivotOffset = inverse.TransformPoint(m_gestureCentre).Minus(m_pivot);
}

void SP_CanvasTransformTool::RebuildBox() {
    // The box is the union of the world bounds of the selected drawings at the current frame; a
    // selected peg contributes its children. It stays empty if nothing with a drawing is found,
    // and DrawOverlay then draws no box.
    m_box.Reset();
    bool first = true;
    const AS_CellIteratorObservable& c = transformTool::cell();
    const AS_CompositionOrder* order = c.GetCompositionOrder();
    if (order == nullptr) return;
    const std::int32_t frame = transformTool::currentFrame();
    const auto take = [&](AS_DopeSheetLevelObj& level) {
        const auto* element = dynamic_cast<const AS_BaseLevelElement*>(&level);
        if (element == nullptr) return;
        const VS_Matrix4 matrix = transformTool::levelToWorld(level, frame);
        // An empty drawing is skipped before it can widen the box or set its depth.
        if (element->GetDrawingBox(frame).IsEmpty()) return;
        m_box.Unite(element->GetDrawingBounds(frame, matrix));
        // The box is flat, so one depth must stand for it: that of the first level that
        // contributed, in selection order.
        if (first) {
            m_boxDepth = matrix.TransformPoint(VS_Vec3{}).z;
            first = false;
        }
    };
    for (AS_DopeSheetLevelObj* level : transformTool::selectedLevels()) {
        if (level->GetKind() != AS_DopeSheetLevelObj::kPeg) {
            take(*level);
            continue;
        }
        const std::int32_t index = order->FindLevelIndex(level->GetId());
        // Children are asked for one by one until the index turns negative; those that are not
        // elements add nothing.
        for (std::int32_t n = 0;; ++n) {
            const std::int32_t child = order->GetChildIndex(index, n, false);
            if (child < 0) break;
            if (AS_DopeSheetLevelObj* childLevel = order->GetLevelAt(child)) take(*childLevel);
        }
    }
}

// ---- Activation and notifications.

void SP_CanvasTransformTool::OnActivate() {
    // Coming back from a suspension with the same current level keeps a pivot the user has moved
    // and just measures the box again. A different level starts from its own pivot.
    if (m_suspended) {
        m_suspended = false;
        AS_DopeSheetLevelObj* level = transformTool::cell().GetCurrentLevel();
        if (level == m_rememberedLevel) {
            RebuildBox();
            return;
        }
        m_rememberedLevel = level;
    } else {
        m_rememberedSelection = transformTool::cell().GetSelection().GetColumns();
        // With a selection that cannot be transformed, the pivot and the box keep their former
        // values; DrawOverlay does not show the box then.
        if (!CanTransformSelection()) return;
    }
    RecomputePivot(true);
    RebuildBox();
}

// A nudge ends on the key release, which reaches only the current tool: leaving it ends the
// nudge as one step.
void SP_CanvasTransformTool::OnDeactivate() {
    m_suspended = false;
    // The context is a plain pointer kept from the last event, so it must still exist when the
    // tool is left.
    if (m_nudging && m_lastContext != nullptr) EndNudge(*m_lastContext);
}

void SP_CanvasTransformTool::OnSuspend() {
    m_suspended = true;
    if (m_nudging && m_lastContext != nullptr) EndNudge(*m_lastContext);
}

// The flag is set here, not cleared: the next OnActivate reads it to decide whether the pivot can
// stay, and clears it.
void SP_CanvasTransformTool::OnResume() { m_suspended = true; }

void SP_CanvasTransformTool::OnModelChanged(SP_ToolContext& /*ctx*/, bool /*suspended*/) {
    // The tool's own picks, previews and commits raise this flag, so that the changes they cause
    // do not reset the pivot in the middle of a gesture.
    if (m_ownChange || !CanTransformSelection()) return;
    const std::vector<std::int32_t> selection = transformTool::cell().GetSelection().GetColumns();
    const std::int32_t frame = transformTool::currentFrame();
    // With the same selection and frame, something else has changed the levels. The centre then
    // stays at its place in the world and the offset is adjusted to it.
    if (selection == m_rememberedSelection && frame == m_rememberedFrame) {
        KeepGestureCentre();
    } else {
        // A change of frame alone keeps the pivot offset; a change of selection drops it.
        RecomputePivot(selection != m_rememberedSelection);
        m_rememberedSelection = selection;
        m_rememberedFrame = frame;
    }
    RebuildBox();
}

bool SP_CanvasTransformTool::IsBusy() {
    // A pivot drag runs no command, so the handle itself marks it as busy. A nudge counts as busy
    // too, because it keeps the transform command active.
    return m_handle == kPivotHandle || m_cameraCommand != nullptr || m_transformCommand->IsActive();
}

int SP_CanvasTransformTool::GetCursorId(SP_ToolContext& /*ctx*/, UT_Point /*position*/) {
    // A nudge comes from the keyboard and has no pointer gesture to show, so the cursor stays the
    // arrow.
    if (!IsBusy() || m_nudging) return 1;
    if (m_handle != kNoHandle) return GetHandleCursor(m_handle, m_static);
    return kMoveCursor;
}

int SP_CanvasTransformTool::GetCursorIdForPick(SP_ToolContext& /*ctx*/, SP_PickableObj* picked) {
    if (picked == nullptr) return 1;
    // Handles are tested first, since they are not levels and GetPickedLevel would find none for
    // them.
    if (auto* handle = dynamic_cast<SP_PickableHandle*>(picked)) return GetHandleCursor(handle->GetHandleId(), m_static);
    AS_DopeSheetLevelObj* level = GetPickedLevel(*picked, true);
    if (level == nullptr) return 1;
    const AS_CompositionOrder* order = transformTool::cell().GetCompositionOrder();
    const bool shift = IsShiftHeld();
    if (!transformTool::cell().IsLevelSelected(level->GetId())) {
        const bool ancestor = order != nullptr && transformTool::hasSelectedAncestor(*order, *level);
        // An unselected level shows 2 if a press would select it. If an ancestor is selected, a
        // press drags that ancestor instead, so the level is asked for its own cursor, as a
        // selected one is.
        if (!ancestor || m_rubberBand) return CanTransformLevel(*level, shift) ? 2 : 1;
        return picked->QueryCursorId(this);
    }
    return CanTransformLevel(*level, false) && !m_rubberBand ? picked->QueryCursorId(this) : 1;
}

// ---- Picks.

void SP_CanvasTransformTool::OnPickHandle(std::int32_t handleId) {
    m_handle = handleId;
    // A picked handle belongs to the present selection, so the drag may start without a pick on a
    // level.
    if (handleId != kNoHandle) m_transformAllowed = true;
}

void SP_CanvasTransformTool::OnPickCamera(AS_CameraLevelObj* camera) {
    if (!m_static) return;
    m_handle = kNoHandle;
    LevelPick(camera);
}

void SP_CanvasTransformTool::OnPickPeg(AS_DopeSheetLevelObj* peg) { LevelPick(peg); }

void SP_CanvasTransformTool::OnPickElement(AS_DopeSheetLevelObj* element) {
    if (element == nullptr) return;
    if (IsPegOnly()) {
        const AS_CompositionOrder* order = transformTool::cell().GetCompositionOrder();
        // The same rule as in the base class, but the peg reaches LevelPick and so follows the add
        // mode and the transform checks.
        AS_DopeSheetLevelObj* peg = order != nullptr ? order->GetParentPeg(element->GetId()) : nullptr;
        if (peg != nullptr)
            OnPickPeg(peg);
        else
            OnPickNothing();
        return;
    }
    LevelPick(element);
}

void SP_CanvasTransformTool::OnPickEffect(AS_DopeSheetLevelObj* effect) {
    // An effect can be selected and made current, but the pick does not permit a drag, because
    // CanTransformSelection refuses effects.
    if (!m_static || effect == nullptr) return;
    m_handle = kNoHandle;
    AS_CellIteratorObservable& c = transformTool::cell();
    c.SelectLevel(*effect);
    if (const AS_CompositionOrder* order = c.GetCompositionOrder()) {
        const AS_ViewPosition at = order->GetViewPosition(AS_CellIterator::kGlobalViewKind, effect->GetId());
        if (at.index >= 0) c.SetCurrentCell(c.GetCurrentFrame(), at.kind, at.index);
    }
    NotifySelectionChanged();
}

void SP_CanvasTransformTool::LevelPick(AS_DopeSheetLevelObj* level) {
    if (level == nullptr) return;
    AS_CellIteratorObservable& c = transformTool::cell();
    const AS_CompositionOrder* order = c.GetCompositionOrder();
    if (order == nullptr) return;
    const AS_ViewPosition at = order->GetViewPosition(AS_CellIterator::kGlobalViewKind, level->GetId());
    if (at.index < 0) return;
    // A selected level is taken out in add mode; otherwise it becomes draggable. An unselected
    // level that passes the check is selected or added, and one that fails can still drag its
    // selected ancestor. A press that has just selected a level does not permit a drag, so moving
    // it takes a second press.
    if (c.IsLevelSelected(level->GetId())) {
        if (m_addMode) {
            c.DeselectColumn(at.index);
            m_selectionChanged = true;
            RecomputePivot(true);
        } else {
            m_transformAllowed = true;
        }
    } else if (CanTransformLevel(*level, m_addMode)) {
        m_selectionChanged = true;
        // Adding to an empty selection takes the plain path, because the first level must also
        // become the current cell and supply the pivot.
        if (m_addMode && !c.IsSelectionEmpty()) {
            c.AddColumn(at.kind, at.index);
        } else {
            c.SelectLevel(*level);
            c.SetCurrentCell(c.GetCurrentFrame(), at.kind, at.index);
            RecomputePivot(true);
        }
    } else if ((!m_addMode && transformTool::hasSelectedAncestor(*order, *level)) ||
               (level->GetKind() == AS_DopeSheetLevelObj::kCamera && m_static)) {
        // The selection stays as it is; the drag acts on what is already selected.
        m_transformAllowed = true;
    }
    // The box is measured before the observers hear of the change, so a redraw they cause shows
    // the new one.
    if (m_selectionChanged) {
        RebuildBox();
        NotifySelectionChanged();
    }
}

void SP_CanvasTransformTool::OnPickNothing() {
    // A press on empty ground with Shift keeps the selection, so a rubber band can add to it.
    if (m_addMode) return;
    AS_CellIteratorObservable& c = transformTool::cell();
    if (c.IsSelectionEmpty()) return;
    c.ClearSelection();
    RecomputePivot(true);
    m_box.Reset();
    NotifySelectionChanged();
}

// ---- Pointer.

VS_Vec3 SP_CanvasTransformTool::ScreenPoint(const SP_ToolContext& ctx, UT_Point position) const {
    // The pointer gets the screen depth of the centre, so that unprojecting it lands at the depth
    // where the levels are handled. Without graphics the depth is 0, and callers use the screen
    // point as the world point.
    const float depth = ctx.graphicOps != nullptr ? ctx.graphicOps->WorldToScreen3d(GetCurrentCentre()).z : 0.0f;
    return VS_Vec3{static_cast<float>(position.x), static_cast<float>(position.y), depth};
}

void SP_CanvasTransformTool::OnPointerPress(SP_ToolContext& ctx, PL_KeyModifiers buttons, UT_Point position,
                                            float /*pressure*/) {
    m_lastContext = &ctx;
    m_viewType = ctx.viewType;
    m_pressPosition = position;
    m_referenceScreen = ScreenPoint(ctx, position);
    m_pressWorld = ctx.graphicOps != nullptr ? ctx.graphicOps->ScreenToWorld3d(m_referenceScreen) : m_referenceScreen;
    m_currentWorld = m_pressWorld;
    // Handle, change flag and add mode must be set before the pick, because PickForTool calls back
    // the pick methods, which read and change them.
    m_handle = kNoHandle;
    m_selectionChanged = false;
    m_addMode = IsRectangleSelectionOn() && buttons.IsShiftDown();
    m_ownChange = true;
    if (ctx.manager != nullptr) ctx.manager->PickForTool(ctx, *this, position, true);
    m_ownChange = false;
    if (m_transformAllowed && CanTransformSelection()) {
        // No handle means a plain move. The pivot handle starts no command; its drag changes the
        // pivot offset alone.
        if (m_handle == kNoHandle) {
            m_gestureCentre = GetCurrentCentre();
            m_transformCommand->Begin();
        } else if (m_handle != kPivotHandle) {
            // Alt is remembered from the press, so the overlay keeps the same set of handles until
            // the gesture ends.
            m_altAtPress = buttons.IsAltDown();
            // The camera command is used when the selection holds cameras alone; mixed selections
            // go through the transform command.
            if (m_static && transformTool::cell().GetSelectedKinds() == transformTool::kCameraMask) {
                m_cameraCommand = std::make_unique<DC_InteractiveSelectCameraCommand>(GetSettings());
                m_cameraCommand->Begin(ctx.project, transformTool::cell().GetCurrentLevel());
                m_cameraCommand->SetPickedPart(0);
                m_cameraCommand->SetDepthDrag(m_altAtPress);
            } else {
                // The centre must be read before Begin: once the command is active,
                // GetCurrentCentre returns the stored value, which would still be that of an
                // earlier gesture.
                m_gestureCentre = GetCurrentCentre();
                m_transformCommand->Begin();
            }
        }
        Repaint(ctx);
    } else if (IsRectangleSelectionOn() && ctx.viewType == SP_ToolContext::kCameraView) {
        // Reached when nothing may be dragged, which includes a press that has just selected a
        // level. The box is hidden until the release.
        m_rubberBand = true;
        m_moved = false;
        m_boxShown = false;
    }
    m_lastPosition = position;
    m_lastButtons = buttons;
}

void SP_CanvasTransformTool::OnPointerDrag(SP_ToolContext& ctx, PL_KeyModifiers buttons, const UT_Point* positions,
                                           const float* /*pressures*/, std::int32_t count) {
    if (positions == nullptr || count <= 0) return;
    m_lastContext = &ctx;
    // Of the points gathered since the last event only the newest counts, since each step is
    // worked out from the press.
    const UT_Point position = positions[count - 1];
    if (!m_rubberBand || ctx.viewType != SP_ToolContext::kCameraView) {
        if (!IsBusy()) {
            m_lastPosition = position;
            m_lastButtons = buttons;
            return;
        }
        VS_Vec3 s = ScreenPoint(ctx, position);
        const bool shift = buttons.IsShiftDown();
        // Snapping takes effect from the second step of a plain move, because m_moving is set by
        // the first. It works on screen pixels around the press point; handle gestures get Shift
        // through ComputeDragMatrix instead.
        if (m_moving && shift) {
            const VS_Vec3 origin{static_cast<float>(m_pressPosition.x), static_cast<float>(m_pressPosition.y), s.z};
            const VS_Vec3 snapped = SnapTo15Degrees(origin, s);
            s.x = snapped.x;
            s.y = snapped.y;
        }
        m_currentWorld = ctx.graphicOps != nullptr ? ctx.graphicOps->ScreenToWorld3d(s) : s;
        AS_DopeSheetLevelObj* level = transformTool::cell().GetCurrentLevel();
        if (m_cameraCommand != nullptr && m_handle == kFieldOfViewHandle && ctx.pickMode != SP_ToolContext::kMotionPickMode) {
            // The field of view whose handle lies under the pointer, as the camera drawable maps
            // it: a press on the handle that does not move leaves the field of view as it is.
            if (auto* camera = dynamic_cast<AS_CameraLevelObj*>(level); camera != nullptr && ctx.graphicOps != nullptr) {
                const std::int32_t frame = transformTool::currentFrame();
                VS_Matrix4 parents = VS_Matrix4::MakeIdentity();
                AS_ComputeCurrentLevelMatrix(parents, frame, camera);
                // The camera drawable maps the pointer under the model matrix, which must be that
                // of the camera's parents for this call and is put back right after.
                const VS_Matrix4 saved = ctx.graphicOps->GetModelMatrix();
                ctx.graphicOps->SetModelMatrix(parents);
                const double fov =
                    SP_CameraDrawingObj(camera, nullptr).GetFovFromPointer(*ctx.graphicOps, frame, position.x);
                ctx.graphicOps->SetModelMatrix(saved);
                m_cameraCommand->SetFieldOfView(fov);
            }
        } else if (m_handle == kPivotHandle) {
            VS_Matrix4 inverse;
            if (level != nullptr && AS_GetPegSide(level) != nullptr &&
                inverse.Invert(transformTool::levelToWorld(*level, transformTool::currentFrame())))
                m_pivotOffset = inverse.TransformPoint(m_currentWorld).Minus(m_pivot);
        } else if (m_transformCommand->IsActive()) {
            // Moving the camera one looks through also moves the view, so a fixed screen point
            // means a new world point at each step. The reference is therefore unprojected again
            // and then advanced to the present pointer position.
            const bool currentCamera = m_static && ctx.viewType == SP_ToolContext::kCameraView && level != nullptr &&
                                       transformTool::cell().GetScene() != nullptr &&
                                       static_cast<AS_DopeSheetLevelObj*>(transformTool::cell().GetScene()->GetCurrentCamera()) == level;
            if (currentCamera && ctx.graphicOps != nullptr) m_pressWorld = ctx.graphicOps->ScreenToWorld3d(m_referenceScreen);
            m_dragMatrix = ComputeDragMatrix(m_handle, GetCurrentCentre(), m_pressWorld, m_currentWorld, shift, &m_displayAngle);
            if (m_handle == kNoHandle) m_moving = true;
            if (currentCamera) m_referenceScreen = s;
            m_ownChange = true;
            m_transformCommand->Preview(&ctx, m_dragMatrix, false, false, ctx.viewType != SP_ToolContext::kCameraView, false);
            m_ownChange = false;
        }
    } else if (!m_moved) {
        // The previous event's position is measured against the circle: 3 pixels across is still a
        // click, 3 across and 1 down (3.16) is a drag. Once set, the flag lasts for the gesture,
        // even if the pointer returns to the start.
        const double dx = m_lastPosition.x - m_pressPosition.x;
        const double dy = m_lastPosition.y - m_pressPosition.y;
        if (std::sqrt(dx * dx + dy * dy) > transformTool::kRubberBandRadius) m_moved = true;
    }
    Repaint(ctx);
    // Position and modifiers are kept so that CancelGesture can release where the pointer last
    // was.
    m_lastPosition = position;
    m_lastButtons = buttons;
}

void SP_CanvasTransformTool::OnPointerRelease(SP_ToolContext& ctx, PL_KeyModifiers buttons, UT_Point position) {
    m_lastContext = &ctx;
    if (m_rubberBand) {
        // A click without a drag selects nothing by rectangle; what the press picked stands.
        if (m_moved) SelectByRectangle(ctx, m_pressPosition, position);
        m_rubberBand = false;
        m_boxShown = true;
        RebuildBox();
    } else if (!IsBusy()) {
        // No gesture was started, but the pick may have granted permission, which must not carry
        // over to the next press.
        m_transformAllowed = false;
        return;
    } else if (m_handle == kPivotHandle) {
        m_handle = kNoHandle;
        RebuildBox();
    } else if (m_cameraCommand != nullptr) {
        m_cameraCommand->End(&ctx);
        // Destroying the command is also what makes IsBusy report false again; the next press on a
        // camera handle creates a new one.
        m_cameraCommand.reset();
        m_handle = kNoHandle;
        m_transformAllowed = false;
        return;
    } else {
        const VS_Vec3 s = ScreenPoint(ctx, position);
        const VS_Vec3 q = ctx.graphicOps != nullptr ? ctx.graphicOps->ScreenToWorld3d(s) : s;
        // Read while the command is still active, so a handle gesture ends about the same centre
        // it was previewed with.
        const VS_Vec3 centre = GetCurrentCentre();
        const bool handleGesture = m_handle != kNoHandle;
        // A Shift-constrained move ends where its last step left it.
        const VS_Matrix4 matrix = m_handle == kNoHandle && m_moving && buttons.IsShiftDown()
                                      ? m_dragMatrix
                                      : ComputeDragMatrix(m_handle, centre, m_pressWorld, q, buttons.IsShiftDown());
        m_ownChange = true;
        m_transformCommand->End(&ctx, matrix, false, false, ctx.viewType != SP_ToolContext::kCameraView);
        m_ownChange = false;
        // End has given the level its final matrix, so the pivot can now be tied to the old centre
        // again. After a plain move this is left out, and the pivot travels with the level.
        if (handleGesture) KeepGestureCentre();
        m_handle = kNoHandle;
        // DrawBox applies this matrix on top of the box. The box is now measured from the moved
        // levels, so a matrix left in place would shift it twice.
        m_dragMatrix = VS_Matrix4::MakeIdentity();
        RebuildBox();
        m_displayAngle = 0.0;
        m_moving = false;
    }
    Repaint(ctx);
    m_transformAllowed = false;
}

void SP_CanvasTransformTool::CancelGesture(SP_ToolContext& ctx) {
    // A cancelled gesture is completed at its last position, not undone. The nudge must end first,
    // because it shares the transform command and the release would otherwise commit it as a
    // pointer move.
    if (m_nudging) EndNudge(ctx);
    OnPointerRelease(ctx, m_lastButtons, m_lastPosition);
}

void SP_CanvasTransformTool::SelectByRectangle(SP_ToolContext& ctx, UT_Point a, UT_Point b) {
    if (!IsRectangleSelectionOn() || ctx.graphicOps == nullptr) return;
    AS_CellIteratorObservable& c = transformTool::cell();
    AS_CompositionOrder* order = c.GetCompositionOrder();
    if (order == nullptr) return;
    // The corners are sorted, since the band can be dragged in any direction.
    const GR_BoundingBox band(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    const std::int32_t frame = transformTool::currentFrame();
    bool added = false;
    for (std::int32_t index = 0; index < order->GetViewCount(0); ++index) {
        AS_DopeSheetLevelObj* level = order->GetLevelAt(index);
        auto* element = dynamic_cast<AS_BaseLevelElement*>(level);
        // Hidden and locked elements are passed over, and so are those already selected.
        if (element == nullptr || !order->IsVisibleAt(index) || level->IsLocked() || c.IsLevelSelected(level->GetId()))
            continue;
        // The element's drawing box on screen against the band.
        const VS_Matrix4 toWorld = transformTool::levelToWorld(*level, frame);
        const GR_BoundingBox drawing = element->GetDrawingBox(frame);
        if (drawing.IsEmpty()) continue;
        GR_BoundingBox onScreen;
        // Each corner is projected on its own, because a rotated level does not keep its box
        // upright. The test uses the upright box around the four results, so a band can hit a
        // turned drawing slightly outside its outline.
        for (const GR_Point2d corner : {drawing.GetMin(), GR_Point2d(drawing.GetXMax(), drawing.GetYMin()), drawing.GetMax(),
                                        GR_Point2d(drawing.GetXMin(), drawing.GetYMax())}) {
            const VS_Vec3 world =
                toWorld.TransformPoint(VS_Vec3{static_cast<float>(corner.x), static_cast<float>(corner.y), 0.0f});
            const VS_Vec3 screen = ctx.graphicOps->WorldToScreen3d(world);
            onScreen.AddPoint(GR_Point2d(screen.x, screen.y));
        }
        if (!onScreen.Intersects(band)) continue;
        AS_DopeSheetLevelObj* target = level;
        if (IsPegOnly()) {
            target = order->GetParentPeg(level->GetId());
            if (target == nullptr) continue;
        }
        // Once something has been added, later levels must also fit with the selection, so a
        // parent and its child are not taken together. In peg-only mode, a second element under
        // the same peg finds that peg selected already.
        if (c.IsLevelSelected(target->GetId()) || !CanTransformLevel(*target, added)) continue;
        const AS_ViewPosition at = order->GetViewPosition(AS_CellIterator::kGlobalViewKind, target->GetId());
        if (at.index < 0) continue;
        // Must be read before the column is added. The first level in an empty selection becomes
        // current and supplies the pivot.
        const bool wasEmpty = c.IsSelectionEmpty();
        c.AddColumn(at.kind, at.index);
        if (wasEmpty) {
            c.SetCurrentCell(frame, at.kind, at.index);
            RecomputePivot(true);
        }
        added = true;
    }
    // Box and observers are updated once for the whole band.
    if (added) {
        RebuildBox();
        NotifySelectionChanged();
    }
}

// ---- Keys.

bool SP_CanvasTransformTool::OnKeyPress(SP_ToolContext& ctx, int key, bool /*autoRepeat*/) {
    m_lastContext = &ctx;
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Meta || key == Qt::Key_Alt) {
        // Shift and Alt change what the overlay shows, the guide and the set of handles, so it is
        // drawn again.
        Repaint(ctx);
        return true;
    }
    if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_Left && key != Qt::Key_Right) return true;
    // The first arrow key starts the command and repeats reuse it, so holding a key down ends as a
    // single transform.
    if (!m_nudging) {
        if (!CanTransformSelection() || transformTool::cell().IsSelectionEmpty()) return true;
        m_nudging = true;
        m_transformCommand->Begin();
        m_dragMatrix = VS_Matrix4::MakeIdentity();
    }
    const CSceneViewInterface* view = ctx.manager != nullptr ? ctx.manager->GetActiveView() : nullptr;
    if (view != nullptr && ctx.view != nullptr) {
        const VS_Vec3 offset = GetNudgeOffset(ctx.viewType, key, IsShiftHeld(), IsAltHeld(), ctx.view->GetZoomFactor());
        // The matrix collects the steps, and the preview gets the total: three presses of Right at
        // zoom 1 without Shift give 5, 10 and then 15 units.
        m_dragMatrix.Translate(offset);
        m_ownChange = true;
        m_transformCommand->Preview(&ctx, m_dragMatrix, false, false, true, false);
        m_ownChange = false;
    }
    Repaint(ctx);
    return true;
}

bool SP_CanvasTransformTool::OnKeyRelease(SP_ToolContext& ctx, int key) {
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Meta || key == Qt::Key_Alt) Repaint(ctx);
    // The release of any key ends the nudge, a modifier included; the next arrow key starts a new
    // one.
    if (m_nudging) EndNudge(ctx);
    return true;
}

void SP_CanvasTransformTool::EndNudge(SP_ToolContext& ctx) {
    m_ownChange = true;
    // Commits the collected steps, so the matrix may be cleared only after this call.
    m_transformCommand->End(&ctx, m_dragMatrix, false, false, true);
    m_ownChange = false;
    m_handle = kNoHandle;
    m_dragMatrix = VS_Matrix4::MakeIdentity();
    RebuildBox();
    m_displayAngle = 0.0;
    Repaint(ctx);
    m_nudging = false;
}

// ---- Flip.

bool SP_CanvasTransformTool::Flip(SP_ToolContext& ctx, bool flipX, bool flipY) {
    // The centre is taken before the command starts. With it at x = 10, a horizontal flip sends a
    // point at 12 to 8. Begin, preview and end run in one go, as no pointer gesture drives them.
    const VS_Vec3 c = GetCurrentCentre();
    VS_Matrix4 mirror;
    mirror.SetScale(flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f, 1.0f);
    const VS_Matrix4 matrix = transformTool::aboutCentre(c, mirror);
    m_ownChange = true;
    m_transformCommand->Begin();
    m_transformCommand->Preview(&ctx, matrix, flipX, flipY, true, false);
    m_transformCommand->End(&ctx, matrix, flipX, flipY, false);
    m_ownChange = false;
    m_handle = kNoHandle;
    m_dragMatrix = VS_Matrix4::MakeIdentity();
    RebuildBox();
    m_displayAngle = 0.0;
    Repaint(ctx);
    return true;
}

// ---- Overlay.

void SP_CanvasTransformTool::DrawOverlay(GR_GraphicOps& context) {
    // While a gesture runs, the Alt state from the press decides, so pressing or releasing Alt
    // does not swap the handles under the pointer.
    const bool alt = IsBusy() ? m_altAtPress : IsAltHeld();
    if (!transformTool::cell().IsSelectionEmpty() && !m_box.IsEmpty() && m_boxShown && CanTransformSelection()) DrawBox(context, alt);
    if (m_rubberBand && context.GetViewType() == SP_ToolContext::kCameraView) DrawRubberBand(context);
}

void SP_CanvasTransformTool::DrawBox(GR_GraphicOps& context, bool alt) {
    VS_Canvas* canvas = context.GetCanvas();
    if (canvas == nullptr) return;
    const VS_Matrix4 saved = context.GetModelMatrix();
    const bool cameraView = context.GetViewType() == SP_ToolContext::kCameraView;
    VS_Matrix4 model;
    model.SetTranslation(0.0f, 0.0f, m_boxDepth);
    // The box is moved to its depth and then through the running drag, so it follows the preview
    // without being measured again.
    model.SetProduct(model, m_dragMatrix);
    context.SetModelMatrix(model);
    // The same code draws for display and for picking; this is null when the frame is not a
    // picking pass.
    GR_PickingColorTransform* picking =
        context.GetPickingMode() != GR_GraphicOps::kPickNone ? context.GetPickingColorTransform() : nullptr;
    const auto handle = [&](std::int32_t id, double x, double y) {
        CM_ColorRGBA previous{0, 0, 0, 255};
        if (picking != nullptr) previous = picking->RegisterPickable(std::make_unique<SP_PickableHandle>(id));
        const VS_Vec3 world = model.TransformPoint(VS_Vec3{static_cast<float>(x), static_cast<float>(y), 0.0f});
        VS_DrawRotatedHandle(context, world, -m_displayAngle, m_static ? transformTool::kWhite : transformTool::kBlack,
                             m_static ? transformTool::kBlack : transformTool::kWhite, transformTool::kHandlePixels);
        // Restoring the colour stops whatever is drawn next from being picked as this handle.
        if (picking != nullptr) picking->SetCurrentColor(previous);
    };
    // The camera looks towards smaller z, so a box deeper than the camera's own depth value lies
    // behind it and is left out.
    if (cameraView && GetCameraDepth() >= m_boxDepth) {
        const double x0 = m_box.GetXMin();
        const double y0 = m_box.GetYMin();
        const double x1 = m_box.GetXMax();
        const double y1 = m_box.GetYMax();
        const double xm = (x0 + x1) / 2.0;
        const double ym = (y0 + y1) / 2.0;
        canvas->AddColor(context.TransformRgba(transformTool::kBlack));
        canvas->SetLineWidth(1.0f);
        canvas->BeginLineStrip();
        for (const auto& [x, y] : std::array<std::array<double, 2>, 5>{{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}})
            canvas->AddVertex(VS_Vec3{static_cast<float>(x), static_cast<float>(y), 0.0f});
        canvas->EndPrimitive();
        if (!alt) {
            const VS_Vec3 from = model.TransformPoint(VS_Vec3{static_cast<float>(x1), static_cast<float>(ym), 0.0f});
            const VS_Vec3 toward =
                model.TransformPoint(VS_Vec3{static_cast<float>(x1) + transformTool::kKnobDirection, static_cast<float>(ym), 0.0f});
            const VS_Vec3 screen = context.WorldToScreen3d(from);
            // The knob should sit 40 pixels from the box at any zoom, so that distance is measured
            // on screen and turned into a world length. It is then laid along the box's own x
            // direction, which lets the knob turn with the box.
            const VS_Vec3 far = context.ScreenToWorld3d(VS_Vec3{static_cast<float>(screen.x + transformTool::kKnobPixels), screen.y, screen.z});
            const VS_Vec3 knob = from.Plus(transformTool::normalised(toward.Minus(from)).ScaledBy(far.Minus(from).Length()));
            // Both ends are world points already; under the box's matrix they would be transformed
            // twice.
            context.SetModelMatrix(VS_Matrix4::MakeIdentity());
            canvas->AddColor(context.TransformRgba(transformTool::kBlack));
            canvas->BeginLineStrip();
            canvas->AddVertex(from);
            canvas->AddVertex(knob);
            canvas->EndPrimitive();
            {
                CM_ColorRGBA previous{0, 0, 0, 255};
                if (picking != nullptr) previous = picking->RegisterPickable(std::make_unique<SP_PickableHandle>(kRotateHandle));
                VS_DrawSquareHandle(context, knob, transformTool::kBlack, transformTool::kWhite, transformTool::kHandlePixels);
                if (picking != nullptr) picking->SetCurrentColor(previous);
            }
            context.SetModelMatrix(model);
            // Opposite handles share an id: scaling uses ratios to the centre, so it does not
            // matter which side was pressed.
            handle(kScaleXHandle, x0, ym);
            handle(kScaleXHandle, x1, ym);
            handle(kScaleYHandle, xm, y0);
            handle(kScaleYHandle, xm, y1);
            handle(kScaleOtherCornerHandle, x0, y0);
            handle(kScaleOtherCornerHandle, x1, y1);
            handle(kScaleCornerHandle, x0, y1);
            handle(kScaleCornerHandle, x1, y0);
        } else {
            // With Alt, skew handles take the places of the side handles, and the corners and the
            // knob are not drawn, so they cannot be picked either.
            handle(kSkewXHandle, xm, y0);
            handle(kSkewXHandle, xm, y1);
            handle(kSkewYHandle, x0, ym);
            handle(kSkewYHandle, x1, ym);
        }
    }
    // The guide and the pivot mark are given in world points, so the box's matrix has to go first.
    context.SetModelMatrix(VS_Matrix4::MakeIdentity());
    if (m_moving && IsShiftHeld()) DrawConstraintGuide(context, m_pressWorld, m_currentWorld);
    if (cameraView) {
        CM_ColorRGBA previous{0, 0, 0, 255};
        if (picking != nullptr) previous = picking->RegisterPickable(std::make_unique<SP_PickableHandle>(kPivotHandle));
        VS_DrawSquareHandle(context, GetCurrentCentre(), transformTool::kPivotColor, transformTool::kPivotColor, transformTool::kPivotPixels);
        if (picking != nullptr) picking->SetCurrentColor(previous);
    }
    context.SetModelMatrix(saved);
}

void SP_CanvasTransformTool::DrawRubberBand(GR_GraphicOps& context) {
    VS_Canvas* canvas = context.GetCanvas();
    if (canvas == nullptr) return;
    const VS_Matrix4 saved = context.GetModelMatrix();
    context.SetModelMatrix(VS_Matrix4::MakeIdentity());
    m_transformCommand->SetFeedbackColor(canvas, &context);
    // The depth of the world origin serves to unproject the corners; projected again, they fall on
    // the pixels the pointer passed.
    const float depth = context.WorldToScreen3d(VS_Vec3{}).z;
    const auto corner = [&](std::int32_t x, std::int32_t y) {
        return context.ScreenToWorld3d(VS_Vec3{static_cast<float>(x), static_cast<float>(y), depth});
    };
    const std::array<VS_Vec3, 5> band{corner(m_pressPosition.x, m_pressPosition.y), corner(m_lastPosition.x, m_pressPosition.y),
                                      corner(m_lastPosition.x, m_lastPosition.y), corner(m_pressPosition.x, m_lastPosition.y),
                                      corner(m_pressPosition.x, m_pressPosition.y)};
    // The wide white line must come first: the narrow black one then leaves a white pixel on each
    // side, so the band shows on light and dark ground.
    for (const auto& [color, width] : {std::pair{transformTool::kWhite, transformTool::kBandOuterWidth}, std::pair{transformTool::kBlack, transformTool::kBandInnerWidth}}) {
        canvas->AddColor(context.TransformRgba(color));
        canvas->SetLineWidth(width);
        canvas->BeginLineStrip();
        for (const VS_Vec3& point : band) canvas->AddVertex(point);
        canvas->EndPrimitive();
    }
    context.SetModelMatrix(saved);
}
