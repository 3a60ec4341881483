/*
 * Turns pointer gestures on a scene view into a zoom step or a zoom to a rectangle, and draws the
 * rectangle while it is dragged. A press stores its position and either zooms out at once with Alt
 * or leaves the decision to the release, which compares its own position with the stored one.
 * Drags only move the band's corner and ask for a redraw. m_pressed and m_done carry the state
 * between calls: a release without a press does nothing, and a gesture that zoomed at the press is
 * not zoomed again.
 */
#include "sceneplanning/SP_CanvasZoomTool.h"

#include "render/views/CSceneViewInterface.h"
#include "sceneplanning/SP_ScenePlanningToolManager.h"

#include "commands/SP_ToolContext.h"
#include "drawing/render/GR_GraphicOps.h"
#include "canvas/VL_View.h"
#include "canvas/VS_Canvas.h"
#include "scene/AS_CellIteratorObservable.h"

#include <QtCore/Qt>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace sp_zoom {

// Falls back to frame 0 when there is no global cell iterator, so a zoom still has a frame to pass
// on.
double currentFrame() {
    const AS_CellIteratorObservable* cell = AS_CellIteratorObservable::FindGlobal();
    return cell != nullptr ? cell->GetCurrentFrame() : 0.0;
}

CSceneViewInterface* sceneView(const SP_ToolContext& ctx) {
    return ctx.manager != nullptr ? ctx.manager->GetActiveView() : nullptr;
}

void zoomAt(SP_ToolContext& ctx, UT_Point at, bool in) {
    if (ctx.view == nullptr || ctx.graphicOps == nullptr) return;
    ctx.view->ZoomAtPoint(*ctx.graphicOps, at.x, at.y, in, currentFrame());
}

void updateScrollState(SP_ToolContext& ctx) {
    if (CSceneViewInterface* view = sceneView(ctx)) {
        // The clamp comes before the redraw request, so the widget is repainted at the corrected
        // scroll position.
        view->ClampScrollPosition();
        view->UpdateWidget();
    }
}

}  // namespace sp_zoom

bool SP_CanvasZoomTool::IsAltHeld() const { return PL_KeyModifiers(true).IsAltDown(); }

int SP_CanvasZoomTool::GetCursorId(SP_ToolContext& /*ctx*/, UT_Point /*position*/) {
    m_cursorId = IsAltHeld() ? kZoomOutCursor : kZoomInCursor;
    return m_cursorId;
}

void SP_CanvasZoomTool::OnPointerPress(SP_ToolContext& ctx, PL_KeyModifiers buttons, UT_Point position,
                                       float /*pressure*/) {
    m_pressed = true;
    m_pressPosition = position;
    m_corner = position;
    m_lastPosition = position;
    if (buttons.IsAltDown()) {
        sp_zoom::zoomAt(ctx, position, false);
        sp_zoom::updateScrollState(ctx);
        // The zoom has happened already: the release must skip its own, and DrawOverlay shows no
        // band.
        m_done = true;
    } else {
        m_done = false;
    }
    m_view = ctx.view;
    m_lastButtons = buttons;
}

void SP_CanvasZoomTool::OnPointerDrag(SP_ToolContext& ctx, PL_KeyModifiers buttons, const UT_Point* positions,
                                      const float* /*pressures*/, std::int32_t count) {
    if (positions == nullptr || count <= 0) return;
    // The band's corner follows the first position of the batch. The last one is kept with the
    // buttons for CancelGesture, which ends the gesture through OnPointerRelease.
    m_corner = positions[0];
    m_lastPosition = positions[count - 1];
    m_lastButtons = buttons;
    if (CSceneViewInterface* view = sp_zoom::sceneView(ctx)) view->UpdateWidget();
}

void SP_CanvasZoomTool::OnPointerRelease(SP_ToolContext& ctx, PL_KeyModifiers buttons, UT_Point position) {
    if (!m_pressed) return;
    if (!m_done) {
        // One direction is enough, and exactly 24 pixels is still a click. From a press at (100,
        // 100), a release at (130, 90) zooms to the rectangle (100, 90) to (130, 100), sorted
        // because a drag may run any way; a release at (124, 90) is a single step.
        const bool rectangle =
            std::abs(position.x - m_pressPosition.x) > kClickSlop || std::abs(position.y - m_pressPosition.y) > kClickSlop;
        if (rectangle) {
            if (ctx.view != nullptr && ctx.graphicOps != nullptr)
                ctx.view->ZoomToRect(*ctx.graphicOps, std::min(position.x, m_pressPosition.x),
                                     std::min(position.y, m_pressPosition.y), std::max(position.x, m_pressPosition.x),
                                     std::max(position.y, m_pressPosition.y));
        } else {
            sp_zoom::zoomAt(ctx, position, !buttons.IsAltDown());
        }
        sp_zoom::updateScrollState(ctx);
    }
    m_pressed = false;
    m_done = false;
}

void SP_CanvasZoomTool::OnPointerDoubleClick(SP_ToolContext& ctx, PL_KeyModifiers buttons, UT_Point position) {
    // Acts as one complete click, hence one step: with Alt the press zooms and the release adds
    // nothing.
    OnPointerPress(ctx, buttons, position, 1.0f);
    OnPointerRelease(ctx, buttons, position);
}

bool SP_CanvasZoomTool::OnKeyPress(SP_ToolContext& /*ctx*/, int key, bool /*autoRepeat*/) {
    const bool modifier = key == Qt::Key_Alt || key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Meta;
    // Only the change to the zoom-out cursor is made here; the way back is the next GetCursorId.
    if (modifier && IsAltHeld()) m_cursorId = kZoomOutCursor;
    return true;
}

std::uint32_t SP_CanvasZoomTool::GetRubberBandColor() const noexcept {
    const std::int32_t width = std::abs(m_corner.x - m_pressPosition.x);
    const std::int32_t height = std::abs(m_corner.y - m_pressPosition.y);
    // Agrees with the release test in whole pixels, as below 25 means not above 24: 24 by 10 is
    // grey, 25 by 10 black.
    return width < kRectangleSide && height < kRectangleSide ? kStepColor : kRectangleColor;
}

void SP_CanvasZoomTool::DrawOverlay(GR_GraphicOps& context) {
    if (!m_pressed || m_done || m_view == nullptr || context.GetViewType() != m_view->GetViewType()) return;
    VS_Canvas* canvas = context.GetCanvas();
    if (canvas == nullptr) return;
    // A pointer position has no depth of its own, so the band takes the screen depth of the world
    // origin.
    const float depth = context.WorldToScreen3d(VS_Vec3{}).z;
    const auto corner = [&](std::int32_t x, std::int32_t y) {
        return context.ScreenToWorld3d({static_cast<float>(x), static_cast<float>(y), depth});
    };
    const std::array<VS_Vec3, 5> band{corner(m_pressPosition.x, m_pressPosition.y), corner(m_corner.x, m_pressPosition.y),
                                      corner(m_corner.x, m_corner.y), corner(m_pressPosition.x, m_corner.y),
                                      corner(m_pressPosition.x, m_pressPosition.y)};
    const VS_Matrix4 saved = context.GetModelMatrix();
    // The corners are world positions already, so the model matrix must not move them again; the
    // saved one is put back after the strip.
    context.SetModelMatrix(VS_Matrix4::MakeIdentity());
    const std::uint32_t packed = GetRubberBandColor();
    canvas->AddColor(CM_ColorRGBA(static_cast<std::uint8_t>(packed & 0xFF), static_cast<std::uint8_t>((packed >> 8) & 0xFF),
                                  static_cast<std::uint8_t>((packed >> 16) & 0xFF), 255));
    canvas->BeginLineStrip();
    for (const VS_Vec3& point : band) canvas->AddVertex(point);
    canvas->EndPrimitive();
    context.SetModelMatrix(saved);
}
