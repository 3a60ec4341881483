#pragma once
#include "drawing/render/GR_ManipulableObj.h"

class GR_Contour;
class GR_Layer;

// Pick payload of one filled contour: the contour and its layer, neither owned. A copy
// refers to the same objects.
class GR_SolidContourData : public GR_ManipulableObj {
public:
    GR_SolidContourData() = default;
    GR_SolidContourData(GR_Contour* contour, GR_Layer* layer) noexcept : m_contour(contour), m_layer(layer) {}
    GR_SolidContourData(const GR_SolidContourData&) = default;
    GR_SolidContourData& operator=(const GR_SolidContourData&) = default;
    ~GR_SolidContourData() override = default;

    [[nodiscard]] GR_Contour* GetContour() const noexcept { return m_contour; }
    [[nodiscard]] GR_Layer* GetLayer() const noexcept { return m_layer; }

private:
    GR_Contour* m_contour = nullptr;
    GR_Layer* m_layer = nullptr;
};
