/*
 * Passes each mask bracket on to the canvas bound at that moment, so a begin and its matching end
 * or pop must run with the same canvas bound, or the two halves reach different canvases.
 */
#include "drawing/render/GR_RendererAdaptor.h"

#include "drawing/render/GR_GraphicOps.h"

#include "canvas/VS_Canvas.h"

void GR_RendererAdaptor::BeginMask(bool invert) {
    if (m_canvas != nullptr) m_canvas->BeginMask(invert, nullptr, VS_Vec3{}, VS_Vec3{});
}

void GR_RendererAdaptor::EndMaskDefinition() {
    if (m_canvas != nullptr) m_canvas->EndMaskDefinition();
}

void GR_RendererAdaptor::PopMask() {
    if (m_canvas != nullptr) m_canvas->PopMask();
}

void GR_RendererAdaptor::BeginObjectMask(GR_GraphicOps& ops) {
    if (m_canvas != nullptr) m_canvas->BeginObjectMask(ops, 0);
}

void GR_RendererAdaptor::EndObjectMask(GR_GraphicOps& ops) {
    if (m_canvas != nullptr) m_canvas->EndObjectMask(ops, 0, 0);
}
