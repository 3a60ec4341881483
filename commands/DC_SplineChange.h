#pragma once
#include <cstdint>

// The key a DC_UpdateSplineCommand sets or removes; the values are the kinds callers pass.
enum class DC_SplineKey : std::int32_t {
    kRotation = 0,
    kPivot = 1,   // a pivot-path point
    kScales = 2,  // both scale functions
    kScaleEW = 3,
    kScaleNS = 4,
};

// The motion-path point property a DC_UpdateSplinePointCommand changes; the values are the
// types callers pass.
enum class DC_SplinePointProperty : std::int32_t {
    kPosition = 0,
    kBias = 1,
    kTension = 2,
    kContinuity = 3,
    kLockInTime = 4,   // a key frame
    kLockInSpace = 5,  // a fixed frame
    kConstantInterval = 6,
};

[[nodiscard]] constexpr std::int32_t ToInt(DC_SplineKey key) noexcept { return static_cast<std::int32_t>(key); }
[[nodiscard]] constexpr std::int32_t ToInt(DC_SplinePointProperty property) noexcept {
    return static_cast<std::int32_t>(property);
}
