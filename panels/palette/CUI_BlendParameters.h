#pragma once
#include "platform/CM_ColorRGBA.h"

#include <cstdint>

// What the tint blend dialog asks for: every colour of a palette's current style mixed with
// the blend colour, `percentage` parts of 100 of it (alpha included).
struct CUI_BlendParameters {
    CM_ColorRGBA color;
    std::int32_t percentage = 0;  // 0 keeps the colours, 100 gives the blend colour
    bool isFinal = false;  // the dialog's confirming call; the arithmetic does not read it
};
