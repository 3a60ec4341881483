/*
 * Supplies the common part of drawing tools: the cursor object, the working pen style, angle
 * snapping, pointer moves in drawing units and the redraw of a layer in progress. Canvas, manager,
 * options and object list are fetched through the tool context on each call and not kept here. The
 * last point is the shared start for HasMovedFromLastPoint and GetWorldDelta, so it must be set
 * before either result means anything.
 */
#include "tools/framework/CDrawTool.h"

#include "tools/framework/DT_DrawingToolManager.h"
#include "tools/framework/DT_DrawingToolOptions.h"
#include "tools/framework/DT_InvalidCanvasError.h"
#include "tools/framework/DT_LayerAdapter.h"
#include "tools/framework/DT_OverlayWindow.h"
#include "tools/framework/DT_ToolContext.h"

#include "render/views/CCanvasView.h"

#include "drawing/render/GR_CanvasObjList.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/access/GR_DrawingAccess.h"

#include "color/CM_BaseColorObj.h"
#include "platform/UT_Assert.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

// The vector turned to the nearest multiple of the snapping step, its length kept.
GR_Point2d snapVector(double x, double y) {
    // A zero vector gets angle 0 explicitly, so the result does not depend on how atan2 treats two
    // zeros; its length is 0 either way.
    const double angle = x == 0.0 && y == 0.0 ? 0.0 : std::atan2(y, x);
    const double length = std::sqrt(x * x + y * y);
    // Adding 0.5 before floor rounds to the nearest step, for negative angles too. For (10, 4) the
    // angle is about 21.8 degrees, 1.45 steps, so it becomes 15 degrees and the vector about
    // (10.4, 2.8).
    const double snapped = std::floor(angle / kRadiansPerDegree / CDrawTool::kSnapDegrees + 0.5) *
                           CDrawTool::kSnapDegrees * kRadiansPerDegree;
    return {length * std::cos(snapped), length * std::sin(snapped)};
}

}  // namespace

void CDrawTool::ReloadPenStyle() {
    if (m_context != nullptr) m_penStyle = m_context->GetPenStyle();
}

UT_SharePtr<DT_Cursor> CDrawTool::GetCursor(UT_Point point) {
    const std::int32_t id = GetCursorId(point);
    // The one cursor object is changed in place, so a pointer handed out earlier shows the new id
    // as well.
    if (m_cursor) m_cursor->SetId(id);
    else m_cursor = UT_SharePtr<DT_Cursor>(new DT_Cursor(id));
    return m_cursor;
}

UT_String CDrawTool::GetClipboardFormat() const { return u"Marblequiller Vector 1.0"; }

GR_GraphicOps& CDrawTool::GetCanvasContext() const { return m_context->GetRenderingContext(); }

GR_DrawingAccess& CDrawTool::GetDrawingAccess() const {
    auto* vector = dynamic_cast<DT_VectorToolContext*>(m_context);
    // A null context fails the cast just as a context of another kind does; both end in the shared
    // fallback.
    if (!UT_ASSERT_MSG(vector != nullptr, "the drawing access belongs to vector tool contexts")) {
        static GR_DrawingAccess unbound(nullptr);  // bound to no drawing: edits change nothing
        return unbound;
    }
    return vector->GetDrawingAccess();
}

VS_Canvas* CDrawTool::GetCanvas() const {
    VS_Canvas* canvas = m_context != nullptr ? m_context->GetCanvas() : nullptr;
    if (canvas == nullptr) throw DT_InvalidCanvasError();
    return canvas;
}

// Each axis is tested by itself, not the distance: from (10, 10), the point (12, 12) has not moved
// but (13, 10) has.
bool CDrawTool::HasMovedFromLastPoint(UT_Point point) const noexcept {
    return std::abs(point.x - m_lastPoint.x) >= kDragThreshold || std::abs(point.y - m_lastPoint.y) >= kDragThreshold;
}

UT_Point CDrawTool::SnapAngle(UT_Point origin, UT_Point target) {
    // Converting to double before subtracting keeps far apart points from overflowing the integer
    // range. An offset of (10, 4) comes back as (10, 2).
    const GR_Point2d v = snapVector(static_cast<double>(target.x) - origin.x, static_cast<double>(target.y) - origin.y);
    return {origin.x + static_cast<std::int32_t>(std::trunc(v.x)), origin.y + static_cast<std::int32_t>(std::trunc(v.y))};
}

PL_KeyModifiers CDrawTool::ReadModifiers() const {
    const DT_DrawingToolManager* manager = m_context != nullptr ? m_context->GetManager() : nullptr;
    // Without a manager there is nobody to ask, so the modifiers object is built to read the
    // keyboard by itself.
    if (manager == nullptr) return PL_KeyModifiers(true);
    PL_KeyModifiers modifiers;
    bool spaceDown = false;
    manager->ReadKeyboard(modifiers, spaceDown);
    return modifiers;
}

GR_Point2d CDrawTool::GetWorldDelta(UT_Point point) const {
    GR_Point2d to{static_cast<double>(point.x), static_cast<double>(point.y)};
    const GR_Point2d from{static_cast<double>(m_lastPoint.x), static_cast<double>(m_lastPoint.y)};
    // Snapping is done in screen pixels, before the conversion, so the 15 degree steps are those
    // the user sees.
    if (ReadModifiers().IsShiftDown()) {
        const GR_Point2d v = snapVector(to.x - from.x, to.y - from.y);
        to = {from.x + v.x, from.y + v.y};
    }
    const GR_GraphicOps& ops = GetCanvasContext();
    // Both ends are converted and then subtracted, so an offset that the view adds to positions
    // cancels out.
    const GR_Point2d a = ops.ScreenToModel(from);
    const GR_Point2d b = ops.ScreenToModel(to);
    return {b.x - a.x, b.y - a.y};
}

void CDrawTool::DrawLayerFeedback(GR_Layer* layer) {
    if (layer == nullptr || m_context == nullptr) return;
    GR_GraphicOps& ops = GetCanvasContext();
    const CM_FoundColor found = ops.LookupColor(m_penStyle.GetLineColorId());
    // A colour that cannot be found counts as not opaque.
    const bool opaque = found.color != nullptr && found.color->IsOpaque(found.version);
    const DT_DrawingToolOptions* options = m_context->GetOptions();
    GR_CanvasObjList* list = m_context->GetCanvasObjList();
    // Drawing on top with such a colour repaints the whole object list; the incremental path below
    // would add only this layer.
    if (options != nullptr && options->GetDrawOnTop() && !opaque) {
        if (list != nullptr) list->Redraw(ops);
        return;
    }
    if (list != nullptr) {
        if (options != nullptr && (options->GetShowStrokes() || options->GetShowCurrentDrawingOnTop())) {
            list->Redraw(ops);
        } else {
            // The adapter lives on the stack, just for this one draw call.
            CCanvasObjAdapter<GR_Layer> adapter(layer);
            list->DrawIncremental(ops, &adapter, false);
        }
    }
}

void CDrawTool::ShowNewLayer(GR_Layer* layer) {
    if (layer == nullptr || m_context == nullptr) return;
    // The options must be applied before the redraw, or the view would show the layer without
    // them.
    if (auto* vector = dynamic_cast<DT_VectorToolContext*>(m_context)) vector->ApplyNewLayerOptions();
    if (GR_CanvasObjList* list = m_context->GetCanvasObjList()) list->Redraw(GetCanvasContext());
}

DT_OverlayWindow* CDrawTool::GetFeedbackOverlay() const {
    const DT_ToolContext* context = GetToolContext();
    const DT_DrawingToolManager* manager = context != nullptr ? context->GetManager() : nullptr;
    CCanvasViewInterface* view = manager != nullptr ? manager->GetCanvasView() : nullptr;
    // The cast gives null both for a view without an overlay window and for a window of another
    // kind.
    return view != nullptr ? dynamic_cast<DT_OverlayWindow*>(view->GetDragOverlayWindow()) : nullptr;
}
