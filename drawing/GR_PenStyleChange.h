#pragma once
#include <cstdint>

// What a pen-style notification reports (OB_PenStyleUpdateData::code).
enum class GR_PenStyleChange : std::int32_t {
    kEdited = 0,            // the current pen was edited; also sent at initialisation
    kEditedToo = 1,         // handled like kEdited
    kLineColor = 2,         // the current pen's line colour
    kCurrentPen = 3,        // another pen became current
    kPressureToggled = 4,   // tablet pressure on or off
    kRenamed = 5,           // the current pen's name
};

[[nodiscard]] constexpr std::int32_t ToInt(GR_PenStyleChange change) noexcept {
    return static_cast<std::int32_t>(change);
}
