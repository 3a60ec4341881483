#pragma once
#include <cstdint>

class flaDump;
class flaRead;

// An SWF colour transform: multiply terms in 8.8 fixed point (256 = 1.0) and add terms, each
// kind present or not. A plain value.
class flaColorTransform {
public:
    static constexpr std::int16_t kUnit = 256;

    void Clear() noexcept { hasMultiply = false; hasAdd = false; }
    // Multiply terms present when any differs from 256, add terms when any differs from 0.
    void Set(std::int16_t mulRed, std::int16_t mulGreen, std::int16_t mulBlue, std::int16_t mulAlpha,
             std::int16_t addRed, std::int16_t addGreen, std::int16_t addBlue, std::int16_t addAlpha);
    // Folds an inner transform (applied first) into this outer one.
    void Concatenate(const flaColorTransform& inner);

    // CXFORMWITHALPHA; no alignment follows.
    void Write(flaDump& dump) const;
    // CXFORM, or CXFORMWITHALPHA when withAlpha, from the next byte boundary; absent
    // multiply terms read 256, absent add terms 0.
    void Read(flaRead& in, bool withAlpha);

    bool operator==(const flaColorTransform& other) const noexcept;

    bool hasMultiply = false;
    bool hasAdd = false;
    std::int16_t mul[4] = {kUnit, kUnit, kUnit, kUnit};  // red, green, blue, alpha
    std::int16_t add[4] = {0, 0, 0, 0};
};
