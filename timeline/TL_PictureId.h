#pragma once
#include <cstdint>

// The timeline's pictures, by the ids the windows make them from; the numbers are the picture
// table's, with gaps where the table has no picture. Tint 2 is the darker shadow of a tint.
enum class TL_PictureId : std::int32_t {
    kImageElement = 0,
    kAnimatedImageElement = 2,
    kPegElement = 3,
    kCameraElement = 5,
    kEye = 7,
    kMagnifier = 9,
    kSeparateView = 11,
    kEyeRight = 13,
    kSoundElement = 15,
    kCellAnnotation = 17,
    kVectorElement = 19,
    kAnimatedVectorElement = 21,
    kMediaElement = 22,
    kRadioDown = 24,
    kRadioUp = 26,
    kAdd = 28,
    kDelete = 30,
    kAddPeg = 32,
    kRadioSemiDown = 34,
    kContext = 36,
    kSoloOff = 38,
    kSoloOn = 40,
    kScene = 42,
    kSoloOffDark = 44,
    kDeleteDark = 45,
    kEffectElement = 47,
    kEffectParameterElement = 49,
    kAddEffect = 51,
    kAddPegReparent = 53,
    kPegKeyRowSelected = 55,     // a peg's key mark on a selected row
    kPegKeyHighlighted = 56,     // and highlighted
    kPegKeyRowNotSelected = 57,  // on a row not selected
};

[[nodiscard]] constexpr std::int32_t ToInt(TL_PictureId id) noexcept { return static_cast<std::int32_t>(id); }
