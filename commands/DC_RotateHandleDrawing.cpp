// The rotate tool's handles in the camera view: the main handle with its pivot, the angle
// arc, the arms to the peg's child elements with their handles and the depth axis. Sizes in
// pixels are world lengths at the point concerned; `turned` by a positive angle is
// counter-clockwise (y up), the opposite of the turn a positive rotation gives a level's image,
// so the handles turn with the image by minus the level's angle. In a picking pass each handle
// registers its part.
#include "commands/DC_HandleShapes.h"
#include "commands/DC_InteractiveRotatePegCommand.h"
#include "commands/SPO_SettingsMgr.h"
#include "commands/detail/pegTransforms.h"

#include "scene/AS_BaseLevelElement.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_PegLevelBase.h"
#include "scene/NoPegRecursionChildScanner.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_PickingColorTransform.h"
#include "canvas/VS_Canvas.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace {

using commands_detail::isMirrored;
using commands_detail::kDegreesPerRadian;
using commands_detail::kFullTurn;
using commands_detail::point;
using commands_detail::vec;

constexpr std::int32_t kCameraView = 1;
// The main handle stands at least this far from the pivot on the screen (pixels).
constexpr double kHandleDistance = 50.0;
// Closer than this (pixels) the origin gives no direction and the angle does.
constexpr double kSamePixel = 1.0;
// Below this angle no arc is drawn; from the second one the arc has an arrowhead.
constexpr double kLeastArcAngle = 3.0;
constexpr double kLeastArrowAngle = 13.0;
// The arc takes one point every this many degrees.
constexpr double kArcStep = 2.0;
constexpr double kArrowPixels = 7.0;
constexpr double kTrianglePixels = 8.0;
constexpr std::int32_t kHandlePixels = 10;
constexpr double kPivotPixels = 5.0 * std::numbers::sqrt2;
constexpr double kDepthMarkerPixels = 8.0;
// One depth marker for every this many pixels of the depth axis.
constexpr double kPixelsPerDepthMarker = 4.0;
constexpr std::int32_t kCirclePoints = 64;

constexpr CM_ColorRGBA kBlack{0, 0, 0, 255};
constexpr CM_ColorRGBA kWhite{255, 255, 255, 255};
constexpr CM_ColorRGBA kLightGrey{192, 192, 192, 255};
constexpr CM_ColorRGBA kPivotGreen{0, 150, 0, 255};
constexpr CM_ColorRGBA kCircleGreen{0, 128, 0, 255};
constexpr CM_ColorRGBA kMovedOutGreen{0, 64, 0, 255};
constexpr CM_ColorRGBA kTeal{0, 150, 150, 255};

[[nodiscard]] VS_Vec3 plus(const VS_Vec3& a, const VS_Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
[[nodiscard]] VS_Vec3 times(const VS_Vec3& v, double f) {
    return {static_cast<float>(v.x * f), static_cast<float>(v.y * f), static_cast<float>(v.z * f)};
}

// v turned about z by degrees; its depth stays.
[[nodiscard]] VS_Vec3 turned(const VS_Vec3& v, double degrees) {
    const double r = degrees / kDegreesPerRadian;
    const double c = std::cos(r);
    const double s = std::sin(r);
    return {static_cast<float>(v.x * c - v.y * s), static_cast<float>(v.x * s + v.y * c), v.z};
}

// The world length of a screen length at a scene point.
[[nodiscard]] double worldLength(const GR_GraphicOps& ops, const VS_Vec3& at, double pixels) {
    const VS_Vec3 s = ops.WorldToScreen3d(at);
    const VS_Vec3 w = ops.ScreenToWorld3d(VS_Vec3{static_cast<float>(s.x + pixels), s.y, s.z});
    return w.Minus(at).Length();
}

[[nodiscard]] bool isPickingPass(const GR_GraphicOps& ops) {
    return ops.GetPickingMode() != GR_GraphicOps::kPickNone && ops.GetPickingColorTransform() != nullptr;
}

// While it lives, what is drawn carries the part in a picking pass.
class PartScope {
public:
    PartScope(const GR_GraphicOps& ops, std::int32_t part, bool pickable) {
        if (!pickable || !isPickingPass(ops)) return;
        m_picking = ops.GetPickingColorTransform();
        m_previous = m_picking->RegisterPickable(std::make_unique<DC_RotateHandlePickable>(part));
    }
    PartScope(const PartScope&) = delete;
    PartScope& operator=(const PartScope&) = delete;
    ~PartScope() {
        if (m_picking != nullptr) m_picking->SetCurrentColor(m_previous);
    }

private:
    GR_PickingColorTransform* m_picking = nullptr;
    CM_ColorRGBA m_previous{0, 0, 0, 255};
};

void line(GR_GraphicOps& ops, VS_Canvas& canvas, const VS_Vec3& a, const VS_Vec3& b, CM_ColorRGBA color) {
    canvas.AddColor(ops.TransformRgba(color));
    canvas.BeginLineStrip();
    canvas.AddVertex(a);
    canvas.AddVertex(b);
    canvas.EndPrimitive();
}

void triangle(GR_GraphicOps& ops, VS_Canvas& canvas, const VS_Vec3& a, const VS_Vec3& b, const VS_Vec3& c,
              CM_ColorRGBA color) {
    canvas.AddColor(ops.TransformRgba(color));
    canvas.BeginTriangles();
    canvas.AddVertex(a);
    canvas.AddVertex(b);
    canvas.AddVertex(c);
    canvas.EndPrimitive();
}

// A closed line strip about the centre in its plane of constant depth.
void circle(GR_GraphicOps& ops, VS_Canvas& canvas, const VS_Vec3& center, double radius, CM_ColorRGBA color) {
    canvas.AddColor(ops.TransformRgba(color));
    canvas.BeginLineStrip();
    for (std::int32_t i = 0; i <= kCirclePoints; ++i)
        canvas.AddVertex(plus(center, turned(VS_Vec3{static_cast<float>(radius), 0.0F, 0.0F}, i * kFullTurn / kCirclePoints)));
    canvas.EndPrimitive();
}

void disc(GR_GraphicOps& ops, VS_Canvas& canvas, const VS_Vec3& center, double radius, CM_ColorRGBA color) {
    canvas.AddColor(ops.TransformRgba(color));
    canvas.BeginTriangleFan();
    canvas.AddVertex(center);
    for (std::int32_t i = 0; i <= kCirclePoints; ++i)
        canvas.AddVertex(plus(center, turned(VS_Vec3{static_cast<float>(radius), 0.0F, 0.0F}, i * kFullTurn / kCirclePoints)));
    canvas.EndPrimitive();
}

void squareHandle(GR_GraphicOps& ops, const VS_Vec3& at, double angleDegrees) {
    if (DC_HandleShapes* shapes = DC_GetHandleShapes())
        shapes->DrawRotatedHandle(ops, at, angleDegrees, kBlack, kBlack, kHandlePixels);
}

// The angle arc from R's direction back to H's, half-way out, with its arrowhead at H's side.
void angleArc(GR_GraphicOps& ops, VS_Canvas& canvas, const VS_Vec3& p, const VS_Vec3& h, double angle) {
    const double magnitude = std::abs(angle);
    if (magnitude < kLeastArcAngle) return;
    const VS_Vec3 half = times(h.Minus(p), 0.5);
    if (magnitude >= kFullTurn) {
        circle(ops, canvas, p, half.Length(), kLightGrey);
    } else {
        const double turn = std::fmod(angle, kFullTurn);
        const auto count = static_cast<std::int32_t>(std::trunc(std::abs(turn) / kArcStep)) + 1;
        canvas.AddColor(ops.TransformRgba(kLightGrey));
        canvas.BeginLineStrip();
        for (std::int32_t i = 0; i < count; ++i)
            canvas.AddVertex(plus(p, turned(half, angle - (count > 1 ? turn * i / (count - 1) : 0.0))));
        canvas.EndPrimitive();
    }
    if (magnitude < kLeastArrowAngle) return;
    const double length = half.Length();
    if (length == 0.0) return;
    const VS_Vec3 u = times(half, 1.0 / length);
    const VS_Vec3 t = turned(u, angle > 0.0 ? 90.0 : -90.0);
    const double k = worldLength(ops, h, kArrowPixels);
    const VS_Vec3 m = plus(p, half);
    const VS_Vec3 side = plus(m, times(t, k));
    triangle(ops, canvas, plus(side, times(u, k / 2.0)), plus(side, times(u, -k / 2.0)), m, kLightGrey);
}

}  // namespace

struct DC_InteractiveRotatePegCommand::HandleFrame {
    VS_Matrix4 l;         // the handle matrix after the target's parents
    C3DPoint localPivot;  // (px, py, 0)
    VS_Vec3 pivot;        // P
    VS_Vec3 origin;       // O
    double angle = 0.0;   // a
    bool scalingPivot = false;
};

struct DC_InteractiveRotatePegCommand::Arm {
    VS_Vec3 handle;  // A
    VS_Vec3 pivot;   // Q
    double depth = 0.0;
    bool exposed = false;
};

void DC_InteractiveRotatePegCommand::TakeHandleFrame(HandleFrame& out) const {
    const std::int32_t frame = CurrentFrame();
    const VS_Matrix4 world = WorldMatrix();
    VS_Matrix4 placement;
    m_peg->GetPlacementMatrix(placement, frame);
    out.l.SetProduct(placement, world);
    out.scalingPivot = m_peg->GetPivotAppliesToScaling();
    out.localPivot = C3DPoint();
    if (const auto* element = dynamic_cast<const AS_BaseLevelElement*>(m_peg)) {
        out.localPivot = C3DPoint(element->GetRotationPivot()[0], element->GetRotationPivot()[1], 0.0F);
    } else if (!out.scalingPivot && m_peg->GetPivotPath() != nullptr) {
        (void)m_peg->GetPivotPosition(out.localPivot, frame, true);
        out.localPivot.z = 0.0F;
    }
    out.pivot = out.l.TransformPoint(vec(out.localPivot));
    out.origin = out.l.TransformPoint(VS_Vec3{0.0F, 0.0F, 0.0F});
    out.angle = m_peg->GetRotation() != nullptr ? m_peg->GetRotationAt(frame) : 0.0;
    if (isMirrored(world)) out.angle = -out.angle;
}

void DC_InteractiveRotatePegCommand::TakeArms(const HandleFrame& frame, std::vector<Arm>& arms) {
    arms.clear();
    m_armHandles.clear();
    const SPO_SettingsMgr* settings = GetSettings();
    if (settings == nullptr || !settings->IsShowElementsArms() || m_target == nullptr) return;
    const AS_CellIteratorObservable* cells = AS_CellIteratorObservable::FindGlobal();
    const AS_CompositionOrder* order = cells != nullptr ? cells->GetCompositionOrder() : nullptr;
    if (order == nullptr) return;
    const std::int32_t start = order->FindLevelIndex(m_target->GetId());
    if (start < 0) return;
    const std::int32_t current = CurrentFrame();
    NoPegRecursionChildScanner scanner(*order, start);
    for (std::int32_t i = order->ScanNext(scanner); i >= 0; i = order->ScanNext(scanner)) {
        AS_DopeSheetLevelObj* level = order->GetLevelAt(i);
        const auto* element = dynamic_cast<const AS_BaseLevelElement*>(level);
        if (element == nullptr || level == m_target) continue;
        Arm arm;
        arm.exposed = level->GetFirstExposedFrame() <= current && current <= level->GetLastExposedFrame();
        if (arm.exposed) {
            arm.depth = element->GetOffsetZ();
            const auto z = static_cast<float>(arm.depth);
            arm.handle = frame.l.TransformPoint(
                VS_Vec3{static_cast<float>(element->GetOffsetX()), static_cast<float>(element->GetOffsetY()), z});
            arm.pivot = frame.l.TransformPoint(VS_Vec3{frame.localPivot.x, frame.localPivot.y, z});
        }
        m_armHandles.push_back(point(arm.handle));
        arms.push_back(arm);
    }
}

// A ring with a dot (a plain disc in a picking pass); light grey and not pickable while the
// pivot applies to scaling.
void DC_InteractiveRotatePegCommand::DrawPivotMarker(GR_GraphicOps& ops, const VS_Vec3& at, std::int32_t part) const {
    VS_Canvas* canvas = ops.GetCanvas();
    if (canvas == nullptr) return;
    const bool scalingPivot = m_peg->GetPivotAppliesToScaling();
    const PartScope scope(ops, part, !scalingPivot);
    const CM_ColorRGBA color = scalingPivot ? kLightGrey : kPivotGreen;
    const double radius = worldLength(ops, at, kPivotPixels);
    if (isPickingPass(ops)) {
        disc(ops, *canvas, at, radius, color);
        return;
    }
    circle(ops, *canvas, at, radius, color);
    disc(ops, *canvas, at, radius / 3.0, color);
}

void DC_InteractiveRotatePegCommand::Draw(GR_GraphicOps* ops) {
    if (ops == nullptr || ops->GetViewType() != kCameraView || m_peg == nullptr) return;
    HandleFrame frame;
    TakeHandleFrame(frame);
    if (frame.l.GetTranslation().z > m_depthLimit) return;
    m_savedMatrix = ops->GetModelMatrix();
    ops->SetModelMatrix(VS_Matrix4::MakeIdentity());

    // The main handle: at the origin, or 50 pixels out from the pivot when the origin lies
    // closer on the screen (towards the origin, or when they meet along the x axis turned with
    // the image, clockwise for a positive angle, so that the handle follows a drag on it).
    const VS_Vec3& p = frame.pivot;
    VS_Vec3 h = frame.origin;
    bool movedOut = false;
    const VS_Vec3 ps = ops->WorldToScreen3d(p);
    const VS_Vec3 os = ops->WorldToScreen3d(frame.origin);
    double dx = os.x - ps.x;
    double dy = os.y - ps.y;
    if (std::hypot(dx, dy) < kHandleDistance) {
        if (std::hypot(dx, dy) < kSamePixel) {
            const VS_Vec3 towards = ops->WorldToScreen3d(plus(p, turned(VS_Vec3{1.0F, 0.0F, 0.0F}, -frame.angle)));
            dx = towards.x - ps.x;
            dy = towards.y - ps.y;
        }
        const double length = std::hypot(dx, dy);
        if (length > 0.0) {
            h = ops->ScreenToWorld3d(VS_Vec3{static_cast<float>(ps.x + dx / length * kHandleDistance),
                                             static_cast<float>(ps.y + dy / length * kHandleDistance), os.z});
            movedOut = true;
        }
    }

    std::vector<Arm> arms;
    TakeArms(frame, arms);

    if (VS_Canvas* canvas = ops->GetCanvas()) {
        const double a = frame.angle;
        line(*ops, *canvas, p, h, kBlack);
        line(*ops, *canvas, p, plus(p, turned(h.Minus(p), a)), kLightGrey);
        angleArc(*ops, *canvas, p, h, a);

        // The origin's triangle, turned about the pivot with the level, and the turning circle.
        const VS_Vec3 c = plus(p, turned(frame.origin.Minus(p), a));
        const double corner = worldLength(*ops, c, kTrianglePixels / std::numbers::sqrt3);
        const VS_Vec3 up{0.0F, static_cast<float>(corner), 0.0F};
        triangle(*ops, *canvas, plus(c, up), plus(c, turned(up, 120.0)), plus(c, turned(up, 240.0)), kBlack);
        circle(*ops, *canvas, p, h.Minus(p).Length(), movedOut ? kMovedOutGreen : kCircleGreen);

        // Arms to the exposed child elements, and the depth axis through the pivot over their depths.
        double least = 0.0;
        double greatest = 0.0;
        for (const Arm& arm : arms) {
            if (!arm.exposed) continue;
            line(*ops, *canvas, arm.handle, arm.pivot, kLightGrey);
            least = std::min(least, arm.depth);
            greatest = std::max(greatest, arm.depth);
        }
        if (least < greatest) {
            const auto at = [&](double depth) {
                return frame.l.TransformPoint(
                    VS_Vec3{frame.localPivot.x, frame.localPivot.y, static_cast<float>(depth)});
            };
            const VS_Vec3 near = at(least);
            const VS_Vec3 far = at(greatest);
            const VS_Vec3 ns = ops->WorldToScreen3d(near);
            const VS_Vec3 fs = ops->WorldToScreen3d(far);
            const auto count =
                static_cast<std::int32_t>(std::trunc(std::hypot(fs.x - ns.x, fs.y - ns.y) / kPixelsPerDepthMarker));
            if (count == 0) line(*ops, *canvas, near, far, kTeal);
            for (std::int32_t i = 0; i < count; ++i) {
                const VS_Vec3 marker = at(least + i * (greatest - least) / count);
                const double radius = worldLength(*ops, marker, kDepthMarkerPixels);
                disc(*ops, *canvas, marker, radius, kWhite);
                circle(*ops, *canvas, marker, radius, kTeal);
            }
        }
    }

    // The markers, each arm's then the main ones, with their parts.
    for (std::size_t k = 0; k < arms.size(); ++k) {
        const Arm& arm = arms[k];
        if (!arm.exposed) continue;
        const auto part = static_cast<std::int32_t>(2 * k);
        DrawPivotMarker(*ops, arm.pivot, part + 3);
        const VS_Vec3 d = arm.handle.Minus(arm.pivot);
        const PartScope scope(*ops, part + 4, true);
        squareHandle(*ops, arm.handle, -std::atan2(double{d.x}, double{d.y}) * kDegreesPerRadian);
    }
    DrawPivotMarker(*ops, p, kPivotPart);
    {
        const PartScope scope(*ops, kMainHandlePart, true);
        squareHandle(*ops, h, -frame.angle);
    }

    m_handleStart = point(h);
    m_pivot = point(p);
    ops->SetModelMatrix(m_savedMatrix);
}

void DC_InteractiveRotatePegCommand::DrawPivots(GR_GraphicOps* ops) {
    if (ops == nullptr || ops->GetViewType() != kCameraView || m_peg == nullptr) return;
    HandleFrame frame;
    TakeHandleFrame(frame);
    m_savedMatrix = ops->GetModelMatrix();
    ops->SetModelMatrix(VS_Matrix4::MakeIdentity());
    std::vector<Arm> arms;
    TakeArms(frame, arms);
    for (std::size_t k = 0; k < arms.size(); ++k)
        if (arms[k].exposed) DrawPivotMarker(*ops, arms[k].pivot, static_cast<std::int32_t>(2 * k + 3));
    DrawPivotMarker(*ops, frame.pivot, kPivotPart);
    m_handleStart = point(frame.origin);
    m_pivot = point(frame.pivot);
    ops->SetModelMatrix(m_savedMatrix);
}
