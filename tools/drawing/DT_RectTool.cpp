/*
 * Draws a rectangle by dragging between two corners and commits it as strokes on release. A press
 * stores the start, the pen style and an empty path; each drag rebuilds that path from the two raw
 * screen points and shows it as an overlay. The modifier keys are applied afresh at every rebuild,
 * so pressing or releasing one redraws the shape without a pointer move. The path's existence
 * marks a running gesture: Reset drops it, and without it drags and keys do nothing. On release
 * the outline becomes either one styled stroke or a filled band between two paths.
 */
#include "tools/drawing/DT_RectTool.h"

#include "tools/drawing/DT_AddStrokeLayer.h"
#include "tools/framework/DT_ToolContext.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/render/GR_CanvasObjList.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_LayerRenderer.h"
#include "canvas/VS_Canvas.h"

#include "platform/UT_Config.h"
#include "platform/UT_LocalizedString.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace {

// A fill colour of side 0 lies left of the path's direction, of side 1 right of it.
constexpr int kRectToolLeftSide = 0;
constexpr int kRectToolRightSide = 1;

// Appends the points; each starred one is an anchor.
struct RectToolPoint {
    GR_Point2d point;
    bool anchor = false;
};

template <std::size_t N>
void rectToolAppend(GR_BezierPath2d& path, const std::array<RectToolPoint, N>& points) {
    // The same path object is rebuilt during a drag, so the earlier shape has to go first.
    path.Clear();
    for (const RectToolPoint& p : points) (void)path.AddPoint(p.point, p.anchor);
}

}  // namespace

void DT_RectTool::RectangleCanvasObj::Draw(GR_GraphicOps& context) {
    if (m_path == nullptr || m_path->GetPointCount() == 0) return;
    GR_LayerRenderer renderer;
    renderer.DrawPathWithLineStyle(context, *m_path, m_style, 1.0);
}

// The qualified name fixes which Reset runs, as no override of a derived class can be called from
// a destructor.
DT_RectTool::~DT_RectTool() { DT_RectTool::Reset(); }

GR_Point2d DT_RectTool::ScaledTo(GR_Point2d v, double length) noexcept {
    const double current = v.GetLength();
    // A rectangle without width or height has an edge of length zero and so no direction; the zero
    // vector avoids a division by zero. A negative length turns the vector round.
    if (current == 0.0) return {};
    return v * (length / current);
}

GR_Point2d DT_RectTool::ToModel(UT_Point point) const {
    return GetCanvasContext().ScreenToModel(GR_Point2d{static_cast<double>(point.x), static_cast<double>(point.y)});
}

void DT_RectTool::ConstrainCorners(UT_Point& start, UT_Point& current, PL_KeyModifiers modifiers) {
    // Shift is applied before Alt, so that the press point remains the centre of the square. From
    // (10, 10) to (40, 25) the longer side is 30 and the corner moves to (40, 40); Alt then
    // mirrors it to (-20, -20).
    if (modifiers.IsShiftDown()) {
        const std::int32_t dx = current.x - start.x;
        const std::int32_t dy = current.y - start.y;
        const std::int32_t side = std::max(std::abs(dx), std::abs(dy));
        current.x = start.x + (dx > 0 ? side : -side);
        current.y = start.y + (dy > 0 ? side : -side);
    }
    if (modifiers.IsAltDown()) start = {2 * start.x - current.x, 2 * start.y - current.y};
    // Afterwards start holds the larger x and y, whatever way the drag went. The path builders
    // rely on this for the same corner order and for offsets that point outwards.
    if (start.x < current.x) std::swap(start.x, current.x);
    if (start.y < current.y) std::swap(start.y, current.y);
}

void DT_RectTool::BuildShapePath(UT_Point a, UT_Point b, float offset) {
    GR_BezierPath2d* path = GetShapePathToBuild();
    if (path == nullptr) return;
    const GR_Point2d p1 = ToModel(a);
    const GR_Point2d p2 = ToModel({a.x, b.y});
    const GR_Point2d p3 = ToModel(b);
    const GR_Point2d p4 = ToModel({b.x, a.y});
    // A positive offset widens the shape and rounds its corners. Zero gives the plain rectangle,
    // and a negative one shrinks it with sharp corners, because ScaledTo then reverses both
    // vectors.
    if (offset > 0.0F) {
        BuildRoundedRectPath(p1, p2, p3, p4, offset);
        return;
    }
    const GR_Point2d h = ScaledTo(p1 - p4, offset);
    const GR_Point2d v = ScaledTo(p2 - p1, offset);
    rectToolAppend<5>(*path, {{{p1 + h - v, true}, {p2 + h + v, true}, {p3 - h + v, true}, {p4 - h - v, true},
                               {p1 + h - v, true}}});
}

void DT_RectTool::BuildRoundedRectPath(GR_Point2d p1, GR_Point2d p2, GR_Point2d p3, GR_Point2d p4, double radius) {
    GR_BezierPath2d* path = GetShapePathToBuild();
    if (path == nullptr) return;
    // The handle grows in proportion to the radius, so the corners keep their shape at any size.
    // The result is four lines and four curves, with the first anchor repeated to close the path.
    const double handle = 2.0 * kQuarterCircleHalfHandle * radius;
    const GR_Point2d h = ScaledTo(p1 - p4, radius);
    const GR_Point2d v = ScaledTo(p2 - p1, radius);
    const GR_Point2d hk = ScaledTo(p1 - p4, handle);
    const GR_Point2d vk = ScaledTo(p2 - p1, handle);
    rectToolAppend<17>(*path, {{{p1 + h, true}, {p2 + h, true}, {p2 + h + vk, false}, {p2 + v + hk, false},
                                {p2 + v, true}, {p3 + v, true}, {p3 + v - hk, false}, {p3 - h + vk, false},
                                {p3 - h, true}, {p4 - h, true}, {p4 - h - vk, false}, {p4 - v - hk, false},
                                {p4 - v, true}, {p1 - v, true}, {p1 - v + hk, false}, {p1 + h - vk, false},
                                {p1 + h, true}}});
}

UT_String DT_RectTool::GetUndoLabel() const { return UT_GetLocalizedString("IDS_DT_RECTANGLE_TOOL", "DT_Strings"); }

void DT_RectTool::OnPointerPress(PL_KeyModifiers /*modifiers*/, UT_Point point, float /*pressure*/) {
    m_start = point;
    m_current = point;
    m_lineStyle = GetToolContext()->GetPenStyle().ToLineStyle();
    m_path = std::make_unique<GR_BezierPath2d>();
    if (GR_CanvasObjList* list = GetToolContext()->GetCanvasObjList()) (void)list->SaveBackBuffer();
}

void DT_RectTool::OnPointerDrag(PL_KeyModifiers /*modifiers*/, const UT_Point* points, const float* /*pressures*/,
                                std::int32_t count) {
    if (points == nullptr || count <= 0) return;
    DragTo(points[count - 1]);
}

void DT_RectTool::DragTo(UT_Point point) {
    if (m_path == nullptr) return;
    m_current = point;
    // The corners are constrained as copies. m_start and m_current stay raw, so letting go of
    // Shift or Alt brings back the unconstrained rectangle.
    UT_Point a = m_start;
    UT_Point b = m_current;
    ConstrainCorners(a, b, ReadModifiers());
    // With the path empty the overlay draws nothing, which takes an earlier preview away.
    if (a == b) m_path->Clear();
    else BuildShapePath(a, b, 0.0F);
    GR_CanvasObjList* list = GetToolContext()->GetCanvasObjList();
    VS_Canvas* canvas = list != nullptr ? list->GetCanvas() : nullptr;
    if (canvas == nullptr) return;
    RectangleCanvasObj feedback(m_path.get(), m_lineStyle);
    GR_GraphicOps& ops = GetCanvasContext();
    canvas->PushState();
    list->DrawWithOverlay(ops, ops, &feedback, false);
    canvas->PopState();
}

void DT_RectTool::OnPointerRelease(PL_KeyModifiers /*modifiers*/, UT_Point point) {
    // The path is rebuilt for the release point first, since Commit copies it. A click without
    // movement commits nothing.
    DragTo(point);
    const bool selectionCleared = m_path != nullptr && point != m_start && m_path->GetPointCount() > 0 && Commit(point);
    GR_CanvasObjList* list = GetToolContext()->GetCanvasObjList();
    if (list != nullptr) (void)list->InvalidateBackBuffer();
    // Commit reads the path and the style, so the reset has to follow it.
    Reset();
    if (selectionCleared && list != nullptr) list->Redraw(GetCanvasContext());
}

bool DT_RectTool::Commit(UT_Point release) {
    std::vector<GR_ColoredBezierPath2d*> paths;
    if (!UT_Config::FlagOr(kOutlineBandFlag, false)) {
        auto path = std::make_unique<GR_ColoredBezierPath2d>(*m_path);
        path->SetLineStyle(m_lineStyle);
        paths.push_back(path.release());
    } else {
        // A band 2t wide centred on the outline, painted between an outer and an inner path.
        const float t = m_lineStyle.GetThickness();
        UT_Point a = m_start;
        UT_Point b = release;
        ConstrainCorners(a, b, ReadModifiers());
        const UT_SharePtr<GR_Color> color = GR_Color::CreateFromId(m_lineStyle.GetColorId());
        GR_LineStyle invisible = m_lineStyle;
        invisible.SetKind(0);
        for (const float offset : {t, -t}) {
            // Each pass overwrites m_path, which is why its contents are copied before the next
            // offset is built. A thickness of 3 gives an outer path 3 units outside the outline
            // and an inner one 3 units inside.
            BuildShapePath(a, b, offset);
            auto path = std::make_unique<GR_ColoredBezierPath2d>(*m_path);
            path->SetLineStyle(invisible);
            path->SetSideColor(offset == t ? kRectToolRightSide : kRectToolLeftSide, color.Get());
            paths.push_back(path.release());
        }
    }
    return DT_AddStrokeLayer(*this, paths, GetLayerCode(), GetUndoLabel()).selectionCleared;
}

void DT_RectTool::Reset() {
    m_path.reset();
    m_lineStyle = GR_LineStyle();
}

bool DT_RectTool::OnKeyDown(PL_KeyCode key, bool /*autoRepeat*/) { return RedrawForKey(key); }

bool DT_RectTool::OnKeyUp(PL_KeyCode key) { return RedrawForKey(key); }

bool DT_RectTool::RedrawForKey(PL_KeyCode key) {
    if (m_path == nullptr || !key.IsModifierKey()) return false;
    DragTo(m_current);
    return true;
}
