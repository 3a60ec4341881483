#pragma once
#include <cstdint>

// The three switches a software render passes with every object and row: exact coverage along
// edges, filtered textures in use, straight-alpha output. Plain bytes, as the row writers read them.
struct SR_RenderOptions {
    std::uint8_t edgeSpans = 1;
    std::uint8_t filteredTextures = 0;
    std::uint8_t straightAlpha = 0;

    bool operator==(const SR_RenderOptions&) const = default;
};
