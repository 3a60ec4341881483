#pragma once
#include <string>
#include <string_view>

namespace bitmap_detail {

// The writer of the exporter table that is this library's own TGA writer (no installed
// writer writes TGA).
inline constexpr std::string_view kOwnTgaWriter = "tga";

// The text with its ASCII letters in lower case; other bytes unchanged.
[[nodiscard]] inline std::string asciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

}  // namespace bitmap_detail
