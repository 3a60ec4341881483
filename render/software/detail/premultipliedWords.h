#pragma once
#include "render/software/SR_Color.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace srDetail {

// Full scale of an 8-bit channel.
inline constexpr float kByteScale = 255.0f;

#if defined(__SSE2__)
// Four colours' lanes (each pixel's four channels as 32-bit integers on 0..255) into four
// pixels at out.
inline void storeFourWords(__m128i a, __m128i b, __m128i c, __m128i d, std::uint32_t* out) noexcept {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d)));
}
#endif

// The blue, green and red bytes a row writer stores for a pixel wholly covered by an opaque
// colour (channels on 0..255): each channel / 255 clamped onto 0..1, times 255, truncated (a
// channel that is not a number stores 0). Bytes blue, green, red in memory order; the alpha
// byte stores nothing (composited rows keep the target's alpha): it is 255 where the colour's
// alpha is at least 1, else 0, so a span tells whether every pixel was opaque.
inline constexpr float kInverseByteScale = 1.0f / kByteScale;
#if defined(__SSE2__)

[[nodiscard]] inline __m128i storedLanes(__m128 premultiplied) noexcept {
    __m128 v = _mm_mul_ps(premultiplied, _mm_set1_ps(kInverseByteScale));
    v = _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(1.0f));  // max first: NaN becomes 0
    const __m128i channels = _mm_and_si128(_mm_cvttps_epi32(_mm_mul_ps(v, _mm_set1_ps(kByteScale))), _mm_setr_epi32(-1, -1, -1, 0));
    const __m128i opaque = _mm_and_si128(_mm_castps_si128(_mm_cmpge_ps(premultiplied, _mm_set1_ps(1.0f))), _mm_setr_epi32(0, 0, 0, 255));
    return _mm_or_si128(channels, opaque);
}

[[nodiscard]] inline std::uint32_t toStoredWord(__m128 premultiplied) noexcept {
    const __m128i i = storedLanes(premultiplied);
    const __m128i w = _mm_packs_epi32(i, i);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(w, w)));
}

[[nodiscard]] inline std::uint32_t toStoredWord(const SR_Color& c) noexcept { return toStoredWord(_mm_loadu_ps(&c.blue)); }

#else

[[nodiscard]] inline std::uint8_t toStoredByte(float v) noexcept {
    v *= kInverseByteScale;
    if (v >= 1.0f) return 255;
    if (!(v > 0.0f)) return 0;
    return static_cast<std::uint8_t>(v * kByteScale);
}

[[nodiscard]] inline std::uint32_t toStoredWord(const SR_Color& c) noexcept {
    const std::uint8_t bytes[4] = {toStoredByte(c.blue), toStoredByte(c.green), toStoredByte(c.red),
                                   static_cast<std::uint8_t>(c.alpha >= 1.0f ? 255 : 0)};
    std::uint32_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

#endif

// Whether every one of count stored pixels came from an opaque colour.
[[nodiscard]] inline bool allStoredOpaque(const std::uint32_t* words, std::int32_t count) noexcept {
    std::uint32_t all = 0xFF000000u;
    for (std::int32_t i = 0; i < count; ++i) all &= words[i];
    return all == 0xFF000000u;
}

// toStoredWord of count colours.
inline void toStoredWords(const SR_Color* in, std::int32_t count, std::uint32_t* out) noexcept {
    std::int32_t i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4)
        storeFourWords(storedLanes(_mm_loadu_ps(&in[i].blue)), storedLanes(_mm_loadu_ps(&in[i + 1].blue)),
                       storedLanes(_mm_loadu_ps(&in[i + 2].blue)), storedLanes(_mm_loadu_ps(&in[i + 3].blue)), out + i);
#endif
    for (; i < count; ++i) out[i] = toStoredWord(in[i]);
}

}  // namespace srDetail
