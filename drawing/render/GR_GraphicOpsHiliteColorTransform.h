#pragma once
#include "drawing/render/GR_GraphicOpsColorTransform.h"

// Highlights every colour after the per-channel transform: more saturated (greys stay grey),
// brighter (bright colours a little darker), and half way to opaque. The amount is clamped
// to 0..1.
class GR_GraphicOpsHiliteColorTransform : public GR_GraphicOpsColorTransform {
public:
    explicit GR_GraphicOpsHiliteColorTransform(float amount) noexcept;

    CM_ColorRGBA Transform(CM_ColorRGBA rgba) override;
    [[nodiscard]] float GetAmount() const noexcept { return m_amount; }

private:
    float m_amount = 0.0f;
};
