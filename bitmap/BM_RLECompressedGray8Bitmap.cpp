// Run-length grey bitmap: encoding a grey map row by row, finding the rows of encoded data
// handed in, and decoding back into a grey map.
//
// Rows are encoded at the map's own row length (its bytesPerRow), padding included, so the
// records a map may carry after its rows are never taken for pixels. Encoded data from
// outside is checked before it is used: every row must decode to exactly bytesPerRow bytes
// inside the encoded data, so a damaged row is refused rather than written past its end.
#include "bitmap/BM_RLECompressedGray8Bitmap.h"
#include "bitmap/BM_RleRowCodec.h"

#include "bitmap/detail/convertPixels.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {
using BufferPin = UT_CacheablePtrRef<BM_CacheableBitmapBuffer>;

// The width rounded up to a multiple of the row alignment.
std::int32_t alignedRowBytes(std::int32_t width) {
    // The sum is taken in 64 bits because a width near INT32_MAX would overflow: 5 gives 8, while
    // 2147483647 rounds to 2147483648 and is clamped back to 2147483647.
    constexpr std::int64_t kAlign = BM_RLECompressedGray8Bitmap::kRowAlignment;
    const std::int64_t rounded = (std::int64_t{width} + kAlign - 1) / kAlign * kAlign;
    return static_cast<std::int32_t>(std::min<std::int64_t>(rounded, std::numeric_limits<std::int32_t>::max()));
}
}  // namespace

BM_RLECompressedGray8Bitmap::BM_RLECompressedGray8Bitmap() : BM_Bitmap(true, false) {}

BM_RLECompressedGray8Bitmap::BM_RLECompressedGray8Bitmap(std::uint8_t* data, std::int32_t size, std::int32_t width,
                                                         std::int32_t height, bool owns)
    : BM_RLECompressedGray8Bitmap(data, size, width, height, alignedRowBytes(std::max(width, 0)), owns) {}

BM_RLECompressedGray8Bitmap::BM_RLECompressedGray8Bitmap(std::uint8_t* data, std::int32_t size, std::int32_t width,
                                                         std::int32_t height, std::int32_t bytesPerRow, bool owns)
    : BM_Bitmap(data, std::max(size, 0), owns, owns, false) {
    // ScanRows reads the dimensions and the row length, so both are set before it runs.
    SetDimensions(width, height);
    m_bytesPerRow = bytesPerRow;
    // The base class was given a negative size as 0, so the argument itself is tested here;
    // otherwise an image without rows would pass the scan.
    if (size < 0 || !ScanRows()) {
        Reset();
        m_valid = false;
    }
}

BM_RLECompressedGray8Bitmap::BM_RLECompressedGray8Bitmap(const BM_PixelMap<BM_PixelGray8>& map)
    : BM_Bitmap(true, false) {
    m_valid = Encode(map);
}

// Decodes each row into a scratch buffer just to learn how many encoded bytes it uses; the next
// row starts right after. Rows using 5, 2 and 7 bytes get offsets 0, 5 and 7, and the pixel data
// size becomes 14; bytes beyond that are records.
bool BM_RLECompressedGray8Bitmap::ScanRows() {
    const std::int32_t width = GetWidth();
    const std::int32_t height = GetHeight();
    // Together these tests also keep the row length from being negative, which the unsigned
    // scratch size below relies on.
    if (width < 0 || height < 0 || m_bytesPerRow < width) return false;
    BufferPin pin;
    if (!LockPixels(pin)) return false;
    const std::uint8_t* data = ConstData();
    const auto usable = static_cast<std::size_t>(UsableDataSize());

    std::vector<std::uint32_t> offsets(static_cast<std::size_t>(height));
    std::vector<std::uint8_t> scratch(static_cast<std::size_t>(m_bytesPerRow));
    std::size_t at = 0;
    for (std::uint32_t& offset : offsets) {
        offset = static_cast<std::uint32_t>(at);
        // Rows of zero bytes have no encoding: their offsets stay 0 and no data pointer is needed.
        if (m_bytesPerRow == 0) continue;
        if (!data) return false;
        const std::optional<std::size_t> used = BM_DecodeRleRow(scratch, {data + at, usable - at});
        if (!used) return false;
        at += *used;
    }
    // The members change only once every row has decoded, so a failed scan leaves them as they
    // were.
    m_rowOffsets = std::move(offsets);
    SetPixelDataSize(static_cast<std::int32_t>(at));
    return true;
}

std::unique_ptr<BM_Bitmap> BM_RLECompressedGray8Bitmap::Clone() const {
    BufferPin pin;
    if (!LockPixels(pin)) return nullptr;
    // Covers the records as well as the encoded rows.
    const std::int32_t size = UsableDataSize();
    std::unique_ptr<std::uint8_t[]> copy;
    if (size > 0) {
        copy = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(size));
        std::memcpy(copy.get(), ConstData(), static_cast<std::size_t>(size));
    }
    // The constructor scans the copied bytes again, which rebuilds the row offsets and the pixel
    // data size; the final true hands it the released block.
    return std::make_unique<BM_RLECompressedGray8Bitmap>(copy.release(), size, GetWidth(), GetHeight(),
                                                         m_bytesPerRow, true);
}

// Leaves m_valid alone: the wrapping constructor sets it to false afterwards, Encode to true.
void BM_RLECompressedGray8Bitmap::Reset() {
    // The holder forgets its object and cache entries; it owns the next one and may cache it.
    GetBuffer().SetObject(nullptr, 0, true, false);
    InstallBuffer(nullptr, 0, 0, 0, true, false);
    SetPixelDataSize(0);
    m_bytesPerRow = 0;
    m_rowOffsets.clear();
}

bool BM_RLECompressedGray8Bitmap::Encode(const BM_PixelMap<BM_PixelGray8>& map) {
    const std::int32_t width = map.GetWidth();
    const std::int32_t height = map.GetHeight();
    if (width < 0 || height < 0) return false;
    const std::int32_t bytesPerRow = height == 0 ? 0 : map.GetBytesPerRow();

    std::vector<std::uint8_t> encoded;
    std::vector<std::uint32_t> offsets(static_cast<std::size_t>(height));
    if (width > 0 && height > 0) {
        BufferPin pin;
        if (!map.LockPixels(pin)) return false;
        const BM_CacheableBitmapBuffer* buffer = pin.GetConst();
        // A missing buffer gives null rows, and the check below tests that first, so the size is
        // read only from a buffer that exists.
        const std::uint8_t* rows = buffer ? buffer->GetData() : nullptr;
        // Whole rows, padding included, must lie in the map's memory.
        if (!rows || bytesPerRow < width ||
            !bitmap_detail::rowsFit(bytesPerRow, height, bytesPerRow, buffer->GetDataSize()))
            return false;
        for (std::int32_t y = 0; y < height; ++y) {
            offsets[static_cast<std::size_t>(y)] = static_cast<std::uint32_t>(encoded.size());
            const std::uint8_t* row = rows + static_cast<std::ptrdiff_t>(y) * bytesPerRow;
            BM_EncodeRleRow({row, static_cast<std::size_t>(bytesPerRow)}, encoded);
            // Checked after each row, so every offset stored above fits its 32 bits and the final
            // size fits a signed one.
            if (encoded.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return false;
        }
    }

    const auto size = static_cast<std::int32_t>(encoded.size());
    // The block is allocated and filled before Reset, so running out of memory throws while the
    // old content still stands.
    std::unique_ptr<std::uint8_t[]> block;
    if (size > 0) {
        block = std::make_unique_for_overwrite<std::uint8_t[]>(encoded.size());
        std::memcpy(block.get(), encoded.data(), encoded.size());
    }
    // Reset clears the row length and the offsets, so the new values must be stored after it.
    Reset();
    m_bytesPerRow = bytesPerRow;
    m_rowOffsets = std::move(offsets);
    InstallBuffer(block.release(), size, width, height, true, false);
    // All the bytes are encoded rows, so no records follow them.
    SetPixelDataSize(size);
    m_valid = true;
    return true;
}

bool BM_RLECompressedGray8Bitmap::DecodeInto(BM_PixelMap<BM_PixelGray8>& map) const {
    const std::int32_t width = GetWidth();
    const std::int32_t height = GetHeight();
    BufferPin pin;
    if (!LockPixels(pin)) return false;

    // Decoded aside first: a damaged row leaves the map as it was.
    std::vector<std::uint8_t> image;
    if (width > 0 && height > 0) {
        // The second test ensures that copying width bytes out of a decoded row stays inside the
        // scratch buffer.
        if (m_rowOffsets.size() != static_cast<std::size_t>(height) || m_bytesPerRow < width) return false;
        const std::uint8_t* data = ConstData();
        // Decoding ends where the encoded rows end, so record bytes are not read as runs.
        const auto end = static_cast<std::size_t>(std::clamp(GetPixelDataSize(), 0, UsableDataSize()));
        if (!data) return false;
        image.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        std::vector<std::uint8_t> scratch(static_cast<std::size_t>(m_bytesPerRow));
        for (std::int32_t y = 0; y < height; ++y) {
            const std::size_t offset = m_rowOffsets[static_cast<std::size_t>(y)];
            // The offset is compared first because end - offset is unsigned and would wrap around
            // if the offset were larger.
            if (offset > end || !BM_DecodeRleRow(scratch, {data + offset, end - offset})) return false;
            // Drops the padding: with width 5 and row length 8, eight bytes are decoded and five
            // kept, so image rows lie 5 bytes apart.
            std::memcpy(image.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width), scratch.data(),
                        static_cast<std::size_t>(width));
        }
    }

    // Resize replaces the map's whole buffer, so it has to come before the records are appended.
    map.Resize(width, height);
    // The records are read from this bitmap's own buffer, which the first pin still holds in
    // memory.
    const BM_BitmapRecord* endOfRecords = EndOfRecords();
    for (const BM_BitmapRecord* record = FirstRecord(); record != endOfRecords; record = NextRecord(record))
        map.AppendRecord(record);
    // An image of zero width or height has still passed on its size and records.
    if (image.empty()) return true;

    BufferPin mapPin;
    if (!map.LockPixels(mapPin)) return false;
    BM_CacheableBitmapBuffer* buffer = mapPin.Get();
    if (!buffer || !buffer->GetData()) return false;
    // Source and target rows differ in spacing: at width 5, row 1 moves from image offset 5 to map
    // offset 8 when the map's rows are 8 bytes long.
    for (std::int32_t y = 0; y < height; ++y)
        std::memcpy(buffer->GetData() + static_cast<std::ptrdiff_t>(y) * map.GetBytesPerRow(),
                    image.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                    static_cast<std::size_t>(width));
    return true;
}
