#pragma once
#include "platform/UT_Point.h"

// Integer rectangle given by two corners; nothing keeps them ordered.
struct UT_IntRect {
    UT_Point first;
    UT_Point second;

    bool operator==(const UT_IntRect&) const = default;
};
