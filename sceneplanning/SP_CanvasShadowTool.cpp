/*
 * Lets the user move, stretch and skew a drop shadow effect by dragging handles on its frame in
 * the camera view. A press takes the current level, finds the handle through HitHandle or a
 * manager pick that calls back into the OnPick methods, and begins a command if something was
 * picked. Each drag turns the pointer into level space, derives new axes or a new origin and hands
 * them to the command, which the release ends. Pointer and overlay code share m_parentMatrix, so
 * it must be computed before ShadowToWorld or ShadowPointerToLevelSpace is used. DrawOverlay also
 * registers the handles during a picking pass.
 */
#include "sceneplanning/SP_CanvasShadowTool.h"

#include "sceneplanning/SP_CanvasScaleTool.h"
#include "sceneplanning/SP_PickableHandle.h"
#include "sceneplanning/detail/sceneToolState.h"

#include "sceneplanning/SP_ScenePlanningToolManager.h"
#include "render/views/VS_OverlayShapes.h"

#include "commands/DC_InteractiveShadowCommand.h"
#include "commands/SP_ToolContext.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_PickingColorTransform.h"
#include "canvas/VS_Canvas.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_EffectLevel.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/FX_DropShadow.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace sp_shadow_tool {

// The handles: squares reaching this many pixels to each side of their anchor; the origin
// a dot this many pixels across; a press within kHitPixels of one takes it.
constexpr std::int32_t kHandleReach = 5;
constexpr std::int32_t kOriginPixels = 10;
constexpr double kHitPixels = 6.0;
// A press this close to the frame's outline takes the frame (the move handle).
constexpr double kOutlinePixels = 3.0;
constexpr CM_ColorRGBA kBlack{0, 0, 0, 255};
constexpr CM_ColorRGBA kWhite{255, 255, 255, 255};

using sp_scene_tool::cell;
using sp_scene_tool::currentFrame;
using sp_scene_tool::currentLevel;

// Null for a null level, for a level that is not an effect level and for an effect of another
// kind, so callers need just this one test.
FX_DropShadow* shadowOf(AS_DopeSheetLevelObj* level) {
    const auto* effect = dynamic_cast<AS_EffectLevel*>(level);
    return effect != nullptr ? dynamic_cast<FX_DropShadow*>(effect->GetEffect()) : nullptr;
}

// The angle of v in radians. The zero test also catches negative zeros, for which atan2 could
// return pi instead of 0; a collapsed axis therefore reads as pointing along +x.
double direction(const C2DPoint& v) { return v.x == 0.0 && v.y == 0.0 ? 0.0 : std::atan2(v.y, v.x); }

VS_Vec3 vec(double x, double y) { return VS_Vec3{static_cast<float>(x), static_cast<float>(y), 0.0f}; }

// The distance from p to the segment ab on the screen.
double segmentDistance(const VS_Vec3& p, const VS_Vec3& a, const VS_Vec3& b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    // t is where p projects onto ab, as a fraction of its length, clamped so that points beyond an
    // end measure to that end. With a = (0, 0), b = (10, 0) and p = (13, 4), t is 1.3, clamped to
    // 1, and the distance is 5. A segment of no length keeps t at 0 and measures to a.
    const double l2 = dx * dx + dy * dy;
    double t = l2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

}  // namespace sp_shadow_tool

namespace shadowTool = sp_shadow_tool;

SP_CanvasShadowTool::SP_CanvasShadowTool() = default;

// Defined here, where DC_InteractiveShadowCommand is a complete type, as deleting the owned
// command requires.
SP_CanvasShadowTool::~SP_CanvasShadowTool() = default;

// ---- Geometry.

std::array<VS_Vec3, 4> SP_CanvasShadowTool::GetShadowAnchors() {
    // In the shadow's own frame: the origin, the middle of the edge opposite the x axis, the
    // middle of the edge opposite the y axis, and the far corner. HitHandle and DrawOverlay pair
    // these with handle ids by index, so the order must change in all three places together.
    const double half = kFrameSide / 2.0;
    return {shadowTool::vec(0.0, 0.0), shadowTool::vec(half, kFrameSide), shadowTool::vec(kFrameSide, half),
            shadowTool::vec(kFrameSide, kFrameSide)};
}

SP_CanvasShadowTool::Geometry SP_CanvasShadowTool::ComputeShadowGeometry(std::int32_t handle, const Geometry& current,
                                                                         double px, double py,
                                                                         const C2DPoint& pressOffset) {
    // Starts from the current geometry, so a part the handle does not drag keeps its value unless
    // the limits at the end adjust it. px and py are in level space; pressOffset matters to the
    // move handle alone.
    Geometry g = current;
    const double half = kFrameSide / 2.0;
    const double vx = px - g.origin.x;
    const double vy = py - g.origin.y;
    switch (handle) {
    case kMoveHandle: g.origin = C2DPoint(px - pressOffset.x, py - pressOffset.y); break;
    case kYAxisHandle:
        // This anchor lies at (half, kFrameSide), so V = half * xAxis + kFrameSide * yAxis, solved
        // here for yAxis with xAxis held. With xAxis (1, 0) and V = (0.5, 2) frame sides, yAxis
        // becomes (0, 2).
        g.yAxis = C2DPoint((vx - half * g.xAxis.x) / kFrameSide, (vy - half * g.xAxis.y) / kFrameSide);
        break;
    case kXAxisHandle:
        // The mirror case: the anchor is at (kFrameSide, half), so V is solved for xAxis while
        // yAxis is held.
        g.xAxis = C2DPoint((vx - half * g.yAxis.x) / kFrameSide, (vy - half * g.yAxis.y) / kFrameSide);
        break;
    case kBothAxesHandle: {
        // V split along the two directions: V = k (cos tx, sin tx) + m (cos ty, sin ty).
        const double tx = shadowTool::direction(g.xAxis);
        const double ty = shadowTool::direction(g.yAxis);
        // The two determinants are sin(ty - tx) and its negative. Either being exactly zero means
        // the directions are parallel and no split exists; the factor is then 0 and the limits
        // below restore a small axis.
        const double kd = std::cos(tx) * std::sin(ty) - std::cos(ty) * std::sin(tx);
        const double md = std::cos(ty) * std::sin(tx) - std::cos(tx) * std::sin(ty);
        const double k = kd != 0.0 ? (vx * std::sin(ty) - vy * std::cos(ty)) / kd : 0.0;
        const double m = md != 0.0 ? (vx * std::sin(tx) - vy * std::cos(tx)) / md : 0.0;
        // The directions stay and the lengths change, so the corner follows the pointer without
        // altering the skew. For tx = 0, ty = 90 degrees and V = (2, 3) frame sides, the axes
        // become (2, 0) and (0, 3). A negative k or m flips its axis to the other side of the
        // origin.
        g.xAxis = C2DPoint(k / kFrameSide * std::cos(tx), k / kFrameSide * std::sin(tx));
        g.yAxis = C2DPoint(m / kFrameSide * std::cos(ty), m / kFrameSide * std::sin(ty));
        break;
    }
    // An unknown handle, such as -1, returns the geometry untouched, before the limits below.
    default: return g;
    }
    // Keeps the main component of each axis off zero. The replacement is positive whichever side
    // the component came from, and the other component is left alone.
    if (std::abs(g.yAxis.y) < kZeroAxis) g.yAxis.y = kLeastAxis;
    if (std::abs(g.xAxis.x) < kZeroAxis) g.xAxis.x = kLeastAxis;
    // Axes along one line, in the same or the opposite direction, would flatten the shadow.
    double apart = std::remainder(shadowTool::direction(g.xAxis) - shadowTool::direction(g.yAxis), std::numbers::pi);
    // The remainder by pi is near 0 both for equal directions and for opposite ones: 170 and -10
    // degrees differ by 180, which leaves 0. Here kLeastAxis serves as an angle in radians; the x
    // axis is turned by it with its length kept, and the y axis stays put.
    if (std::abs(apart) < kLeastAxis) {
        const double length = std::hypot(g.xAxis.x, g.xAxis.y);
        const double turned = shadowTool::direction(g.xAxis) + kLeastAxis;
        g.xAxis = C2DPoint(length * std::cos(turned), length * std::sin(turned));
    }
    return g;
}

VS_Matrix4 SP_CanvasShadowTool::ShadowToWorld(AS_DopeSheetLevelObj& level) const {
    // Combines the shadow's matrix with the parent matrix last stored in m_parentMatrix; a level
    // without a drop shadow gets the parent matrix alone.
    VS_Matrix4 out = m_parentMatrix;
    if (FX_DropShadow* shadow = shadowTool::shadowOf(&level)) out.SetProduct(shadow->GetShadowMatrix(), m_parentMatrix);
    return out;
}

VS_Vec3 SP_CanvasShadowTool::ShadowPointerToLevelSpace(const SP_ToolContext& ctx, UT_Point pointer) const {
    if (ctx.graphicOps == nullptr) return VS_Vec3{};
    VS_Matrix4 inverse;
    if (!inverse.Invert(m_parentMatrix)) return VS_Vec3{};
    // A screen point needs a depth before it can be taken back to the world. The depth of the
    // level's origin is used, so that the pointer is read at the level's distance from the view.
    // Without graphic operations or an invertible parent matrix the result is the zero point.
    const float d = ctx.graphicOps->WorldToScreen3d(m_parentMatrix.TransformPoint(VS_Vec3{})).z;
    const VS_Vec3 world =
        ctx.graphicOps->ScreenToWorld3d(VS_Vec3{static_cast<float>(pointer.x), static_cast<float>(pointer.y), d});
    return inverse.TransformPoint(world);
}

VS_Vec3 SP_CanvasShadowTool::ConstrainShadowPoint(const VS_Vec3& p) const {
    // The axes saved at the press are used rather than the live ones, which change during the drag
    // and would make the constraint directions drift. The far corner is held to the frame's
    // diagonal, x + y.
    const VS_Vec3 x = shadowTool::vec(m_savedAxes[0], m_savedAxes[1]);
    const VS_Vec3 y = shadowTool::vec(m_savedAxes[2], m_savedAxes[3]);
    switch (m_handle) {
    case kMoveHandle: return SnapTo15Degrees(m_pressPoint, p);
    case kBothAxesHandle: return SnapToAxis(m_pressPoint, p, x.Plus(y));
    case kYAxisHandle:
    case kXAxisHandle: return SnapToAxes(m_pressPoint, p, x, y);
    default: return p;
    }
}

// ---- Cursors and picks.

bool SP_CanvasShadowTool::IsShiftHeld() const { return PL_KeyModifiers(true).IsShiftDown(); }

// A command exists from early in the press, before anything is picked, so its presence is not
// enough: it has to be active as well.
bool SP_CanvasShadowTool::IsBusy() { return m_command != nullptr && m_command->IsActive(); }

int SP_CanvasShadowTool::GetCursorIdForPick(SP_ToolContext& /*ctx*/, SP_PickableObj* picked) {
    if (picked == nullptr) return 1;
    if (auto* handle = dynamic_cast<SP_PickableHandle*>(picked)) {
        switch (handle->GetHandleId()) {
        case kMoveHandle: return kMoveCursor;
        case kYAxisHandle:
        case kXAxisHandle:
        // The handle's value is the screen angle DrawOverlay stored when registering it, so the
        // cursor matches the direction of the drawn axis.
        case kBothAxesHandle: return SP_CanvasScaleTool::CursorForAngle(handle->GetValue());
        default: return 1;
        }
    }
    AS_DopeSheetLevelObj* level = GetPickedLevel(*picked, true);
    if (level == nullptr) return 1;
    return level == shadowTool::currentLevel() ? kMoveCursor : 1;
}

void SP_CanvasShadowTool::OnPickHandle(std::int32_t handleId) {
    // Recording m_picked is what lets OnPointerPress begin the drag once the pick returns. The
    // command may be absent, hence the test.
    m_handle = handleId;
    if (m_command != nullptr) m_command->SetPickedPart(handleId);
    m_picked = true;
}

void SP_CanvasShadowTool::OnPickPeg(AS_DopeSheetLevelObj* peg) {
    // Leaves m_picked unset, so picking a peg changes the selection without starting a shadow
    // drag.
    if (peg != nullptr) shadowTool::cell().SelectLevel(*peg);
    NotifySelectionChanged();
}

void SP_CanvasShadowTool::OnPickEffect(AS_DopeSheetLevelObj* effect) {
    if (effect == nullptr) return;
    AS_CellIteratorObservable& c = shadowTool::cell();
    c.SelectLevel(*effect);
    if (const AS_CompositionOrder* order = c.GetCompositionOrder()) {
        // The current cell is addressed by position in the view, so the effect's id is looked up
        // first; a negative index means it has no place there and the current cell is left as it
        // is.
        const AS_ViewPosition at = order->GetViewPosition(c.GetSelectionViewKind(), effect->GetId());
        if (at.index >= 0) c.SetCurrentCell(c.GetCurrentFrame(), at.kind, at.index);
    }
    NotifySelectionChanged();
    m_picked = true;
}

void SP_CanvasShadowTool::UpdateShadowCursor(SP_ToolContext& ctx, bool shift) {
    if (m_handle == kMoveHandle) {
        m_cursor = kMoveCursor;
        return;
    }
    // With Shift held, or with no level or graphic operations to measure from, the angle stays at
    // 90 whichever axis handle is held.
    double angle = 90.0;
    if (!shift && m_effectLevel != nullptr && ctx.graphicOps != nullptr) {
        const VS_Matrix4 m = ShadowToWorld(*m_effectLevel);
        // Measured from the origin to the end of the dragged axis, or to the far corner for both
        // axes, not to the handle's anchor at the middle of an edge.
        VS_Vec3 to = shadowTool::vec(kFrameSide, kFrameSide);
        if (m_handle == kYAxisHandle) to = shadowTool::vec(0.0, kFrameSide);
        if (m_handle == kXAxisHandle) to = shadowTool::vec(kFrameSide, 0.0);
        const VS_Vec3 sf = ctx.graphicOps->WorldToScreen3d(m.TransformPoint(VS_Vec3{}));
        const VS_Vec3 st = ctx.graphicOps->WorldToScreen3d(m.TransformPoint(to));
        angle = SP_CanvasScaleTool::ScreenAngle(st.x - sf.x, st.y - sf.y);
    }
    if (m_command != nullptr) m_command->SetPickedPart(m_handle);
    m_cursor = SP_CanvasScaleTool::CursorForAngle(angle);
}

// ---- Pointer.

std::int32_t SP_CanvasShadowTool::HitHandle(SP_ToolContext& ctx, UT_Point position) {
    if (m_effectLevel == nullptr || ctx.graphicOps == nullptr || shadowTool::shadowOf(m_effectLevel) == nullptr)
        return -1;
    const VS_Matrix4 m = ShadowToWorld(*m_effectLevel);
    const VS_Vec3 p{static_cast<float>(position.x), static_cast<float>(position.y), 0.0f};
    const auto screen = [&](const VS_Vec3& local) {
        VS_Vec3 s = ctx.graphicOps->WorldToScreen3d(m.TransformPoint(local));
        s.z = 0.0f;
        return s;
    };
    const std::array<VS_Vec3, 4> anchors = GetShadowAnchors();
    const std::array<std::int32_t, 4> ids{kMoveHandle, kYAxisHandle, kXAxisHandle, kBothAxesHandle};
    // Goes backwards so that, where handles overlap on a small frame, the one DrawOverlay paints
    // last wins; the origin comes last. Handles are tried before the outline, since they lie on
    // it.
    for (std::size_t i = anchors.size(); i-- > 0;) {
        const VS_Vec3 s = screen(anchors[i]);
        if (std::hypot(s.x - p.x, s.y - p.y) <= shadowTool::kHitPixels) return ids[i];
    }
    // The first corner is repeated to close the loop of four edges.
    const std::array<VS_Vec3, 5> corners{screen(shadowTool::vec(0, 0)), screen(shadowTool::vec(kFrameSide, 0)),
                                         screen(shadowTool::vec(kFrameSide, kFrameSide)),
                                         screen(shadowTool::vec(0, kFrameSide)), screen(shadowTool::vec(0, 0))};
    for (std::size_t i = 0; i + 1 < corners.size(); ++i)
        if (shadowTool::segmentDistance(p, corners[i], corners[i + 1]) <= shadowTool::kOutlinePixels) return kMoveHandle;
    return -1;
}

void SP_CanvasShadowTool::OnPointerPress(SP_ToolContext& ctx, PL_KeyModifiers buttons, UT_Point position,
                                         float /*pressure*/) {
    if (ctx.settings != nullptr) SetSettings(ctx.settings);
    // The level and its matrix are taken before the pick, which may change the current level; the
    // comparison further down relies on this earlier value.
    m_effectLevel = shadowTool::currentLevel();
    // Created before the pick because OnPickHandle passes the picked part on to it. It stays
    // inactive until Begin.
    m_command = std::make_unique<DC_InteractiveShadowCommand>(GetSettings(), dynamic_cast<AS_EffectLevel*>(m_effectLevel));
    m_command->SetPickedPart(-1);
    m_handle = -1;
    m_picked = false;
    if (m_effectLevel != nullptr) AS_ComputeCurrentLevelMatrix(m_parentMatrix, shadowTool::currentFrame(), m_effectLevel);
    if (ctx.viewType == SP_ToolContext::kCameraView) {
        // The handles lie over everything else: a press on one as drawn takes it without a
        // pick (a view without a picking pass over the overlay still finds it).
        const std::int32_t hit = HitHandle(ctx, position);
        if (hit != -1)
            OnPickHandle(hit);
        else if (ctx.manager != nullptr)
            ctx.manager->PickForTool(ctx, *this, position, true);
    }
    // If the pick made another level current, this command belongs to the earlier one and is
    // dropped: the click only selects, and a further press is needed to drag.
    if (m_effectLevel == nullptr || m_effectLevel != shadowTool::cell().GetCurrentLevel()) {
        m_command.reset();
        Repaint(ctx);
        return;
    }
    FX_DropShadow* shadow = shadowTool::shadowOf(m_effectLevel);
    if (m_picked && shadow != nullptr) {
        if (m_handle == -1) OnPickHandle(kMoveHandle);  // a click on the effect itself moves it
        m_command->Begin(ctx.project, m_effectLevel);
        UpdateShadowCursor(ctx, buttons.IsShiftDown());
        m_pressPoint = ShadowPointerToLevelSpace(ctx, position);
        // World copies of the press and current points are kept for the constraint guide, which is
        // drawn in world space.
        m_pressWorld = m_parentMatrix.TransformPoint(m_pressPoint);
        m_currentWorld = m_pressWorld;
        m_savedAxes = {shadow->GetXAxis().x, shadow->GetXAxis().y, shadow->GetYAxis().x, shadow->GetYAxis().y};
        // Remembers where on the shadow it was grabbed, so it does not jump to the pointer. With
        // the origin at (40, 10) and a press at (45, 12) the offset is (5, 2); a drag to (65, 32)
        // then puts the origin at (60, 30).
        if (m_handle == kMoveHandle)
            m_pressOffset = C2DPoint(m_pressPoint.x - shadow->GetOrigin().x, m_pressPoint.y - shadow->GetOrigin().y);
    }
    m_lastPoint = position;
    m_lastModifiers = buttons;
}

void SP_CanvasShadowTool::OnPointerDrag(SP_ToolContext& ctx, PL_KeyModifiers buttons, const UT_Point* positions,
                                        const float* /*pressures*/, std::int32_t count) {
    if (positions == nullptr || count <= 0) return;
    // Just the newest position of the batch counts, because the geometry is derived from the
    // pointer's absolute place and not from steps between points.
    const UT_Point q = positions[count - 1];
    FX_DropShadow* shadow = IsBusy() ? shadowTool::shadowOf(m_effectLevel) : nullptr;
    if (shadow != nullptr) {
        VS_Vec3 p = ShadowPointerToLevelSpace(ctx, q);
        if (buttons.IsShiftDown()) p = ConstrainShadowPoint(p);
        m_currentWorld = m_parentMatrix.TransformPoint(p);
        const Geometry g = ComputeShadowGeometry(m_handle, {shadow->GetXAxis(), shadow->GetYAxis(), shadow->GetOrigin()},
                                                 p.x, p.y, m_pressOffset);
        m_command->SetShadowPoints({g.xAxis.x, g.xAxis.y}, {g.yAxis.x, g.yAxis.y}, {g.origin.x, g.origin.y});
        Repaint(ctx);
        UpdateShadowCursor(ctx, buttons.IsShiftDown());
    }
    m_lastPoint = q;
    m_lastModifiers = buttons;
}

void SP_CanvasShadowTool::OnPointerRelease(SP_ToolContext& ctx, PL_KeyModifiers /*buttons*/, UT_Point /*position*/) {
    if (IsBusy()) {
        // The command must be ended before it is destroyed. The release position is ignored, so
        // the geometry of the last drag stands.
        m_command->End(&ctx);
        m_command.reset();
        m_handle = -1;
        m_cursor = 1;
        Repaint(ctx);
    }
    m_picked = false;
    m_pressOffset = C2DPoint(0.0, 0.0);
    m_savedAxes = {};
    m_pressPoint = VS_Vec3{};
}

// Ends the gesture exactly as a release does, through the command's End, with the last modifiers
// and point recorded.
void SP_CanvasShadowTool::CancelGesture(SP_ToolContext& ctx) { OnPointerRelease(ctx, m_lastModifiers, m_lastPoint); }

// ---- Overlay.

void SP_CanvasShadowTool::DrawOverlay(GR_GraphicOps& context) {
    if (context.GetViewType() != SP_ToolContext::kCameraView) return;
    AS_DopeSheetLevelObj* level = shadowTool::currentLevel();
    VS_Canvas* canvas = context.GetCanvas();
    if (level == nullptr || canvas == nullptr || shadowTool::shadowOf(level) == nullptr) return;
    if (m_command == nullptr) AS_ComputeCurrentLevelMatrix(m_parentMatrix, shadowTool::currentFrame(), level);
    const VS_Matrix4 m = ShadowToWorld(*level);
    GR_PickingColorTransform* picking =
        context.GetPickingMode() != GR_GraphicOps::kPickNone ? context.GetPickingColorTransform() : nullptr;
    // Run after a handle is registered and again after the previous colour is restored, so the
    // canvas colour follows each change of picking colour.
    const auto colour = [&] { DC_InteractiveCommand::SetFeedbackColor(canvas, &context); };
    const auto registerHandle = [&](std::int32_t id, double angle) {
        return picking != nullptr ? picking->RegisterPickable(std::make_unique<SP_PickableHandle>(id, angle))
                                  : CM_ColorRGBA{0, 0, 0, 255};
    };
    const auto restore = [&](CM_ColorRGBA previous) {
        if (picking == nullptr) return;
        picking->SetCurrentColor(previous);
        colour();
    };
    const auto screenAngle = [&](const VS_Vec3& to) {
        const VS_Vec3 sf = context.WorldToScreen3d(m.TransformPoint(VS_Vec3{}));
        const VS_Vec3 st = context.WorldToScreen3d(m.TransformPoint(to));
        return SP_CanvasScaleTool::ScreenAngle(st.x - sf.x, st.y - sf.y);
    };

    const VS_Matrix4 saved = context.GetModelMatrix();
    context.SetModelMatrix(m);
    // The outline and the origin dot below both register as the move handle, so either can be
    // grabbed to move the shadow.
    CM_ColorRGBA previous = registerHandle(kMoveHandle, 0.0);
    colour();
    canvas->SetLineWidth(1.0f);
    canvas->BeginLineStrip();
    for (const auto& [x, y] : std::array<std::array<double, 2>, 5>{
             {{0.0, 0.0}, {kFrameSide, 0.0}, {kFrameSide, kFrameSide}, {0.0, kFrameSide}, {0.0, 0.0}}})
        canvas->AddVertex(shadowTool::vec(x, y));
    canvas->EndPrimitive();
    restore(previous);

    const std::array<VS_Vec3, 4> anchors = GetShadowAnchors();
    previous = registerHandle(kMoveHandle, 0.0);
    // The anchor is transformed by hand and the dot drawn under an identity matrix, which keeps
    // the shadow's scale and skew from distorting it.
    context.SetModelMatrix(VS_Matrix4::MakeIdentity());
    VS_DrawSquareHandle(context, m.TransformPoint(anchors[0]), shadowTool::kBlack, shadowTool::kWhite,
                        shadowTool::kOriginPixels);
    context.SetModelMatrix(m);
    restore(previous);
    // These points are the axis ends used for the cursor angle; the drawn positions come from
    // anchors[i + 1], so the entries must stay in the order of GetShadowAnchors after its origin.
    const std::array<std::pair<std::int32_t, VS_Vec3>, 3> handles{
        std::pair{kYAxisHandle, shadowTool::vec(0.0, kFrameSide)}, std::pair{kXAxisHandle, shadowTool::vec(kFrameSide, 0.0)},
        std::pair{kBothAxesHandle, shadowTool::vec(kFrameSide, kFrameSide)}};
    for (std::size_t i = 0; i < handles.size(); ++i) {
        previous = registerHandle(handles[i].first, screenAngle(handles[i].second));
        context.SetModelMatrix(VS_Matrix4::MakeIdentity());
        VS_DrawRotatedHandle(context, m.TransformPoint(anchors[i + 1]), 0.0, shadowTool::kWhite, shadowTool::kBlack,
                             2 * shadowTool::kHandleReach);
        context.SetModelMatrix(m);
        restore(previous);
    }
    if (m_command != nullptr && m_handle == kMoveHandle && IsShiftHeld()) {
        context.SetModelMatrix(VS_Matrix4::MakeIdentity());
        DrawConstraintGuide(context, m_pressWorld, m_currentWorld);
    }
    // Gives the caller back the model matrix it had, after the switches above.
    context.SetModelMatrix(saved);
}
