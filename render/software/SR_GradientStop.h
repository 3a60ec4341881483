#pragma once
#include "render/software/SR_Color.h"

// One stop of a gradient: an unpremultiplied colour at a position along the gradient's
// parameter. Stop lists are in ascending order of position.
struct SR_GradientStop {
    SR_Color color;
    float position = 0.0f;

    bool operator==(const SR_GradientStop&) const = default;
};
