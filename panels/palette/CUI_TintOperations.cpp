#include "panels/palette/CUI_TintOperations.h"

#include "color/CM_Color.h"
#include "color/CM_Palette.h"

#include "platform/UT_ColorConversion.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

// The offsets are scaled in single precision (the product is rounded to a float) and added
// to the channel in double precision before the sum is cut toward zero, so that a channel
// moves by whole steps the same way whatever the amount. HSV offsets go through the
// program's RGB <-> HSV conversion; a colour they leave alone skips the conversion, which
// would otherwise move it by its rounding.

namespace {

constexpr double kChannelMax = 255.0;
constexpr long long kFullTurn = 360;
constexpr double kPercentScale = 100.0;

std::uint8_t clampChannel(double value) {
    const double cut = std::trunc(value);
    if (!(cut > 0.0)) return 0;
    return static_cast<std::uint8_t>(std::min(cut, kChannelMax));
}

std::uint8_t offsetChannel(std::uint8_t channel, std::int32_t offset, float amount) {
    const float scaled = static_cast<float>(offset) * amount;
    return clampChannel(static_cast<double>(scaled) + channel);
}

float offsetUnit(float value, float scaledOffset) {
    if (scaledOffset == 0.0f) return value;
    const float moved = scaledOffset + value;
    return std::clamp(moved, 0.0f, 1.0f);
}

std::uint32_t packRgb(CM_ColorRGBA color) {
    return color.r | static_cast<std::uint32_t>(color.g) << 8 | static_cast<std::uint32_t>(color.b) << 16;
}

// Walks the entries of the copy's current style that are colours in both palettes.
template <class F>
void forEachColorPair(CM_Palette& live, const CM_Palette& copy, F&& apply) {
    const UT_UniqueId version = copy.GetCurrentFlavourVersion();
    const std::size_t count = std::min(live.GetColorCount(), copy.GetColorCount());
    for (std::size_t i = 0; i < count; ++i) {
        const auto* from = dynamic_cast<const CM_Color*>(copy.GetColor(i));
        auto* to = dynamic_cast<CM_Color*>(live.GetColor(i));
        if (from != nullptr && to != nullptr) apply(*from, *to, version);
    }
}

// Each live stop of the version takes the changed colour of the copy's stop with the same
// key (the copy was taken from the live palette, so the keys pair up); a live stop without
// such a partner is left alone. Positions and keys stay the live stops'.
template <class F>
void replaceStopColors(const CM_Color& copy, CM_Color& live, const UT_UniqueId& version, F&& change) {
    const std::span<const CM_GradientData> from = copy.GetGradientStops(version);
    const std::span<const CM_GradientData> current = live.GetGradientStops(version);
    const std::vector<CM_GradientData> to(current.begin(), current.end());
    for (std::size_t i = 0; i < to.size(); ++i) {
        // The same place first: stops that were never reordered pair up there.
        const CM_GradientData* partner = i < from.size() && from[i].key == to[i].key ? &from[i] : nullptr;
        if (partner == nullptr) {
            const std::int32_t key = to[i].key;
            const auto found =
                std::find_if(from.begin(), from.end(), [key](const CM_GradientData& s) { return s.key == key; });
            if (found == from.end()) continue;
            partner = &*found;
        }
        CM_GradientData stop = to[i];
        stop.color = change(partner->color);
        live.ReplaceGradientStop(version, stop);
    }
}

}  // namespace

float CUI_OffsetHue(float hue, float offset) {
    if (offset == 0.0f) return hue;
    // Rounded, not cut toward zero: a hue a hair above 10 moved by -30 must land on 340.
    const double moved = std::floor(static_cast<double>(hue) + static_cast<double>(offset) + 0.5);
    if (!std::isfinite(moved) || std::fabs(moved) > 1e15) return hue;
    long long wrapped = static_cast<long long>(moved) % kFullTurn;
    if (wrapped < 0) wrapped += kFullTurn;
    return static_cast<float>(wrapped);
}

CM_ColorRGBA CUI_TintOffsetColor(const CUI_TintParameters& parameters, CM_ColorRGBA color) {
    const float k = parameters.amount;
    CM_ColorRGBA result = color;
    result.a = offsetChannel(color.a, parameters.alphaOffset, k);
    if (parameters.mode == CUI_TintParameters::Mode::kRgb) {
        result.r = offsetChannel(color.r, parameters.redOffset, k);
        result.g = offsetChannel(color.g, parameters.greenOffset, k);
        result.b = offsetChannel(color.b, parameters.blueOffset, k);
        return result;
    }
    const float hueOffset = parameters.hueOffset * k;
    const float saturationOffset = parameters.saturationOffset * k;
    const float valueOffset = parameters.valueOffset * k;
    if (hueOffset == 0.0f && saturationOffset == 0.0f && valueOffset == 0.0f) return result;
    float h = 0.0f;
    float s = 0.0f;
    float v = 0.0f;
    UT_RGBToHSV(packRgb(color), h, s, v);
    const std::uint32_t rgb =
        UT_HSVToRGB(CUI_OffsetHue(h, hueOffset), offsetUnit(s, saturationOffset), offsetUnit(v, valueOffset));
    result.r = static_cast<std::uint8_t>(rgb & 0xFF);
    result.g = static_cast<std::uint8_t>(rgb >> 8 & 0xFF);
    result.b = static_cast<std::uint8_t>(rgb >> 16 & 0xFF);
    return result;
}

std::uint8_t CUI_BlendChannel(std::uint8_t channel, std::uint8_t blendChannel, std::int32_t percentage) {
    const double p = percentage;
    const double blendPart = std::trunc(p * blendChannel / kPercentScale);
    const double ownPart = std::trunc((kPercentScale - p) * channel / kPercentScale);
    const double mixed = blendPart + ownPart;
    return clampChannel(mixed);
}

void CUI_TintOffsetStops(const CM_Color& copy, CM_Color& live, const UT_UniqueId& version,
                         const CUI_TintParameters& parameters) {
    replaceStopColors(copy, live, version, [&](CM_ColorRGBA color) { return CUI_TintOffsetColor(parameters, color); });
}

void CUI_BlendStops(const CM_Color& copy, CM_Color& live, const UT_UniqueId& version,
                    const CUI_BlendParameters& parameters) {
    const CM_ColorRGBA blend = parameters.color;
    const std::int32_t p = parameters.percentage;
    replaceStopColors(copy, live, version, [&](CM_ColorRGBA color) {
        return CM_ColorRGBA(CUI_BlendChannel(color.r, blend.r, p), CUI_BlendChannel(color.g, blend.g, p),
                            CUI_BlendChannel(color.b, blend.b, p), CUI_BlendChannel(color.a, blend.a, p));
    });
}

void CUI_ApplyTintOffset(CM_Palette& live, const CM_Palette& copy, const CUI_TintParameters& parameters) {
    forEachColorPair(live, copy, [&](const CM_Color& from, CM_Color& to, const UT_UniqueId& version) {
        CUI_TintOffsetStops(from, to, version, parameters);
    });
}

void CUI_ApplyTintBlend(CM_Palette& live, const CM_Palette& copy, const CUI_BlendParameters& parameters) {
    forEachColorPair(live, copy, [&](const CM_Color& from, CM_Color& to, const UT_UniqueId& version) {
        CUI_BlendStops(from, to, version, parameters);
    });
}
