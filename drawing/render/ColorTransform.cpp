/*
 * Forwards the canvas's colour calls to the rendering context's transform, which must outlive this
 * object because only its pointer is kept.
 */
#include "drawing/render/ColorTransform.h"

#include "drawing/render/GR_GraphicOpsColorTransform.h"

bool ColorTransform::NeedsOverlay() const { return m_transform->ChangesColors(); }

void ColorTransform::TransformColor(CM_ColorRGBA& out, CM_ColorRGBA in) { out = m_transform->Transform(in); }

void ColorTransform::TransformColors(const CM_ColorRGBA* first, const CM_ColorRGBA* last, CM_ColorRGBA* out) {
    m_transform->TransformColors(first, last, out);
}
