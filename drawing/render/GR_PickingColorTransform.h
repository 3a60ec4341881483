#pragma once
#include "drawing/render/GR_GraphicOpsColorTransform.h"
#include "drawing/render/GR_PickableObj.h"

#include <memory>
#include <vector>

// The transform in force during a picking pass: every colour record drawn is replaced by
// the current picking colour. It owns the pickable objects registered during the pass; the
// picking colour of an object is its number (from 1) in the low three bytes, red holding
// the lowest byte, with alpha 255. Colour 0 (opaque black) means "nothing". The plain
// per-channel Transform stays the identity.
class GR_PickingColorTransform : public GR_GraphicOpsColorTransform {
public:
    GR_PickingColorTransform() = default;
    GR_PickingColorTransform(const GR_PickingColorTransform&) = delete;
    GR_PickingColorTransform& operator=(const GR_PickingColorTransform&) = delete;
    ~GR_PickingColorTransform() override = default;

    CM_ColorRGBA TransformColorRecord(const CM_FoundColor& record) override;

    [[nodiscard]] virtual CM_ColorRGBA GetPickingColor() const noexcept { return m_current; }
    // Empties out and appends the current picking colour once per input colour.
    virtual void FillPickingColors(const std::vector<CM_ColorRGBA>& input, std::vector<CM_ColorRGBA>& out) const;

    void SetCurrentColor(CM_ColorRGBA color) noexcept { m_current = color; }

    // Takes the pickable, makes the colour of its number current and returns the colour
    // that was current before; callers draw the object, then put that colour back.
    CM_ColorRGBA RegisterPickable(std::unique_ptr<GR_PickableObj> pickable);
    [[nodiscard]] std::size_t GetPickableCount() const noexcept { return m_pickables.size(); }
    // The pickable of a read-back colour; null for number 0 or a number not registered.
    [[nodiscard]] GR_PickableObj* LookupPickable(CM_ColorRGBA color) const;
    // Current colour back to "nothing"; deletes every registered object.
    void Reset();

    // The picking colour of a number (1 to 16,777,215).
    [[nodiscard]] static CM_ColorRGBA ColorOfIndex(std::size_t index) noexcept;

private:
    CM_ColorRGBA m_current{0, 0, 0, 255};
    std::vector<std::unique_ptr<GR_PickableObj>> m_pickables;
};
