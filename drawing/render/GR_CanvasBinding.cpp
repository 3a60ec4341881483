/*
 * Release hands the canvas remembered by Bind back to the context; m_ops doubles as the bound
 * flag, so repeated calls do nothing.
 */
#include "drawing/render/GR_CanvasBinding.h"

#include "drawing/render/GR_GraphicOps.h"

void GR_CanvasBinding::Bind(GR_GraphicOps& ops, VS_Canvas* canvas) {
    if (m_ops != nullptr) return;
    m_ops = &ops;
    m_canvas = canvas;
    m_previous = ops.SetCanvas(canvas);
}

void GR_CanvasBinding::Release() {
    if (m_ops == nullptr) return;
    m_ops->SetCanvas(m_previous);
    m_ops = nullptr;
    m_canvas = nullptr;
    m_previous = nullptr;
}
