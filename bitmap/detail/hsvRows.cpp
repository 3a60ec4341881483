#include "bitmap/detail/hsvRows.h"

#include "bitmap/BM_PixelConversion.h"
#include "bitmap/detail/simdIntrinsics.h"

#include <array>
#include <cstring>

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

bool hasAvx512() noexcept {
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                            __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl") &&
                            __builtin_cpu_supports("fma");
    return has;
}

#define BM_TARGET_AVX512 __attribute__((target("avx512f,avx512bw,avx512dq,avx512vl,fma")))
#define BM_TARGET_AVX512_INLINE __attribute__((target("avx512f,avx512bw,avx512dq,avx512vl,fma"), always_inline)) inline
#define BM_TARGET_AVX512_VBMI __attribute__((target("avx512f,avx512bw,avx512dq,avx512vl,avx512vbmi,fma")))
#define BM_TARGET_AVX512_VBMI_INLINE \
    __attribute__((target("avx512f,avx512bw,avx512dq,avx512vl,avx512vbmi,fma"), always_inline)) inline

namespace {

// As the AVX2 kernel, sixteen pixels (B, G, R, A words) at a time; the reciprocal estimate is
// good to 2^-14 here, so the Newton step leaves the product within 2^-21 as well.
BM_TARGET_AVX512_INLINE __m512 reciprocal512(__m512 d) noexcept {
    const __m512 r = _mm512_rcp14_ps(d);
    return _mm512_mul_ps(r, _mm512_fnmadd_ps(d, r, _mm512_set1_ps(2.0f)));
}

BM_TARGET_AVX512_INLINE __m512i hsvaOfBgra(__m512i w) noexcept {
    const __m512i ff = _mm512_set1_epi32(0xFF);
    const __m512 oneF = _mm512_set1_ps(1.0f);
    const __m512i b = _mm512_and_si512(w, ff);
    const __m512i g = _mm512_and_si512(_mm512_srli_epi32(w, 8), ff);
    const __m512i r = _mm512_and_si512(_mm512_srli_epi32(w, 16), ff);
    const __m512i maxC = _mm512_max_epi32(_mm512_max_epi32(r, g), b);
    const __m512i minC = _mm512_min_epi32(_mm512_min_epi32(r, g), b);
    // The sector of the largest channel, red before green before blue on ties.
    const __mmask16 isR = _mm512_cmpeq_epi32_mask(r, maxC);
    const __mmask16 isG = _mm512_mask_cmpeq_epi32_mask(static_cast<__mmask16>(~isR), g, maxC);
    __m512i difference = _mm512_sub_epi32(r, g);
    difference = _mm512_mask_sub_epi32(difference, isG, b, r);
    difference = _mm512_mask_sub_epi32(difference, isR, g, b);
    // The hue is offset + floor((256 * difference + (2 * third + 3) * delta) / (6 * delta)),
    // taken here as floor(difference / delta * 256 / 6 + bias), the bias holding the offset,
    // (2 * third + 3) / 6 and the small addition that makes the floor exact. The product's
    // error stays below 2^-15 and the sum's rounding (below 256) below 2^-16, both far inside
    // the 1/1530 that a quotient that is not whole keeps from the whole numbers.
    __m512 bias = _mm512_set1_ps(170.0f + 7.0f / 6.0f + 0x1p-12f);
    bias = _mm512_mask_mov_ps(bias, isG, _mm512_set1_ps(85.0f + 5.0f / 6.0f + 0x1p-12f));
    bias = _mm512_mask_mov_ps(bias, isR, _mm512_set1_ps(0.5f + 0x1p-12f));
    const __m512 delta = _mm512_cvtepi32_ps(_mm512_sub_epi32(maxC, minC));
    // A grey has delta 0 and difference 0: a divisor of 1 then gives hue and saturation 0.
    const __m512 perDelta = _mm512_mul_ps(_mm512_cvtepi32_ps(difference), reciprocal512(_mm512_max_ps(delta, oneF)));
    const __m512 hueQuotient = _mm512_fmadd_ps(perDelta, _mm512_set1_ps(256.0f / 6.0f), bias);
    const __m512i h = _mm512_cvt_roundps_epi32(hueQuotient, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
    const __m512 maxF = _mm512_max_ps(_mm512_cvtepi32_ps(maxC), oneF);
    const __m512i s = _mm512_cvttps_epi32(_mm512_fmadd_ps(_mm512_mul_ps(delta, _mm512_set1_ps(255.0f)),
                                                          reciprocal512(maxF), _mm512_set1_ps(0x1p-10f)));
    // (w & alpha) | V << 16, then | S << 8, then (h & 0xFF) | that: the hue wraps round the circle.
    constexpr int kSelectAOrC = 0xEA;  // (A & B) | C
    const __m512i alphaValue = _mm512_ternarylogic_epi32(w, _mm512_set1_epi32(static_cast<int>(0xFF000000u)),
                                                         _mm512_slli_epi32(maxC, 16), kSelectAOrC);
    return _mm512_ternarylogic_epi32(h, ff, _mm512_or_si512(alphaValue, _mm512_slli_epi32(s, 8)), kSelectAOrC);
}

// n / 255 for n < 2^16: the high half of n * 0x8081 shifted right by 7 (exact over that range).
BM_TARGET_AVX512_INLINE __m512i divide255x32(__m512i n) noexcept {
    return _mm512_srli_epi16(_mm512_mulhi_epu16(n, _mm512_set1_epi16(static_cast<short>(0x8081))), 7);
}

// Thirty-two HSV values in 16-bit lanes (h, s and v each 0-255) to their red, green and blue,
// as BM_HsvToRgb: every product fits 16 bits.
BM_TARGET_AVX512_INLINE void sectorPqtOfHsv(__m512i h, __m512i s, __m512i v, __m512i& sector, __m512i& p, __m512i& q,
                                            __m512i& t) noexcept {
    const __m512i c255 = _mm512_set1_epi16(255);
    const __m512i h3 = _mm512_add_epi16(h, _mm512_add_epi16(h, h));
    sector = _mm512_srli_epi16(h3, 7);
    const __m512i f = _mm512_slli_epi16(_mm512_and_si512(h3, _mm512_set1_epi16(127)), 1);
    // With s = 0, p = q = t = v: the grey needs no case of its own.
    p = divide255x32(_mm512_mullo_epi16(_mm512_sub_epi16(c255, s), v));
    q = divide255x32(_mm512_mullo_epi16(_mm512_sub_epi16(c255, divide255x32(_mm512_mullo_epi16(s, f))), v));
    t = divide255x32(_mm512_mullo_epi16(
        _mm512_sub_epi16(c255, divide255x32(_mm512_mullo_epi16(_mm512_sub_epi16(c255, f), s))), v));
}

BM_TARGET_AVX512_INLINE void colourWordsOfHsv(__m512i h, __m512i s, __m512i v, __m512i& red, __m512i& green,
                                              __m512i& blue) noexcept {
    __m512i sector;
    __m512i p;
    __m512i q;
    __m512i t;
    sectorPqtOfHsv(h, s, v, sector, p, q, t);
    const __mmask32 e0 = _mm512_cmpeq_epi16_mask(sector, _mm512_setzero_si512());
    const __mmask32 e1 = _mm512_cmpeq_epi16_mask(sector, _mm512_set1_epi16(1));
    const __mmask32 e2 = _mm512_cmpeq_epi16_mask(sector, _mm512_set1_epi16(2));
    const __mmask32 e3 = _mm512_cmpeq_epi16_mask(sector, _mm512_set1_epi16(3));
    const __mmask32 e4 = _mm512_cmpeq_epi16_mask(sector, _mm512_set1_epi16(4));
    const __mmask32 e5 = _mm512_cmpeq_epi16_mask(sector, _mm512_set1_epi16(5));
    red = _mm512_mask_mov_epi16(p, e0 | e5, v);
    red = _mm512_mask_mov_epi16(red, e1, q);
    red = _mm512_mask_mov_epi16(red, e4, t);
    green = _mm512_mask_mov_epi16(p, e1 | e2, v);
    green = _mm512_mask_mov_epi16(green, e0, t);
    green = _mm512_mask_mov_epi16(green, e3, q);
    blue = _mm512_mask_mov_epi16(v, e0 | e1, p);
    blue = _mm512_mask_mov_epi16(blue, e2, t);
    blue = _mm512_mask_mov_epi16(blue, e5, q);
}

// As the AVX2 kernel, thirty-two pixels (H, S, V, A words, in two vectors) at a time.
BM_TARGET_AVX512_INLINE void bgraOfHsva(__m512i& first, __m512i& second) noexcept {
    const __m512i low16 = _mm512_set1_epi32(0xFFFF);
    const __m512i ff = _mm512_set1_epi16(0xFF);
    const __m512i hs = _mm512_packus_epi32(_mm512_and_si512(first, low16), _mm512_and_si512(second, low16));
    const __m512i va = _mm512_packus_epi32(_mm512_srli_epi32(first, 16), _mm512_srli_epi32(second, 16));
    __m512i red;
    __m512i green;
    __m512i blue;
    colourWordsOfHsv(_mm512_and_si512(hs, ff), _mm512_srli_epi16(hs, 8), _mm512_and_si512(va, ff), red, green, blue);
    const __m512i blueGreen = _mm512_or_si512(blue, _mm512_slli_epi16(green, 8));
    const __m512i redAlpha = _mm512_or_si512(red, _mm512_andnot_si512(ff, va));
    first = _mm512_unpacklo_epi16(blueGreen, redAlpha);
    second = _mm512_unpackhi_epi16(blueGreen, redAlpha);
}

// The parts of hue and saturation common to every kernel: the largest and smallest channel
// (as floats 2^23 + channel), the difference of the channels that gives the hue within the
// largest one's sector, and the bias that places it on the circle (hsvaOfBgra's less the half).
struct SectorParts {
    __m512 maxC;
    __m512 minC;
    __m512 difference;
    __m512 bias;
};
BM_TARGET_AVX512_VBMI_INLINE SectorParts sectorParts(__m512 b, __m512 g, __m512 r) noexcept {
    // The floats' bits order as their values do: the largest and smallest by integer steps,
    // which leave the floating-point units to the divisions.
    const __m512i rBits = _mm512_castps_si512(r);
    const __m512i gBits = _mm512_castps_si512(g);
    const __m512i bBits = _mm512_castps_si512(b);
    SectorParts parts;
    const __m512i maxBits = _mm512_max_epi32(_mm512_max_epi32(rBits, gBits), bBits);
    parts.maxC = _mm512_castsi512_ps(maxBits);
    parts.minC = _mm512_castsi512_ps(_mm512_min_epi32(_mm512_min_epi32(rBits, gBits), bBits));
    // The sector of the largest channel, red before green before blue on ties.
    // (Red's picks come last and override green's, so green's mask need not leave red's out.)
    const __mmask16 isR = _mm512_cmpeq_epi32_mask(rBits, maxBits);
    const __mmask16 isG = _mm512_cmpeq_epi32_mask(gBits, maxBits);
    // The floats' differences are the channels' differences, exactly.
    parts.difference = _mm512_sub_ps(r, g);
    parts.difference = _mm512_mask_sub_ps(parts.difference, isG, b, r);
    parts.difference = _mm512_mask_sub_ps(parts.difference, isR, g, b);
    parts.bias = _mm512_set1_ps(170.0f + 7.0f / 6.0f - 0.5f + 0x1p-12f);
    parts.bias = _mm512_mask_mov_ps(parts.bias, isG, _mm512_set1_ps(85.0f + 5.0f / 6.0f - 0.5f + 0x1p-12f));
    parts.bias = _mm512_mask_mov_ps(parts.bias, isR, _mm512_set1_ps(0x1p-12f));
    return parts;
}

// Colour to HSV on sixteen pixels, as hsvaOfBgra, with no conversion between integers and
// floats: pixel i's blue, green and red come as the floats 2^23 + channel (the channel in the
// low byte of 2^23's bits), whose maximum, minimum and differences are exact. The hue and
// saturation come out as the floats 1.5 * 2^23 + floor(quotient): rounding to a whole number
// at that size, of a quotient lowered by a half, floors it, and the low byte is the value
// modulo 256.
//
// Both divisions share one reciprocal, of delta * max (a whole number up to 65025, so exact):
// the hue's difference / delta is difference * max / (delta * max), the saturation's
// 255 * delta / max is 255 * delta^2 / (delta * max), each numerator exact or within 2^-23.
// The product's 2^-20 addend keeps a grey's divisor positive (its numerators are 0) and moves
// others by at most 2^-20 relatively; the reciprocal is a true division, good to 2^-24 (one
// division a step costs fewer operations than an estimate and its Newton step, and the divider
// keeps up with the rest of the step even where a 512-bit division is slow). So the
// hue quotient (below 43 in size) is off by less than 2^-13 all told, far inside the 1/1530 that
// a hue quotient that is not whole keeps from the whole numbers, and the addition of 2^-12 sits
// between. The saturation's (below 256) is raised by about 2^-17 relatively, more than all its
// errors lower it and, at 2^-9 at most, less than the 1/255 that a quotient that is not whole
// keeps from the next whole number; it is then rounded down.
BM_TARGET_AVX512_VBMI_INLINE void hueSaturationOfChannels(__m512 b, __m512 g, __m512 r, __m512& hue,
                                                          __m512& saturation, __m512& maxC) noexcept {
    const SectorParts parts = sectorParts(b, g, r);
    maxC = parts.maxC;
    const __m512 delta = _mm512_sub_ps(maxC, parts.minC);
    const __m512 value = _mm512_sub_ps(maxC, _mm512_set1_ps(0x1p23f));
    const __m512 product = _mm512_fmadd_ps(delta, value, _mm512_set1_ps(0x1p-20f));
    const __m512 perProduct = _mm512_div_ps(_mm512_set1_ps(1.0f), product);
    const __m512 whole = _mm512_set1_ps(0x1.8p23f);
    const __m512 hueNumerator = _mm512_mul_ps(parts.difference, _mm512_mul_ps(value, _mm512_set1_ps(256.0f / 6.0f)));
    hue = _mm512_add_round_ps(_mm512_fmadd_ps(hueNumerator, perProduct, parts.bias), whole,
                              _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    // The saturation's numerator is raised by 2^-9 / 255 (about 2^-17) relatively, and the
    // product with 1.5 * 2^23 added rounds down in one step.
    const __m512 saturationNumerator = _mm512_mul_ps(_mm512_mul_ps(delta, _mm512_set1_ps(255.0f + 0x1p-9f)), delta);
    saturation = _mm512_fmadd_round_ps(saturationNumerator, perProduct, whole, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
}

// As hueSaturationOfChannels, with pixel i's alpha as byte 3 of lane i of alpha; the lanes'
// bytes picked into H, S, V, A.
BM_TARGET_AVX512_VBMI_INLINE __m512i hsvaOfChannels(__m512 b, __m512 g, __m512 r, __m512i alpha) noexcept {
    __m512 hue;
    __m512 saturation;
    __m512 maxC;
    hueSaturationOfChannels(b, g, r, hue, saturation, maxC);
    // Byte 0 of each lane of hue and saturation, byte 0 of the largest channel, alpha's byte 3.
    const __m512i fromHueSaturation = _mm512_set1_epi32(0x00004000);
    const __m512i fromValueAlpha = _mm512_set1_epi32(0x43000000);
    // 4i in every byte of lane i.
    const __m512i spread = _mm512_set_epi32(0x3C3C3C3C, 0x38383838, 0x34343434, 0x30303030, 0x2C2C2C2C, 0x28282828,
                                            0x24242424, 0x20202020, 0x1C1C1C1C, 0x18181818, 0x14141414, 0x10101010,
                                            0x0C0C0C0C, 0x08080808, 0x04040404, 0x00000000);
    const __m512i hs = _mm512_permutex2var_epi8(_mm512_castps_si512(hue), _mm512_add_epi8(spread, fromHueSaturation),
                                                _mm512_castps_si512(saturation));
    const __m512i va = _mm512_permutex2var_epi8(_mm512_castps_si512(maxC), _mm512_add_epi8(spread, fromValueAlpha),
                                                alpha);
    return _mm512_mask_blend_epi16(0xAAAAAAAAu, hs, va);
}

// Pixel i's blue, green and red the bytes of raw that byte 4i of pickB, pickG and pickR name.
BM_TARGET_AVX512_VBMI_INLINE __m512i hsvaOfPicked(__m512i raw, __m512i pickB, __m512i pickG, __m512i pickR,
                                                  __m512i alpha) noexcept {
    constexpr __mmask64 kLowBytes = 0x1111111111111111ull;
    const __m512i twoTo23 = _mm512_set1_epi32(0x4B000000);
    return hsvaOfChannels(_mm512_castsi512_ps(_mm512_mask_permutexvar_epi8(twoTo23, kLowBytes, pickB, raw)),
                          _mm512_castsi512_ps(_mm512_mask_permutexvar_epi8(twoTo23, kLowBytes, pickG, raw)),
                          _mm512_castsi512_ps(_mm512_mask_permutexvar_epi8(twoTo23, kLowBytes, pickR, raw)), alpha);
}

// Where the destination's bytes come from when hue, saturation and value go straight into
// them: hs picks from the hue and saturation (byte 4i of either, the saturation's from 64
// up), va from the largest channel and a second table holding the alpha (byte alphaAt + 64),
// and fromValueAlpha says which bytes take va's. The store plan names pixel i's channel k
// as byte 4i + k.
struct HsvPicks {
    __m512i hs;
    __m512i va;
    __mmask64 fromValueAlpha;
};

BM_TARGET_AVX512_VBMI_INLINE HsvPicks hsvPicks(__m512i storeIndex, __m512i alphaAt) noexcept {
    const __m512i three = _mm512_set1_epi8(3);
    const __m512i channel = _mm512_and_si512(storeIndex, three);
    const __m512i pixelByte = _mm512_and_si512(storeIndex, _mm512_set1_epi8(static_cast<char>(0xFC)));
    const __m512i sixtyFour = _mm512_set1_epi8(64);
    HsvPicks picks;
    picks.hs = _mm512_mask_add_epi8(pixelByte, _mm512_cmpeq_epi8_mask(channel, _mm512_set1_epi8(1)), pixelByte,
                                    sixtyFour);
    picks.va = _mm512_mask_add_epi8(pixelByte, _mm512_cmpeq_epi8_mask(channel, three),
                                    _mm512_and_si512(alphaAt, _mm512_set1_epi8(63)), sixtyFour);
    picks.fromValueAlpha = _mm512_test_epi8_mask(channel, _mm512_set1_epi8(2));
    return picks;
}

// WithAlpha false: the destination has no alpha byte (alphaTable is not read), and the value's
// bytes go in by one masked permutation.
template <bool WithAlpha>
BM_TARGET_AVX512_VBMI_INLINE __m512i hsvBytes(const HsvPicks& picks, __m512 hue, __m512 saturation, __m512 maxC,
                                             __m512i alphaTable) noexcept {
    const __m512i hs = _mm512_permutex2var_epi8(_mm512_castps_si512(hue), picks.hs, _mm512_castps_si512(saturation));
    if constexpr (!WithAlpha)
        return _mm512_mask_permutexvar_epi8(hs, picks.fromValueAlpha, picks.va, _mm512_castps_si512(maxC));
    const __m512i va = _mm512_permutex2var_epi8(_mm512_castps_si512(maxC), picks.va, alphaTable);
    return _mm512_mask_blend_epi8(picks.fromValueAlpha, hs, va);
}

// One pixel of any layout by the plans and the per-pixel rules: the ends of rows.
void convertPixelByPlans(std::uint8_t* out, const BytePlan& store, const std::uint8_t* in, const BytePlan& load,
                         bool toHsv) noexcept {
    std::uint8_t four[4];
    for (int j = 0; j < 4; ++j)
        four[j] = static_cast<std::uint8_t>(in[load.index[static_cast<std::size_t>(j)]] |
                                            ((load.fill >> (8 * j)) & 0xFFu));
    std::uint8_t converted[4];
    if (toHsv) hsvaFromBgra32Pixel(converted, four);
    else bgra32FromHsvaPixel(converted, four);
    for (int j = 0; j < store.pixelBytes; ++j) out[j] = converted[store.index[static_cast<std::size_t>(j)]];
}

}  // namespace

BM_TARGET_AVX512 void hsvaFromBgra32Avx512(std::uint8_t* hsva, const std::uint8_t* bgra,
                                           std::int32_t width) noexcept {
    std::int32_t x = 0;
    for (; x + 16 <= width; x += 16)
        _mm512_storeu_si512(hsva + static_cast<std::ptrdiff_t>(x) * 4,
                            hsvaOfBgra(_mm512_loadu_si512(bgra + static_cast<std::ptrdiff_t>(x) * 4)));
    hsvaFromBgra32Avx2(hsva + static_cast<std::ptrdiff_t>(x) * 4, bgra + static_cast<std::ptrdiff_t>(x) * 4,
                       width - x);
}

BM_TARGET_AVX512 void bgra32FromHsvaAvx512(std::uint8_t* bgra, const std::uint8_t* hsva,
                                           std::int32_t width) noexcept {
    std::int32_t x = 0;
    for (; x + 32 <= width; x += 32) {
        __m512i first = _mm512_loadu_si512(hsva + static_cast<std::ptrdiff_t>(x) * 4);
        __m512i second = _mm512_loadu_si512(hsva + static_cast<std::ptrdiff_t>(x) * 4 + 64);
        bgraOfHsva(first, second);
        _mm512_storeu_si512(bgra + static_cast<std::ptrdiff_t>(x) * 4, first);
        _mm512_storeu_si512(bgra + static_cast<std::ptrdiff_t>(x) * 4 + 64, second);
    }
    bgra32FromHsvaAvx2(bgra + static_cast<std::ptrdiff_t>(x) * 4, hsva + static_cast<std::ptrdiff_t>(x) * 4,
                       width - x);
}

namespace {

// The low n bits set, for 0 <= n <= 64.
[[nodiscard]] constexpr std::uint64_t lowBits(int n) noexcept {
    return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
}

// Reads of count bytes at p, with room bytes of the row from p on. On some processors a masked
// read of memory not yet in the cache takes several times as long as a plain one (a whole
// 4-byte row conversion ran at a third of its speed), so a read the row has room for is a
// plain one; the bytes past count are then the row's next ones, which the permutations never
// pick. Only near a row's end is the read masked.
BM_TARGET_AVX512_INLINE __m512i readBytes64(const std::uint8_t* p, int count, std::ptrdiff_t room) noexcept {
    if (room >= 64) return _mm512_loadu_si512(p);
    return _mm512_maskz_loadu_epi8(lowBits(count > 0 ? count : 0), p);
}
// Writes count bytes of v at p, with room bytes of the row from p on, for loops that go along
// a row in order: where the row has room the whole vector is written (a masked write across two
// lines costs more), and the bytes past count are written again, rightly, by the next step.
BM_TARGET_AVX512_INLINE void writeBytes64(std::uint8_t* p, __m512i v, int count, std::ptrdiff_t room) noexcept {
    if (room >= 64) _mm512_storeu_si512(p, v);
    else _mm512_mask_storeu_epi8(p, lowBits(count > 0 ? count : 0), v);
}
BM_TARGET_AVX512_INLINE __m256i readBytes32(const std::uint8_t* p, int count, std::ptrdiff_t room) noexcept {
    if (room >= 32) return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    return _mm256_maskz_loadu_epi8(static_cast<__mmask32>(lowBits(count > 0 ? count : 0)), p);
}
BM_TARGET_AVX512_INLINE __m128i readBytes16(const std::uint8_t* p, int count, std::ptrdiff_t room) noexcept {
    if (room >= 16) return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return _mm_maskz_loadu_epi8(static_cast<__mmask16>(lowBits(count > 0 ? count : 0)), p);
}

// Asks for the source and destination bytes a little ahead of a row's loop: the loops are
// slow enough beside the memory that the processor's own prefetching, which starts afresh at
// each 4 KiB page, leaves them waiting for lines at every page.
constexpr std::ptrdiff_t kPrefetchDistance = 1024;
BM_TARGET_AVX512_INLINE void prefetchAhead(const std::uint8_t* src, std::uint8_t* dst) noexcept {
    _mm_prefetch(reinterpret_cast<const char*>(src + kPrefetchDistance), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(dst + kPrefetchDistance), _MM_HINT_ET0);
}

using U16x32 = std::uint16_t __attribute__((vector_size(64)));

// HSV to colour, thirty-two pixels a round in 16-bit lanes: the source's bytes go straight
// into H | S << 8 and V | A << 8 words by the wide load plan, and the colour's words straight
// into the destination's bytes, 16-bit words or 2-3-3 bytes; n (<= 32) pixels at x.
// The colour of a round of colourFromHsvRound (n <= 32 pixels at x) written as 16-bit or Pixel8 pixels.
template <RowPixels Out>
BM_TARGET_AVX512_VBMI_INLINE void colourWordsOfRound(std::uint8_t* dst, std::int32_t x, int n, __m512i hs,
                                                     __m512i va) noexcept {
    const __m512i ff = _mm512_set1_epi16(0xFF);
    __m512i red;
    __m512i green;
    __m512i blue;
    colourWordsOfHsv(_mm512_and_si512(hs, ff), _mm512_srli_epi16(hs, 8), _mm512_and_si512(va, ff), red, green, blue);
    const auto lanes = static_cast<__mmask32>(lowBits(n));
    if constexpr (Out == RowPixels::Bgra16 || Out == RowPixels::Argb16) {
        // The fields narrow as BM_Bgra16FromColor and BM_Argb16FromColor do.
        const auto r = reinterpret_cast<U16x32>(red) & 0xF8;
        const auto g = reinterpret_cast<U16x32>(green) & 0xF8;
        const auto b = reinterpret_cast<U16x32>(blue) & 0xF8;
        const auto flag = reinterpret_cast<U16x32>((reinterpret_cast<U16x32>(va) >> 8) >= kBM_OneBitAlphaThreshold);
        U16x32 word;
        if constexpr (Out == RowPixels::Bgra16) word = (r >> 3) | (g << 2) | (b << 7) | (flag & 0x8000);
        else word = (flag & 1) | (r >> 2) | (g << 3) | (b << 8);
        _mm512_mask_storeu_epi16(dst + static_cast<std::ptrdiff_t>(x) * 2, lanes, reinterpret_cast<__m512i>(word));
    } else {
        static_assert(Out == RowPixels::Pixel8);
        // As BM_Pixel8 keeps the top bits: blue 5-7, green 2-4, red 0-1.
        const U16x32 byte = (reinterpret_cast<U16x32>(blue) & 0xE0) | ((reinterpret_cast<U16x32>(green) >> 3) & 0x1C) |
                            (reinterpret_cast<U16x32>(red) >> 6);
        _mm256_mask_storeu_epi8(dst + x, lanes, _mm512_cvtepi16_epi8(reinterpret_cast<__m512i>(byte)));
    }
}

// HSV to byte colour: each destination byte picked from p | q << 8 and t | v << 8 (pixel i's
// at bytes 2i and 2i + 1 of either) as its pixel's sector and its channel say, alpha from the
// high byte of the V | A word. For each of the destination's two 64-byte halves: at, pixel
// i's 2i (where its sector is, and the base of its picks); channel, 8 * the channel (B, G, R,
// A = 0-3); alpha, the bytes that are alpha.
struct ColourPicks {
    __m512i at[2];
    __m512i alphaAt[2];
    __m512i channel[2];
    __mmask64 alpha[2];
    __m512i table;
};

BM_TARGET_AVX512_VBMI_INLINE ColourPicks colourPicks(const BytePlan& store) noexcept {
    ColourPicks picks;
    for (int half = 0; half < 2; ++half) {
        // The wide store plan names pixel i's channel k as byte 64 * (k / 2) + 2i + k % 2.
        const __m512i wide = _mm512_loadu_si512(store.wide.data() + 64 * half);
        picks.at[half] = _mm512_and_si512(wide, _mm512_set1_epi8(62));
        picks.alphaAt[half] = _mm512_or_si512(picks.at[half], _mm512_set1_epi8(1));
        const __m512i channel = _mm512_or_si512(_mm512_and_si512(_mm512_srli_epi16(wide, 5), _mm512_set1_epi8(2)),
                                                _mm512_and_si512(wide, _mm512_set1_epi8(1)));
        picks.alpha[half] = _mm512_cmpeq_epi8_mask(channel, _mm512_set1_epi8(3));
        picks.channel[half] = _mm512_slli_epi16(channel, 3);
    }
    // Byte sector + 8 * channel: 0 for p, 1 for q, 64 for t, 65 for v, as BM_HsvToRgb's cases.
    constexpr std::uint8_t kP = 0, kQ = 1, kT = 64, kV = 65;
    alignas(64) static constexpr std::uint8_t kTable[64] = {
        kP, kP, kT, kV, kV, kQ, 0, 0,  // blue
        kT, kV, kV, kQ, kP, kP, 0, 0,  // green
        kV, kQ, kP, kP, kT, kV, 0, 0,  // red
    };
    picks.table = _mm512_load_si512(kTable);
    return picks;
}

// The plans' sizes and fill as values: fields read through a reference would be read again
// after every write.
struct RoundSizes {
    int in;
    int out;
    std::uint32_t fill;
};

template <RowPixels Out>
BM_TARGET_AVX512_VBMI_INLINE void colourFromHsvRound(std::uint8_t* dst, const std::uint8_t* src, RoundSizes sizes,
                                                     const __m512i (&plans)[4], const ColourPicks& picks,
                                                     std::int32_t x, int n, std::int32_t width) noexcept {
    const int inBytes = n * sizes.in;
    const std::uint8_t* in = src + static_cast<std::ptrdiff_t>(x) * sizes.in;
    const std::ptrdiff_t room = static_cast<std::ptrdiff_t>(width - x) * sizes.in;
    const __m512i low = readBytes64(in, inBytes, room);
    const __m512i high = readBytes64(in + 64, inBytes - 64, room - 64);
    const __m512i hs = _mm512_permutex2var_epi8(low, plans[0], high);
    const __m512i va = _mm512_or_si512(_mm512_permutex2var_epi8(low, plans[1], high),
                                       _mm512_set1_epi16(static_cast<short>(sizes.fill >> 16)));
    const __m512i ff = _mm512_set1_epi16(0xFF);
    if constexpr (Out == RowPixels::Bytes) {
        __m512i sector;
        __m512i p;
        __m512i q;
        __m512i t;
        sectorPqtOfHsv(_mm512_and_si512(hs, ff), _mm512_srli_epi16(hs, 8), _mm512_and_si512(va, ff), sector, p, q, t);
        const __m512i pq = _mm512_or_si512(p, _mm512_slli_epi16(q, 8));
        const __m512i tv = _mm512_or_si512(t, _mm512_slli_epi16(va, 8));
        const auto half = [&](int k) BM_TARGET_AVX512_VBMI {
            const __m512i key = _mm512_add_epi8(_mm512_permutexvar_epi8(picks.at[k], sector), picks.channel[k]);
            const __m512i pick = _mm512_add_epi8(_mm512_permutexvar_epi8(key, picks.table), picks.at[k]);
            return _mm512_mask_permutexvar_epi8(_mm512_permutex2var_epi8(pq, pick, tv), picks.alpha[k],
                                                picks.alphaAt[k], va);
        };
        const int outBytes = n * sizes.out;
        std::uint8_t* out = dst + static_cast<std::ptrdiff_t>(x) * sizes.out;
        const std::ptrdiff_t outRoom = static_cast<std::ptrdiff_t>(width - x) * sizes.out;
        writeBytes64(out, half(0), outBytes, outRoom);
        if (outBytes > 64) writeBytes64(out + 64, half(1), outBytes - 64, outRoom - 64);
    } else {
        colourWordsOfRound<Out>(dst, x, n, hs, va);
    }
}


template <RowPixels Out>
BM_TARGET_AVX512_VBMI void colourFromHsvWords(std::uint8_t* dst, const BytePlan& store, const std::uint8_t* src,
                                              const BytePlan& load, std::int32_t width) noexcept {
    const __m512i plans[4] = {_mm512_loadu_si512(load.wide.data()), _mm512_loadu_si512(load.wide.data() + 64),
                              _mm512_loadu_si512(store.wide.data()), _mm512_loadu_si512(store.wide.data() + 64)};
    std::int32_t x = 0;
    const ColourPicks picks = colourPicks(store);
    const RoundSizes sizes{load.pixelBytes, store.pixelBytes, load.fill};
    for (; x + 32 <= width; x += 32) {
        prefetchAhead(src + static_cast<std::ptrdiff_t>(x) * sizes.in, dst + static_cast<std::ptrdiff_t>(x) * sizes.out);
        colourFromHsvRound<Out>(dst, src, sizes, plans, picks, x, 32, width);
    }
    if (x < width) colourFromHsvRound<Out>(dst, src, sizes, plans, picks, x, width - x, width);
}

}  // namespace

bool hasAvx512Vbmi() noexcept {
    static const bool has = hasAvx512() && __builtin_cpu_supports("avx512vbmi");
    return has;
}

namespace {

// Colour to HSV between byte formats, sixteen pixels a step; the pixels the steps leave over
// at the row's end by the per-pixel rules.
template <bool WithAlpha>
BM_TARGET_AVX512_VBMI void hsvOfByteRow(std::uint8_t* dst, const BytePlan& store, const std::uint8_t* src,
                                        const BytePlan& load, std::int32_t width) noexcept {
    const __m512i loadIndex = _mm512_loadu_si512(load.index.data());
    const __m512i storeIndex = _mm512_loadu_si512(store.index.data());
    const __m512i fill = _mm512_set1_epi32(static_cast<int>(load.fill));
    const std::ptrdiff_t in = load.pixelBytes;
    const std::ptrdiff_t out = store.pixelBytes;
    // Byte j of each lane of the load plan, moved to byte 0, names the source byte of channel j.
    // (Shifted as vector words: the intrinsic's unset pass-through operand draws a warning here.)
    using Lanes = std::uint32_t __attribute__((vector_size(64)));
    const __m512i pickB = loadIndex;
    const auto pickG = reinterpret_cast<__m512i>(reinterpret_cast<Lanes>(loadIndex) >> 8);
    const auto pickR = reinterpret_cast<__m512i>(reinterpret_cast<Lanes>(loadIndex) >> 16);
    // Alpha from the source's byte, or fill's.
    const bool alphaFromFill = load.fill != 0;
    const HsvPicks picks =
        hsvPicks(storeIndex, alphaFromFill ? storeIndex : _mm512_permutexvar_epi8(storeIndex, loadIndex));
    // Kept in locals: the plans' fields would be read again after every write.
    const int inCount = 16 * load.pixelBytes;
    const int outCount = 16 * store.pixelBytes;
    std::int32_t x = 0;
    for (; x + 16 <= width; x += 16) {
        prefetchAhead(src + x * in, dst + x * out);
        const __m512i raw = readBytes64(src + x * in, inCount, (width - x) * in);
        constexpr __mmask64 kLowBytes = 0x1111111111111111ull;
        const __m512i twoTo23 = _mm512_set1_epi32(0x4B000000);
        __m512 hue;
        __m512 saturation;
        __m512 maxC;
        hueSaturationOfChannels(_mm512_castsi512_ps(_mm512_mask_permutexvar_epi8(twoTo23, kLowBytes, pickB, raw)),
                                _mm512_castsi512_ps(_mm512_mask_permutexvar_epi8(twoTo23, kLowBytes, pickG, raw)),
                                _mm512_castsi512_ps(_mm512_mask_permutexvar_epi8(twoTo23, kLowBytes, pickR, raw)),
                                hue, saturation, maxC);
        writeBytes64(dst + x * out, hsvBytes<WithAlpha>(picks, hue, saturation, maxC, alphaFromFill ? fill : raw),
                     outCount, (width - x) * out);
    }
    for (; x < width; ++x) convertPixelByPlans(dst + x * out, store, src + x * in, load, true);
}

}  // namespace

// Sixteen pixels are read as 48 or 64 bytes (nothing past the row is touched), their bytes put
// in place by one permutation, and written back the same way.
BM_TARGET_AVX512_VBMI void convertByPlansAvx512(std::uint8_t* dst, const BytePlan& store, const std::uint8_t* src,
                                                const BytePlan& load, bool toHsv, std::int32_t width) noexcept {
    if (!toHsv) colourFromHsvWords<RowPixels::Bytes>(dst, store, src, load, width);
    else if (store.pixelBytes == 4) hsvOfByteRow<true>(dst, store, src, load, width);
    else hsvOfByteRow<false>(dst, store, src, load, width);
}

namespace {

using U32x16 = std::uint32_t __attribute__((vector_size(64)));

// Pixels at..at+n (n <= 16) of a row as four-byte pixels, B, G, R, A or H, S, V, A from the
// low byte up; lanes past n hold what zero bytes give. The fields widen as BM_ColorFromBgra16 and friends do.
template <RowPixels In>
BM_TARGET_AVX512_VBMI_INLINE __m512i readLanes(const std::uint8_t* src, std::int32_t at, int n, std::int32_t width,
                                               int pixelBytes, std::uint32_t fill, __m512i index) noexcept {
    if constexpr (In == RowPixels::Bytes) {
        const std::uint8_t* p = src + static_cast<std::ptrdiff_t>(at) * pixelBytes;
        const __m512i bytes = readBytes64(p, n * pixelBytes, static_cast<std::ptrdiff_t>(width - at) * pixelBytes);
        return _mm512_or_si512(_mm512_permutexvar_epi8(index, bytes), _mm512_set1_epi32(static_cast<int>(fill)));
    } else if constexpr (In == RowPixels::Bgra16 || In == RowPixels::Argb16) {
        const auto w = reinterpret_cast<U32x16>(_mm512_cvtepu16_epi32(
            readBytes32(src + static_cast<std::ptrdiff_t>(at) * 2, n * 2, static_cast<std::ptrdiff_t>(width - at) * 2)));
        U32x16 c;
        if constexpr (In == RowPixels::Bgra16)
            c = (((w >> 10) & 31) << 3) | (((w >> 5) & 31) << 11) | ((w & 31) << 19) | ((0 - (w >> 15)) << 24);
        else
            c = (((w >> 11) & 31) << 3) | (((w >> 6) & 31) << 11) | (((w >> 1) & 31) << 19) | ((0 - (w & 1)) << 24);
        return reinterpret_cast<__m512i>(c);
    } else {
        const auto v = reinterpret_cast<U32x16>(_mm512_cvtepu8_epi32(readBytes16(src + at, n, width - at)));
        static_assert(In == RowPixels::Pixel8);
        const U32x16 c = (v & 0xE0) | (((v >> 2) & 7) << 13) | ((v & 3) << 22) | 0xFF000000u;
        return reinterpret_cast<__m512i>(c);
    }
}

// Writes n (<= 16) four-byte pixels as pixels at..at+n of a row; nothing past the row, and
// nothing past them that the next step does not write again. The fields narrow as
// BM_Bgra16FromColor and friends do.
template <RowPixels Out>
BM_TARGET_AVX512_VBMI_INLINE void writeLanes(std::uint8_t* dst, std::int32_t at, int n, std::int32_t width,
                                             int pixelBytes, __m512i index, __m512i v) noexcept {
    const auto lanes = static_cast<__mmask16>(lowBits(n));
    if constexpr (Out == RowPixels::Bytes) {
        writeBytes64(dst + static_cast<std::ptrdiff_t>(at) * pixelBytes, _mm512_permutexvar_epi8(index, v),
                     n * pixelBytes, static_cast<std::ptrdiff_t>(width - at) * pixelBytes);
    } else if constexpr (Out == RowPixels::Bgra16 || Out == RowPixels::Argb16) {
        const auto w = reinterpret_cast<U32x16>(v);
        const U32x16 blue = (w >> 3) & 31;
        const U32x16 green = (w >> 11) & 31;
        const U32x16 red = (w >> 19) & 31;
        const auto flag = reinterpret_cast<U32x16>((w >> 24) >= kBM_OneBitAlphaThreshold) & 1;
        U32x16 word;
        if constexpr (Out == RowPixels::Bgra16) word = red | (green << 5) | (blue << 10) | (flag << 15);
        else word = flag | (red << 1) | (green << 6) | (blue << 11);
        _mm256_mask_storeu_epi16(dst + static_cast<std::ptrdiff_t>(at) * 2, lanes,
                                 _mm512_cvtepi32_epi16(reinterpret_cast<__m512i>(word)));
    } else {
        static_assert(Out == RowPixels::Pixel8);
        const auto w = reinterpret_cast<U32x16>(v);
        const U32x16 byte = (w & 0xE0) | ((w >> 11) & 0x1C) | ((w >> 22) & 3);
        _mm_mask_storeu_epi8(dst + at, lanes, _mm512_cvtepi32_epi8(reinterpret_cast<__m512i>(byte)));
    }
}

// Pixels at..at+n (n <= 16) of a 16-bit row for colour to HSV: the five-bit fields go straight
// into the floats 2^23 + field, not widened to eight bits (hue and saturation are ratios of the
// channels, the same at either scale), and the alpha into byte 3 of each lane.
template <RowPixels In>
BM_TARGET_AVX512_VBMI_INLINE void fiveBitChannels(const std::uint8_t* src, std::int32_t at, int n, std::int32_t width,
                                                  __m512& b, __m512& g, __m512& r, __m512i& alpha) noexcept {
    static_assert(In == RowPixels::Bgra16 || In == RowPixels::Argb16);
    constexpr int kSelectAOrC = 0xEA;  // (A & B) | C
    const __m512i twoTo23 = _mm512_set1_epi32(0x4B000000);
    const __m512i field = _mm512_set1_epi32(31);
    const auto channel = [&](__m512i shifted) BM_TARGET_AVX512_VBMI {
        return _mm512_castsi512_ps(_mm512_ternarylogic_epi32(shifted, field, twoTo23, kSelectAOrC));
    };
    const __m512i w = _mm512_cvtepu16_epi32(
        readBytes32(src + static_cast<std::ptrdiff_t>(at) * 2, n * 2, static_cast<std::ptrdiff_t>(width - at) * 2));
    if constexpr (In == RowPixels::Bgra16) {
        b = channel(_mm512_srli_epi32(w, 10));
        g = channel(_mm512_srli_epi32(w, 5));
        r = channel(w);
        alpha = _mm512_srai_epi32(_mm512_slli_epi32(w, 16), 31);
    } else {
        b = _mm512_castsi512_ps(_mm512_or_si512(_mm512_srli_epi32(w, 11), twoTo23));
        g = channel(_mm512_srli_epi32(w, 6));
        r = channel(_mm512_srli_epi32(w, 1));
        alpha = _mm512_srai_epi32(_mm512_slli_epi32(w, 31), 31);
    }
}

// With five-bit channels the divisors are below 32, so their quotients come from tables of 32
// floats, each two registers that one permutation reads: (256 / 6) / delta for the hue, and
// (255 + 2^-9) / max for the saturation (raised and floored as in hueSaturationOfChannels; the
// tables' rounding is 2^-24 relatively). Entry 0 is 0: a grey's hue and a black's saturation.
struct FiveBitQuotients {
    std::array<float, 32> huePerDelta{};
    std::array<float, 32> saturationPerMax{};
};
[[nodiscard]] constexpr FiveBitQuotients fiveBitQuotients() noexcept {
    FiveBitQuotients tables;
    for (int d = 1; d < 32; ++d) {
        tables.huePerDelta[static_cast<std::size_t>(d)] = static_cast<float>((256.0 / 6.0) / d);
        tables.saturationPerMax[static_cast<std::size_t>(d)] = static_cast<float>((255.0 + 0x1p-9) / d);
    }
    return tables;
}
alignas(64) constexpr FiveBitQuotients kFiveBitQuotients = fiveBitQuotients();

// Colour to HSV on pixels at..at+n (n <= 16) of a 16-bit row, written as HSV bytes by the picks
// (whose alpha is byte 4i + 3 of the second table). The value is the largest field widened.
template <RowPixels In, bool WithAlpha>
BM_TARGET_AVX512_VBMI_INLINE void writeHsvOfPackedLanes(std::uint8_t* dst, int pixelBytes, const HsvPicks& picks,
                                                        const std::uint8_t* src, std::int32_t at, int n,
                                                        std::int32_t width) noexcept {
    __m512 b;
    __m512 g;
    __m512 r;
    __m512i alpha;
    fiveBitChannels<In>(src, at, n, width, b, g, r, alpha);
    const SectorParts parts = sectorParts(b, g, r);
    const __m512i maxBits = _mm512_castps_si512(parts.maxC);
    // The permutations read the low five bits of each lane: the largest field, and delta.
    const float* hues = kFiveBitQuotients.huePerDelta.data();
    const float* saturations = kFiveBitQuotients.saturationPerMax.data();
    const __m512i deltaBits = _mm512_sub_epi32(maxBits, _mm512_castps_si512(parts.minC));
    const __m512 huePerDelta =
        _mm512_permutex2var_ps(_mm512_load_ps(hues), deltaBits, _mm512_load_ps(hues + 16));
    const __m512 saturationPerMax =
        _mm512_permutex2var_ps(_mm512_load_ps(saturations), maxBits, _mm512_load_ps(saturations + 16));
    const __m512 whole = _mm512_set1_ps(0x1.8p23f);
    const __m512 hue = _mm512_add_round_ps(_mm512_fmadd_ps(parts.difference, huePerDelta, parts.bias), whole,
                                           _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    const __m512 saturation = _mm512_fmadd_round_ps(_mm512_sub_ps(parts.maxC, parts.minC), saturationPerMax, whole,
                                                    _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
    // Byte 0 of each lane the value: the field moved up three bits, as the colour widens it.
    const __m512 value = _mm512_castsi512_ps(_mm512_slli_epi32(maxBits, 3));
    writeBytes64(dst + static_cast<std::ptrdiff_t>(at) * pixelBytes,
                 hsvBytes<WithAlpha>(picks, hue, saturation, value, alpha), n * pixelBytes,
                 static_cast<std::ptrdiff_t>(width - at) * pixelBytes);
}

// A 16-bit row to HSV bytes, sixteen pixels a step.
template <RowPixels In, bool WithAlpha>
BM_TARGET_AVX512_VBMI void hsvOfPackedRow(std::uint8_t* dst, const BytePlan& store, const std::uint8_t* src,
                                          std::int32_t width) noexcept {
    const __m512i storeIndex = _mm512_loadu_si512(store.index.data());
    const HsvPicks picks = hsvPicks(storeIndex, storeIndex);
    const int out = store.pixelBytes;
    for (std::int32_t x = 0; x < width; x += 16) {
        prefetchAhead(src + static_cast<std::ptrdiff_t>(x) * 2, dst + static_cast<std::ptrdiff_t>(x) * out);
        const int n = width - x < 16 ? static_cast<int>(width - x) : 16;
        writeHsvOfPackedLanes<In, WithAlpha>(dst, out, picks, src, x, n, width);
    }
}

// Thirty-two pixels a round, as two vectors (the HSV-to-colour step takes them in pairs); the
// last round reads and writes only the pixels left.
template <RowPixels In, RowPixels Out, RowStep Step>
BM_TARGET_AVX512_VBMI_INLINE void convertRound(std::uint8_t* dst, const std::uint8_t* src, RoundSizes sizes,
                                               __m512i loadIndex, __m512i storeIndex, std::int32_t x, int firstCount,
                                               int secondCount, std::int32_t width) noexcept {
    __m512i first = readLanes<In>(src, x, firstCount, width, sizes.in, sizes.fill, loadIndex);
    __m512i second = readLanes<In>(src, x + 16, secondCount, width, sizes.in, sizes.fill, loadIndex);
    if constexpr (Step == RowStep::ToHsv) {
        const __m512i pickB = _mm512_set_epi32(60, 56, 52, 48, 44, 40, 36, 32, 28, 24, 20, 16, 12, 8, 4, 0);
        const __m512i pickG = _mm512_add_epi32(pickB, _mm512_set1_epi32(1));
        const __m512i pickR = _mm512_add_epi32(pickB, _mm512_set1_epi32(2));
        first = hsvaOfPicked(first, pickB, pickG, pickR, first);
        second = hsvaOfPicked(second, pickB, pickG, pickR, second);
    } else if constexpr (Step == RowStep::ToColour) {
        bgraOfHsva(first, second);
    }
    writeLanes<Out>(dst, x, firstCount, width, sizes.out, storeIndex, first);
    if (secondCount > 0) writeLanes<Out>(dst, x + 16, secondCount, width, sizes.out, storeIndex, second);
}

// The bytes of one pixel of a row of the layout.
[[nodiscard]] constexpr int pixelBytesOf(const RowLayout& layout) noexcept {
    switch (layout.pixels) {
    case RowPixels::Bytes: return layout.plan.pixelBytes;
    case RowPixels::Bgra16:
    case RowPixels::Argb16: return 2;
    case RowPixels::Pixel8: break;
    }
    return 1;
}

// Pixel8 has 256 colours: the HSV bytes of each by the per-pixel rules, a table a channel.
struct Pixel8Hsv {
    std::array<std::uint8_t, 256> h{};
    std::array<std::uint8_t, 256> s{};
    std::array<std::uint8_t, 256> v{};
};
[[nodiscard]] constexpr Pixel8Hsv pixel8HsvOfRules() noexcept {
    Pixel8Hsv tables;
    for (int i = 0; i < 256; ++i) {
        const BM_PixelBgra32 c = BM_ColorFromPixel8(static_cast<std::uint8_t>(i));
        const BM_Hsv hsv = BM_RgbToHsv(c.r, c.g, c.b);
        const auto at = static_cast<std::size_t>(i);
        tables.h[at] = hsv.h;
        tables.s[at] = hsv.s;
        tables.v[at] = hsv.v;
    }
    return tables;
}
alignas(64) constexpr Pixel8Hsv kPixel8Hsv = pixel8HsvOfRules();

// The entries of a 256-byte table that the 64 bytes of index name: the low and the high half
// each by a two-register permutation, picked by each index's top bit.
BM_TARGET_AVX512_VBMI_INLINE __m512i lookUp256(const std::array<std::uint8_t, 256>& table, __m512i index,
                                               __mmask64 high) noexcept {
    const __m512i low = _mm512_permutex2var_epi8(_mm512_load_si512(table.data()), index,
                                                 _mm512_load_si512(table.data() + 64));
    const __m512i top = _mm512_permutex2var_epi8(_mm512_load_si512(table.data() + 128), index,
                                                 _mm512_load_si512(table.data() + 192));
    return _mm512_mask_blend_epi8(high, low, top);
}

// For sixty-four pixels of PixelBytes bytes: the pixel (0-63) and the byte within it of each
// byte of the destination.
template <int PixelBytes>
struct InterleavedBytes {
    std::array<std::uint8_t, 64 * PixelBytes> pixel{};
    std::array<std::uint8_t, 64 * PixelBytes> byteOfPixel{};
};
template <int PixelBytes>
[[nodiscard]] constexpr InterleavedBytes<PixelBytes> interleavedBytes() noexcept {
    InterleavedBytes<PixelBytes> bytes;
    for (int b = 0; b < 64 * PixelBytes; ++b) {
        bytes.pixel[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(b / PixelBytes);
        bytes.byteOfPixel[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(b % PixelBytes);
    }
    return bytes;
}

// Pixel8 to HSV bytes (PixelBytes 3 or 4 a pixel, in the store plan's order) sixty-four pixels
// at a time: each channel looked up by the pixels' bytes, then the channels' bytes interleaved
// into the destination's, the alpha opaque as Pixel8 has none: about a quarter of a vector
// operation a pixel, where working the HSV out takes two.
template <int PixelBytes>
BM_TARGET_AVX512_VBMI void hsvOfPixel8ByTables(std::uint8_t* dst, const BytePlan& store, const std::uint8_t* src,
                                               std::int32_t width) noexcept {
    // Destination byte b of register m is byte (64m + b) % PixelBytes of pixel
    // (64m + b) / PixelBytes and takes the channel the plan names for that byte (0-3: H, S, V,
    // A). pick names the pixel's entry in the hue's register, or the saturation's (+64); the
    // value's and the alpha's bytes are put in by the masks.
    const __m512i storeIndex = _mm512_loadu_si512(store.index.data());
    alignas(64) static constexpr InterleavedBytes<PixelBytes> kBytes = interleavedBytes<PixelBytes>();
    __m512i pick[PixelBytes];
    __mmask64 fromValue[PixelBytes];
    __mmask64 fromAlpha[PixelBytes];
    for (int m = 0; m < PixelBytes; ++m) {
        const auto at = static_cast<std::size_t>(64 * m);
        // (The zero-masked form: the plain one's unset pass-through operand draws a warning here.)
        const __m512i channel = _mm512_and_si512(
            _mm512_maskz_permutexvar_epi8(~__mmask64{0}, _mm512_load_si512(kBytes.byteOfPixel.data() + at), storeIndex),
            _mm512_set1_epi8(3));
        const __m512i pixel = _mm512_load_si512(kBytes.pixel.data() + at);
        pick[m] = _mm512_mask_add_epi8(pixel, _mm512_cmpeq_epi8_mask(channel, _mm512_set1_epi8(1)), pixel,
                                       _mm512_set1_epi8(64));
        fromValue[m] = _mm512_cmpeq_epi8_mask(channel, _mm512_set1_epi8(2));
        fromAlpha[m] = _mm512_cmpeq_epi8_mask(channel, _mm512_set1_epi8(3));
    }
    const __m512i opaque = _mm512_set1_epi8(static_cast<char>(0xFF));
    for (std::int32_t x = 0; x < width; x += 64) {
        const std::int32_t left = width - x;
        const int n = left < 64 ? static_cast<int>(left) : 64;
        const __m512i bytes = readBytes64(src + x, n, left);
        const __mmask64 high = _mm512_movepi8_mask(bytes);
        const __m512i h = lookUp256(kPixel8Hsv.h, bytes, high);
        const __m512i s = lookUp256(kPixel8Hsv.s, bytes, high);
        const __m512i v = lookUp256(kPixel8Hsv.v, bytes, high);
        std::uint8_t* out = dst + static_cast<std::ptrdiff_t>(x) * PixelBytes;
        const std::ptrdiff_t room = static_cast<std::ptrdiff_t>(left) * PixelBytes;
        for (int m = 0; m < PixelBytes; ++m) {
            __m512i o = _mm512_permutex2var_epi8(h, pick[m], s);
            o = _mm512_mask_permutexvar_epi8(o, fromValue[m], pick[m], v);
            if constexpr (PixelBytes == 4) o = _mm512_mask_mov_epi8(o, fromAlpha[m], opaque);
            writeBytes64(out + 64 * m, o, n * PixelBytes - 64 * m, room - 64 * m);
        }
    }
}

template <RowPixels In, RowPixels Out, RowStep Step>
BM_TARGET_AVX512_VBMI void convertLanes(std::uint8_t* dst, const RowLayout& store, const std::uint8_t* src,
                                        const RowLayout& load, std::int32_t width) noexcept {
    if constexpr (In == RowPixels::Pixel8 && Out == RowPixels::Bytes && Step == RowStep::ToHsv) {
        if (store.plan.pixelBytes == 3) hsvOfPixel8ByTables<3>(dst, store.plan, src, width);
        else hsvOfPixel8ByTables<4>(dst, store.plan, src, width);
        return;
    } else if constexpr (In != RowPixels::Bytes && Out == RowPixels::Bytes && Step == RowStep::ToHsv) {
        if (store.plan.pixelBytes == 3) hsvOfPackedRow<In, false>(dst, store.plan, src, width);
        else hsvOfPackedRow<In, true>(dst, store.plan, src, width);
        return;
    }
    const __m512i loadIndex = _mm512_loadu_si512(load.plan.index.data());
    const __m512i storeIndex = _mm512_loadu_si512(store.plan.index.data());
    const RoundSizes sizes{pixelBytesOf(load), pixelBytesOf(store), load.plan.fill};
    std::int32_t x = 0;
    for (; x + 32 <= width; x += 32) {
        prefetchAhead(src + static_cast<std::ptrdiff_t>(x) * sizes.in, dst + static_cast<std::ptrdiff_t>(x) * sizes.out);
        convertRound<In, Out, Step>(dst, src, sizes, loadIndex, storeIndex, x, 16, 16, width);
    }
    const int left = width - x;
    if (left > 0) {
        const int firstCount = left < 16 ? left : 16;
        convertRound<In, Out, Step>(dst, src, sizes, loadIndex, storeIndex, x, firstCount, left - firstCount, width);
    }
}

template <RowPixels In, RowPixels Out>
void convertLanesWithStep(std::uint8_t* dst, const RowLayout& store, const std::uint8_t* src, const RowLayout& load,
                          RowStep step, std::int32_t width) noexcept {
    switch (step) {
    case RowStep::None: convertLanes<In, Out, RowStep::None>(dst, store, src, load, width); break;
    case RowStep::ToHsv: convertLanes<In, Out, RowStep::ToHsv>(dst, store, src, load, width); break;
    case RowStep::ToColour: convertLanes<In, Out, RowStep::ToColour>(dst, store, src, load, width); break;
    }
}

template <RowPixels In>
void convertLanesFrom(std::uint8_t* dst, const RowLayout& store, const std::uint8_t* src, const RowLayout& load,
                      RowStep step, std::int32_t width) noexcept {
    switch (store.pixels) {
    case RowPixels::Bytes: convertLanesWithStep<In, RowPixels::Bytes>(dst, store, src, load, step, width); break;
    case RowPixels::Bgra16: convertLanesWithStep<In, RowPixels::Bgra16>(dst, store, src, load, step, width); break;
    case RowPixels::Argb16: convertLanesWithStep<In, RowPixels::Argb16>(dst, store, src, load, step, width); break;
    case RowPixels::Pixel8: convertLanesWithStep<In, RowPixels::Pixel8>(dst, store, src, load, step, width); break;
    }
}

}  // namespace

void convertByLayoutsAvx512(std::uint8_t* dst, const RowLayout& store, const std::uint8_t* src, const RowLayout& load,
                            RowStep step, std::int32_t width) noexcept {
    if (step == RowStep::ToColour && load.pixels == RowPixels::Bytes) {
        switch (store.pixels) {
        case RowPixels::Bytes: colourFromHsvWords<RowPixels::Bytes>(dst, store.plan, src, load.plan, width); return;
        case RowPixels::Bgra16: colourFromHsvWords<RowPixels::Bgra16>(dst, store.plan, src, load.plan, width); return;
        case RowPixels::Argb16: colourFromHsvWords<RowPixels::Argb16>(dst, store.plan, src, load.plan, width); return;
        case RowPixels::Pixel8: colourFromHsvWords<RowPixels::Pixel8>(dst, store.plan, src, load.plan, width); return;
        }
    }
    switch (load.pixels) {
    case RowPixels::Bytes: convertLanesFrom<RowPixels::Bytes>(dst, store, src, load, step, width); break;
    case RowPixels::Bgra16: convertLanesFrom<RowPixels::Bgra16>(dst, store, src, load, step, width); break;
    case RowPixels::Argb16: convertLanesFrom<RowPixels::Argb16>(dst, store, src, load, step, width); break;
    case RowPixels::Pixel8: convertLanesFrom<RowPixels::Pixel8>(dst, store, src, load, step, width); break;
    }
}

#undef BM_TARGET_AVX512_VBMI_INLINE
#undef BM_TARGET_AVX512_VBMI
#undef BM_TARGET_AVX512_INLINE
#undef BM_TARGET_AVX512

void hsvaFromBgra32Vector(std::uint8_t* hsva, const std::uint8_t* bgra, std::int32_t width) noexcept {
    if (hasAvx512()) hsvaFromBgra32Avx512(hsva, bgra, width);
    else hsvaFromBgra32Avx2(hsva, bgra, width);
}
void bgra32FromHsvaVector(std::uint8_t* bgra, const std::uint8_t* hsva, std::int32_t width) noexcept {
    if (hasAvx512()) bgra32FromHsvaAvx512(bgra, hsva, width);
    else bgra32FromHsvaAvx2(bgra, hsva, width);
}

#else

bool hasAvx2() noexcept { return false; }
bool hasAvx512() noexcept { return false; }
bool hasAvx512Vbmi() noexcept { return false; }

// Never called where hasAvx2() is false; the per-pixel rules all the same.
void hsvaFromBgra32Vector(std::uint8_t* hsva, const std::uint8_t* bgra, std::int32_t width) noexcept {
    for (std::int32_t x = 0; x < width; ++x)
        hsvaFromBgra32Pixel(hsva + static_cast<std::ptrdiff_t>(x) * 4, bgra + static_cast<std::ptrdiff_t>(x) * 4);
}
void bgra32FromHsvaVector(std::uint8_t* bgra, const std::uint8_t* hsva, std::int32_t width) noexcept {
    for (std::int32_t x = 0; x < width; ++x)
        bgra32FromHsvaPixel(bgra + static_cast<std::ptrdiff_t>(x) * 4, hsva + static_cast<std::ptrdiff_t>(x) * 4);
}

#endif

}  // namespace bitmap_detail
