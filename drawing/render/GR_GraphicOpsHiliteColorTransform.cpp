/*
 * Applies the multipliers and offsets first and highlights that result, with the amount limited
 * once, in the constructor.
 */
#include "drawing/render/GR_GraphicOpsHiliteColorTransform.h"

#include "drawing/render/GR_ColorWash.h"

#include <algorithm>

GR_GraphicOpsHiliteColorTransform::GR_GraphicOpsHiliteColorTransform(float amount) noexcept
    : m_amount(std::clamp(amount, 0.0f, 1.0f)) {}

CM_ColorRGBA GR_GraphicOpsHiliteColorTransform::Transform(CM_ColorRGBA rgba) {
    return GR_HighlightColor(TransformChannels(rgba), m_amount);
}
