#pragma once
#include <cstdint>

// What one element change (DC_UpdateElementCommand) changes; the values are the change kinds
// callers have always passed. Every kind is its own inverse.
enum class DC_ElementChange : std::int32_t {
    kOffsets = 0,
    kRotation = 1,
    kRotationPivotNS = 2,  // one coordinate of the rotation pivot (value)
    kRotationPivotEW = 3,
    kRotationPivotFB = 4,
    kRotationPivot = 5,  // the whole point
    kScalingPivotNS = 6,
    kScalingPivotEW = 7,
    kScalingPivotFB = 8,
    kScalingPivot = 9,
    kPegGhost = 10,  // the third pivot: the point of the peg ghost
    kFlipVertical = 11,
    kFlipHorizontal = 12,
    kScaleNS = 13,
    kScaleEW = 14,
    kElementType = 15,  // the compositing mode
    kKeepProportions = 16,
    kName = 17,
    kSkew = 18,
};

// The form a change kind is passed and broadcast in.
[[nodiscard]] constexpr std::int32_t ToInt(DC_ElementChange change) noexcept {
    return static_cast<std::int32_t>(change);
}
