#pragma once
#include "platform/UT_UniqueId.h"

#include <cstdint>

// What a palette list tells its observers (the colour panel) after a command changed its
// palettes: the code says what happened, the ids which colour and palette.
struct CM_PaletteListData {
    // Codes.
    static constexpr std::int32_t kColorMoved = 0;  // position holds the colour's new index
    static constexpr std::int32_t kColorEdited = 2;
    static constexpr std::int32_t kColorRemoved = 3;
    static constexpr std::int32_t kPaletteRenamed = 4;
    static constexpr std::int32_t kPaletteRestored = 5;
    static constexpr std::int32_t kColorsAdded = 6;
    static constexpr std::int32_t kPaletteAdded = 7;
    static constexpr std::int32_t kPaletteAboutToGo = 8;
    static constexpr std::int32_t kPaletteRemoved = 9;
    static constexpr std::int32_t kFlavourRenamed = 10;
    static constexpr std::int32_t kFlavourRemoved = 11;
    static constexpr std::int32_t kCurrentFlavourChanged = 12;
    static constexpr std::int32_t kPaletteTinted = 13;

    CM_PaletteListData() = default;
    // A change not about one colour: the colour id is a new id.
    CM_PaletteListData(std::int32_t updateCode, const UT_UniqueId& palette)
        : code(updateCode), colorId(UT_UniqueId::New()), paletteId(palette) {}
    CM_PaletteListData(std::int32_t updateCode, const UT_UniqueId& color, const UT_UniqueId& palette)
        : code(updateCode), colorId(color), paletteId(palette) {}

    std::int32_t position = 0;
    std::int32_t code = 0;
    UT_UniqueId colorId;
    UT_UniqueId paletteId;
};
