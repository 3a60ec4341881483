/*
 * Draws a view's ordered objects as complete canvas frames and gives drags a cheaper path that
 * draws just an overlay. A frame runs from BeginFrame to EndFrame, and a BeginFrame that fails
 * ends the attempt before any object is drawn. While they draw, the contexts are bound to the
 * list's canvas by GR_CanvasBinding, so that their previous canvas comes back afterwards.
 * SaveBackBuffer and InvalidateBackBuffer share a mark that tells the caller whether a saved
 * picture has to be replaced.
 */
#include "drawing/render/GR_CanvasObjList.h"

#include "drawing/render/GR_CanvasBinding.h"
#include "drawing/render/GR_GraphicOps.h"
#include "canvas/VS_Canvas.h"

#include <utility>

void GR_CanvasObjList::Attach(std::function<void()> repaint, VS_Canvas* canvas) {
    m_repaint = std::move(repaint);
    m_canvas = canvas;
}

void GR_CanvasObjList::SetViewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    if (m_canvas != nullptr) m_canvas->SetViewport(x, y, width, height);
}

void GR_CanvasObjList::UpdateWidget() {
    if (m_repaint) m_repaint();
}

void GR_CanvasObjList::DrawFrom(GR_GraphicOps& context, std::size_t first) {
    for (std::size_t i = first; i < m_objects.size(); ++i)
        if (m_objects[i] != nullptr) m_objects[i]->Draw(context);
}

void GR_CanvasObjList::DrawFrame(GR_GraphicOps& context, std::size_t first, CCanvasObj* extra) {
    if (m_canvas == nullptr) return;
    // Bound before BeginFrame, so the early return on failure also gives the context its previous
    // canvas back.
    GR_CanvasBinding binding(context, m_canvas);
    if (!m_canvas->BeginFrame(true, first == 0, false)) return;
    DrawFrom(context, first);
    if (extra != nullptr) extra->Draw(context);
    m_canvas->EndFrame(true);
}

void GR_CanvasObjList::Redraw(GR_GraphicOps& context) { DrawFrame(context, 0, nullptr); }
void GR_CanvasObjList::RedrawFrom(GR_GraphicOps& context, std::size_t first) { DrawFrame(context, first, nullptr); }
void GR_CanvasObjList::RedrawWith(GR_GraphicOps& context, CCanvasObj* extra) { DrawFrame(context, 0, extra); }

bool GR_CanvasObjList::SaveBackBuffer() {
    if (m_canvas != nullptr && m_canvas->CopiesFrontBuffer()) {
        m_backBufferSaved = true;
        m_canvas->SaveFrontBuffer();
    }
    return true;
}

bool GR_CanvasObjList::InvalidateBackBuffer() {
    if (m_canvas == nullptr || !m_canvas->CopiesFrontBuffer()) return true;
    if (!m_backBufferSaved) return false;
    // Clearing the mark makes one saved picture ask for one full redraw: a second call in a row
    // returns false.
    m_backBufferSaved = false;
    return true;
}

void GR_CanvasObjList::DrawOverlayOnly(GR_GraphicOps& context, CCanvasObj* overlay) {
    // Callers have checked m_canvas for null. The frame is not cleared, since the overlay goes on
    // top of the picture already there.
    if (!m_canvas->BeginFrame(true, false, false)) return;
    {
        GR_CanvasBinding binding(context, m_canvas);
        if (overlay != nullptr) overlay->Draw(context);
    }
    m_canvas->EndFrame(true);
}

void GR_CanvasObjList::DrawAll(GR_GraphicOps& context, GR_GraphicOps& overlayContext, CCanvasObj* overlay,
                               bool skipOverlay) {
    if (!m_canvas->BeginFrame(true, true, false)) return;
    {
        // Each context is bound just while it draws; both are released before EndFrame.
        GR_CanvasBinding binding(context, m_canvas);
        DrawFrom(context, 0);
    }
    if (!skipOverlay && overlay != nullptr) {
        GR_CanvasBinding binding(overlayContext, m_canvas);
        overlay->Draw(overlayContext);
    }
    m_canvas->EndFrame(true);
}

void GR_CanvasObjList::DrawWithOverlay(GR_GraphicOps& context, GR_GraphicOps& overlayContext, CCanvasObj* overlay,
                                       bool skipOverlay) {
    if (m_canvas == nullptr) return;
    if (m_canvas->CopiesFrontBuffer() && m_canvas->IsAttached() && m_canvas->DidSwap()) {
        // The saved picture stands for every object; a failed restore draws nothing now.
        if (m_canvas->RestoreFrontBuffer()) DrawOverlayOnly(overlayContext, overlay);
        return;
    }
    DrawAll(context, overlayContext, overlay, skipOverlay);
}

void GR_CanvasObjList::DrawIncremental(GR_GraphicOps& context, CCanvasObj* overlay, bool skipOverlay) {
    if (m_canvas == nullptr) return;
    if (m_canvas->IsAttached() && m_canvas->DidSwap()) {
        DrawOverlayOnly(context, overlay);
        return;
    }
    // One context serves for the objects and the overlay, bound twice in turn.
    DrawAll(context, context, overlay, skipOverlay);
}
