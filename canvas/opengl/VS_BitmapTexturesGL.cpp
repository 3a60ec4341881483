/*
 * Cuts a bitmap into texture tiles and hands each, with the texture made for it, to a sink. The
 * constructor copies the pixels into one tightly packed buffer in the texture's channel order,
 * with grey levels already mapped. Upload then sends colour bitmaps through UploadWhole and grey
 * ones through UploadSquares, which falls back to UploadWhole when it finds no region record.
 * Whatever is too large for one texture is split by UploadRegion into pieces that carry a border
 * of neighbouring pixels. The source bitmap is read again during a grey upload, so it must outlive
 * this object's use.
 */
#include "canvas/opengl/VS_BitmapTexturesGL.h"

#include "bitmap/BM_PixelMap.h"
#include "bitmap/BM_PixelTypes.h"

#include "platform/UT_SquareRegionReader.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace {

// Channel order of the texture for each source byte: RGB and RGBA as they are, BGR and BGRA
// with the first and third bytes exchanged.
template <class P>
bool readRows(const BM_UncompressedBitmap& bitmap, std::int32_t bytesPerPixel, bool swapRedBlue,
              std::vector<std::uint8_t>& out) {
    // The cast doubles as the format test: a bitmap of another pixel type gives null, and the
    // caller tries the next format.
    const auto* map = dynamic_cast<const BM_PixelMap<P>*>(&bitmap);
    if (map == nullptr) return false;
    const std::int32_t width = map->GetWidth();
    const std::int32_t height = map->GetHeight();
    const std::size_t rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(bytesPerPixel);
    out.assign(rowBytes * static_cast<std::size_t>(height), 0);
    for (std::int32_t y = 0; y < height; ++y) {
        const std::uint8_t* row = map->GetConstPixelAddress(0, y);
        if (row == nullptr) return false;
        std::uint8_t* target = out.data() + rowBytes * static_cast<std::size_t>(y);
        // Rows are fetched one by one and packed without gaps, so padding between the bitmap's
        // rows does not reach the buffer.
        std::memcpy(target, row, rowBytes);
        if (swapRedBlue) {
            // Needs at least three bytes per pixel: B, G, R = 10, 20, 30 becomes 30, 20, 10, and a
            // fourth byte stays in place.
            for (std::size_t i = 0; i < rowBytes; i += static_cast<std::size_t>(bytesPerPixel))
                std::swap(target[i], target[i + 2]);
        }
    }
    return true;
}

// The value of the last record of the key (a 32-bit number after the header), or fallback.
std::int32_t recordValue(const BM_Bitmap& bitmap, std::int32_t key, std::int32_t fallback) {
    std::int32_t value = fallback;
    const BM_BitmapRecord* end = bitmap.EndOfRecords();
    // Runs on after a match, so a later record overrides an earlier one; records too short for the
    // number are passed over.
    for (const BM_BitmapRecord* r = bitmap.FirstRecord(); r != nullptr && r != end; r = bitmap.NextRecord(r)) {
        if (r->key != key || r->size < BM_BitmapRecord::kHeaderSize + static_cast<std::int32_t>(sizeof(value)))
            continue;
        // Copied bytewise because the payload need not be aligned for a 32-bit read.
        std::memcpy(&value, reinterpret_cast<const std::uint8_t*>(r) + BM_BitmapRecord::kHeaderSize, sizeof(value));
    }
    return value;
}

}  // namespace

VS_BitmapTexturesGL::VS_BitmapTexturesGL(const BM_UncompressedBitmap& bitmap, std::int32_t maxSize, Maker maker,
                                         Sink sink)
    : m_max(maxSize), m_bitmap(&bitmap), m_maker(std::move(maker)), m_sink(std::move(sink)) {
    UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
    // The split step is the maximum less 2 and has to stay positive, or the loops that cut up a
    // bitmap would not advance.
    if (m_max < 4 || bitmap.GetWidth() <= 0 || bitmap.GetHeight() <= 0 || !bitmap.LockPixels(pin)) return;
    std::int32_t bytes = 0;
    if (readRows<BM_PixelGray8>(bitmap, 1, false, m_pixels)) {
        bytes = 1;
        m_grey = true;
    } else if (readRows<BM_PixelRgb24>(bitmap, 3, false, m_pixels) ||
               readRows<BM_PixelBgr24>(bitmap, 3, true, m_pixels)) {
        bytes = 3;
    } else if (readRows<BM_PixelRgba32>(bitmap, 4, false, m_pixels) ||
               readRows<BM_PixelBgra32>(bitmap, 4, true, m_pixels)) {
        bytes = 4;
    } else {
        m_pixels.clear();
        return;
    }
    if (m_grey) {
        const std::int32_t low = recordValue(bitmap, kLowLevelKey, 0);
        const std::int32_t high = recordValue(bitmap, kHighLevelKey, 255);
        // With levels 0 and 255 MapLevel returns each value unchanged, so the pass over the pixels
        // is spared.
        if (low != 0 || high != 255) {
            for (std::uint8_t& v : m_pixels) v = MapLevel(v, low, high);
        }
    }
    // Set last, once the pixels are complete; the early returns above leave size and pixel width
    // untouched.
    m_width = bitmap.GetWidth();
    m_height = bitmap.GetHeight();
    m_bytesPerPixel = bytes;
}

std::uint8_t VS_BitmapTexturesGL::MapLevel(std::uint8_t value, std::int32_t low, std::int32_t high) noexcept {
    if (value < low) return 0;
    // This also keeps the divisor below positive. With high <= low the mapping becomes a
    // threshold: values from low upwards give 255, those below it 0.
    if (value >= high || high <= low) return 255;
    // With low 50 and high 150 the value 100 gives (127 + 50 * 255) / 100 = 128.
    const std::int32_t mapped = (127 + (value - low) * 255) / (high - low);
    return static_cast<std::uint8_t>(std::min(mapped, 255));
}

std::int32_t VS_BitmapTexturesGL::TextureSize(std::int32_t n, std::int32_t maxSize) noexcept {
    if (n <= 0) return 0;
    std::int32_t size = 1;
    while (size < n && size < maxSize) size *= 2;
    // 100 gives 128 when the maximum is 1024, but 64 when the maximum is 64; the result can thus
    // be smaller than n, and callers split or clip.
    return std::min(size, maxSize);
}

void VS_BitmapTexturesGL::Upload() {
    if (!IsValid()) return;
    // Region records are looked up for grey bitmaps only; colour ones are always uploaded as a
    // whole.
    if (m_grey)
        UploadSquares(*m_bitmap);
    else
        UploadWhole();
}

// Copies the w x h block at (sx, sy) of the bitmap to the tile's (0, 0), clipped to the tile.
void VS_BitmapTexturesGL::CopyBlock(VS_BitmapTextureTile& tile, std::int32_t sx, std::int32_t sy, std::int32_t w,
                                    std::int32_t h) {
    // Only the tile's size limits the copy. The caller must keep the block inside the bitmap, as
    // the source side is not checked.
    const std::int32_t cw = std::min(w, tile.width);
    const std::int32_t ch = std::min(h, tile.height);
    const auto bpp = static_cast<std::size_t>(m_bytesPerPixel);
    for (std::int32_t y = 0; y < ch; ++y) {
        const std::uint8_t* from =
            m_pixels.data() + (static_cast<std::size_t>(sy + y) * static_cast<std::size_t>(m_width) +
                               static_cast<std::size_t>(sx)) * bpp;
        std::uint8_t* to =
            tile.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(tile.width) * bpp;
        std::memcpy(to, from, static_cast<std::size_t>(cw) * bpp);
    }
    tile.sourceX = sx;
    tile.sourceY = sy;
}

namespace {

// Repeats column (or row) `from` of the tile into `to`, over `count` rows (or columns).
void repeatColumn(VS_BitmapTextureTile& tile, std::int32_t from, std::int32_t to, std::int32_t count) {
    // A block that fills the tile to its edge has no spare column, and there is nothing to repeat.
    if (to >= tile.width || from < 0) return;
    const auto bpp = static_cast<std::size_t>(tile.bytesPerPixel);
    for (std::int32_t y = 0; y < std::min(count, tile.height); ++y)
        std::memcpy(const_cast<std::uint8_t*>(tile.Pixel(to, y)), tile.Pixel(from, y), bpp);
}

void repeatRow(VS_BitmapTextureTile& tile, std::int32_t from, std::int32_t to, std::int32_t count) {
    if (to >= tile.height || from < 0) return;
    const auto bpp = static_cast<std::size_t>(tile.bytesPerPixel);
    std::memcpy(const_cast<std::uint8_t*>(tile.Pixel(0, to)), tile.Pixel(0, from),
                static_cast<std::size_t>(std::min(count, tile.width)) * bpp);
}

}  // namespace

void VS_BitmapTexturesGL::UploadWhole() {
    if (!IsValid()) return;
    const std::int32_t w = m_width;
    const std::int32_t h = m_height;
    if (w > m_max || h > m_max) {
        // Two texels of each tile are left for the border that UploadRegion adds on either side.
        const std::int32_t step = m_max - 2;
        for (std::int32_t x = 0; x < w; x += step) {
            // With a maximum of 64, a width of 100 is cut into columns 0..61 and 62..99.
            for (std::int32_t y = 0; y < h; y += step) UploadRegion(x, y, std::min(step, w - x), std::min(step, h - y));
        }
        return;
    }
    VS_BitmapTextureTile tile;
    tile.width = TextureSize(w, m_max);
    tile.height = TextureSize(h, m_max);
    tile.bytesPerPixel = m_bytesPerPixel;
    tile.pixels.assign(static_cast<std::size_t>(tile.width) * static_cast<std::size_t>(tile.height) *
                           static_cast<std::size_t>(m_bytesPerPixel),
                       0);
    CopyBlock(tile, 0, 0, w, h);
    // The last column and row are repeated once into the unused part, so that filtering at the
    // image's edge blends with the same colour and not with the zero fill.
    if (w < tile.width) repeatColumn(tile, w - 1, w, h);
    if (h < tile.height) repeatRow(tile, h - 1, h, w);
    // One row more than before: this fills the corner texel (w, h) from the row just repeated, so
    // it has to come after repeatRow.
    if (w < tile.width && h < tile.height) repeatColumn(tile, w - 1, w, h + 1);
    tile.tu0 = 0.0f;
    tile.tv0 = 0.0f;
    // The image may fill only part of the tile: a width of 100 in a 128 texel tile ends at
    // 0.78125.
    tile.tu1 = static_cast<float>(w) / static_cast<float>(tile.width);
    tile.tv1 = static_cast<float>(h) / static_cast<float>(tile.height);
    tile.x0 = 0.0f;
    tile.y0 = 0.0f;
    tile.x1 = 1.0f;
    tile.y1 = 1.0f;
    Emit(tile);
}

void VS_BitmapTexturesGL::UploadRegion(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    if (!IsValid()) return;
    // Regions reach past the bitmap only through damaged records: keep them inside.
    x = std::clamp(x, 0, m_width);
    y = std::clamp(y, 0, m_height);
    // A start beyond the bitmap was clamped to its edge, which leaves a size of 0 here and ends
    // the call below.
    w = std::min(w, m_width - x);
    h = std::min(h, m_height - y);
    if (w <= 0 || h <= 0) return;
    if (w > m_max || h > m_max) {
        const std::int32_t step = m_max - 2;
        // The pieces are at most step wide and high, so the recursion goes one level deep. They
        // keep bitmap coordinates and so find their true neighbours for the border.
        for (std::int32_t tx = 0; tx < w; tx += step) {
            for (std::int32_t ty = 0; ty < h; ty += step)
                UploadRegion(x + tx, y + ty, std::min(step, w - tx), std::min(step, h - ty));
        }
        return;
    }
    // A border texel is taken from the bitmap wherever a neighbour exists. At the bitmap's own
    // edge there is none: left and top go without, right and bottom are repeated below.
    const std::int32_t left = x > 0 ? 1 : 0;
    const std::int32_t top = y > 0 ? 1 : 0;
    const bool rightEdge = x + w == m_width;
    const bool bottomEdge = y + h == m_height;
    const std::int32_t blockWidth = w + left + (rightEdge ? 0 : 1);
    const std::int32_t blockHeight = h + top + (bottomEdge ? 0 : 1);
    VS_BitmapTextureTile tile;
    tile.width = TextureSize(w + 2, m_max);
    tile.height = TextureSize(h + 2, m_max);
    tile.bytesPerPixel = m_bytesPerPixel;
    tile.pixels.assign(static_cast<std::size_t>(tile.width) * static_cast<std::size_t>(tile.height) *
                           static_cast<std::size_t>(m_bytesPerPixel),
                       0);
    // The block starts one pixel early where there is a left or top border, so the region itself
    // begins at (left, top) in the tile.
    CopyBlock(tile, x - left, y - top, blockWidth, blockHeight);
    const std::int32_t rows = std::min(blockHeight, tile.height);
    if (rightEdge) repeatColumn(tile, blockWidth - 1, blockWidth, rows);
    if (bottomEdge) repeatRow(tile, blockHeight - 1, blockHeight, std::min(blockWidth, tile.width));
    // The corner comes last, since it copies from the row that repeatRow has just filled.
    if (rightEdge && bottomEdge) repeatColumn(tile, blockWidth - 1, blockWidth, rows + 1);
    const auto tw = static_cast<float>(tile.width);
    const auto th = static_cast<float>(tile.height);
    // The coordinates leave the border out. For columns 62..99 of 100 with a maximum of 64, the
    // block is 39 wide in a 64 texel tile, and tu runs from 1/64 to 39/64.
    tile.tu0 = static_cast<float>(left) / tw;
    tile.tv0 = static_cast<float>(top) / th;
    tile.tu1 = static_cast<float>(left + w) / tw;
    tile.tv1 = static_cast<float>(top + h) / th;
    const auto bw = static_cast<float>(m_width);
    const auto bh = static_cast<float>(m_height);
    // Placed by the region without its border, as a fraction of the bitmap, so adjoining regions
    // meet exactly: columns 62..99 of 100 cover 0.62 to 1.
    tile.x0 = static_cast<float>(x) / bw;
    tile.y0 = static_cast<float>(y) / bh;
    tile.x1 = static_cast<float>(x + w) / bw;
    tile.y1 = static_cast<float>(y + h) / bh;
    Emit(tile);
}

void VS_BitmapTexturesGL::UploadSquares(const BM_Bitmap& source) {
    if (!IsValid()) return;
    UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
    if (source.LockPixels(pin)) {
        const BM_BitmapRecord* end = source.EndOfRecords();
        for (const BM_BitmapRecord* r = source.FirstRecord(); r != nullptr && r != end; r = source.NextRecord(r)) {
            // The first region record decides and later ones are not read, unlike in recordValue,
            // where the last one counts.
            if (r->key != kSquareRegionKey) continue;
            const auto* payload = reinterpret_cast<const std::uint8_t*>(r) + BM_BitmapRecord::kHeaderSize;
            const auto payloadSize = static_cast<std::size_t>(r->size - BM_BitmapRecord::kHeaderSize);
            UT_SquareRegionReader reader(std::span<const std::uint8_t>(payload, payloadSize));
            for (; !reader.AtEnd(); reader.Advance()) {
                const UT_SquareRegionReader::Square square = reader.GetSquare();
                // Squares that are empty or start outside the bitmap are skipped. The test also
                // makes the narrowing of the start to 32 bits below lossless.
                if (square.side <= 0 || square.first < 0 || square.second < 0 || square.first >= m_width ||
                    square.second >= m_height)
                    continue;
                const auto sx = static_cast<std::int32_t>(square.first);
                const auto sy = static_cast<std::int32_t>(square.second);
                // Limited in 64 bits before it is narrowed; a square that reaches over the right
                // or bottom edge is then cut to what remains there.
                const auto side = std::min<std::int64_t>(square.side, std::max(m_width, m_height));
                UploadRegion(sx, sy, static_cast<std::int32_t>(std::min<std::int64_t>(side, m_width - sx)),
                             static_cast<std::int32_t>(std::min<std::int64_t>(side, m_height - sy)));
            }
            // A record without usable squares therefore uploads nothing; the whole bitmap is sent
            // only when there is no such record or the pixels cannot be locked.
            return;
        }
    }
    UploadWhole();
}

void VS_BitmapTexturesGL::Emit(VS_BitmapTextureTile& tile) {
    // Without a maker, or when it returns no texture, the tile is dropped silently and the sink
    // hears nothing of it.
    VS_CanvasTextureRef texture = m_maker ? m_maker(tile) : VS_CanvasTextureRef();
    if (texture && m_sink) m_sink(tile, texture);
}
