#pragma once
#include <cstdint>

// Rows of colour to HSV and back with AVX2. Both sides are four-byte pixels: colour as B, G,
// R, A (BM_PixelBgra32), HSV as H, S, V, A (BM_PixelHsva32). The bytes are exactly those of
// BM_RgbToHsv and BM_HsvToRgb pixel by pixel, alpha unchanged. Call them only when hasAvx2()
// holds (AVX2 and FMA).
namespace bitmap_detail {

[[nodiscard]] bool hasAvx2() noexcept;

void hsvaFromBgra32Avx2(std::uint8_t* hsva, const std::uint8_t* bgra, std::int32_t width) noexcept;
void bgra32FromHsvaAvx2(std::uint8_t* bgra, const std::uint8_t* hsva, std::int32_t width) noexcept;

}  // namespace bitmap_detail
