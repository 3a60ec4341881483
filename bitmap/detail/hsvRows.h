#pragma once
#include <cstdint>

// Rows of colour to HSV and back with AVX2 or AVX-512. Both sides are four-byte pixels: colour
// as B, G, R, A (BM_PixelBgra32), HSV as H, S, V, A (BM_PixelHsva32). The bytes are exactly
// those of BM_RgbToHsv and BM_HsvToRgb pixel by pixel, alpha unchanged. The Vector ones take
// the widest kernel the processor runs; call them only when hasAvx2() holds (AVX2 and FMA),
// the AVX-512 ones only when hasAvx512() does.
namespace bitmap_detail {

[[nodiscard]] bool hasAvx2() noexcept;
[[nodiscard]] bool hasAvx512() noexcept;

void hsvaFromBgra32Vector(std::uint8_t* hsva, const std::uint8_t* bgra, std::int32_t width) noexcept;
void bgra32FromHsvaVector(std::uint8_t* bgra, const std::uint8_t* hsva, std::int32_t width) noexcept;

#if defined(__x86_64__) || defined(__i386__)
void hsvaFromBgra32Avx2(std::uint8_t* hsva, const std::uint8_t* bgra, std::int32_t width) noexcept;
void bgra32FromHsvaAvx2(std::uint8_t* bgra, const std::uint8_t* hsva, std::int32_t width) noexcept;
void hsvaFromBgra32Avx512(std::uint8_t* hsva, const std::uint8_t* bgra, std::int32_t width) noexcept;
void bgra32FromHsvaAvx512(std::uint8_t* bgra, const std::uint8_t* hsva, std::int32_t width) noexcept;
#endif

}  // namespace bitmap_detail
