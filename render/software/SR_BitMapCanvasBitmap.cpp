// Storing rendered rows into pixel maps.
//
// A row arrives as the scanline context's per-pixel accumulators (premultiplied colour on
// 0..255, alpha on 0..1, with the covered samples) and, when translucent colours were kept
// exactly, a chain of fragments per pixel. Each stored channel is a fraction of full scale,
// clamped to 0..1 and truncated to the channel's maximum: 255 for 8-bit channels, 32767 for
// 16-bit ones. Composited rows never write the alpha channel.
#include "render/software/SR_BitMapCanvasBitmap.h"

#include "render/software/SR_ScreenImage.h"

#include "render/software/SR_ScanlineContext.h"

#include "bitmap/BM_PixelMap.h"
#include "bitmap/BM_PixelTypes.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// One layout of the table: the map class, its channel positions and channel size.
struct Layout {
    const std::type_info& type;
    // Channel positions count channels from the start of a pixel, not bytes, so the same numbers
    // serve 8-bit and 16-bit maps.
    std::int32_t red;
    std::int32_t green;
    std::int32_t blue;
    std::int32_t alpha;
    std::int32_t bitsPerChannel;
    std::uint8_t* (*rowAddress)(BM_UncompressedBitmap& target, std::int32_t row);
};

// The cast is unchecked: it holds because FindLayout hands out this function only for a map whose
// dynamic type is exactly BM_PixelMap<P>.
template <class P>
std::uint8_t* RowOf(BM_UncompressedBitmap& target, std::int32_t row) {
    return static_cast<BM_PixelMap<P>&>(target).GetPixelAddress(0, row);
}

template <class P>
Layout Make(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t alpha, std::int32_t bits) {
    return {typeid(BM_PixelMap<P>), red, green, blue, alpha, bits, &RowOf<P>};
}

constexpr std::int32_t kNone = SR_BitMapCanvasBitmap::kNoAlpha;

// Looks the map up by its exact dynamic type, so a class derived from one of these maps is not
// found and gives null. The table is built on the first call and lives on, which lets callers keep
// the returned pointer.
const Layout* FindLayout(const BM_UncompressedBitmap& map) {
    static const Layout layouts[] = {
        Make<BM_PixelRgb24>(0, 1, 2, kNone, 8),  Make<BM_PixelBgr24>(2, 1, 0, kNone, 8),
        Make<BM_PixelRgba32>(0, 1, 2, 3, 8),     Make<BM_PixelBgra32>(2, 1, 0, 3, 8),
        Make<BM_PixelRgba64>(0, 1, 2, 3, 16),    Make<BM_PixelArgb32>(1, 2, 3, 0, 8),
        Make<BM_PixelGbar32>(3, 0, 1, 2, 8),
    };
    for (const Layout& layout : layouts)
        if (typeid(map) == layout.type) return &layout;
    return nullptr;
}

template <class Channel>
constexpr float kMaximum = sizeof(Channel) == 1 ? 255.0f : 32767.0f;

// A fraction of full scale as a stored channel.
template <class Channel>
Channel Store(float v) noexcept {
    if (v >= 1.0f) return static_cast<Channel>(kMaximum<Channel>);
    // Written as a negation so that a value that is not a number also ends here as 0 instead of
    // reaching the integer conversion. In between, the fraction is cut off: 0.5 in an 8-bit
    // channel is 127.5 and stores 127.
    if (!(v > 0.0f)) return 0;
    return static_cast<Channel>(v * kMaximum<Channel>);
}

constexpr float kInverse255 = 1.0f / 255.0f;

// Full, or partial with every sample set.
bool IsWhole(const SR_CoverageCell& cell) noexcept {
    if (cell.state != SR_CoverageCell::kPartial) return cell.state == SR_CoverageCell::kFull;
    // The AND of all sample words stays all ones only if no word has a cleared bit.
    std::uint32_t all = ~0u;
    for (const std::uint32_t w : cell.words) all &= w;
    return all == ~0u;
}

// Pixels lo .. hi of a shaded span, whose pixel i is words[i], into a row of four bytes blue,
// green, red, alpha; the alpha bytes are kept.
[[maybe_unused]] void StoreShadedBgra(std::uint8_t* pixels, std::int32_t lo, std::int32_t hi, const std::uint32_t* words) noexcept {
    // Four pixels go at a time while four are left, and the scalar loop takes the rest, or the
    // whole span without SSE2. With lo 5 and hi 11 the vector step stores 5 to 8 and the scalar
    // loop 9 to 11.
    std::int32_t i = lo;
#if defined(__SSE2__)
    const __m128i kept = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 3 <= hi; i += 4) {
        auto* target = reinterpret_cast<__m128i*>(pixels + static_cast<std::ptrdiff_t>(i) * 4);
        const __m128i shaded = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words + i));
        const __m128i old = _mm_loadu_si128(target);
        _mm_storeu_si128(target, _mm_or_si128(_mm_and_si128(old, kept), _mm_andnot_si128(kept, shaded)));
    }
#endif
    for (; i <= hi; ++i) {
        std::uint8_t* const pixel = pixels + static_cast<std::ptrdiff_t>(i) * 4;
        std::uint32_t stored;
        std::memcpy(&stored, pixel, sizeof stored);
        stored = (stored & 0xFF000000u) | (words[i] & 0x00FFFFFFu);
        std::memcpy(pixel, &stored, sizeof stored);
    }
}

#if defined(__SSE2__)
// The blue, green and red fractions of v as the low three bytes, each as Store gives it:
// at least 1 stores 255, nothing above 0 (or not a number) stores 0.
inline std::uint32_t StoreThree(__m128 v) noexcept {
    // The operand order matters: _mm_max_ps returns its second operand when one is not a number,
    // so zero has to stand second for such a lane to become 0.
    v = _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(1.0f));
    __m128i n = _mm_cvttps_epi32(_mm_mul_ps(v, _mm_set1_ps(255.0f)));
    // Both packs narrow values already within 0 to 255, so their saturation changes nothing. The
    // mask then drops the fourth lane, which came from alpha.
    n = _mm_packs_epi32(n, n);
    n = _mm_packus_epi16(n, n);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(n)) & 0x00FFFFFFu;
}

// Composited rows of four bytes blue, green, red, alpha: each pixel's three channels in one
// vector and one word written, the alpha byte kept. An opaque span stores one word throughout.
// alphaFull: every alpha byte of the row is 255, as every shaded span's own alpha bytes are, so
// those spans are copied as they are.
void StoreBgraRow(std::uint8_t* pixels, std::int32_t width, const SR_ScanlineContext& context, bool alphaFull) noexcept {
    const bool chains = context.AreChainsAllocated();
    const __m128 inverse = _mm_set1_ps(kInverse255);
    const auto& spans = context.GetOpaqueSpans();
    auto span = spans.begin();
    // Alternates between the pixels before the next opaque span, read one by one from the
    // accumulators, and the span itself. This relies on the spans coming in ascending order
    // without overlap.
    for (std::int32_t i = 0; i < width;) {
        const std::int32_t stop = span != spans.end() ? std::min(span->lo, width) : width;
        for (; i < stop; ++i) {
            std::uint8_t* const pixel = pixels + static_cast<std::ptrdiff_t>(i) * 4;
            const SR_PixelAccumulator accumulator = context.GetAccumulator(i);
            const bool chain = chains && context.GetFragments(i) != nullptr;
            SR_Color c = accumulator.color;
            // Fragments count only where the cell leaves room for them; for a whole cell the
            // accumulated colour is already the result.
            if (chain && !IsWhole(accumulator.cell)) c = context.GetPixelColor(i);
            std::uint32_t stored;
            std::memcpy(&stored, pixel, sizeof stored);
            // Loads four floats starting at blue, so green and red must follow it in SR_Color in
            // that order for the lanes to match the stored bytes.
            const __m128 color = _mm_loadu_ps(&c.blue);
            std::uint32_t three;
            // A full pixel without fragments, or one of alpha 1 or more, replaces the stored
            // colour without reading it. At alpha 0 or less the pixel is left as it is.
            if ((!chain && accumulator.cell.state == SR_CoverageCell::kFull) || c.alpha >= 1.0f) {
                three = StoreThree(_mm_mul_ps(color, inverse));
            } else if (c.alpha <= 0.0f) {
                continue;
            } else {
                // Widens the stored bytes to floats and keeps 1 - alpha of them. The new colour is
                // premultiplied and is not scaled by alpha again: stored 101, alpha 0.5 and colour
                // 50 make 50.5 + 50 = 100.5, stored as 100.
                const __m128i bytes = _mm_unpacklo_epi16(
                    _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(stored)), _mm_setzero_si128()), _mm_setzero_si128());
                const __m128 old = _mm_div_ps(_mm_cvtepi32_ps(bytes), _mm_set1_ps(255.0f));
                three = StoreThree(_mm_add_ps(_mm_mul_ps(old, _mm_set1_ps(1.0f - c.alpha)), _mm_mul_ps(color, inverse)));
            }
            stored = (stored & 0xFF000000u) | three;
            std::memcpy(pixel, &stored, sizeof stored);
        }
        // Must come before the span is used: with no span left, stop is the width, so the loop
        // ends here and the end iterator is not dereferenced. It also drops spans that begin past
        // the right edge.
        if (i >= width) break;
        // the span's pixels are full and have no fragments
        const std::int32_t last = std::min(span->hi, width - 1);
        if (span->inPlace) {
            // stored into the row while it was painted
            i = last + 1;
            ++span;
            continue;
        }
        // Whole words may be copied only because both sides have 255 in the alpha byte. The words
        // are counted from the span's own start, hence the offset i - lo.
        if (span->words != nullptr && alphaFull) {
            std::memcpy(pixels + static_cast<std::ptrdiff_t>(i) * 4, span->words + (i - span->lo),
                        static_cast<std::size_t>(last - i + 1) * 4);
            i = last + 1;
            ++span;
            continue;
        }
        if (span->words != nullptr) {
            // Shifts the pointer back by lo, since the function indexes the words by pixel
            // position: for a span starting at 10, words[10] is then its first word.
            StoreShadedBgra(pixels, i, last, span->words - span->lo);
            i = last + 1;
            ++span;
            continue;
        }
        // The span has one colour, so it is converted once; each pixel is still read back for its
        // own alpha byte.
        const std::uint32_t three = StoreThree(_mm_mul_ps(_mm_loadu_ps(&span->color.blue), inverse));
        for (; i <= last; ++i) {
            std::uint8_t* const pixel = pixels + static_cast<std::ptrdiff_t>(i) * 4;
            std::uint32_t stored;
            std::memcpy(&stored, pixel, sizeof stored);
            stored = (stored & 0xFF000000u) | three;
            std::memcpy(pixel, &stored, sizeof stored);
        }
        ++span;
    }
}
#endif

}  // namespace

// Refuses any size from outside: the picture size follows the attached map and is set in
// SetPixelMap.
bool SR_BitMapCanvasBitmap::SetSize(std::int32_t /*width*/, std::int32_t /*height*/, std::int32_t /*bitsPerPixel*/) {
    return false;
}

// Attaches the map to draw into and takes over its layout. Null or a map of unknown layout
// detaches: the target becomes null, which the other methods check before they touch pixels, while
// the picture size stays as it was.
void SR_BitMapCanvasBitmap::SetPixelMap(BM_UncompressedBitmap* pixelMap) {
    m_target = pixelMap;
    // Nothing is known of the new map's alpha bytes until BeginFrame has cleared them.
    m_alphaFull = false;
    const Layout* layout = pixelMap != nullptr ? FindLayout(*pixelMap) : nullptr;
    if (layout == nullptr) {
        m_target = nullptr;
        m_rowAddress = nullptr;
        return;
    }
    m_red = layout->red;
    m_green = layout->green;
    m_blue = layout->blue;
    m_alpha = layout->alpha;
    m_bitsPerChannel = layout->bitsPerChannel;
    m_rowAddress = layout->rowAddress;
    // The layouts in the table give 24, 32 or 64 bits here, all depths that SetPictureSize
    // accepts, so its result can be dropped.
    const std::int32_t channels = m_alpha == kNoAlpha ? 3 : 4;
    (void)SetPictureSize(pixelMap->GetWidth(), pixelMap->GetHeight(), channels * m_bitsPerChannel);
}

template <class Channel>
void SR_BitMapCanvasBitmap::Clear(std::uint8_t* firstRow, std::int32_t bytesPerRow) {
    CM_ColorRGBA background;
    GetBackgroundColor(background);
    // Integer scaling from 0..255 to the channel's maximum, truncated. Bytes stay unchanged in
    // 8-bit channels; in 16-bit ones 255 becomes 32767 and 128 becomes 16447.
    auto scaled = [](std::uint8_t byte) {
        return static_cast<Channel>(static_cast<std::int32_t>(byte) * static_cast<std::int32_t>(kMaximum<Channel>) / 255);
    };
    const Channel red = scaled(background.r);
    const Channel green = scaled(background.g);
    const Channel blue = scaled(background.b);
    const Channel alpha = scaled(background.a);
    const std::int32_t step = m_alpha == kNoAlpha ? 3 : 4;
    const std::int32_t width = m_target->GetWidth();
    if (sizeof(Channel) == 1 && step == 4) {
        // one pixel as a word, stored a row at a time
        std::uint8_t bytes[4] = {};
        bytes[m_red] = static_cast<std::uint8_t>(red);
        bytes[m_green] = static_cast<std::uint8_t>(green);
        bytes[m_blue] = static_cast<std::uint8_t>(blue);
        bytes[m_alpha] = static_cast<std::uint8_t>(alpha);
        // Copying the bytes into the word keeps their order in memory, so the fill does not depend
        // on the machine's byte order.
        std::uint32_t word;
        std::memcpy(&word, bytes, sizeof word);
        for (std::int32_t y = 0; y < m_target->GetHeight(); ++y) {
            std::uint8_t* p = firstRow + static_cast<std::ptrdiff_t>(y) * bytesPerRow;
            for (std::int32_t x = 0; x < width; ++x, p += 4) std::memcpy(p, &word, sizeof word);
        }
        return;
    }
    // Three-byte and 16-bit pixels go channel by channel. Rows are stepped in bytes before the
    // cast to Channel, as the stride is a byte count.
    for (std::int32_t y = 0; y < m_target->GetHeight(); ++y) {
        auto* p = reinterpret_cast<Channel*>(firstRow + static_cast<std::ptrdiff_t>(y) * bytesPerRow);
        for (std::int32_t x = 0; x < width; ++x, p += step) {
            p[m_red] = red;
            p[m_green] = green;
            p[m_blue] = blue;
            if (m_alpha != kNoAlpha) p[m_alpha] = alpha;
        }
    }
}

// Clears the map to the background colour when asked. It returns true in every case, also without
// a target or when the pixels cannot be locked; nothing is then cleared and m_alphaFull keeps its
// earlier value.
bool SR_BitMapCanvasBitmap::BeginFrame(bool /*toBackBuffer*/, bool clear, bool /*keepFront*/) {
    if (m_target == nullptr || !clear || m_target->GetWidth() <= 0 || m_target->GetHeight() <= 0) return true;
    UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
    if (!m_target->LockPixels(pin)) return true;
    std::uint8_t* first = m_rowAddress(*m_target, 0);
    if (first == nullptr) return true;
    if (m_bitsPerChannel == 16) Clear<std::uint16_t>(first, m_target->GetBytesPerRow());
    else Clear<std::uint8_t>(first, m_target->GetBytesPerRow());
    CM_ColorRGBA background;
    GetBackgroundColor(background);
    // Set only after the whole map has been filled. From here on composited rows leave alpha
    // alone, so the flag holds until a row is stored with straight alpha or another map is
    // attached.
    m_alphaFull = m_alpha != kNoAlpha && background.a == 255;
    return true;
}

// Stores a row into any layout, through the channel positions set by SetPixelMap. With
// straightAlpha the layout must have an alpha channel, because m_alpha is used as an index
// unchecked; WriteRow sees to that.
template <class Channel>
void SR_BitMapCanvasBitmap::StoreRow(Channel* pixels, bool straightAlpha, const SR_ScanlineContext& context) const {
    const std::int32_t step = m_alpha == kNoAlpha ? 3 : 4;
    const std::int32_t width = std::min(context.GetWidth(), m_target->GetWidth());
    const bool chains = context.AreChainsAllocated();
    constexpr float maximum = kMaximum<Channel>;
    // whole: the pixel is full and has no fragments
    auto store = [&](Channel* p, const SR_Color& c, bool whole) {
        if (straightAlpha) {
            // A fully transparent pixel gets alpha 0 only; its colour channels keep their old
            // values.
            if (c.alpha <= 0.0f) {
                p[m_alpha] = 0;
            } else if (c.alpha >= 1.0f) {
                p[m_red] = Store<Channel>(c.red * kInverse255);
                p[m_green] = Store<Channel>(c.green * kInverse255);
                p[m_blue] = Store<Channel>(c.blue * kInverse255);
                p[m_alpha] = static_cast<Channel>(maximum);
            } else {
                // Divides the premultiplication out and brings the colour to a fraction in one
                // factor. Red 20.3 at alpha 0.5 gives 20.3 / 127.5, about 0.159, which an 8-bit
                // channel stores as 40.
                const float scale = 1.0f / (c.alpha * 255.0f);
                p[m_red] = Store<Channel>(c.red * scale);
                p[m_green] = Store<Channel>(c.green * scale);
                p[m_blue] = Store<Channel>(c.blue * scale);
                p[m_alpha] = Store<Channel>(c.alpha);
            }
            return;
        }
        // Here whole overrides the colour's alpha, whereas the straight alpha branch above goes by
        // the alpha value alone and ignores whole.
        if (whole || c.alpha >= 1.0f) {
            p[m_red] = Store<Channel>(c.red * kInverse255);
            p[m_green] = Store<Channel>(c.green * kInverse255);
            p[m_blue] = Store<Channel>(c.blue * kInverse255);
            return;
        }
        if (c.alpha <= 0.0f) return;
        const float keep = 1.0f - c.alpha;
        auto blend = [&](Channel& stored, float channel) {
            stored = Store<Channel>(static_cast<float>(stored) / maximum * keep + channel * kInverse255);
        };
        blend(p[m_red], c.red);
        blend(p[m_green], c.green);
        blend(p[m_blue], c.blue);
    };
    const auto& spans = context.GetOpaqueSpans();
    auto span = spans.begin();
    for (std::int32_t i = 0; i < width;) {
        const std::int32_t stop = span != spans.end() ? std::min(span->lo, width) : width;
        for (; i < stop; ++i) {
            const SR_PixelAccumulator accumulator = context.GetAccumulator(i);
            const SR_CoverageCell& cell = accumulator.cell;
            const bool chain = chains && context.GetFragments(i) != nullptr;
            SR_Color c = accumulator.color;
            if (chain) {
                // a partial cell with every sample set is full: it takes no fragments
                const bool full = straightAlpha ? cell.state == SR_CoverageCell::kFull : IsWhole(cell);
                // Resolving the fragments replaces the accumulated colour, and is done only for
                // pixels that have a chain and are not full.
                if (!full) c = context.GetPixelColor(i);
            }
            store(pixels + static_cast<std::ptrdiff_t>(i) * step, c, !chain && cell.state == SR_CoverageCell::kFull);
        }
        if (i >= width) break;
        const SR_Color c = span->color;
        const std::int32_t last = std::min(span->hi, width - 1);
        if (span->inPlace) {
            // stored into the row while it was painted
            i = last + 1;
            ++span;
            continue;
        }
        if (span->words != nullptr) {
            // only 8-bit rows take shaded spans: their bytes are the stored channels of opaque
            // colours, which straight alpha stores with full alpha
            for (; i <= last; ++i) {
                Channel* const p = pixels + static_cast<std::ptrdiff_t>(i) * step;
                // The word holds red, green and blue from bit 16 downwards: 0xFF204060 gives red
                // 32, green 64 and blue 96. Writing them through the channel positions serves
                // every 8-bit layout, whatever its order.
                const std::uint32_t word = span->words[i - span->lo];
                p[m_blue] = static_cast<Channel>(word & 0xFFu);
                p[m_green] = static_cast<Channel>((word >> 8) & 0xFFu);
                p[m_red] = static_cast<Channel>((word >> 16) & 0xFFu);
                if (straightAlpha) p[m_alpha] = static_cast<Channel>(maximum);
            }
            ++span;
            continue;
        }
        for (; i <= last; ++i) store(pixels + static_cast<std::ptrdiff_t>(i) * step, c, true);
        ++span;
    }
}

// Stores one finished row, either through the vector path for blue, green, red, alpha bytes or
// through StoreRow. A row the context reports as untouched is left alone, so it keeps what
// BeginFrame or earlier drawing put there.
void SR_BitMapCanvasBitmap::WriteRow(const SR_RenderOptions& options, std::int32_t row, const SR_ScanlineContext& context) {
    if (m_target == nullptr || context.IsRowUntouched()) return;
    if (row < 0 || row >= m_target->GetHeight() || m_target->GetWidth() <= 0) return;
    // The test comes before the lock, so a row already complete costs nothing more.
    if (const auto& spans = context.GetOpaqueSpans();
        spans.size() == 1 && spans.front().inPlace && spans.front().lo == 0 && spans.front().hi + 1 >= context.GetWidth()) {
        return;  // one shaded span stored the whole row while it was painted
    }
    UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
    if (!m_target->LockPixels(pin)) return;
    std::uint8_t* first = m_rowAddress(*m_target, row);
    if (first == nullptr) return;
    // Straight alpha needs somewhere to put the alpha, so for three-channel maps the option is
    // ignored and the row is composited.
    const bool straightAlpha = m_alpha != kNoAlpha && options.straightAlpha != 0;
    // straight alpha stores the rows' own alpha
    if (straightAlpha) m_alphaFull = false;
#if defined(__SSE2__)
    // Bytes in the order blue, green, red with an alpha channel are what StoreBgraRow's words
    // assume; other layouts take the general path.
    if (m_bitsPerChannel == 8 && !straightAlpha && m_alpha != kNoAlpha && m_blue == 0 && m_green == 1 && m_red == 2) {
        StoreBgraRow(first, std::min(context.GetWidth(), m_target->GetWidth()), context, m_alphaFull);
        return;
    }
#endif
    if (m_bitsPerChannel == 16) StoreRow(reinterpret_cast<std::uint16_t*>(first), straightAlpha, context);
    else StoreRow(first, straightAlpha, context);
}

bool SR_BitMapCanvasBitmap::CopyRowAbove(const SR_RenderOptions& options, std::int32_t row, std::int32_t count) {
    // Comparing count with the rows that are left avoids a sum that could overflow. In a map 100
    // rows high, row 98 allows a count of at most 2.
    if (m_target == nullptr || m_rowAddress == nullptr || row <= 0 || count <= 0 || count > m_target->GetHeight() - row)
        return false;
    const bool straightAlpha = m_alpha != kNoAlpha && options.straightAlpha != 0;
    // Copying moves whole pixels, alpha included, while a composited WriteRow would keep each
    // row's own alpha. The two agree only if every alpha byte is known to be 255.
    if (!straightAlpha && m_alpha != kNoAlpha && !m_alphaFull) return false;
    const std::int32_t width = std::min(GetWidth(), m_target->GetWidth());
    if (width <= 0) return false;
    UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
    if (!m_target->LockPixels(pin)) return false;
    // the rows lie one stride apart: the first and last of the run are looked up, the rest stepped to
    std::uint8_t* const above = m_rowAddress(*m_target, row - 1);
    std::uint8_t* const first = m_rowAddress(*m_target, row);
    std::uint8_t* const last = m_rowAddress(*m_target, row + count - 1);
    if (above == nullptr || first == nullptr || last == nullptr) return false;
    // Taken from the addresses, so it may be negative for a map whose rows run upwards in memory.
    const std::ptrdiff_t stride = first - above;
    // Confirms that stepping by the stride from the first row ends exactly on the last one before
    // anything is written.
    if (last != first + stride * (count - 1)) return false;
    const std::size_t bytesPerPixel = static_cast<std::size_t>(m_alpha == kNoAlpha ? 3 : 4) * (m_bitsPerChannel == 16 ? 2 : 1);
    const std::size_t bytes = static_cast<std::size_t>(width) * bytesPerPixel;
    // A stride shorter than the copied bytes would make neighbouring rows overlap, which memcpy
    // does not allow.
    if (static_cast<std::size_t>(stride < 0 ? -stride : stride) < bytes) return false;
    for (std::int32_t r = 0; r < count; ++r) std::memcpy(first + stride * r, above, bytes);
    if (straightAlpha) m_alphaFull = false;
    return true;
}

// A shaded span's words carry 8 bits per channel, which a 16-bit map could not take as they are.
bool SR_BitMapCanvasBitmap::TakesShadedSpans(const SR_RenderOptions& /*options*/) const {
    return m_target != nullptr && m_bitsPerChannel == 8;
}

bool SR_BitMapCanvasBitmap::GetShadedRows(const SR_RenderOptions& options, std::uint8_t*& first, std::ptrdiff_t& stride) {
    // Painting in place writes whole words with alpha 255, so the map must already be opaque
    // throughout and the render must composite. HoldsOwnPixels is asked because the address is
    // used after the pin below has gone out of scope.
    if (!m_alphaFull || !HoldsOwnPixels() || m_target == nullptr || options.straightAlpha != 0) return false;
    if (m_bitsPerChannel != 8 || m_blue != 0 || m_green != 1 || m_red != 2 || m_alpha != 3) return false;
    // The painter indexes by the picture's rows and columns, so the picture and the map must have
    // the same size or it could leave the pixels.
    if (m_target->GetWidth() != GetWidth() || m_target->GetHeight() != GetHeight() || GetHeight() <= 0) return false;
    UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
    if (!m_target->LockPixels(pin)) return false;
    first = m_rowAddress(*m_target, 0);
    stride = m_target->GetBytesPerRow();
    return first != nullptr;
}

// Blends the image over 8-bit maps by each pixel's own alpha, clipped to the map. The map's alpha
// channel is not written, so m_alphaFull stays valid.
bool SR_BitMapCanvasBitmap::BlendScreenImage(const SR_ScreenImage& image) {
    if (m_target == nullptr || m_rowAddress == nullptr || m_bitsPerChannel != 8) return false;
    UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
    if (!m_target->LockPixels(pin)) return false;
    const std::int32_t step = m_alpha == kNoAlpha ? 3 : 4;
    const std::int32_t width = m_target->GetWidth();
    const std::int32_t left = image.GetLeft();
    const auto blend = [](std::uint32_t source, std::uint32_t alpha, std::uint8_t& target) {
        // Adding 127 rounds to the nearest value. Source 200 at alpha 129 over 100 sums to 38400;
        // with 127 added, division by 255 gives 151, where plain truncation would give 150.
        target = static_cast<std::uint8_t>((source * alpha + target * (255u - alpha) + 127u) / 255u);
    };
    for (std::int32_t r = 0; r < image.GetImage().height(); ++r) {
        const std::int32_t row = image.GetTop() + r;
        if (row < 0 || row >= m_target->GetHeight()) continue;
        auto [first, last] = image.GetRowSpan(r);
        // The span is counted in image columns, so the map's edges are shifted by left. With left
        // -5 the first column is at least 5; with left 90 and width 100 the last is at most 9.
        first = std::max(first, -left);
        last = std::min(last, width - 1 - left);
        if (first > last) continue;
        std::uint8_t* pixels = m_rowAddress(*m_target, row);
        if (pixels == nullptr) continue;
        const auto* source = reinterpret_cast<const std::uint32_t*>(image.GetImage().constScanLine(r));
        for (std::int32_t x = first; x <= last; ++x) {
            const std::uint32_t pixel = source[x];
            const std::uint32_t alpha = pixel >> 24;
            // Only saves work: with alpha 0 the blend would give the stored value back.
            if (alpha == 0) continue;
            std::uint8_t* target = pixels + static_cast<std::ptrdiff_t>(left + x) * step;
            blend((pixel >> 16) & 0xFFu, alpha, target[m_red]);
            blend((pixel >> 8) & 0xFFu, alpha, target[m_green]);
            blend(pixel & 0xFFu, alpha, target[m_blue]);
        }
    }
    return true;
}
