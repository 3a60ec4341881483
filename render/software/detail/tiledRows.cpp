// Sampling of repeating pictures along a device row.
//
// Along a row the texel coordinates change by the same step from one pixel to the next, so
// each axis is walked in 32.32 fixed point kept on 0 .. size: start and step are brought onto
// the picture once per span, and a walk that passes the picture's far edge comes back by one
// subtraction, with no division or floor per pixel. The walk drifts by at most 2^-33 texel per
// pixel, far below what a colour level needs over any row. Coordinates of kLargestTexel
// texels or more, and ones that are not numbers, are refused; so are pictures wider or
// higher than kLargestSide, whose fixed-point end would leave no room for the step.
//
// When v does not change along the row (a picture neither rotated nor sheared against the
// device rows) and the span is long against the picture's width, the row's texels are
// prepared once per span: blended between their two rows, each with its step to the next
// column (bilinear), or read and premultiplied (nearest). Each pixel then goes its fraction
// along one column's step or copies one texel. The colours are those of the single-sample
// path up to float rounding: the bilinear blend is the same weights, applied columns first.
#include "render/software/detail/tiledRows.h"

#include "render/software/detail/byteToUnit.h"
#include "render/software/detail/premultipliedWords.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace srDetail {

namespace {

constexpr double kFixedOne = 4294967296.0;  // 2^32, one texel of a walk
constexpr float kFixedToUnit = 1.0f / 4294967296.0f;
// Beyond this many texels a double no longer holds a coordinate to 2^-24 texel.
constexpr double kLargestTexel = 268435456.0;  // 2^28
// position + step stays below 2 * size * 2^32, which must fit a signed 64-bit integer.
constexpr std::int32_t kLargestSide = 1 << 28;
// The row of texels is prepared when the span has at least this share of the width in pixels.
constexpr std::int32_t kPreparedRowShare = 2;
// Nearest sampling: a point on a texel edge belongs to the texel after it, but a walk may come
// out a little short of a whole number the exact coordinate reaches. The walk starts this far
// ahead, more than it can lose over kNearestChunk pixels (2^-33 texel each) and far less than
// a sample's own float coordinate can tell apart.
constexpr double kNearestLead = 1.0 / 1048576.0;  // 2^-20 texel
constexpr std::int32_t kNearestChunk = 4096;

// One axis of the walk: position and step in texels times 2^32, both on 0 .. end.
struct AxisWalk {
    std::int64_t position = 0;
    std::int64_t step = 0;
    std::int64_t end = 0;

    [[nodiscard]] std::int32_t Index() const { return static_cast<std::int32_t>(position >> 32); }
    // How far the position lies from texel Index() towards the next one, on 0..1.
    [[nodiscard]] float Fraction() const {
        return static_cast<float>(static_cast<std::uint32_t>(position)) * kFixedToUnit;
    }
    // The weight of texel Index() against the next one.
    [[nodiscard]] float Weight() const { return 1.0f - Fraction(); }
    void Advance() {
        position += step;
        if (position >= end) position -= end;
    }
};

// start and step in texels, rounded to the walk's 2^-32; false when the walk cannot hold them.
[[nodiscard]] bool startWalk(double start, double step, std::int32_t size, AxisWalk& walk) {
    if (size <= 0 || size > kLargestSide) return false;
    if (!(std::abs(start) < kLargestTexel) || !(std::abs(step) < kLargestTexel)) return false;  // also NaN
    walk.end = static_cast<std::int64_t>(size) << 32;
    const double side = static_cast<double>(size);
    const auto onPicture = [&walk, side](double v) {
        auto fixed = static_cast<std::int64_t>(std::floor((v - std::floor(v / side) * side) * kFixedOne + 0.5));
        if (fixed >= walk.end) fixed -= walk.end;
        if (fixed < 0) fixed += walk.end;
        return fixed;
    };
    walk.position = onPicture(start);
    walk.step = onPicture(step);
    return true;
}

[[nodiscard]] std::int32_t nextIndex(std::int32_t index, std::int32_t size) { return index + 1 == size ? 0 : index + 1; }

#if defined(__SSE2__)

using Quad = __m128;

[[nodiscard]] inline Quad loadQuad(const SR_Color& c) { return _mm_loadu_ps(&c.blue); }
// A colour of a prepared row: vector storage starts on the 16 bytes operator new aligns to,
// and its colours are 16 bytes each.
static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= 16 && sizeof(SR_Color) == 16);
[[nodiscard]] inline Quad loadAligned(const SR_Color& c) { return _mm_load_ps(&c.blue); }
inline void storeQuad(SR_Color& c, Quad q) { _mm_storeu_ps(&c.blue, q); }
// b + w (a - b): a at weight 1, b at weight 0.
[[nodiscard]] inline Quad blend(Quad a, Quad b, float w) { return _mm_add_ps(b, _mm_mul_ps(_mm_set1_ps(w), _mm_sub_ps(a, b))); }
[[nodiscard]] inline Quad difference(Quad a, Quad b) { return _mm_sub_ps(a, b); }
// a + f d: from a, f of the way along d.
[[nodiscard]] inline Quad along(Quad a, Quad d, float f) { return _mm_add_ps(a, _mm_mul_ps(_mm_set1_ps(f), d)); }
[[nodiscard]] inline Quad premultiplied(Quad c) {
    const Quad alpha = _mm_shuffle_ps(c, c, _MM_SHUFFLE(3, 3, 3, 3));
    const Quad colourLanes = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
    return _mm_or_ps(_mm_and_ps(colourLanes, _mm_mul_ps(c, alpha)), _mm_andnot_ps(colourLanes, c));
}
[[nodiscard]] inline Quad readTexel(const TexelRows& rows, std::int32_t x, std::int32_t y) {
    const std::uint8_t* p =
        rows.data + static_cast<std::ptrdiff_t>(y) * rows.bytesPerRow + static_cast<std::ptrdiff_t>(x) * rows.pixelBytes;
    if (rows.bgra) {
        std::int32_t word = 0;
        std::memcpy(&word, p, sizeof word);
        const __m128i zero = _mm_setzero_si128();
        const __m128i wide = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(word), zero), zero);
        return _mm_mul_ps(_mm_cvtepi32_ps(wide), _mm_setr_ps(1.0f, 1.0f, 1.0f, kByteToUnit));
    }
    SR_Color c;
    rows.reader(p, c);
    return loadQuad(c);
}

#else

struct Quad {
    SR_Color c;
};

[[nodiscard]] inline Quad loadQuad(const SR_Color& c) { return {c}; }
[[nodiscard]] inline Quad loadAligned(const SR_Color& c) { return {c}; }
inline void storeQuad(SR_Color& c, Quad q) { c = q.c; }
[[nodiscard]] inline Quad blend(Quad a, Quad b, float w) {
    return {{b.c.blue + w * (a.c.blue - b.c.blue), b.c.green + w * (a.c.green - b.c.green),
             b.c.red + w * (a.c.red - b.c.red), b.c.alpha + w * (a.c.alpha - b.c.alpha)}};
}
[[nodiscard]] inline Quad difference(Quad a, Quad b) {
    return {{a.c.blue - b.c.blue, a.c.green - b.c.green, a.c.red - b.c.red, a.c.alpha - b.c.alpha}};
}
[[nodiscard]] inline Quad along(Quad a, Quad d, float f) {
    return {{a.c.blue + f * d.c.blue, a.c.green + f * d.c.green, a.c.red + f * d.c.red, a.c.alpha + f * d.c.alpha}};
}
[[nodiscard]] inline Quad premultiplied(Quad q) { return {q.c.Premultiplied()}; }
[[nodiscard]] inline Quad readTexel(const TexelRows& rows, std::int32_t x, std::int32_t y) {
    const std::uint8_t* p =
        rows.data + static_cast<std::ptrdiff_t>(y) * rows.bytesPerRow + static_cast<std::ptrdiff_t>(x) * rows.pixelBytes;
    Quad q;
    if (rows.bgra)
        q.c = {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]),
               static_cast<float>(p[3]) * kByteToUnit};
    else
        rows.reader(p, q.c);
    return q;
}

#endif

// A sample into a span of float colours, or into a span of 8-bit pixels as the row writers
// store them (kStored).
template <bool kStored>
inline void put(SR_Color* out, std::int32_t i, Quad q) { storeQuad(out[i], q); }
template <bool kStored>
inline void put(std::uint32_t* out, std::int32_t i, Quad q) {
    static_assert(kStored, "8-bit samples are stored pixels");
#if defined(__SSE2__)
    out[i] = toStoredWord(q);
#else
    out[i] = toStoredWord(q.c);
#endif
}

[[nodiscard]] bool usable(const TexelRows& rows) {
    return rows.data && rows.width > 0 && rows.height > 0 && (rows.bgra || rows.reader);
}

// The nearest row to v: v runs over (0, 1] on the picture, so a v on a whole number (the walk
// then within twice its lead of 0) is the bottom row, as a single sample has it.
[[nodiscard]] std::int32_t nearestRow(const AxisWalk& v, std::int32_t height) {
    constexpr auto kNearZero = static_cast<std::int64_t>(2.0 * kNearestLead * kFixedOne);
    return v.position < kNearZero ? height - 1 : v.Index();
}

}  // namespace

namespace {

template <class Out, bool kStored>
bool nearestSpan(const TexelRows& rows, const TexelStep& step, std::int32_t count, bool premultiply, Out* out,
                 TexelScratch& scratch) {
    scratch.storedOpaque = false;
    if (!usable(rows)) return false;
    if (count > kNearestChunk) {
        // The chunks' starts lie between the span's ends: both in reach, every chunk is.
        const double endU = (step.u0 + static_cast<double>(count) * step.du) * rows.width;
        const double endV = (step.v0 + static_cast<double>(count) * step.dv) * rows.height;
        if (!(std::abs(endU) < kLargestTexel) || !(std::abs(endV) < kLargestTexel)) return false;
        for (std::int32_t done = 0; done < count; done += kNearestChunk) {
            const double at = static_cast<double>(done);
            const TexelStep part{step.u0 + at * step.du, step.v0 + at * step.dv, step.du, step.dv, step.x + done,
                                 step.sameColumns};
            if (!nearestSpan<Out, kStored>(rows, part, std::min(kNearestChunk, count - done), premultiply, out + done, scratch))
                return false;
        }
        return true;
    }
    const std::int32_t width = rows.width;
    const std::int32_t height = rows.height;
    AxisWalk u;
    AxisWalk v;
    if (!startWalk(step.u0 * width + kNearestLead, step.du * width, width, u) ||
        !startWalk(step.v0 * height + kNearestLead, step.dv * height, height, v))
        return false;
    if (v.step == 0 && width <= kPreparedRowShare * count) {
        const std::int32_t y = nearestRow(v, height);
        std::vector<Out>* kept = nullptr;
        if constexpr (std::is_same_v<Out, SR_Color>)
            kept = &scratch.row;
        else
            kept = &scratch.words;
        kept->resize(static_cast<std::size_t>(width));
        Out* row = kept->data();
        for (std::int32_t x = 0; x < width; ++x) {
            const Quad texel = readTexel(rows, x, y);
            put<kStored>(row, x, premultiply ? premultiplied(texel) : texel);
        }
        for (std::int32_t i = 0; i < count; ++i) {
            out[i] = row[u.Index()];
            u.Advance();
        }
        return true;
    }
    std::int32_t lastX = -1;
    std::int32_t lastY = -1;
    Out color{};
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t x = u.Index();
        const std::int32_t y = nearestRow(v, height);
        if (x != lastX || y != lastY) {
            const Quad texel = readTexel(rows, x, y);
            put<kStored>(&color, 0, premultiply ? premultiplied(texel) : texel);
            lastX = x;
            lastY = y;
        }
        out[i] = color;
        u.Advance();
        v.Advance();
    }
    return true;
}

template <class Out, bool kStored>
bool bilinearSpan(const TexelRows& rows, const TexelStep& step, std::int32_t count, bool premultiply, Out* out,
                  TexelScratch& scratch) {
    scratch.storedOpaque = false;
    if (!usable(rows)) return false;
    const std::int32_t width = rows.width;
    const std::int32_t height = rows.height;
    // Texel centres lie half a texel in from the texel corners.
    AxisWalk u;
    AxisWalk v;
    if (!startWalk(step.u0 * width - 0.5, step.du * width, width, u) ||
        !startWalk(step.v0 * height - 0.5, step.dv * height, height, v))
        return false;
    if (v.step == 0 && width <= kPreparedRowShare * count) {
        const std::int32_t y0 = v.Index();
        const std::int32_t y1 = nextIndex(y0, height);
        const float wy = v.Weight();
        // Column x blended between the two rows, and the step from it to the next column
        // (the first again after the last).
        scratch.row.resize(2 * static_cast<std::size_t>(width));
        SR_Color* row = scratch.row.data();
        bool opaque = true;
        const Quad first = blend(readTexel(rows, 0, y0), readTexel(rows, 0, y1), wy);
        Quad column = first;
        for (std::int32_t x = 0; x < width; ++x) {
            const Quad next = x + 1 < width ? blend(readTexel(rows, x + 1, y0), readTexel(rows, x + 1, y1), wy) : first;
            storeQuad(row[2 * x], column);
            storeQuad(row[2 * x + 1], difference(next, column));
            opaque = opaque && row[2 * x].alpha == 1.0f;
            column = next;
        }
        const TexelColumn* columns = nullptr;
        if (step.sameColumns) {
            const auto kept = static_cast<std::int32_t>(scratch.columns.size());
            if (scratch.width != width || step.x < scratch.firstX || step.x + count > scratch.firstX + kept) {
                scratch.columns.resize(static_cast<std::size_t>(count));
                for (TexelColumn& column : scratch.columns) {
                    column = {2 * u.Index(), u.Fraction()};
                    u.Advance();
                }
                scratch.firstX = step.x;
                scratch.width = width;
            }
            columns = scratch.columns.data() + (step.x - scratch.firstX);
        }
        // Premultiplying by an alpha of exactly 1 changes nothing: opaque rows skip it.
        const bool multiply = premultiply && !opaque;
        if (columns && !multiply) {
            const auto sample = [row, columns](std::int32_t i) {
                const TexelColumn a = columns[i];
                return along(loadAligned(row[a.pair]), loadAligned(row[a.pair + 1]), a.fraction);
            };
            std::int32_t i = 0;
#if defined(__SSE2__)
            // stored pixels four a turn, each the conversion of the colour the float walk gives
            if constexpr (std::is_same_v<Out, std::uint32_t> && kStored) {
                if (opaque && rows.bgra) {
                    // The texels are whole levels on 0..255 and each colour lies between two of
                    // the row's up to a rounding far below a level, so the clamps change nothing:
                    // a hair below 0 truncates to 0 as the clamp's 0 does, a hair above 255 to
                    // 255. Only the two scalings stay, as the conversion rounds them. Every
                    // alpha is 1: its byte is set to 255 for the four at once.
                    const Quad toUnit = _mm_set1_ps(kInverseByteScale);
                    const Quad toByte = _mm_set1_ps(kByteScale);
                    const auto lanes = [&](std::int32_t k) {
                        return _mm_cvttps_epi32(_mm_mul_ps(_mm_mul_ps(sample(k), toUnit), toByte));
                    };
                    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
                    for (; i + 3 < count; i += 4) {
                        const __m128i words = _mm_packus_epi16(_mm_packs_epi32(lanes(i), lanes(i + 1)),
                                                               _mm_packs_epi32(lanes(i + 2), lanes(i + 3)));
                        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(words, alpha));
                    }
                    for (; i < count; ++i) put<kStored>(out, i, sample(i));
                    scratch.storedOpaque = true;
                    return true;
                }
                for (; i + 3 < count; i += 4)
                    storeFourWords(storedLanes(sample(i)), storedLanes(sample(i + 1)), storedLanes(sample(i + 2)),
                                   storedLanes(sample(i + 3)), out + i);
                for (; i < count; ++i) put<kStored>(out, i, sample(i));
                return true;
            }
#endif
            // Two pixels a turn: the row's loads and the loop's count are the whole work.
            for (; i + 1 < count; i += 2) {
                put<kStored>(out, i, sample(i));
                put<kStored>(out, i + 1, sample(i + 1));
            }
            if (i < count) put<kStored>(out, i, sample(i));
            return true;
        }
        for (std::int32_t i = 0; i < count; ++i) {
            TexelColumn at;
            if (columns) {
                at = columns[i];
            } else {
                at = {2 * u.Index(), u.Fraction()};
                u.Advance();
            }
            const Quad c = along(loadAligned(row[at.pair]), loadAligned(row[at.pair + 1]), at.fraction);
            put<kStored>(out, i, multiply ? premultiplied(c) : c);
        }
        return true;
    }
    std::int32_t lastX = -1;
    std::int32_t lastY = -1;
    Quad c00{};
    Quad c10{};
    Quad c01{};
    Quad c11{};
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t x0 = u.Index();
        const std::int32_t y0 = v.Index();
        if (x0 != lastX || y0 != lastY) {
            const std::int32_t x1 = nextIndex(x0, width);
            const std::int32_t y1 = nextIndex(y0, height);
            c00 = readTexel(rows, x0, y0);
            c10 = readTexel(rows, x1, y0);
            c01 = readTexel(rows, x0, y1);
            c11 = readTexel(rows, x1, y1);
            lastX = x0;
            lastY = y0;
        }
        const float wx = u.Weight();
        const Quad c = blend(blend(c00, c10, wx), blend(c01, c11, wx), v.Weight());
        put<kStored>(out, i, premultiply ? premultiplied(c) : c);
        u.Advance();
        v.Advance();
    }
    return true;
}

}  // namespace

bool sampleTiledNearest(const TexelRows& rows, const TexelStep& step, std::int32_t count, bool premultiply,
                        SR_Color* out, TexelScratch& scratch) {
    return nearestSpan<SR_Color, false>(rows, step, count, premultiply, out, scratch);
}

bool sampleTiledBilinear(const TexelRows& rows, const TexelStep& step, std::int32_t count, bool premultiply,
                         SR_Color* out, TexelScratch& scratch) {
    return bilinearSpan<SR_Color, false>(rows, step, count, premultiply, out, scratch);
}

bool sampleTiledNearestStored(const TexelRows& rows, const TexelStep& step, std::int32_t count, std::uint32_t* out,
                              TexelScratch& scratch) {
    return nearestSpan<std::uint32_t, true>(rows, step, count, true, out, scratch);
}

bool sampleTiledBilinearStored(const TexelRows& rows, const TexelStep& step, std::int32_t count, std::uint32_t* out,
                               TexelScratch& scratch) {
    return bilinearSpan<std::uint32_t, true>(rows, step, count, true, out, scratch);
}

}  // namespace srDetail
