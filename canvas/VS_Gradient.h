#pragma once
#include "platform/CM_ColorRGBA.h"

#include <cstdint>
#include <vector>

// One stop of a gradient as a canvas draws it: its position along the gradient (0 its start,
// 1 its end; a radius for a radial gradient) and its colour, red first.
struct VS_GradientStop {
    double position = 0.0;
    CM_ColorRGBA color;

    bool operator==(const VS_GradientStop&) const = default;
};

// The stops of one version of a gradient colour, as a rendering context hands them to the
// gradient shader: the kind (1 linear, any other radial), the colour at position 0 and the
// stops in ascending position.
struct VS_Gradient {
    static constexpr std::int32_t kLinear = 1;

    std::int32_t kind = kLinear;
    CM_ColorRGBA colorAtStart;
    std::vector<VS_GradientStop> stops;
};
