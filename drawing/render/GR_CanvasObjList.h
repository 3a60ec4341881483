#pragma once
#include "drawing/render/CCanvasObj.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class GR_GraphicOps;
class VS_Canvas;

// The ordered canvas objects of one canvas view with its canvas and the way to have the view's
// widget repainted, drawn through a rendering context. During a drag, on a canvas that keeps a
// copy of its last complete picture, DrawWithOverlay restores that copy and draws only the
// overlay over it. Owns its objects (null entries are skipped); the canvas is not owned.
class GR_CanvasObjList {
public:
    GR_CanvasObjList() = default;
    GR_CanvasObjList(const GR_CanvasObjList&) = delete;
    GR_CanvasObjList& operator=(const GR_CanvasObjList&) = delete;
    ~GR_CanvasObjList() { Clear(); }

    void Clear() { m_objects.clear(); }
    // The view's request for a repaint of its widget (empty: none) and its canvas. The view
    // makes the request safe to call for as long as the list lives.
    void Attach(std::function<void()> repaint, VS_Canvas* canvas);
    void SetViewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    void Add(std::unique_ptr<CCanvasObj> object) { m_objects.push_back(std::move(object)); }
    [[nodiscard]] std::size_t GetCount() const noexcept { return m_objects.size(); }
    [[nodiscard]] VS_Canvas* GetCanvas() const noexcept { return m_canvas; }
    // The object at an index, null past the end.
    [[nodiscard]] CCanvasObj* GetAt(std::size_t index) const noexcept {
        return index < m_objects.size() ? m_objects[index].get() : nullptr;
    }
    // Where the objects a drag redraws begin; set by the views.
    void SetOverlayIndex(std::int32_t index) noexcept { m_overlayIndex = index; }
    [[nodiscard]] std::int32_t GetOverlayIndex() const noexcept { return m_overlayIndex; }

    // Asks the view's widget, if any, to repaint.
    void UpdateWidget();
    // Draws the objects from the index on, in the frame already begun.
    void DrawFrom(GR_GraphicOps& context, std::size_t first);
    // One frame of every object (cleared), swapped.
    void Redraw(GR_GraphicOps& context);
    // One frame of the objects from the index on; cleared only from index 0.
    void RedrawFrom(GR_GraphicOps& context, std::size_t first);
    // Redraw with an extra object drawn last.
    void RedrawWith(GR_GraphicOps& context, CCanvasObj* extra);

    // When the canvas may reuse its front buffer, marks the picture saved and has the
    // canvas copy it. Called when a drag starts, after the complete picture was drawn.
    bool SaveBackBuffer();
    // True when the caller must redraw everything: always on a canvas that cannot reuse its
    // front buffer, otherwise when a picture was saved (the mark is then cleared).
    bool InvalidateBackBuffer();
    [[nodiscard]] bool IsBackBufferSaved() const noexcept { return m_backBufferSaved; }

    // Drag feedback: the overlay over the saved picture when the canvas allows it, else one
    // full frame with the overlay on top (left out when skipOverlay is set).
    void DrawWithOverlay(GR_GraphicOps& context, GR_GraphicOps& overlayContext, CCanvasObj* overlay, bool skipOverlay);
    // Like DrawWithOverlay with one context; its fast path draws over whatever the back
    // buffer holds, without restoring a copy.
    void DrawIncremental(GR_GraphicOps& context, CCanvasObj* overlay, bool skipOverlay);

private:
    void DrawFrame(GR_GraphicOps& context, std::size_t first, CCanvasObj* extra);
    void DrawOverlayOnly(GR_GraphicOps& context, CCanvasObj* overlay);
    void DrawAll(GR_GraphicOps& context, GR_GraphicOps& overlayContext, CCanvasObj* overlay, bool skipOverlay);

    std::vector<std::unique_ptr<CCanvasObj>> m_objects;
    std::function<void()> m_repaint;
    VS_Canvas* m_canvas = nullptr;
    bool m_backBufferSaved = false;
    std::int32_t m_overlayIndex = 0;
};
