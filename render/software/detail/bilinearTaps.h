#pragma once
#include <cmath>
#include <cstdint>

// The four pixels around (u, v) on a width x height picture and their weights: wx weighs
// column x0 (1 - wx column x1), wy row y0 (1 - wy row y1). Columns and rows past an edge wrap
// around when tiled and stick to the edge otherwise. Sizes are at least 1; u and v outside
// 0..1 (or not numbers) are brought onto the picture first.
struct SR_BilinearTaps {
    std::int32_t x0 = 0;
    std::int32_t x1 = 0;
    std::int32_t y0 = 0;
    std::int32_t y1 = 0;
    float wx = 1.0f;
    float wy = 1.0f;
};

namespace srDetail {

// Floats from this magnitude on are whole numbers.
constexpr float kWholeFloats = 8388608.0f;  // 2^23

// std::floor without the library call the baseline instruction set needs for it: the same
// value for every float.
[[nodiscard]] inline float floorFast(float v) {
    if (!(std::abs(v) < kWholeFloats)) return std::floor(v);  // whole already, or not a number
    const auto whole = static_cast<float>(static_cast<std::int32_t>(v));
    return whole > v ? whole - 1.0f : whole;
}

inline void axisTaps(float u, std::int32_t size, bool tiled, std::int32_t& i0, std::int32_t& i1, float& w) {
    // u on 0..1 gives e on -0.5 .. size - 0.5, so x0 is -1 .. size - 1 and x1 0 .. size.
    float e = u * static_cast<float>(size) - 0.5f;
    if (!(e >= -0.5f)) e = -0.5f;  // also catches NaN
    if (e > static_cast<float>(size) - 0.5f) e = static_cast<float>(size) - 0.5f;
    const float base = floorFast(e);
    w = 1.0f - (e - base);
    i0 = static_cast<std::int32_t>(base);
    i1 = i0 + 1;
    if (i0 < 0) i0 = tiled ? size - 1 : 0;
    if (i0 >= size) i0 = size - 1;  // float rounding at the far edge
    if (i1 >= size) i1 = tiled ? 0 : size - 1;
}

}  // namespace srDetail

[[nodiscard]] inline SR_BilinearTaps bilinearTaps(float u, float v, std::int32_t width, std::int32_t height,
                                                  bool tiled) {
    SR_BilinearTaps taps;
    srDetail::axisTaps(u, width, tiled, taps.x0, taps.x1, taps.wx);
    srDetail::axisTaps(v, height, tiled, taps.y0, taps.y1, taps.wy);
    return taps;
}

// One channel: rows blended by wy from their columns blended by wx.
[[nodiscard]] inline float bilinearBlend(const SR_BilinearTaps& t, float c00, float c10, float c01, float c11) {
    const float upper = c10 + t.wx * (c00 - c10);  // row y0
    const float lower = c11 + t.wx * (c01 - c11);  // row y1
    return lower + t.wy * (upper - lower);
}
