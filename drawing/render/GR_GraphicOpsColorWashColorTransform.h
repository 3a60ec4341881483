#pragma once
#include "drawing/render/GR_GraphicOpsColorTransform.h"

// Tints every colour with one washed colour: the wash colour (through the per-channel
// transform, opaque) washed by the amount, with the alpha of the transformed input, so that
// transparency is kept.
class GR_GraphicOpsColorWashColorTransform : public GR_GraphicOpsColorTransform {
public:
    GR_GraphicOpsColorWashColorTransform(float amount, CM_ColorRGBA washColor) noexcept
        : m_amount(amount), m_washColor(washColor) {}

    CM_ColorRGBA Transform(CM_ColorRGBA rgba) override;

private:
    float m_amount = 0.0f;
    CM_ColorRGBA m_washColor;
};
