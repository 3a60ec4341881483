/*
 * Pans the scene view by pointer drags and by the arrow keys. A press stores the grabbed point in
 * camera coordinates, and a drag pans by the distance from that point to the pointer's present
 * camera point. A pan changes the screen-to-camera mapping, so both paths rebuild it right after
 * panning. The release touches just the cursor and the pressed flag.
 */
#include "sceneplanning/SP_CanvasGrabberTool.h"

#include "render/views/CSceneViewInterface.h"
#include "sceneplanning/SP_ScenePlanningToolManager.h"

#include "commands/SP_ToolContext.h"
#include "drawing/render/GR_GraphicOps.h"
#include "canvas/VL_View.h"
#include "scene/AS_CellIteratorObservable.h"

#include <QtCore/Qt>

namespace sp_grabber {

// The view's mapping after a pan, so that the next step measures in the panned view.
void refreshMapping(SP_ToolContext& ctx) {
    if (ctx.view == nullptr || ctx.graphicOps == nullptr) return;
    const AS_CellIteratorObservable* cell = AS_CellIteratorObservable::FindGlobal();
    // Frame 0 stands in when there is no global cell iterator.
    ctx.view->SetupRenderContext(*ctx.graphicOps, cell != nullptr ? cell->GetCurrentFrame() : 0);
}

CSceneViewInterface* sceneView(const SP_ToolContext& ctx) {
    return ctx.manager != nullptr ? ctx.manager->GetActiveView() : nullptr;
}

}  // namespace sp_grabber

void SP_CanvasGrabberTool::OnPointerPress(SP_ToolContext& ctx, PL_KeyModifiers buttons, UT_Point position,
                                          float /*pressure*/) {
    if (ctx.graphicOps != nullptr) m_pressPoint = ctx.graphicOps->ScreenToCamera(GR_Point2d(position.x, position.y));
    m_cursorId = kClosedHandCursor;
    m_pressed = true;
    m_lastPosition = position;
    m_lastButtons = buttons;
}

void SP_CanvasGrabberTool::OnPointerDrag(SP_ToolContext& ctx, PL_KeyModifiers buttons, const UT_Point* positions,
                                         const float* /*pressures*/, std::int32_t count) {
    if (positions == nullptr || count <= 0) return;
    // The newest point is enough: the pan is measured from the press point, so skipped points lose
    // no movement.
    const UT_Point last = positions[count - 1];
    m_lastPosition = last;
    m_lastButtons = buttons;
    if (ctx.view == nullptr || ctx.graphicOps == nullptr) return;
    // Press at camera x 1.0, pointer now at 1.5: the pan is 0.5. Once the mapping is rebuilt the
    // pointer reads 1.0 again, so the next drag adds just the new movement.
    const GR_Point2d now = ctx.graphicOps->ScreenToCamera(GR_Point2d(last.x, last.y));
    ctx.view->Pan(now.x - m_pressPoint.x, now.y - m_pressPoint.y);
    sp_grabber::refreshMapping(ctx);
    if (CSceneViewInterface* view = sp_grabber::sceneView(ctx)) {
        view->ClampScrollPosition();
        view->UpdateWidget();
    }
}

void SP_CanvasGrabberTool::OnPointerRelease(SP_ToolContext& /*ctx*/, PL_KeyModifiers /*buttons*/,
                                            UT_Point /*position*/) {
    m_cursorId = kOpenHandCursor;
    m_pressed = false;
}

bool SP_CanvasGrabberTool::OnKeyPress(SP_ToolContext& ctx, int key, bool /*autoRepeat*/) {
    double dx = 0.0;
    double dy = 0.0;
    switch (key) {
    case Qt::Key_Up: dy = -kArrowStep; break;
    case Qt::Key_Down: dy = kArrowStep; break;
    // The signs follow Pan as the drag uses it: Left pans like a drag to the right.
    case Qt::Key_Left: dx = kArrowStep; break;
    case Qt::Key_Right: dx = -kArrowStep; break;
    default: break;
    }
    if (ctx.view != nullptr) {
        ctx.view->Pan(dx, dy);
        sp_grabber::refreshMapping(ctx);
    }
    if (CSceneViewInterface* view = sp_grabber::sceneView(ctx)) view->ClampScrollPosition();
    // Other keys pan by zero and are reported as handled too.
    return true;
}
