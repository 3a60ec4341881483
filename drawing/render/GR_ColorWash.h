#pragma once
#include "platform/CM_ColorRGBA.h"

// The hue-based steps shared by the wash and highlight transforms. Hue in degrees,
// saturation and value from 0 to 1; the way back truncates each channel of value x
// 255.99609375. Saturation and value are kept within 0..1 before the way back, so that no
// amount can wrap a channel around.

// Saturation times (1 - amount), value plus amount and at most 0.9; the alpha is kept.
[[nodiscard]] CM_ColorRGBA GR_WashColor(CM_ColorRGBA color, float amount) noexcept;
// Saturation (from 0.1 up) and value (below 0.85) moved towards 1 by the amount in 0..1;
// a value of 0.85 or more drops by 0.15; the alpha goes half way to opaque.
[[nodiscard]] CM_ColorRGBA GR_HighlightColor(CM_ColorRGBA color, float amount) noexcept;
