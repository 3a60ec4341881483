// Nearest-pixel sampling and the preparation of the pixel map that the textures read.
//
// Grey levels travel with a bitmap as attached records: key 1 the low level (default 0) and
// key 2 the high level (default 255), each an int32 payload; the last record of a key wins.
// A bitmap whose levels are not 0..255, or one in run-length form, is read through a grey
// copy, and the pixel reader always follows the format of the map actually read.
#include "render/software/SR_TextureUnfiltered.h"

#include "render/software/SR_TextureCache.h"

#include "bitmap/BM_BitmapRecord.h"
#include "bitmap/BM_MaskOperations.h"
#include "bitmap/BM_PixelFormatConversion.h"
#include "bitmap/BM_RLECompressedGray8Bitmap.h"
#include "bitmap/BM_UncompressedBitmap.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr std::int32_t kLowLevelRecord = 1;
constexpr std::int32_t kHighLevelRecord = 2;
constexpr std::int32_t kDefaultLowLevel = 0;
constexpr std::int32_t kDefaultHighLevel = 255;

struct Levels {
    std::int32_t low = kDefaultLowLevel;
    std::int32_t high = kDefaultHighLevel;

    [[nodiscard]] bool IsDefault() const { return low == kDefaultLowLevel && high == kDefaultHighLevel; }
};

[[nodiscard]] Levels readLevels(const BM_Bitmap& bitmap) {
    Levels levels;
    UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
    if (!bitmap.LockPixels(pin, false)) return levels;
    const BM_BitmapRecord* end = bitmap.EndOfRecords();
    for (const BM_BitmapRecord* r = bitmap.FirstRecord(); r && r != end; r = bitmap.NextRecord(r)) {
        // Records follow the pixel bytes wherever they end: read them without alignment.
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(r);
        BM_BitmapRecord header;
        std::memcpy(&header, bytes, sizeof header);
        if (header.size < BM_BitmapRecord::kHeaderSize + static_cast<std::int32_t>(sizeof(std::int32_t))) continue;
        std::int32_t value = 0;
        std::memcpy(&value, bytes + BM_BitmapRecord::kHeaderSize, sizeof value);
        if (header.key == kLowLevelRecord) levels.low = value;
        if (header.key == kHighLevelRecord) levels.high = value;
    }
    return levels;
}

[[nodiscard]] std::uint8_t levelByte(std::int32_t level) {
    return static_cast<std::uint8_t>(level < 0 ? 0 : level > 255 ? 255 : level);
}

}  // namespace

SR_TextureUnfiltered::SR_TextureUnfiltered(SR_TextureCache* cache, const SR_TextureKey& key,
                                           const BM_Bitmap* bitmap, bool tiled)
    : SR_TextureBitMap(cache, key, bitmap, tiled) {
    PreparePixelMap();
}

SR_TextureUnfiltered::~SR_TextureUnfiltered() { DropPin(); }

void SR_TextureUnfiltered::DropPin() {
    m_pin.Reset();
    m_data = nullptr;
}

void SR_TextureUnfiltered::PreparePixelMap() {
    DropPin();
    const std::int64_t released = ReleaseMemory();
    if (SR_TextureCache* cache = GetCache()) cache->AddUsage(-released);
    m_pixelMap = nullptr;
    m_reader = nullptr;
    const BM_Bitmap* source = GetBitmap();
    if (!source) return;
    const Levels levels = readLevels(*source);
    const auto* uncompressed = dynamic_cast<const BM_UncompressedBitmap*>(source);
    const auto* runLength = dynamic_cast<const BM_RLECompressedGray8Bitmap*>(source);
    if (!uncompressed && !runLength) return;
    if (uncompressed && levels.IsDefault()) {
        m_pixelMap = uncompressed;
    } else {
        try {
            // Rebuildable: kept out of the disk cache, the texture cache owns its memory.
            auto copy = std::make_unique<BM_PixelMap<BM_PixelGray8>>(true, true);
            const bool converted = runLength ? runLength->DecodeInto(*copy) : BM_ConvertBitmap(*copy, *source);
            if (!converted) return;
            if (!levels.IsDefault() &&
                !BM_StretchGrayLevels(*copy, levelByte(levels.low), levelByte(levels.high), 0, 255))
                return;
            m_ownedMap = std::move(copy);
        } catch (const std::bad_alloc&) {
            return;
        }
        m_pixelMap = m_ownedMap.get();
        if (SR_TextureCache* cache = GetCache()) cache->AddUsage(m_ownedMap->GetDataSize());
    }
    m_reader = pixelReaderFor(m_pixelMap->GetFormat());
}

const BM_UncompressedBitmap* SR_TextureUnfiltered::GetPixelMap() {
    if (!m_pixelMap) PreparePixelMap();
    return m_pixelMap;
}

namespace {

// The pixel of a map size pixels wide holding t on 0..1.
std::int32_t nearestIndex(float t, std::int32_t size) {
    if (t >= 1.0f) return size - 1;
    if (!(t > 0.0f)) return 0;  // also NaN
    return std::min(static_cast<std::int32_t>(t * static_cast<float>(size)), size - 1);
}

}  // namespace

bool SR_TextureUnfiltered::EnsurePixels() {
    if (m_data) return true;
    if (!GetPixelMap() || !m_reader) return false;
    const BM_UncompressedBitmap& map = *m_pixelMap;
    if (map.GetWidth() <= 0 || map.GetHeight() <= 0) return false;
    if (!map.LockPixels(m_pin)) {
        m_pin.Reset();
        return false;
    }
    const BM_CacheableBitmapBuffer* buffer = m_pin.GetConst();
    const std::uint8_t* data = buffer ? buffer->GetData() : nullptr;
    // Every row must lie inside the memory before any pixel is read.
    const std::int64_t pixelBytes = map.GetBitsPerPixel() / 8;
    const std::int64_t needed = static_cast<std::int64_t>(map.GetHeight() - 1) * map.GetBytesPerRow() +
                                pixelBytes * map.GetWidth();
    if (!data || pixelBytes <= 0 || map.GetBytesPerRow() < pixelBytes * map.GetWidth() ||
        needed > static_cast<std::int64_t>(buffer->GetDataSize())) {
        m_pin.Reset();
        return false;
    }
    m_data = data;
    m_width = map.GetWidth();
    m_height = map.GetHeight();
    m_bytesPerRow = map.GetBytesPerRow();
    m_pixelBytes = static_cast<std::int32_t>(pixelBytes);
    m_bgra = map.GetFormat() == BM_PixelBgra32::kFormat;
    return true;
}

void SR_TextureUnfiltered::Sample(float u, float v, SR_Color& out) {
    if (!EnsurePixels()) {
        out = SR_Color::Opaque(0.0f, 0.0f, 0.0f);
        return;
    }
    ReadPixel(nearestIndex(u, m_width), nearestIndex(v, m_height), out);
}

void SR_TextureUnfiltered::SampleSpan(const float* u, const float* v, std::int32_t count, SR_Color* out) {
    if (!EnsurePixels()) {
        std::fill_n(out, count, SR_Color::Opaque(0.0f, 0.0f, 0.0f));
        return;
    }
    std::int32_t lastX = -1;
    std::int32_t lastY = -1;
    SR_Color color;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t x = nearestIndex(u[i], m_width);
        const std::int32_t y = nearestIndex(v[i], m_height);
        if (x != lastX || y != lastY) {
            ReadPixel(x, y, color);
            lastX = x;
            lastY = y;
        }
        out[i] = color;
    }
}

bool SR_TextureUnfiltered::SampleTiledRow(const srDetail::TexelStep& step, std::int32_t count, bool premultiply,
                                 SR_Color* out, srDetail::TexelScratch& scratch) {
    if (!IsTiled() || !EnsurePixels()) return false;
    return srDetail::sampleTiledNearest(PinnedRows(), step, count, premultiply, out, scratch);
}

std::int64_t SR_TextureUnfiltered::GetMemorySize() const { return m_ownedMap ? m_ownedMap->GetDataSize() : 0; }

std::int64_t SR_TextureUnfiltered::ReleaseMemory() {
    DropPin();
    if (!m_ownedMap) return 0;
    const std::int64_t bytes = m_ownedMap->GetDataSize();
    m_ownedMap.reset();
    m_pixelMap = nullptr;
    return bytes;
}

void SR_TextureUnfiltered::Unlock() {
    SR_TextureBitMap::Unlock();
    DropPin();
}

void SR_TextureUnfiltered::SetBitmap(const BM_Bitmap* bitmap) {
    if (bitmap == GetBitmap()) return;
    // The map read may be the previous bitmap itself: read the new one from scratch.
    SR_TextureBitMap::SetBitmap(bitmap);
    PreparePixelMap();
}

bool SR_TextureUnfiltered::SampleTiledRowStored(const srDetail::TexelStep& step, std::int32_t count, std::uint32_t* out,
                                                srDetail::TexelScratch& scratch) {
    if (!IsTiled() || !EnsurePixels()) return false;
    return srDetail::sampleTiledNearestStored(PinnedRows(), step, count, out, scratch);
}
