#pragma once
#include <array>
#include <cstdint>

// Rows of colour to HSV and back with AVX2 or AVX-512. Both sides are four-byte pixels: colour
// as B, G, R, A (BM_PixelBgra32), HSV as H, S, V, A (BM_PixelHsva32). The bytes are exactly
// those of BM_RgbToHsv and BM_HsvToRgb pixel by pixel, alpha unchanged. The Vector ones take
// the widest kernel the processor runs; call them only when hasAvx2() holds (AVX2 and FMA),
// the AVX-512 ones only when hasAvx512() does.
namespace bitmap_detail {

[[nodiscard]] bool hasAvx2() noexcept;
[[nodiscard]] bool hasAvx512() noexcept;
[[nodiscard]] bool hasAvx512Vbmi() noexcept;

// Where each byte of sixteen four-byte pixels comes from: for a load, the byte of the source
// pixels (3 or 4 bytes each) giving each of B, G, R, A or H, S, V, A, with fill OR-ed into
// every four-byte pixel (an opaque alpha for a source with none); for a store, the byte of the
// four-byte pixels giving each byte of the destination pixels.
//
// The wide plan moves thirty-two pixels (two 64-byte registers) in 16-bit lanes. For a load,
// its first half gives the bytes of the words B | G << 8 (H | S << 8), its second half those of
// R | A << 8 (V | A << 8), each from the 128 source bytes; fill's top half is OR-ed into the
// second words. For a store, its halves give the destination's bytes 0-63 and 64-127 from the
// 128 bytes of those two word registers.
struct BytePlan {
    std::array<std::uint8_t, 64> index{};
    std::array<std::uint8_t, 128> wide{};
    std::uint32_t fill = 0;
    int pixelBytes = 4;
};

void hsvaFromBgra32Vector(std::uint8_t* hsva, const std::uint8_t* bgra, std::int32_t width) noexcept;
void bgra32FromHsvaVector(std::uint8_t* bgra, const std::uint8_t* hsva, std::int32_t width) noexcept;

#if defined(__x86_64__) || defined(__i386__)
void hsvaFromBgra32Avx2(std::uint8_t* hsva, const std::uint8_t* bgra, std::int32_t width) noexcept;
void bgra32FromHsvaAvx2(std::uint8_t* bgra, const std::uint8_t* hsva, std::int32_t width) noexcept;
void hsvaFromBgra32Avx512(std::uint8_t* hsva, const std::uint8_t* bgra, std::int32_t width) noexcept;
void bgra32FromHsvaAvx512(std::uint8_t* bgra, const std::uint8_t* hsva, std::int32_t width) noexcept;

// Colour to HSV (toHsv) or HSV to colour, straight between formats of three or four bytes a
// pixel in any byte order, the byte moves done by the plans; only when hasAvx512Vbmi() holds.
void convertByPlansAvx512(std::uint8_t* dst, const BytePlan& store, const std::uint8_t* src, const BytePlan& load,
                          bool toHsv, std::int32_t width) noexcept;
#endif

// How a row's pixels become four-byte pixels in a register and back: whole bytes moved by a
// plan (byte colour and HSV), the 16-bit words or the 2-3-3 byte.
enum class RowPixels : std::uint8_t { Bytes, Bgra16, Argb16, Pixel8 };
struct RowLayout {
    RowPixels pixels = RowPixels::Bytes;
    BytePlan plan;  // for Bytes only
};
// What happens between reading and writing: nothing (colour to colour), colour to HSV or
// HSV to colour.
enum class RowStep : std::uint8_t { None, ToHsv, ToColour };

#if defined(__x86_64__) || defined(__i386__)
// One pass for any pair of layouts: sixteen pixels read into B, G, R, A (or H, S, V, A) words,
// the step, and written, the ends of rows by masked loads and stores (HSV to colour: thirty-two
// pixels in 16-bit lanes; colour to HSV: the channels straight into floats); only when
// hasAvx512Vbmi() holds. The bytes are those of the per-pixel rules.
void convertByLayoutsAvx512(std::uint8_t* dst, const RowLayout& store, const std::uint8_t* src, const RowLayout& load,
                            RowStep step, std::int32_t width) noexcept;
#endif

}  // namespace bitmap_detail
