// Resolving rendered rows into a graphics world.
//
// Each pixel of a row arrives as a base colour (premultiplied red, green and blue on 0..255,
// alpha on 0..1) with its coverage and, where translucent colours were kept exactly, a chain
// of fragments. The pixel's colour is the base plus each fragment's colour times its weight:
// 1 for full coverage, 0 for none, otherwise the set samples of its 256-sample mask / 256 (a
// mask with every sample set counts as full). Channels are stored as value / 255 clamped to
// 0..1 and truncated to bytes.
#include "export/MMX_QuickTimeCanvas.h"

#include "render/software/SR_Fragment.h"
#include "render/software/SR_ScanlineContext.h"

#include "platform/QT_Exception.h"
#include "platform/QT_GWorld.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::int32_t kWorldThreeComponents = 3;
// The graphics world's rectangle is held in 16-bit coordinates.
constexpr std::int32_t kLargestSide = 32767;
constexpr float kResolveInverse255 = 1.0f / 255.0f;
// The 16-bit colour of a background byte: byte * 257.
constexpr std::uint16_t kByteTo16 = 257;

// 1 or more stores 255, 0 or less (or not a number) 0, otherwise value * 255 truncated.
[[maybe_unused]] std::uint8_t store(float v) noexcept {
    if (v >= 1.0f) return 255;
    if (!(v > 0.0f)) return 0;
    return static_cast<std::uint8_t>(v * 255.0f);
}

bool isWhole(const SR_CoverageCell& cell) noexcept {
    if (cell.state != SR_CoverageCell::kPartial) return cell.state == SR_CoverageCell::kFull;
    std::uint32_t all = ~0u;
    for (const std::uint32_t w : cell.words) all &= w;
    return all == ~0u;
}

// The set samples / 256: 1 for a whole cell, 0 for an empty one.
float weightOf(const SR_CoverageCell& cell) noexcept {
    return static_cast<float>(cell.CountBits()) / static_cast<float>(SR_CoverageCell::kSamples);
}

// The blue, green, red and alpha lanes times the factors, each stored as store gives it, as
// the bytes of a word in that order.
std::uint32_t storeFour(const SR_Color& c, float scale, float alphaScale) noexcept {
#if defined(__SSE2__)
    __m128 v = _mm_mul_ps(_mm_loadu_ps(&c.blue), _mm_setr_ps(scale, scale, scale, alphaScale));
    // max gives 0 for a lane that is not a number, as store does
    v = _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(1.0f));
    __m128i n = _mm_cvttps_epi32(_mm_mul_ps(v, _mm_set1_ps(255.0f)));
    n = _mm_packs_epi32(n, n);
    n = _mm_packus_epi16(n, n);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(n));
#else
    return std::uint32_t{store(c.blue * scale)} | std::uint32_t{store(c.green * scale)} << 8 |
           std::uint32_t{store(c.red * scale)} << 16 | std::uint32_t{store(c.alpha * alphaScale)} << 24;
#endif
}

// The colour laid over the pixel's red, green and blue: (stored * keep + colour) / 255 each.
std::uint32_t storeOver(const std::uint8_t* pixel, const MMX_RowLayout& layout, const SR_Color& c, float keep) noexcept {
#if defined(__SSE2__)
    const __m128 old = _mm_setr_ps(pixel[layout.blue], pixel[layout.green], pixel[layout.red], 0.0f);
    __m128 v = _mm_add_ps(_mm_mul_ps(old, _mm_set1_ps(keep)), _mm_loadu_ps(&c.blue));
    v = _mm_mul_ps(v, _mm_set1_ps(kResolveInverse255));
    v = _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(1.0f));
    __m128i n = _mm_cvttps_epi32(_mm_mul_ps(v, _mm_set1_ps(255.0f)));
    n = _mm_packs_epi32(n, n);
    n = _mm_packus_epi16(n, n);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(n));
#else
    return std::uint32_t{store((pixel[layout.blue] * keep + c.blue) * kResolveInverse255)} |
           std::uint32_t{store((pixel[layout.green] * keep + c.green) * kResolveInverse255)} << 8 |
           std::uint32_t{store((pixel[layout.red] * keep + c.red) * kResolveInverse255)} << 16;
#endif
}

// Bytes blue, green, red (and alpha) of the word into the pixel's channels.
inline void putChannels(std::uint8_t* pixel, const MMX_RowLayout& layout, std::uint32_t word, bool withAlpha) noexcept {
    pixel[layout.blue] = static_cast<std::uint8_t>(word);
    pixel[layout.green] = static_cast<std::uint8_t>(word >> 8);
    pixel[layout.red] = static_cast<std::uint8_t>(word >> 16);
    if (withAlpha) pixel[layout.alpha] = static_cast<std::uint8_t>(word >> 24);
}

// One pixel of a row resolved from its accumulator and fragments, as the file's comment says.
template <bool kStraight>
inline void resolvePixel(std::uint8_t* pixel, const SR_PixelAccumulator& accumulator, const SR_Fragment* fragments,
                         const MMX_RowLayout& layout) noexcept {
    SR_Color c = accumulator.color;
    for (const SR_Fragment* f = fragments; f != nullptr; f = f->next) {
        const float w = weightOf(f->cell);
        c.red += w * f->color.red;
        c.green += w * f->color.green;
        c.blue += w * f->color.blue;
        c.alpha += w * f->color.alpha;
    }
    if constexpr (kStraight) {
        if (c.alpha <= 0.0f) {
            pixel[layout.alpha] = 0;
        } else if (c.alpha >= 1.0f) {
            // the alpha lane stores 255
            putChannels(pixel, layout, storeFour(c, kResolveInverse255, 1.0f), true);
        } else {
            putChannels(pixel, layout, storeFour(c, 1.0f / (c.alpha * 255.0f), 1.0f), true);
        }
        return;
    }
    if ((fragments == nullptr && isWhole(accumulator.cell)) || c.alpha >= 1.0f) {
        putChannels(pixel, layout, storeFour(c, kResolveInverse255, 0.0f), false);
        return;
    }
    if (c.alpha <= 0.0f) return;
    putChannels(pixel, layout, storeOver(pixel, layout, c, 1.0f - c.alpha), false);
}

// Whether pixel i's bit is set in a row's words (bit i % 64 of word i / 64).
inline bool rowBit(const std::uint64_t* words, std::int32_t i) noexcept { return (words[i >> 6] >> (i & 63)) & 1u; }

// The first pixel of lo .. hi - 1 (lo below hi) whose bit is set, else hi.
std::int32_t firstSetBit(const std::uint64_t* words, std::int32_t lo, std::int32_t hi) noexcept {
    const std::int32_t lastWord = (hi - 1) >> 6;
    std::int32_t w = lo >> 6;
    std::uint64_t word = words[w] & (~0ull << (lo & 63));
    for (;;) {
        if (word != 0) return std::min(hi, (w << 6) + std::countr_zero(word));
        if (++w > lastWord) return hi;
        word = words[w];
    }
}

// Pixels lo .. hi - 1, none of them in an opaque span. A pixel nothing reached since the row's
// reset has an empty accumulator and no fragments: composited it stays as it is, with straight
// alpha it only becomes transparent.
void resolveOutsideSpans(std::uint8_t* pixels, std::int32_t lo, std::int32_t hi, const MMX_RowLayout& layout,
                         bool straight, const SR_ScanlineContext& context) noexcept {
    const std::uint64_t* touched = context.GetTouchedBits();
    const std::int32_t bytes = layout.bytesPerPixel;
    for (std::int32_t i = lo; i < hi;) {
        const std::int32_t next = firstSetBit(touched, i, hi);
        if (straight)
            for (; i < next; ++i) pixels[static_cast<std::ptrdiff_t>(i) * bytes + layout.alpha] = 0;
        i = next;
        // the touched run
        for (; i < hi && rowBit(touched, i); ++i) {
            std::uint8_t* const pixel = pixels + static_cast<std::ptrdiff_t>(i) * bytes;
            if (straight) resolvePixel<true>(pixel, context.GetAccumulator(i), context.GetFragments(i), layout);
            else resolvePixel<false>(pixel, context.GetAccumulator(i), context.GetFragments(i), layout);
        }
    }
}

}  // namespace

void MMX_ResolveRow(std::uint8_t* pixels, std::int32_t width, const MMX_RowLayout& layout, bool keepAlpha,
                    const SR_ScanlineContext& context) {
    width = std::min(width, context.GetWidth());
    const bool straight = keepAlpha && layout.bytesPerPixel == 4;
    const std::int32_t bytes = layout.bytesPerPixel;
    const auto& spans = context.GetOpaqueSpans();
    auto span = spans.begin();
    for (std::int32_t i = 0; i < width;) {
        const std::int32_t stop = span != spans.end() ? std::min(span->lo, width) : width;
        resolveOutsideSpans(pixels, i, stop, layout, straight, context);
        i = stop;
        if (i >= width) break;
        // A span's pixels are full, without fragments, all of its colour: one pixel resolved
        // and its channels copied along, unless the colour leaves the others as they are.
        const std::int32_t last = std::min(span->hi, width - 1);
        if (span->words != nullptr) {
            // a shaded span: its words are the stored channels of opaque colours, which straight
            // alpha stores with an alpha of 255
            for (; i <= last; ++i)
                putChannels(pixels + static_cast<std::ptrdiff_t>(i) * bytes, layout, span->words[i - span->lo] | 0xFF000000u,
                            straight);
            ++span;
            continue;
        }
        SR_PixelAccumulator full;
        full.color = span->color;
        full.cell.SetFull();
        std::uint8_t* first = pixels + static_cast<std::ptrdiff_t>(i) * bytes;
        if (straight) resolvePixel<true>(first, full, nullptr, layout);
        else resolvePixel<false>(first, full, nullptr, layout);
        if (straight && span->color.alpha <= 0.0f) {
            for (++i; i <= last; ++i) pixels[static_cast<std::ptrdiff_t>(i) * bytes + layout.alpha] = 0;
        } else if (bytes == 4) {
            // one word along the span; composited, each pixel keeps its alpha byte
            std::uint32_t word;
            std::memcpy(&word, first, sizeof word);
            std::uint32_t keptMask = 0;
            if (!straight) std::memset(reinterpret_cast<std::uint8_t*>(&keptMask) + layout.alpha, 0xFF, 1);
            word &= ~keptMask;
            for (++i; i <= last; ++i) {
                std::uint8_t* p = pixels + static_cast<std::ptrdiff_t>(i) * 4;
                std::uint32_t stored;
                std::memcpy(&stored, p, sizeof stored);
                stored = (stored & keptMask) | word;
                std::memcpy(p, &stored, sizeof stored);
            }
        } else {
            for (++i; i <= last; ++i) std::memcpy(pixels + static_cast<std::ptrdiff_t>(i) * 3, first, 3);
        }
        i = last + 1;
        ++span;
    }
}

MMX_QuickTimeCanvas::MMX_QuickTimeCanvas() = default;
MMX_QuickTimeCanvas::~MMX_QuickTimeCanvas() = default;

bool MMX_QuickTimeCanvas::SetSize(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel) {
    if (!SR_BitMapCanvas::SetSize(width, height, bitsPerPixel)) return false;
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) return m_world != nullptr;
    const QT_Rect rect{0, 0, static_cast<std::int16_t>(height), static_cast<std::int16_t>(width)};
    const std::uint32_t format = GetComponents() == kWorldThreeComponents ? QT_GWorld::kFormat24 : QT_GWorld::kFormat32;
    try {
        if (m_world) (void)m_world->Update(rect, format, 0);
        else m_world = std::make_unique<QT_GWorld>(rect, format, 0);
    } catch (const QT_Exception&) {
        // no memory for the pixels: the world stays as it was
    }
    if (m_world)
        m_world->GetPixelLayout(m_layout.bytesPerPixel, m_layout.red, m_layout.green, m_layout.blue, m_layout.alpha);
    return m_world != nullptr;
}

bool MMX_QuickTimeCanvas::BeginFrame(bool /*toBackBuffer*/, bool clear, bool /*keepFront*/) {
    if (!m_world) return false;
    if (clear) {
        CM_ColorRGBA background;
        GetBackgroundColor(background);
        // The world takes 16-bit colours; Fill keeps the high byte of each.
        const QT_RGBColor color{static_cast<std::uint16_t>(background.r * kByteTo16),
                                static_cast<std::uint16_t>(background.g * kByteTo16),
                                static_cast<std::uint16_t>(background.b * kByteTo16)};
        m_world->Fill(static_cast<std::uint8_t>(color.red >> 8), static_cast<std::uint8_t>(color.green >> 8),
                      static_cast<std::uint8_t>(color.blue >> 8));
    }
    return true;
}

bool MMX_QuickTimeCanvas::TakesShadedSpans(const SR_RenderOptions& /*options*/) const { return true; }

void MMX_QuickTimeCanvas::WriteRow(const SR_RenderOptions& options, std::int32_t row, const SR_ScanlineContext& context) {
    const bool straight = options.straightAlpha != 0 && m_layout.bytesPerPixel == 4;
    // With straight alpha a row that nothing reached is transparent, as the untouched pixels of
    // the other rows are; otherwise it keeps the background.
    if (!m_world || (context.IsRowUntouched() && !straight)) return;
    if (!m_world->Lock()) return;
    if (std::uint8_t* pixels = m_world->GetRowAddress(row))
        MMX_ResolveRow(pixels, m_world->GetBounds().GetWidth(), m_layout, options.straightAlpha != 0, context);
    m_world->Unlock();
}

bool MMX_QuickTimeCanvas::CopyRowAbove(const SR_RenderOptions& options, std::int32_t row, std::int32_t count) {
    if (!m_world || row <= 0 || count <= 0) return false;
    const bool straight = options.straightAlpha != 0 && m_layout.bytesPerPixel == 4;
    if (!straight && m_layout.bytesPerPixel != 3) return false;
    const std::int32_t width = m_world->GetBounds().GetWidth();
    if (width <= 0 || count > m_world->GetBounds().GetHeight() - row) return false;
    if (!m_world->Lock()) return false;
    const std::uint8_t* above = m_world->GetRowAddress(row - 1);
    bool copied = above != nullptr;
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(m_layout.bytesPerPixel);
    for (std::int32_t r = row; copied && r < row + count; ++r) {
        std::uint8_t* here = m_world->GetRowAddress(r);
        copied = here != nullptr;
        if (copied) std::memcpy(here, above, bytes);
    }
    m_world->Unlock();
    return copied;
}
