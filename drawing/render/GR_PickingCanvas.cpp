/*
 * Draws a pass in which colours stand for objects, then turns pixels read back from it into those
 * objects. Begin saves the canvas options and the context's colour transform before replacing
 * them, and End puts them back and marks the image valid, which PickAt requires. The transform
 * used while drawing also answers the later lookups, so it is emptied when the next pass begins,
 * not at End.
 */
#include "drawing/render/GR_PickingCanvas.h"

#include "drawing/render/GR_GraphicOps.h"
#include "canvas/VS_Canvas.h"

GR_PickingCanvas::~GR_PickingCanvas() {
    // With a pass still open the context points at m_transform, which is destroyed along with this
    // object.
    if (m_passOpen && m_context != nullptr) m_context->SetColorTransform(m_previousTransform);
}

void GR_PickingCanvas::RestoreCanvasOptions() {
    m_canvas->SetBackgroundColor(m_clearColor);
    m_canvas->SetAntialiasingRecordable(m_antialiasing);
    m_canvas->SetBlending(m_blending);
}

bool GR_PickingCanvas::Begin(VS_Canvas* canvas, GR_GraphicOps* context) {
    if (canvas == nullptr || context == nullptr) return false;
    m_binding.Release();
    m_context = context;
    m_canvas = canvas;
    canvas->GetBackgroundColor(m_clearColor);
    m_antialiasing = canvas->IsAntialiasingEnabled();
    m_blending = canvas->IsBlendingEnabled();

    canvas->SetBackgroundColor(CM_ColorRGBA(0, 0, 0, 255));
    canvas->SetAntialiasingRecordable(false);
    canvas->SetBlending(false);
    m_frameCount = -1;
    m_imageValid = false;
    // The options are already changed here, so a failure must put them back; the context still has
    // its own colour transform and needs no undoing.
    if (!canvas->BeginFrame(true, true, false)) {
        RestoreCanvasOptions();
        m_canvas = nullptr;
        m_context = nullptr;
        return false;
    }
    m_transform.Reset();
    m_binding.Bind(*context, canvas);
    m_previousTransform = context->SetColorTransform(&m_transform);
    std::int32_t x = 0;
    std::int32_t y = 0;
    canvas->GetViewport(x, y, m_width, m_height);
    m_passOpen = true;
    return true;
}

void GR_PickingCanvas::End() {
    if (!m_passOpen) return;
    m_passOpen = false;
    m_imageValid = true;
    m_frameCount = m_canvas->GetFrameCounter();
    m_context->SetColorTransform(m_previousTransform);
    m_previousTransform = nullptr;
    // No swap: the picture stays in the back buffer, where ReadPixel reads it.
    m_canvas->EndFrame(false);
    RestoreCanvasOptions();
}

bool GR_PickingCanvas::BeginOnCurrentImage(VS_Canvas* canvas, GR_GraphicOps* context) {
    if (canvas == nullptr || context == nullptr) return false;
    m_binding.Release();
    m_canvas = canvas;
    m_context = context;
    // Neither resets m_transform nor opens a pass: colours resolve through the entries it already
    // holds, and End has nothing to do.
    m_imageValid = true;
    m_binding.Bind(*context, canvas);
    std::int32_t x = 0;
    std::int32_t y = 0;
    canvas->GetViewport(x, y, m_width, m_height);
    return true;
}

void GR_PickingCanvas::Reset() {
    m_imageValid = false;
    m_binding.Release();
    m_canvas = nullptr;
    m_context = nullptr;
}

bool GR_PickingCanvas::IsUpToDate(const VS_Canvas* canvas) const {
    return canvas != nullptr && canvas->GetFrameCounter() == m_frameCount;
}

GR_PickableObj* GR_PickingCanvas::PickPixel(std::int32_t x, std::int32_t y) const {
    // Checked for each pixel because a ring may reach past the image; with a height of 480, rows 1
    // to 479 are read.
    if (x < 0 || x >= m_width || y <= 0 || y >= m_height) return nullptr;
    CM_ColorRGBA color;
    m_canvas->ReadPixel(color, x, y);
    if (color.r == 0 && color.g == 0 && color.b == 0) return nullptr;
    return m_transform.LookupPickable(color);
}

GR_PickableObj* GR_PickingCanvas::PickAt(std::int32_t x, std::int32_t y, std::int32_t radius) const {
    if (m_canvas == nullptr || !m_imageValid) return nullptr;
    if (x < 0 || x >= m_width || y <= 0 || y >= m_height) return nullptr;
    CM_ColorRGBA color;
    m_canvas->ReadPixel(color, x, y);
    // A colour under the pixel itself is the answer, even one no object has.
    if (color.r != 0 || color.g != 0 || color.b != 0) return m_transform.LookupPickable(color);
    // For radius 1 at (10, 10) this reads rows 9 and 11 over columns 9 to 11, then columns 9 and
    // 11 at row 10. A ring pixel whose colour has no object does not stop the search, and radius 0
    // reads the centre alone.
    for (std::int32_t d = 1; d <= radius; ++d) {
        // Top and bottom rows of the ring first, left to right, then the side columns.
        for (std::int32_t c = x - d; c <= x + d; ++c) {
            if (GR_PickableObj* found = PickPixel(c, y - d)) return found;
            if (GR_PickableObj* found = PickPixel(c, y + d)) return found;
        }
        // Starts and ends one row inside the ring, since the rows above already covered the
        // corners.
        for (std::int32_t w = y - d + 1; w <= y + d - 1; ++w) {
            if (GR_PickableObj* found = PickPixel(x - d, w)) return found;
            if (GR_PickableObj* found = PickPixel(x + d, w)) return found;
        }
    }
    return nullptr;
}
