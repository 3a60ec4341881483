/*
 * Runs a picking pass over a canvas with a private copy of the rendering context, so the picking
 * mode is set on the copy. Begin must succeed before the drawing is rendered, and the canvas is
 * kept between passes until ReleaseCanvas.
 */
#include "tools/framework/DT_Picking.h"

#include "tools/framework/DT_ToolContext.h"

#include "drawing/GR_DrawingObj.h"
#include "drawing/render/GR_ManipulableObj.h"
#include "drawing/render/GR_PickingCanvas.h"
#include "drawing/render/GR_RendererAdaptorObj.h"

DT_Picking::DT_Picking() : m_ops(GR_GetDefaultRendererAdaptor()) {}
DT_Picking::~DT_Picking() = default;

bool DT_Picking::Begin(DT_ToolContext& context) {
    VS_Canvas* canvas = context.GetCanvas();
    if (canvas == nullptr) return false;
    // Copied anew for each pass, and before the canvas receives its address.
    m_ops = context.GetRenderingContext();
    if (m_canvas == nullptr) m_canvas = std::make_unique<GR_PickingCanvas>();
    if (!m_canvas->Begin(canvas, &m_ops)) return false;
    m_ops.SetPickingMode(GR_GraphicOps::kPickParts);
    return true;
}

void DT_Picking::RenderDrawing(DT_ToolContext& context) {
    const GR_DrawingObj* drawing = context.GetCurrentDrawing();
    if (drawing == nullptr) return;
    GR_GraphicOps ops = m_ops;
    drawing->Render(ops);
}

void DT_Picking::End() {
    if (m_canvas != nullptr) m_canvas->End();
}

// Null also stands for a picked object that is not a GR_ManipulableObj.
GR_ManipulableObj* DT_Picking::PickAt(std::int32_t x, std::int32_t y, std::int32_t radius) const {
    if (m_canvas == nullptr) return nullptr;
    return dynamic_cast<GR_ManipulableObj*>(m_canvas->PickAt(x, y, radius));
}

void DT_Picking::Reset() {
    if (m_canvas != nullptr) m_canvas->Reset();
}

void DT_Picking::ReleaseCanvas() { m_canvas.reset(); }
