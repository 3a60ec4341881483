#include "bitmap/detail/hsvRows.h"

#include "bitmap/BM_PixelConversion.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace bitmap_detail {

namespace {

// One pixel by the per-pixel rules: the ends of rows the vector loops leave over.
void hsvaFromBgra32Pixel(std::uint8_t* out, const std::uint8_t* in) noexcept {
    const BM_Hsv hsv = BM_RgbToHsv(in[2], in[1], in[0]);
    out[0] = hsv.h;
    out[1] = hsv.s;
    out[2] = hsv.v;
    out[3] = in[3];
}

void bgra32FromHsvaPixel(std::uint8_t* out, const std::uint8_t* in) noexcept {
    BM_Hsv hsv;
    hsv.h = in[0];
    hsv.s = in[1];
    hsv.v = in[2];
    const BM_PixelBgra32 c = BM_HsvToRgb(hsv, in[3]);
    out[0] = c.b;
    out[1] = c.g;
    out[2] = c.r;
    out[3] = c.a;
}

}  // namespace

#if defined(__x86_64__) || defined(__i386__)

bool hasAvx2() noexcept {
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return has;
}

namespace {
using I32x8 = std::int32_t __attribute__((vector_size(32)));
using F32x8 = float __attribute__((vector_size(32)));
using U16x16 = std::uint16_t __attribute__((vector_size(32)));

// 1 / d: the estimate and one Newton step.
__attribute__((target("avx2,fma"), always_inline)) inline F32x8 reciprocal(F32x8 d) noexcept {
    const F32x8 r = reinterpret_cast<F32x8>(_mm256_rcp_ps(reinterpret_cast<__m256>(d)));
    return r * (2.0f - d * r);
}

// n / 255 for 0 <= n <= 65025.
__attribute__((target("avx2"), always_inline)) inline U16x16 divide255(U16x16 n) noexcept {
    return (n + 1 + (n >> 8)) >> 8;
}
}  // namespace

// The divisions are made as products with a reciprocal: each numerator and denominator is an
// integer below 2^24, so a float exactly; the reciprocal estimate, sharpened by one Newton
// step, leaves the product within 2^-21 of the true quotient, relatively. A true quotient
// that is not whole lies at least 1/denominator (1/1530 for the hue, 1/255 for saturation)
// above the whole number below it and as far below the one above it, so adding a little more
// than the product's error and less than that gap, then flooring, gives the integer result.
// The test of every colour against BM_RgbToHsv confirms it.
__attribute__((target("avx2,fma"))) void hsvaFromBgra32Avx2(std::uint8_t* hsva, const std::uint8_t* bgra,
                                                             std::int32_t width) noexcept {
    std::int32_t x = 0;
    for (; x + 8 <= width; x += 8) {
        I32x8 w;
        std::memcpy(&w, bgra + static_cast<std::ptrdiff_t>(x) * 4, sizeof w);
        const I32x8 b = w & 0xFF;
        const I32x8 g = (w >> 8) & 0xFF;
        const I32x8 r = (w >> 16) & 0xFF;
        const I32x8 rg = r > g ? r : g;
        const I32x8 maxC = rg > b ? rg : b;
        const I32x8 rgMin = r < g ? r : g;
        const I32x8 minC = rgMin < b ? rgMin : b;
        const I32x8 delta = maxC - minC;
        // The sector of the largest channel, red before green before blue on ties.
        const I32x8 isR = r == maxC;
        const I32x8 isG = ~isR & (g == maxC);
        const I32x8 difference = isR ? g - b : (isG ? b - r : r - g);
        const I32x8 thirds = isR ? I32x8{} + 3 : (isG ? I32x8{} + 5 : I32x8{} + 7);  // 2 * third + 3
        const I32x8 offset = isR ? I32x8{} : (isG ? I32x8{} + 85 : I32x8{} + 170);
        // A grey has delta 0 and difference 0: a divisor of 1 then gives hue and saturation 0.
        const I32x8 divisor = delta == 0 ? I32x8{} + 1 : delta;
        const F32x8 hueQuotient = __builtin_convertvector((difference << 8) + thirds * delta, F32x8) *
                                      reciprocal(__builtin_convertvector(divisor * 6, F32x8)) +
                                  0x1p-12f;
        const I32x8 term = __builtin_convertvector(
            reinterpret_cast<F32x8>(_mm256_floor_ps(reinterpret_cast<__m256>(hueQuotient))), I32x8);
        const I32x8 h = (offset + term) & 0xFF;
        const I32x8 maxDivisor = maxC == 0 ? I32x8{} + 1 : maxC;
        const I32x8 s = __builtin_convertvector(__builtin_convertvector(delta * 255, F32x8) *
                                                        reciprocal(__builtin_convertvector(maxDivisor, F32x8)) +
                                                    0x1p-10f,
                                                I32x8);  // positive: truncation floors
        const I32x8 out = h | (s << 8) | (maxC << 16) | (w & static_cast<std::int32_t>(0xFF000000u));
        std::memcpy(hsva + static_cast<std::ptrdiff_t>(x) * 4, &out, sizeof out);
    }
    for (; x < width; ++x)
        hsvaFromBgra32Pixel(hsva + static_cast<std::ptrdiff_t>(x) * 4, bgra + static_cast<std::ptrdiff_t>(x) * 4);
}

// Sixteen pixels at a time in 16-bit lanes: every product fits 16 bits, and n / 255 for
// n <= 65025 is a sum and two shifts. The pack to 16 bits interleaves the two halves of
// the pixels within each 128-bit lane, and the unpack back undoes it.
__attribute__((target("avx2"))) void bgra32FromHsvaAvx2(std::uint8_t* bgra, const std::uint8_t* hsva,
                                                         std::int32_t width) noexcept {
    const __m256i low16 = _mm256_set1_epi32(0xFFFF);
    std::int32_t x = 0;
    for (; x + 16 <= width; x += 16) {
        const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(hsva + static_cast<std::ptrdiff_t>(x) * 4));
        const __m256i second =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(hsva + static_cast<std::ptrdiff_t>(x) * 4 + 32));
        const auto hs = reinterpret_cast<U16x16>(
            _mm256_packus_epi32(_mm256_and_si256(first, low16), _mm256_and_si256(second, low16)));
        const auto va = reinterpret_cast<U16x16>(
            _mm256_packus_epi32(_mm256_srli_epi32(first, 16), _mm256_srli_epi32(second, 16)));
        const U16x16 h = hs & 0xFF;
        const U16x16 s = hs >> 8;
        const U16x16 v = va & 0xFF;
        const U16x16 sector = (h * 3) >> 7;
        const U16x16 f = ((h * 3) & 127) << 1;
        // With s = 0, p = q = t = v: the grey needs no case of its own.
        const U16x16 p = divide255((255 - s) * v);
        const U16x16 q = divide255((255 - divide255(s * f)) * v);
        const U16x16 t = divide255((255 - divide255((255 - f) * s)) * v);
        const U16x16 red = (sector == 0 || sector == 5) ? v : (sector == 1 ? q : (sector == 4 ? t : p));
        const U16x16 green = sector == 0 ? t : (sector <= 2 ? v : (sector == 3 ? q : p));
        const U16x16 blue = sector <= 1 ? p : (sector == 2 ? t : (sector == 5 ? q : v));
        const auto blueGreen = reinterpret_cast<__m256i>(static_cast<U16x16>(blue | (green << 8)));
        const auto redAlpha = reinterpret_cast<__m256i>(static_cast<U16x16>(red | (va & 0xFF00)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(bgra + static_cast<std::ptrdiff_t>(x) * 4),
                            _mm256_unpacklo_epi16(blueGreen, redAlpha));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(bgra + static_cast<std::ptrdiff_t>(x) * 4 + 32),
                            _mm256_unpackhi_epi16(blueGreen, redAlpha));
    }
    for (; x < width; ++x)
        bgra32FromHsvaPixel(bgra + static_cast<std::ptrdiff_t>(x) * 4, hsva + static_cast<std::ptrdiff_t>(x) * 4);
}

#else

bool hasAvx2() noexcept { return false; }

// Never called where hasAvx2() is false; the per-pixel rules all the same.
void hsvaFromBgra32Avx2(std::uint8_t* hsva, const std::uint8_t* bgra, std::int32_t width) noexcept {
    for (std::int32_t x = 0; x < width; ++x)
        hsvaFromBgra32Pixel(hsva + static_cast<std::ptrdiff_t>(x) * 4, bgra + static_cast<std::ptrdiff_t>(x) * 4);
}
void bgra32FromHsvaAvx2(std::uint8_t* bgra, const std::uint8_t* hsva, std::int32_t width) noexcept {
    for (std::int32_t x = 0; x < width; ++x)
        bgra32FromHsvaPixel(bgra + static_cast<std::ptrdiff_t>(x) * 4, hsva + static_cast<std::ptrdiff_t>(x) * 4);
}

#endif

}  // namespace bitmap_detail
