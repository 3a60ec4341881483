#pragma once
#include <cstdint>

// The character format in force at a place of a rich-text stream: the defaults changed by
// every format record before it. Sizes and spacing in points; the font is a family index.
struct GR_TextFormat {
    // The palette list's special colour that stands for the default text colour.
    static constexpr std::uint64_t kDefaultColorId = 2;
    static constexpr std::int32_t kDefaultSize = 36;

    bool bold = false;
    bool italic = false;
    bool variantA = false;  // never both variants at once
    bool variantB = false;
    bool kerning = true;
    std::int32_t spacing = 0;
    std::int32_t size = kDefaultSize;
    std::uint64_t colorId = kDefaultColorId;
    std::int32_t font = 0;

    bool operator==(const GR_TextFormat&) const = default;
};
