/*
 * Maps colours through per-channel multipliers and offsets. The entry points for single colours,
 * found records and ranges lead to the virtual Transform, so a subclass overriding that one method
 * affects them all. The base Transform passes on to TransformChannels, which subclasses can call
 * for the parameter step. Both setters refresh the default-parameter flag and drop the cached
 * result, which TransformChannels consults before computing.
 */
#include "drawing/render/GR_GraphicOpsColorTransform.h"

#include "color/CM_Color.h"
#include "drawing/GR_Color.h"

#include <algorithm>

namespace {

constexpr CM_ColorRGBA kOpaqueBlack{0, 0, 0, 255};

}  // namespace

std::int32_t GR_GraphicOpsColorTransform::QueryValue(std::int32_t) const { return 0; }

CM_ColorRGBA GR_GraphicOpsColorTransform::TransformRgb(CM_ColorRGBA rgba) {
    rgba.a = 255;
    return Transform(rgba);
}

CM_ColorRGBA GR_GraphicOpsColorTransform::TransformColorRecord(const CM_FoundColor& record) {
    const auto* color = dynamic_cast<const CM_Color*>(record.color);
    // A null colour fails the cast too, so a lookup that found nothing also gives opaque black.
    if (color == nullptr) return kOpaqueBlack;
    return Transform(color->GetColorValue(record.version));
}

CM_ColorRGBA GR_GraphicOpsColorTransform::TransformWithColorId(const UT_UniqueId&, CM_ColorRGBA rgba) {
    return Transform(rgba);
}

void GR_GraphicOpsColorTransform::TransformColors(const CM_ColorRGBA* first, const CM_ColorRGBA* last,
                                                  CM_ColorRGBA* out) {
    if (IsIdentity()) {
        std::copy(first, last, out);
        return;
    }
    for (; first != last; ++first, ++out) *out = Transform(*first);
}

CM_ColorRGBA GR_GraphicOpsColorTransform::Transform(CM_ColorRGBA rgba) { return TransformChannels(rgba); }

// Default parameters alone do not suffice: a subclass may still change colours in Transform, and
// TransformColors would then wrongly copy them.
bool GR_GraphicOpsColorTransform::IsIdentity() const { return IsNormal() && m_defaultParameters; }

void GR_GraphicOpsColorTransform::UpdateDefaultParameters() {
    m_defaultParameters = true;
    for (int i = 0; i < 4; ++i)
        if (m_multipliers[i] != 1.0f || m_offsets[i] != 0.0f) m_defaultParameters = false;
}

void GR_GraphicOpsColorTransform::SetMultipliers(const std::array<float, 4>& multipliers) {
    m_multipliers = multipliers;
    // The cached output was computed with the old multipliers.
    m_cacheValid = false;
    UpdateDefaultParameters();
}

void GR_GraphicOpsColorTransform::SetOffsets(const std::array<float, 4>& offsets) {
    m_offsets = offsets;
    m_cacheValid = false;
    UpdateDefaultParameters();
}

CM_ColorRGBA GR_GraphicOpsColorTransform::TransformChannels(CM_ColorRGBA rgba) {
    if (m_defaultParameters) return rgba;  // every channel v = 1 x v + 0 exactly
    if (m_cacheValid && rgba == m_cachedInput) return m_cachedOutput;
    const std::array<std::uint8_t, 4> in{rgba.r, rgba.g, rgba.b, rgba.a};
    std::array<std::uint8_t, 4> out{};
    for (int i = 0; i < 4; ++i) {
        // With multiplier 0.5 and offset 10, an input of 255 gives 137.5, stored as 137.
        const float v = m_multipliers[i] * static_cast<float>(in[i]) + m_offsets[i];
        out[i] = static_cast<std::uint8_t>(GR_ColorClampChannel(v));
    }
    m_cachedInput = rgba;
    m_cachedOutput = CM_ColorRGBA(out[0], out[1], out[2], out[3]);
    m_cacheValid = true;
    return m_cachedOutput;
}
