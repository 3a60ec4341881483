#pragma once
#include "drawing/render/GR_GraphicOpsColorTransform.h"

// The transform in force during a picking pass: every colour drawn is replaced by the
// current picking colour. Only the current colour is kept here; the table of pickable
// objects and their colours belongs to the picking canvas.
class GR_PickingColorTransform : public GR_GraphicOpsColorTransform {
public:
    CM_ColorRGBA TransformColorRecord(const CM_FoundColor& record) override;

    void SetCurrentColor(CM_ColorRGBA color) noexcept { m_current = color; }
    [[nodiscard]] CM_ColorRGBA GetPickingColor() const noexcept { return m_current; }

private:
    CM_ColorRGBA m_current{0, 0, 0, 255};
};
