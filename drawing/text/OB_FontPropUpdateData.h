#pragma once
#include <cstdint>

// What changed in the current text properties: a property code and a flag (for a change
// sent to the text, whether it is recorded for undo).
struct OB_FontPropUpdateData {
    // Property codes; applying kAll applies every other one in the order of kApplyOrder.
    static constexpr std::int32_t kAll = 0;  // a text layer was selected
    static constexpr std::int32_t kFont = 1;
    static constexpr std::int32_t kSize = 2;
    static constexpr std::int32_t kBold = 3;
    static constexpr std::int32_t kItalic = 4;
    static constexpr std::int32_t kVariant = 5;  // 0 none, 1 variant A, 2 variant B
    static constexpr std::int32_t kAlignment = 6;
    static constexpr std::int32_t kColor = 8;
    static constexpr std::int32_t kReservedA = 9;
    static constexpr std::int32_t kReservedB = 10;
    static constexpr std::int32_t kIndent = 11;
    static constexpr std::int32_t kLineSpacing = 12;
    static constexpr std::int32_t kSpacing = 13;
    static constexpr std::int32_t kKerning = 14;
    static constexpr std::int32_t kReread = 15;  // nothing applied: the properties are read from the text
    static constexpr std::int32_t kApplyOrder[] = {kFont,      kSize,      kBold,   kItalic,      kVariant,
                                                   kSpacing,   kKerning,   kAlignment, kReservedA, kReservedB,
                                                   kIndent,    kLineSpacing, kColor};

    std::int32_t property = kAll;
    bool flag = false;

    bool operator==(const OB_FontPropUpdateData&) const = default;
};
