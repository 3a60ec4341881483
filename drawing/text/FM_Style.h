#pragma once
#include <cstdint>

// Style codes of font faces. A face has exactly one code; a family's available styles are
// the OR of its faces' codes (a style mask, 1 to 15). The values are stored in project files.
namespace FM_Style {
inline constexpr std::int32_t kBold = 1;
inline constexpr std::int32_t kItalic = 2;
inline constexpr std::int32_t kPlain = 4;
inline constexpr std::int32_t kBoldItalic = 8;
inline constexpr std::int32_t kAllStyles = kBold | kItalic | kPlain | kBoldItalic;

// The code a format asking for these flags maps to.
[[nodiscard]] constexpr std::int32_t FromFlags(bool bold, bool italic) noexcept {
    constexpr std::int32_t kByFlags[4] = {kPlain, kBold, kItalic, kBoldItalic};
    return kByFlags[(bold ? 1 : 0) + (italic ? 2 : 0)];
}

// The name used in messages ("PLAIN", "BOLD", "ITALIC", "BOLD_ITALIC"); "?" for other codes.
[[nodiscard]] constexpr const char* Name(std::int32_t style) noexcept {
    switch (style) {
    case kPlain: return "PLAIN";
    case kBold: return "BOLD";
    case kItalic: return "ITALIC";
    case kBoldItalic: return "BOLD_ITALIC";
    default: return "?";
    }
}
}  // namespace FM_Style
