#pragma once
#include "drawing/render/GR_GraphicOpsColorTransform.h"

// Washes every colour out: saturation times (1 - amount), value plus amount capped at 0.9,
// alpha kept. The multipliers and offsets are not used; even an amount of 0 changes colours.
class GR_GraphicOpsWashColorTransform : public GR_GraphicOpsColorTransform {
public:
    explicit GR_GraphicOpsWashColorTransform(float amount) noexcept : m_amount(amount) {}

    CM_ColorRGBA Transform(CM_ColorRGBA rgba) override;
    [[nodiscard]] float GetAmount() const noexcept { return m_amount; }

private:
    float m_amount = 0.0f;
};
