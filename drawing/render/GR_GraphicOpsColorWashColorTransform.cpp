/*
 * Calls TransformChannels twice per colour, for the input's alpha and for the opaque wash colour,
 * before washing the tint.
 */
#include "drawing/render/GR_GraphicOpsColorWashColorTransform.h"

#include "drawing/render/GR_ColorWash.h"

CM_ColorRGBA GR_GraphicOpsColorWashColorTransform::Transform(CM_ColorRGBA rgba) {
    const std::uint8_t alpha = TransformChannels(rgba).a;
    CM_ColorRGBA tint = m_washColor;
    tint.a = 255;
    CM_ColorRGBA washed = GR_WashColor(TransformChannels(tint), m_amount);
    washed.a = alpha;
    return washed;
}
