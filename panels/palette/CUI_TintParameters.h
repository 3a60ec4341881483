#pragma once
#include <cstdint>

// What the tint offset dialog asks for: offsets added to every colour of a palette's current
// style, each scaled by the amount. In RGB mode the offsets are whole channel steps (the
// integer fields); in HSV mode the hue offset is in degrees and the saturation and value
// offsets are on the 0 to 1 scale (the float fields). The alpha offset is whole steps in both.
struct CUI_TintParameters {
    enum class Mode : std::int32_t { kRgb = 0, kHsv = 1 };  // any stored value but 0 reads as HSV

    std::int32_t alphaOffset = 0;
    float amount = 1.0f;  // the dialog's amount control divided by 100
    Mode mode = Mode::kRgb;
    std::int32_t redOffset = 0;
    std::int32_t greenOffset = 0;
    std::int32_t blueOffset = 0;
    float hueOffset = 0.0f;
    float saturationOffset = 0.0f;
    float valueOffset = 0.0f;
    bool isFinal = false;  // the dialog's confirming call; the arithmetic does not read it
};
