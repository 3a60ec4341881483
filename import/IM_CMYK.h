#pragma once
#include "platform/CM_ColorRGBA.h"

#include <cstdint>

// A colour given as cyan, magenta, yellow and black, each 0 to 255, as the built-in readers
// find it in a file; the import palette matches colours by it (all four bytes).
class IM_CMYK {
public:
    IM_CMYK() = default;
    IM_CMYK(std::uint8_t cyan, std::uint8_t magenta, std::uint8_t yellow, std::uint8_t black) noexcept
        : m_cyan(cyan), m_magenta(magenta), m_yellow(yellow), m_black(black) {}

    void Set(std::uint8_t cyan, std::uint8_t magenta, std::uint8_t yellow, std::uint8_t black) noexcept {
        *this = IM_CMYK(cyan, magenta, yellow, black);
    }
    [[nodiscard]] std::uint8_t GetCyan() const noexcept { return m_cyan; }
    [[nodiscard]] std::uint8_t GetMagenta() const noexcept { return m_magenta; }
    [[nodiscard]] std::uint8_t GetYellow() const noexcept { return m_yellow; }
    [[nodiscard]] std::uint8_t GetBlack() const noexcept { return m_black; }

    // Alpha 255. Each of red, green and blue is (255 - black) less its channel (cyan, magenta,
    // yellow), and 0 where that would be negative.
    [[nodiscard]] CM_ColorRGBA ToRgba() const noexcept;

    bool operator==(const IM_CMYK&) const = default;

private:
    std::uint8_t m_cyan = 0;
    std::uint8_t m_magenta = 0;
    std::uint8_t m_yellow = 0;
    std::uint8_t m_black = 0;
};
