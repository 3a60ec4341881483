#pragma once
#include "drawing/render/GR_ManipulableObj.h"

class GR_TextLayer;

// Pick payload that stands for one text layer (not owned). A copy refers to the same layer.
class GR_TextLayerData : public GR_ManipulableObj {
public:
    GR_TextLayerData() = default;
    explicit GR_TextLayerData(GR_TextLayer* layer) noexcept : m_layer(layer) {}
    GR_TextLayerData(const GR_TextLayerData&) = default;
    GR_TextLayerData& operator=(const GR_TextLayerData&) = default;
    ~GR_TextLayerData() override = default;

    [[nodiscard]] GR_TextLayer* GetTextLayer() const noexcept { return m_layer; }

private:
    GR_TextLayer* m_layer = nullptr;
};
