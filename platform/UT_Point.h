#pragma once
#include <cstdint>

// An integer point, such as a screen or widget position in pixels.
struct UT_Point {
    std::int32_t x = 0;
    std::int32_t y = 0;

    bool operator==(const UT_Point&) const = default;
};
