// Minified sampling: the base texture's pixel map is resampled once to the copy size (area
// averaging, BM_ResizeBitmap) into a BGRA map, and samples blend four texels of that copy,
// so a sample costs the same whatever the scale.
#include "render/software/SR_TextureFiltered.h"

#include "render/software/SR_TextureCache.h"
#include "render/software/SR_TextureUnfiltered.h"
#include "render/software/detail/bilinearTaps.h"
#include "render/software/detail/byteToUnit.h"
#include "render/software/detail/tiledRows.h"

#include "bitmap/BM_Resample.h"
#include "bitmap/BM_UncompressedBitmap.h"

#include <algorithm>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::int64_t kCopyPixelBytes = 4;

#if defined(__SSE2__)
// The four bytes of a copy texel as floats, in their order.
[[nodiscard]] inline __m128 copyTexelQuad(const std::uint8_t* p) {
    // Copying through a word puts no alignment demand on p. Interleaving with zero twice widens
    // each byte to 16 and then 32 bits, so a byte of 200 becomes the float 200.0.
    std::int32_t word = 0;
    std::memcpy(&word, p, sizeof word);
    const __m128i zero = _mm_setzero_si128();
    return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(word), zero), zero));
}
#endif

}  // namespace

SR_TextureFiltered::SR_TextureFiltered(SR_TextureCache* cache, const SR_TextureKey& key, const BM_Bitmap* bitmap,
                                       bool tiled, SR_TextureUnfiltered& base, std::int32_t copyWidth,
                                       std::int32_t copyHeight)
    : SR_TextureBitMap(cache, key, bitmap, tiled),
      m_base(&base),
      m_copyWidth(std::max(copyWidth, 1)),
      m_copyHeight(std::max(copyHeight, 1)) {
    // This reference keeps the cache's Purge from deleting the base, even while the base holds no
    // pixel memory.
    m_base->AddRef();
}

SR_TextureFiltered::~SR_TextureFiltered() {
    m_pin.Reset();
    // The base must still exist here, so the cache deletes filtered textures before the bases they
    // refer to.
    m_base->ReleaseRef();
}

std::int64_t SR_TextureFiltered::CopyBytes() const {
    // The cast comes first so that the product is taken in 64 bits: 40000 x 20000 texels need
    // 3,200,000,000 bytes, more than a signed 32-bit integer holds.
    return static_cast<std::int64_t>(m_copyWidth) * m_copyHeight * kCopyPixelBytes;
}

// A non-null m_data means the copy is built and pinned, so repeated calls cost one test. Otherwise
// the copy is built if absent, then pinned; after a false answer m_data is null and the next call
// tries again.
bool SR_TextureFiltered::EnsureCopy() {
    if (m_data) return true;
    if (!m_copy) {
        SR_TextureCache* cache = GetCache();
        // Reserve can make unlocked textures release memory, this one's base included, so it runs
        // before the base's pixel map is fetched.
        if (cache) cache->Reserve(CopyBytes());
        const BM_UncompressedBitmap* source = m_base->GetPixelMap();
        if (!source) return false;
        UT_CacheablePtrRef<BM_CacheableBitmapBuffer> sourcePin;
        if (!source->LockPixels(sourcePin)) return false;
        try {
            // Rebuildable: kept out of the disk cache, the texture cache owns its memory.
            auto copy = std::make_unique<BM_PixelMap<BM_PixelBgra32>>(true, true);
            if (!BM_ResizeBitmap(*source, m_copyWidth, m_copyHeight, *copy)) return false;
            // Taps and byte counts use m_copyWidth and m_copyHeight, so a map of any other size is
            // refused.
            if (copy->GetWidth() != m_copyWidth || copy->GetHeight() != m_copyHeight) return false;
            m_copy = std::move(copy);
        } catch (const std::bad_alloc&) {
            return false;
        }
        // Counted only once the copy exists, so a failed build adds nothing to the usage.
        if (cache) cache->AddUsage(CopyBytes());
    }
    if (!m_copy->LockPixels(m_pin)) {
        m_pin.Reset();
        return false;
    }
    const BM_CacheableBitmapBuffer* buffer = m_pin.GetConst();
    m_data = buffer ? buffer->GetData() : nullptr;
    m_bytesPerRow = m_copy->GetBytesPerRow();
    // The last row needs only its texels, not a full stride: a 3 x 2 copy with 16 bytes per row
    // needs 1 * 16 + 3 * 4 = 28 bytes.
    const std::int64_t needed =
        static_cast<std::int64_t>(m_copyHeight - 1) * m_bytesPerRow + m_copyWidth * kCopyPixelBytes;
    if (!m_data || needed > static_cast<std::int64_t>(buffer->GetDataSize())) {
        m_pin.Reset();
        m_data = nullptr;
        return false;
    }
    return true;
}

void SR_TextureFiltered::Sample(float u, float v, SR_Color& out) {
    if (!EnsureCopy()) {
        out = SR_Color::Opaque(255.0f, 0.0f, 0.0f);
        return;
    }
    out = CopySample(u, v);
}

SR_Color SR_TextureFiltered::CopySample(float u, float v) const {
    const SR_BilinearTaps t = bilinearTaps(u, v, m_copyWidth, m_copyHeight, IsTiled());
    const std::uint8_t* row0 = m_data + static_cast<std::ptrdiff_t>(t.y0) * m_bytesPerRow;
    const std::uint8_t* row1 = m_data + static_cast<std::ptrdiff_t>(t.y1) * m_bytesPerRow;
    const std::uint8_t* p00 = row0 + t.x0 * kCopyPixelBytes;
    const std::uint8_t* p10 = row0 + t.x1 * kCopyPixelBytes;
    const std::uint8_t* p01 = row1 + t.x0 * kCopyPixelBytes;
    const std::uint8_t* p11 = row1 + t.x1 * kCopyPixelBytes;
#if defined(__SSE2__)
    // bilinearBlend's operations in its order, the four channels at once: the same floats.
    const __m128 c00 = copyTexelQuad(p00);
    const __m128 c10 = copyTexelQuad(p10);
    const __m128 c01 = copyTexelQuad(p01);
    const __m128 c11 = copyTexelQuad(p11);
    const __m128 wx = _mm_set1_ps(t.wx);
    // wx is the weight of the x0 column and wy that of the y0 row: with wx 0.25, c00 200 and c10
    // 100, upper is 100 + 0.25 * 100 = 125.
    const __m128 upper = _mm_add_ps(c10, _mm_mul_ps(wx, _mm_sub_ps(c00, c10)));
    const __m128 lower = _mm_add_ps(c11, _mm_mul_ps(wx, _mm_sub_ps(c01, c11)));
    const __m128 blended = _mm_add_ps(lower, _mm_mul_ps(_mm_set1_ps(t.wy), _mm_sub_ps(upper, lower)));
    SR_Color out;
    // Only alpha is scaled to the unit range; the colours stay in byte range. The store fills all
    // four channels from blue onwards, so SR_Color must keep blue, green, red, alpha adjacent in
    // that order.
    _mm_storeu_ps(&out.blue, _mm_mul_ps(blended, _mm_setr_ps(1.0f, 1.0f, 1.0f, srDetail::kByteToUnit)));
    return out;
#else
    float channel[4];
    for (int i = 0; i < 4; ++i)
        channel[i] = bilinearBlend(t, p00[i], p10[i], p01[i], p11[i]);
    return {channel[0], channel[1], channel[2], channel[3] * srDetail::kByteToUnit};
#endif
}

void SR_TextureFiltered::SampleSpan(const float* u, const float* v, std::int32_t count, SR_Color* out) {
    if (!EnsureCopy()) {
        std::fill_n(out, count, SR_Color::Opaque(255.0f, 0.0f, 0.0f));
        return;
    }
    for (std::int32_t i = 0; i < count; ++i) out[i] = CopySample(u[i], v[i]);
}

bool SR_TextureFiltered::SampleTiledRow(const srDetail::TexelStep& step, std::int32_t count, bool premultiply,
                                 SR_Color* out, srDetail::TexelScratch& scratch) {
    // False means that nothing was written to out, and the caller has to get the row another way.
    if (!IsTiled() || !EnsureCopy()) return false;
    return srDetail::sampleTiledBilinear(CopyRows(), step, count, premultiply, out, scratch);
}

srDetail::TexelRows SR_TextureFiltered::CopyRows() const noexcept {
    return {m_data, m_copyWidth, m_copyHeight, m_bytesPerRow, static_cast<std::int32_t>(kCopyPixelBytes), nullptr, true};
}

std::int64_t SR_TextureFiltered::GetMemorySize() const { return m_copy ? CopyBytes() : 0; }

std::int64_t SR_TextureFiltered::ReleaseMemory() {
    // The base's memory goes too, and the sum is returned because the cache subtracts it from its
    // usage in one step. The pin is dropped before the copy it points into.
    const std::int64_t baseBytes = m_base->ReleaseMemory();
    m_pin.Reset();
    m_data = nullptr;
    if (!m_copy) return baseBytes;
    m_copy.reset();
    return baseBytes + CopyBytes();
}

void SR_TextureFiltered::Unlock() {
    SR_TextureBitMap::Unlock();
    // The copy itself stays and stays counted; the next EnsureCopy only has to pin it again.
    m_pin.Reset();
    m_data = nullptr;
}

void SR_TextureFiltered::SetBitmap(const BM_Bitmap* bitmap) {
    SR_TextureBitMap::SetBitmap(bitmap);
    m_base->SetBitmap(bitmap);
}

bool SR_TextureFiltered::SampleTiledRowStored(const srDetail::TexelStep& step, std::int32_t count, std::uint32_t* out,
                                              srDetail::TexelScratch& scratch) {
    if (!IsTiled() || !EnsureCopy()) return false;
    return srDetail::sampleTiledBilinearStored(CopyRows(), step, count, out, scratch);
}
