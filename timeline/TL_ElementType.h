#pragma once
#include <cstdint>

// The kinds of element the timeline adds: the add-element menus' and the add-element dialog's
// types, numbered as the dialog numbers them. The first six are the level creators' kinds,
// the effects the effect factory's types.
enum class TL_ElementType : std::int32_t {
    kDrawing = 0,
    kImage = 1,
    kSound = 2,
    kPeg = 3,
    kCamera = 4,
    kMedia = 5,
    kColorTransform = 6,  // from here on effects
    kClip = 7,
    kDropShadow = 8,
};

[[nodiscard]] constexpr std::int32_t ToInt(TL_ElementType type) noexcept { return static_cast<std::int32_t>(type); }
[[nodiscard]] constexpr bool TL_IsEffectType(TL_ElementType type) noexcept {
    return ToInt(type) >= ToInt(TL_ElementType::kColorTransform);
}
