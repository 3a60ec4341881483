#pragma once
#include <cstdint>

class BM_KwyBitmap;

// Identity of a picture in the texture cache: a palette texture by its colour id with no
// bitmap, a bitmap element by its persistent bitmap (compared by address) with colour id 0.
struct SR_TextureKey {
    const BM_KwyBitmap* bitmap = nullptr;
    std::uint64_t colorId = 0;

    bool operator==(const SR_TextureKey&) const = default;
};
