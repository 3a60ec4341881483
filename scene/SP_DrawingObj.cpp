/*
 * Brackets the drawing of a pickable shape: BeginPick makes the pickable's colour current and
 * keeps the one before it, and EndPick puts that one back. Each object keeps a single colour, so a
 * second BeginPick before EndPick overwrites the first.
 */
#include "scene/SP_DrawingObj.h"

#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_PickingColorTransform.h"

#include "canvas/VS_Canvas.h"

void SP_DrawingObj::SetDrawColor(VS_Canvas& canvas, const GR_GraphicOps& context) {
    SetTransformedColor(canvas, context, CM_ColorRGBA(0, 0, 0, 0));
}

void SP_DrawingObj::SetColor(VS_Canvas& canvas, CM_ColorRGBA color) { canvas.AddColor(color); }

void SP_DrawingObj::SetTransformedColor(VS_Canvas& canvas, const GR_GraphicOps& context, CM_ColorRGBA color) {
    canvas.AddColor(context.TransformRgba(color));
}

VS_Canvas* SP_DrawingObj::BeginPick(GR_GraphicOps& context, std::unique_ptr<GR_PickableObj> pickable) {
    VS_Canvas* canvas = context.GetCanvas();
    if (!m_pickMode || pickable == nullptr) return canvas;
    GR_PickingColorTransform* picking = context.GetPickingColorTransform();
    if (picking == nullptr) return canvas;
    m_savedPickColor = picking->RegisterPickable(std::move(pickable));
    // Registering changed the picking colour, so the canvas must be given it before the shapes are
    // drawn. With a null canvas the pickable stays registered all the same.
    if (canvas != nullptr) SetDrawColor(*canvas, context);
    return canvas;
}

void SP_DrawingObj::EndPick(GR_GraphicOps& context) const {
    if (!m_pickMode) return;
    if (GR_PickingColorTransform* picking = context.GetPickingColorTransform()) picking->SetCurrentColor(m_savedPickColor);
}
