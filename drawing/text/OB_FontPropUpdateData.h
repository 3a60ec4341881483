#pragma once
#include <cstdint>

// What changed in the current text properties: a property code and a flag.
struct OB_FontPropUpdateData {
    // Property codes.
    static constexpr std::int32_t kAll = 0;  // a text layer was selected
    static constexpr std::int32_t kFont = 1;
    static constexpr std::int32_t kSize = 2;
    static constexpr std::int32_t kBold = 3;
    static constexpr std::int32_t kItalic = 4;
    static constexpr std::int32_t kAlignment = 6;

    std::int32_t property = kAll;
    bool flag = false;

    bool operator==(const OB_FontPropUpdateData&) const = default;
};
