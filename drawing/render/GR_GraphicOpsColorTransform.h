#pragma once
#include "color/CM_PaletteList.h"

#include "platform/CM_ColorRGBA.h"
#include "platform/UT_UniqueId.h"

#include <array>
#include <cstdint>

// The colour transform every colour drawn passes through: per channel (red, green, blue,
// alpha) v = multiplier x input + offset in single precision, clamped to 0..255 and
// truncated. The kinds (normal, wash, highlight, colour wash, picking) override Transform.
// A one-entry cache remembers the last input and output; results are the same without it.
// Owned by whoever installs it into a rendering context.
class GR_GraphicOpsColorTransform {
public:
    GR_GraphicOpsColorTransform() = default;
    GR_GraphicOpsColorTransform(const GR_GraphicOpsColorTransform&) = default;
    GR_GraphicOpsColorTransform& operator=(const GR_GraphicOpsColorTransform&) = default;
    virtual ~GR_GraphicOpsColorTransform() = default;

    // Answers 0 in every transform.
    [[nodiscard]] virtual std::int32_t QueryValue(std::int32_t argument) const;
    // The colour with alpha 255, transformed.
    virtual CM_ColorRGBA TransformRgb(CM_ColorRGBA rgba);
    // A found colour's value at its version, transformed; a texture gives opaque black,
    // untransformed.
    virtual CM_ColorRGBA TransformColorRecord(const CM_FoundColor& record);
    [[nodiscard]] virtual bool UsesColorId() const { return false; }
    [[nodiscard]] virtual bool ChangesColors() const { return !IsIdentity(); }
    virtual CM_ColorRGBA TransformWithColorId(const UT_UniqueId& colorId, CM_ColorRGBA rgba);
    // out receives last - first colours; the identity copies them.
    virtual void TransformColors(const CM_ColorRGBA* first, const CM_ColorRGBA* last, CM_ColorRGBA* out);
    virtual CM_ColorRGBA Transform(CM_ColorRGBA rgba);
    [[nodiscard]] virtual bool IsNormal() const { return false; }

    // Only a normal transform with multipliers exactly 1 and offsets exactly 0.
    [[nodiscard]] bool IsIdentity() const;

    // Channels in the order red, green, blue, alpha.
    void SetMultipliers(const std::array<float, 4>& multipliers);
    void SetOffsets(const std::array<float, 4>& offsets);
    [[nodiscard]] const std::array<float, 4>& GetMultipliers() const noexcept { return m_multipliers; }
    [[nodiscard]] const std::array<float, 4>& GetOffsets() const noexcept { return m_offsets; }

protected:
    // The per-channel transform with its cache; the input itself while the parameters are
    // the default ones.
    CM_ColorRGBA TransformChannels(CM_ColorRGBA rgba);

private:
    void UpdateDefaultParameters();

    std::array<float, 4> m_multipliers{1.0f, 1.0f, 1.0f, 1.0f};
    std::array<float, 4> m_offsets{0.0f, 0.0f, 0.0f, 0.0f};
    bool m_defaultParameters = true;  // multipliers exactly 1, offsets exactly 0
    bool m_cacheValid = false;
    CM_ColorRGBA m_cachedInput{0, 0, 0, 0};
    CM_ColorRGBA m_cachedOutput{0, 0, 0, 0};
};
