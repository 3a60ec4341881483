/*
 * Turns what the user picked into a selection and supplies the snapping and guide drawing that the
 * scene tools share. A pick travels by double dispatch: VisitPickable hands the tool to the
 * pickable, which calls back the pick method for its kind; that method changes the selection of
 * the global current cell and then tells its observers. GetPickedLevel sends a recording tool down
 * the same path to learn the level without selecting it. The snapping functions work on the
 * view-plane offset from an origin, keep its length and change its direction.
 */
#include "sceneplanning/SP_CanvasTool.h"

#include "render/views/CSceneViewInterface.h"
#include "sceneplanning/SP_ScenePlanningToolManager.h"
#include "render/views/VS_OverlayShapes.h"

#include "commands/SPO_SettingsMgr.h"
#include "commands/SP_ToolContext.h"
#include "drawing/render/GR_GraphicOps.h"
#include "canvas/VS_Canvas.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_PegLevelBase.h"
#include "functions/C3DFunction.h"
#include "functions/C3DFunctionPoint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace sp_canvas_tool {

// The snapping step of a Shift-constrained move, in degrees.
constexpr double kSnapStepDegrees = 15.0;
// The constraint guide: its line (0xFF8040, red in the low byte) and its end dots.
constexpr CM_ColorRGBA kGuideColor{64, 128, 255, 255};
constexpr CM_ColorRGBA kGuideStartDot{64, 128, 255, 255};
constexpr CM_ColorRGBA kGuideEndDot{255, 255, 255, 255};
constexpr std::int32_t kGuideDotPixels = 6;

double length2d(double x, double y) { return std::sqrt(x * x + y * y); }

// The offset's length laid along the unit direction (dx, dy) from the origin, depth kept.
VS_Vec3 along(const VS_Vec3& origin, double length, double dx, double dy) {
    return {static_cast<float>(origin.x + length * dx), static_cast<float>(origin.y + length * dy), origin.z};
}

// The angle in radians between the offset and the direction (both non-zero).
double angleBetween(double ox, double oy, double dx, double dy) {
    // Rounding can push the cosine of two parallel directions just past 1, where acos would return
    // NaN; the clamp prevents that. A zero vector would divide by zero here, so SnapToAxes filters
    // those out first.
    const double cosine = (ox * dx + oy * dy) / (length2d(ox, oy) * length2d(dx, dy));
    return std::acos(std::clamp(cosine, -1.0, 1.0));
}

}  // namespace sp_canvas_tool

SP_ScenePlanningToolManager* SP_CanvasTool::GetManager(const SP_ToolContext& ctx) noexcept { return ctx.manager; }

void SP_CanvasTool::Repaint(const SP_ToolContext& ctx) {
    if (ctx.manager != nullptr)
        if (CSceneViewInterface* view = ctx.manager->GetActiveView()) view->UpdateWidget();
}

int SP_CanvasTool::GetCursorIdForPick(SP_ToolContext& ctx, SP_PickableObj* /*picked*/) {
    const SP_ScenePlanningToolManager* manager = GetManager(ctx);
    const UT_Point at = manager != nullptr && manager->GetActiveView() != nullptr ? manager->GetLastPointerPosition()
                                                                                  : UT_Point{0, 0};
    return GetCursorId(ctx, at);
}

void SP_CanvasTool::VisitPickable(SP_PickableObj& picked) { picked.Visit(this); }

AS_DopeSheetLevelObj* SP_CanvasTool::GetPickedLevel(SP_PickableObj& picked, bool allKinds) {
    // The probe is itself a tool, so the pickable answers it as it would answer the real one. Peg
    // and element picks must be overridden, because the inherited versions would change the
    // selection.
    class LevelProbe final : public SP_CanvasTool {
    public:
        explicit LevelProbe(bool all) : m_all(all) {}
        void OnPickCamera(AS_CameraLevelObj* camera) override {
            if (m_all) level = camera;
        }
        void OnPickPeg(AS_DopeSheetLevelObj* peg) override { level = peg; }
        void OnPickElement(AS_DopeSheetLevelObj* element) override { level = element; }
        void OnPickEffect(AS_DopeSheetLevelObj* effect) override {
            if (m_all) level = effect;
        }
        void OnPickFramePoint(AS_DopeSheetLevelObj* peg, std::int32_t /*frame*/) override { level = peg; }
        void OnPickSplinePoint(AS_DopeSheetLevelObj* peg, std::int32_t /*index*/) override { level = peg; }
        void OnPickKeyFramePoint(AS_DopeSheetLevelObj* peg, std::int32_t /*index*/) override {
            if (m_all) level = peg;
        }
        void OnPointerPress(SP_ToolContext&, PL_KeyModifiers, UT_Point, float) override {}
        void OnPointerRelease(SP_ToolContext&, PL_KeyModifiers, UT_Point) override {}
        void OnPointerDrag(SP_ToolContext&, PL_KeyModifiers, const UT_Point*, const float*, std::int32_t) override {}
        void OnPointerDoubleClick(SP_ToolContext&, PL_KeyModifiers, UT_Point) override {}
        void OnPointerKind4(SP_ToolContext&, PL_KeyModifiers, UT_Point) override {}
        bool OnKeyPress(SP_ToolContext&, int, bool) override { return false; }
        bool IsBusy() override { return false; }
        void CancelGesture(SP_ToolContext&) override {}
        // Overridden for the same reason: the inherited version would clear the selection while
        // merely asking.
        void OnPickNothing() override {}
        AS_DopeSheetLevelObj* level = nullptr;

    private:
        bool m_all;
    } probe(allKinds);
    picked.Visit(&probe);
    return probe.level;
}

void SP_CanvasTool::OnPickPeg(AS_DopeSheetLevelObj* peg) {
    // A null peg leaves the selection alone, but the observers are still notified.
    if (peg != nullptr) AS_CellIteratorObservable::GetGlobal().SelectLevel(*peg);
    NotifySelectionChanged();
}

void SP_CanvasTool::OnPickElement(AS_DopeSheetLevelObj* element) {
    if (element == nullptr) return;
    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    if (m_settings != nullptr && m_settings->IsPegOnlyMode()) {
        const AS_CompositionOrder* order = cell.GetCompositionOrder();
        AS_DopeSheetLevelObj* peg = order != nullptr ? order->GetParentPeg(element->GetId()) : nullptr;
        // The call is virtual, so a tool that overrides OnPickPeg also handles the peg that stands
        // for an element.
        if (peg != nullptr)
            OnPickPeg(peg);
        else
            OnPickNothing();
        return;
    }
    cell.SelectLevel(*element);
    NotifySelectionChanged();
}

void SP_CanvasTool::NotifySelectionChanged() {
    AS_CellIteratorObservable::GetGlobal().NotifyObservers(nullptr, {AS_CellIteratorObserverData::kMoved, -1});
}

void SP_CanvasTool::OnPickNothing() {
    AS_CellIteratorObservable::GetGlobal().ClearSelection();
    NotifySelectionChanged();
}

// Rounds to the nearest step, halfway cases towards the larger angle. An offset of (10, 3) lies at
// about 16.7 degrees and has length 10.44; 16.7 / 15 + 0.5 floors to 1, so the result lies at 15
// degrees with offset (10.08, 2.70).
VS_Vec3 SP_CanvasTool::SnapTo15Degrees(const VS_Vec3& origin, const VS_Vec3& point) {
    const double ox = static_cast<double>(point.x) - origin.x;
    const double oy = static_cast<double>(point.y) - origin.y;
    const double length = sp_canvas_tool::length2d(ox, oy);
    const double degrees = length > 0.0 ? std::atan2(oy, ox) * 180.0 / std::numbers::pi : 0.0;
    const double snapped =
        std::floor(degrees / sp_canvas_tool::kSnapStepDegrees + 0.5) * sp_canvas_tool::kSnapStepDegrees;
    const double radians = snapped * std::numbers::pi / 180.0;
    return sp_canvas_tool::along(origin, length, std::cos(radians), std::sin(radians));
}

// The whole length is laid along the chosen axis, not the projection onto it. With A = (1, 0) and
// B = (0, 1), an offset of (3, 4) is 53 degrees from A and 37 from B, so it becomes (0, 5).
VS_Vec3 SP_CanvasTool::SnapToAxes(const VS_Vec3& origin, const VS_Vec3& point, const VS_Vec3& a, const VS_Vec3& b) {
    const double ox = static_cast<double>(point.x) - origin.x;
    const double oy = static_cast<double>(point.y) - origin.y;
    const double length = sp_canvas_tool::length2d(ox, oy);
    // A point on the origin has no direction to compare, and angleBetween would divide by its zero
    // length.
    if (length == 0.0) return {origin.x, origin.y, origin.z};
    const std::array<std::array<double, 2>, 4> directions{{{a.x, a.y}, {-a.x, -a.y}, {b.x, b.y}, {-b.x, -b.y}}};
    double best = std::numeric_limits<double>::max();
    std::array<double, 2> chosen{1.0, 0.0};
    for (const auto& [dx, dy] : directions) {
        // A zero axis is passed over. If both axes are zero, the initial choice (1, 0) stands,
        // which also keeps the division by norm below valid.
        if (sp_canvas_tool::length2d(dx, dy) == 0.0) continue;
        const double angle = sp_canvas_tool::angleBetween(ox, oy, dx, dy);
        // The strict comparison lets the earlier direction win a tie, in the order A, -A, B, -B.
        if (angle < best) {
            best = angle;
            chosen = {dx, dy};
        }
    }
    const double norm = sp_canvas_tool::length2d(chosen[0], chosen[1]);
    return sp_canvas_tool::along(origin, length, chosen[0] / norm, chosen[1] / norm);
}

VS_Vec3 SP_CanvasTool::SnapToAxis(const VS_Vec3& origin, const VS_Vec3& point, const VS_Vec3& a) {
    // Passing A twice only repeats the first two candidates, and a repeat cannot beat an equal
    // angle.
    return SnapToAxes(origin, point, a, a);
}

// The points are world points, so the caller must have set an identity model matrix first, as
// DrawBox of the transform tool does.
void SP_CanvasTool::DrawConstraintGuide(GR_GraphicOps& context, const VS_Vec3& from, const VS_Vec3& to) {
    VS_Canvas* canvas = context.GetCanvas();
    if (canvas == nullptr) return;
    canvas->AddColor(sp_canvas_tool::kGuideColor);
    canvas->BeginLineStrip();
    canvas->AddVertex(from);
    canvas->AddVertex(to);
    canvas->EndPrimitive();
    VS_DrawSquareHandle(context, from, sp_canvas_tool::kGuideStartDot, sp_canvas_tool::kGuideStartDot,
                        sp_canvas_tool::kGuideDotPixels);
    VS_DrawSquareHandle(context, to, sp_canvas_tool::kGuideEndDot, sp_canvas_tool::kGuideEndDot,
                        sp_canvas_tool::kGuideDotPixels);
}

std::int32_t SP_CanvasTool::PathPointMeantAt(AS_DopeSheetLevelObj& peg, std::int32_t picked) {
    const AS_PegLevelBase* side = AS_GetPegSide(&peg);
    const C3DFunction* path = side != nullptr ? side->GetMotionPath() : nullptr;
    const AS_CellIteratorObservable* cells = AS_CellIteratorObservable::FindGlobal();
    if (path == nullptr || cells == nullptr) return picked;
    // The path counts frames from the level's start, so the current frame is shifted before the
    // lookup.
    const std::int16_t current = path->FindPointAtFrame(cells->GetCurrentFrame() - side->GetStartFrame());
    const C3DFunctionPoint* hit = path->GetPoint(picked);
    const C3DFunctionPoint* now = path->GetPoint(current);
    // An index without a point on the path, whether picked or found for the current frame, falls
    // back to the picked index.
    if (hit == nullptr || now == nullptr || current == picked) return picked;
    constexpr double kSamePlace = 1e-6;
    const C3DPoint a = hit->GetPosition();
    const C3DPoint b = now->GetPosition();
    const bool samePlace = std::abs(a.x - b.x) <= kSamePlace && std::abs(a.y - b.y) <= kSamePlace &&
                           std::abs(a.z - b.z) <= kSamePlace;
    // If points 2 and 5 coincide and the current frame is at point 2, a pick of 5 returns 2; were
    // they apart, it would return 5.
    return samePlace ? current : picked;
}
