#pragma once
#include "drawing/render/GR_GraphicOpsColorTransform.h"
#include "drawing/render/GR_PickableObj.h"

#include <memory>
#include <vector>

// The transform in force during a picking pass: every colour drawn is replaced by the
// current picking colour. Only the current colour is kept here; the table of pickable
// objects and their colours belongs to the picking canvas.
class GR_PickingColorTransform : public GR_GraphicOpsColorTransform {
public:
    CM_ColorRGBA TransformColorRecord(const CM_FoundColor& record) override;

    void SetCurrentColor(CM_ColorRGBA color) noexcept { m_current = color; }
    [[nodiscard]] CM_ColorRGBA GetPickingColor() const noexcept { return m_current; }

    // Takes the pickable, gives it the next picking colour (its number in the low three
    // bytes, opaque) and makes that colour current.
    CM_ColorRGBA RegisterPickable(std::unique_ptr<GR_PickableObj> pickable);
    [[nodiscard]] std::size_t GetPickableCount() const noexcept { return m_pickables.size(); }
    // The pickable of a colour; null when none has it.
    [[nodiscard]] GR_PickableObj* FindPickable(CM_ColorRGBA color) const;

private:
    CM_ColorRGBA m_current{0, 0, 0, 255};
    std::vector<std::unique_ptr<GR_PickableObj>> m_pickables;
};
