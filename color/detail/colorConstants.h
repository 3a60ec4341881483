#pragma once
#include <cstdint>

namespace color_detail {

// The alpha of a colour that covers what lies below it completely.
constexpr std::uint8_t kOpaque = 255;
// The string table holding the colour library's texts.
constexpr char kStringTable[] = "CM_Strings";

}  // namespace color_detail
