#pragma once
#include "platform/CM_ColorRGBA.h"

#include <cstdint>

// One stop of a colour's gradient: where along the gradient (0.0 its start, 1.0 its end),
// the colour there, and the key that names the stop inside its colour across edits (0 until
// the colour gives it one).
struct CM_GradientData {
    double position = 0.0;
    CM_ColorRGBA color;
    std::int32_t key = 0;

    CM_GradientData() = default;
    CM_GradientData(double stopPosition, CM_ColorRGBA stopColor) noexcept : position(stopPosition), color(stopColor) {}

    bool operator==(const CM_GradientData&) const = default;
};
