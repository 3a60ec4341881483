#pragma once
#include <cstdint>

// One kept component of a tied-mixture codebook for the current frame: its index and its
// probability relative to the best component. Entry 0 of a stream's array holds instead the
// number of kept components and the best log probability.
struct TMixEntry {
    std::int16_t index = 0;
    float value = 0.0f;
};
