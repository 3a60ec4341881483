#pragma once
#include "drawing/render/GR_ManipulableObj.h"

class GR_Layer;
class GR_VectorStroke;

// Pick payload of one stroke as drawn with its line style: the stroke and the layer that
// holds it, neither owned. A copy refers to the same objects.
class GR_StyledStrokeData : public GR_ManipulableObj {
public:
    GR_StyledStrokeData() = default;
    GR_StyledStrokeData(GR_VectorStroke* stroke, GR_Layer* layer) noexcept : m_stroke(stroke), m_layer(layer) {}
    GR_StyledStrokeData(const GR_StyledStrokeData&) = default;
    GR_StyledStrokeData& operator=(const GR_StyledStrokeData&) = default;
    ~GR_StyledStrokeData() override = default;

    [[nodiscard]] GR_VectorStroke* GetStroke() const noexcept { return m_stroke; }
    [[nodiscard]] GR_Layer* GetLayer() const noexcept { return m_layer; }

private:
    GR_VectorStroke* m_stroke = nullptr;
    GR_Layer* m_layer = nullptr;
};
