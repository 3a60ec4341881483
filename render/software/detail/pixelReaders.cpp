// Pixel readers of the software renderer's textures, one per readable format. Byte formats
// copy their colour bytes unscaled and give alpha as byte / 255. The two 16-bit formats hold
// 5-bit channels, scaled by 255 / 31 onto 0..255, and a 1-bit alpha that reads as 0 or 1.
#include "render/software/detail/pixelReaders.h"
#include "render/software/detail/byteToUnit.h"

#include "bitmap/BM_PixelTypes.h"

#include <cstring>

namespace {

constexpr float kFiveBitsToByte = 255.0f / 31.0f;

[[nodiscard]] float field5(std::uint16_t word, int shift) {
    return static_cast<float>((word >> shift) & 0x1F) * kFiveBitsToByte;
}

[[nodiscard]] std::uint16_t word16(const std::uint8_t* p) {
    std::uint16_t word = 0;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Byte positions of blue, green, red and alpha (-1: opaque).
template <int B, int G, int R, int A>
void readBytes(const std::uint8_t* p, SR_Color& out) {
    out.blue = p[B];
    out.green = p[G];
    out.red = p[R];
    out.alpha = A < 0 ? 1.0f : static_cast<float>(p[A < 0 ? 0 : A]) * srDetail::kByteToUnit;
}

void readBgra16(const std::uint8_t* p, SR_Color& out) {
    const std::uint16_t w = word16(p);
    out = {field5(w, 10), field5(w, 5), field5(w, 0), static_cast<float>((w >> 15) & 1)};
}

void readArgb16(const std::uint8_t* p, SR_Color& out) {
    const std::uint16_t w = word16(p);
    out = {field5(w, 11), field5(w, 6), field5(w, 1), static_cast<float>(w & 1)};
}

void readGray(const std::uint8_t* p, SR_Color& out) {
    const auto grey = static_cast<float>(p[0]);
    out = {grey, grey, grey, 1.0f};
}

}  // namespace

SR_PixelReader pixelReaderFor(std::uint16_t format) {
    switch (format) {
    case BM_PixelBgra32::kFormat: return &readBytes<0, 1, 2, 3>;
    case BM_PixelRgba32::kFormat: return &readBytes<2, 1, 0, 3>;
    case BM_PixelArgb32::kFormat: return &readBytes<3, 2, 1, 0>;
    case BM_PixelGbar32::kFormat: return &readBytes<1, 0, 3, 2>;
    case BM_PixelBgr24::kFormat: return &readBytes<0, 1, 2, -1>;
    case BM_PixelRgb24::kFormat: return &readBytes<2, 1, 0, -1>;
    case BM_PixelBgra16::kFormat: return &readBgra16;
    case BM_PixelArgb16::kFormat: return &readArgb16;
    case BM_PixelGray8::kFormat: return &readGray;
    default: return nullptr;
    }
}
