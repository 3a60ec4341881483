#pragma once
#include "canvas/VS_ColorTransform.h"

class GR_GraphicOpsColorTransform;

// What a display object is drawn through: the canvas-side face of a rendering context's
// colour transform (not owned). It works on whole colours, never per group key.
class ColorTransform : public VS_ColorTransform {
public:
    explicit ColorTransform(GR_GraphicOpsColorTransform& transform) noexcept : m_transform(&transform) {}

    [[nodiscard]] bool NeedsOverlay() const override;
    void TransformColor(CM_ColorRGBA& out, CM_ColorRGBA in) override;
    void TransformColors(const CM_ColorRGBA* first, const CM_ColorRGBA* last, CM_ColorRGBA* out) override;
    [[nodiscard]] bool IsPerGroup() const override { return false; }
    void SetGroupKey(std::int32_t) override {}
    [[nodiscard]] std::int32_t GetGroupValue() const override { return 0; }

private:
    GR_GraphicOpsColorTransform* m_transform;
};
