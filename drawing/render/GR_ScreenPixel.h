#pragma once
#include <cstdint>

// A whole canvas pixel: screen coordinates rounded with floor(v + 0.5).
struct GR_ScreenPixel {
    std::int32_t x = 0;
    std::int32_t y = 0;

    bool operator==(const GR_ScreenPixel&) const = default;
};
