/*
 * Turns four ink values into an opaque RGB colour by subtraction alone.
 */
#include "import/IM_CMYK.h"

namespace {

constexpr int kFull = 255;

[[nodiscard]] std::uint8_t subtractive(int white, std::uint8_t channel) noexcept {
    return white >= channel ? static_cast<std::uint8_t>(white - channel) : std::uint8_t{0};
}

}  // namespace

CM_ColorRGBA IM_CMYK::ToRgba() const noexcept {
    // Black 55 leaves 200, so cyan 50 gives red 150 and magenta 210 gives green 0.
    const int white = kFull - m_black;
    return {subtractive(white, m_cyan), subtractive(white, m_magenta), subtractive(white, m_yellow), kFull};
}
