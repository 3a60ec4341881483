#pragma once
#include "panels/palette/CUI_BlendParameters.h"
#include "panels/palette/CUI_TintParameters.h"

#include "platform/CM_ColorRGBA.h"
#include "platform/UT_UniqueId.h"

#include <cstdint>

class CM_Color;
class CM_Palette;

// Tint offset and tint blend of a palette's current style. Both always start from an
// untouched copy of the palette (taken from the live one, so the entries pair up by
// position) and write into the live palette, so that each new setting replaces the previous
// result. Only the copy's current style is touched; textures are passed over.

void CUI_ApplyTintOffset(CM_Palette& live, const CM_Palette& copy, const CUI_TintParameters& parameters);
void CUI_ApplyTintBlend(CM_Palette& live, const CM_Palette& copy, const CUI_BlendParameters& parameters);

// One entry: each live stop of the version takes the colour of the copy entry's stop with
// the same key, changed; positions and keys stay the live stops'.
void CUI_TintOffsetStops(const CM_Color& copy, CM_Color& live, const UT_UniqueId& version,
                         const CUI_TintParameters& parameters);
void CUI_BlendStops(const CM_Color& copy, CM_Color& live, const UT_UniqueId& version,
                    const CUI_BlendParameters& parameters);

// RGB mode: each channel plus its offset times the amount, cut toward zero and held to 0..255.
// HSV mode: hue, saturation and value moved (the hue wraps into 0..360, the others held to
// 0..1); a colour whose three HSV offsets come to zero keeps its red, green and blue exactly.
[[nodiscard]] CM_ColorRGBA CUI_TintOffsetColor(const CUI_TintParameters& parameters, CM_ColorRGBA color);
// The hue moved by the offset: rounded to whole degrees and wrapped into 0 up to 360 (360
// itself gives 0; a zero offset keeps the hue as it is).
[[nodiscard]] float CUI_OffsetHue(float hue, float offset);
// percentage parts of 100 of the blend channel plus the rest of the channel, each part cut
// toward zero on its own; at most 255.
[[nodiscard]] std::uint8_t CUI_BlendChannel(std::uint8_t channel, std::uint8_t blendChannel, std::int32_t percentage);
