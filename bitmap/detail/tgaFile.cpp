/*
 * Writes and reads uncompressed true-colour TGA data, with an optional tagged block of bytes
 * stored behind the pixels. Writing goes through one sink in file order: first a picture, then
 * either the bare footer or a developer field, which ends with its own footer. The sink's byte
 * count supplies the offsets stored in the file, so the same sink must receive everything from
 * byte 0 on. Reading goes by offset: the header gives the place of each pixel row, while the
 * developer field is found backwards from the footer through the directory. Failures come back as
 * false or an empty optional.
 */
#include "bitmap/detail/tgaFile.h"

#include "bitmap/detail/byteColourRows.h"
#include "bitmap/detail/visitPixelType.h"

#include <array>
#include <cstring>
#include <sys/types.h>

namespace bitmap_detail {
namespace {

constexpr std::size_t kHeaderSize = 18;
constexpr std::uint8_t kTrueColourType = 2;
constexpr std::uint8_t kAlphaBits = 8;                // descriptor bits 0-3: alpha bits per pixel
constexpr std::uint8_t kTopRowFirstFlag = 0x20;       // descriptor bit 5
constexpr std::uint8_t kRightToLeftFlag = 0x10;       // descriptor bit 4
constexpr std::uint8_t kInterleaveMask = 0xC0;        // descriptor bits 6-7
constexpr std::size_t kFooterSize = 26;
// The final '.' and zero byte belong to the signature and are compared on reading. Its 18 bytes
// after two 4-byte offsets make up the 26-byte footer.
constexpr std::array<char, 18> kSignature = {'T', 'R', 'U', 'E', 'V', 'I', 'S', 'I', 'O',
                                             'N', '-', 'X', 'F', 'I', 'L', 'E', '.', '\0'};
constexpr std::size_t kDirectoryEntrySize = 10;       // tag, offset, size

void put16(std::uint8_t* at, std::uint32_t value) noexcept {
    at[0] = static_cast<std::uint8_t>(value & 0xFF);
    at[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}
// Low half first: 0x12345678 is stored as 78 56 34 12, whatever the byte order of the machine.
void put32(std::uint8_t* at, std::uint32_t value) noexcept {
    put16(at, value & 0xFFFF);
    put16(at + 2, value >> 16);
}
// Returns 32 bits rather than 16 so that get32 can shift the upper half left by 16 without losing
// it.
std::uint32_t get16(const std::uint8_t* at) noexcept { return at[0] | (static_cast<std::uint32_t>(at[1]) << 8); }
std::uint32_t get32(const std::uint8_t* at) noexcept { return get16(at) | (get16(at + 2) << 16); }

bool readAt(std::FILE* file, std::uint64_t offset, void* out, std::size_t count) {
    if (fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
    return std::fread(out, 1, count, file) == count;
}

// put16 keeps just the low 16 bits, so callers must limit the sides first: 65536 would be stored
// as 0. Bytes not set here stay zero, which means no image id, no colour map and an origin of 0,
// 0.
bool writeHeader(ByteSink& sink, std::int32_t width, std::int32_t height, bool alpha) {
    std::array<std::uint8_t, kHeaderSize> header{};
    header[2] = kTrueColourType;
    put16(&header[12], static_cast<std::uint32_t>(width));
    put16(&header[14], static_cast<std::uint32_t>(height));
    header[16] = alpha ? 32 : 24;
    header[17] = alpha ? kAlphaBits : 0;  // rows from the bottom up
    return sink.Write(header.data(), header.size());
}

}  // namespace

bool writeEmptyTgaPicture(ByteSink& sink) { return writeHeader(sink, 0, 0, false); }

bool writeTgaPicture(ByteSink& sink, const BM_UncompressedBitmap& map, const std::uint8_t* data,
                     bool emptyWhenTooLarge) {
    const bool alpha = formatHasAlpha(map.GetFormat());
    const ByteColour colour = alpha ? ByteColour::Bgra32 : ByteColour::Bgr24;
    const bool tooLarge = map.GetWidth() > kTgaMaxSide || map.GetHeight() > kTgaMaxSide;
    if (tooLarge && !emptyWhenTooLarge) return false;
    // The 0 x 0 header still carries the depth of the map's format, and no pixel bytes follow it.
    // Zero or negative sides end here too, before they could be cast to unsigned.
    if (tooLarge || map.GetWidth() <= 0 || map.GetHeight() <= 0) return writeHeader(sink, 0, 0, alpha);
    if (!writeHeader(sink, map.GetWidth(), map.GetHeight(), alpha)) return false;
    const std::size_t rowBytes = static_cast<std::size_t>(map.GetWidth()) * bytesOf(colour);
    // The header leaves the top-row-first flag clear, so the bottom row has to reach the sink
    // first. Rows are written without padding: 3 pixels of 24 bits take exactly 9 bytes.
    return forEachColourRow(map, data, colour, true,
                            [&sink, rowBytes](const std::uint8_t* row, std::int32_t) { return sink.Write(row, rowBytes); });
}

namespace {
bool writeFooter(ByteSink& sink, std::uint32_t directoryOffset) {
    std::array<std::uint8_t, kFooterSize> footer{};
    put32(&footer[0], 0);  // no extension area
    put32(&footer[4], directoryOffset);
    std::memcpy(&footer[8], kSignature.data(), kSignature.size());
    return sink.Write(footer.data(), footer.size());
}
}  // namespace

// Directory offset 0 means no developer area; findTgaDeveloperField returns none for such a file.
bool writeTgaFooter(ByteSink& sink) { return writeFooter(sink, 0); }

bool writeTgaDeveloperField(ByteSink& sink, std::uint16_t tag, std::span<const std::span<const std::uint8_t>> pieces) {
    // Taken before the first piece is written, since the directory needs the field's start. With
    // an 18-byte header and 12 pixel bytes already written, it is 30.
    const std::uint64_t fieldOffset = sink.GetWritten();
    std::uint64_t fieldSize = 0;
    for (const auto& piece : pieces) {
        if (!sink.Write(piece.data(), piece.size())) return false;
        fieldSize += piece.size();
    }
    const std::uint64_t directoryOffset = sink.GetWritten();
    // The field starts at or before the directory, so this check covers fieldOffset as well. It
    // runs after the pieces are written; on false they remain in the sink.
    if (fieldSize > UINT32_MAX || directoryOffset > UINT32_MAX) return false;  // TGA offsets are 32-bit

    // A 2-byte entry count, here 1, followed by one 10-byte entry: tag at 2, offset at 4, size at
    // 8.
    std::array<std::uint8_t, 2 + kDirectoryEntrySize> directory{};
    put16(&directory[0], 1);
    put16(&directory[2], tag);
    put32(&directory[4], static_cast<std::uint32_t>(fieldOffset));
    put32(&directory[8], static_cast<std::uint32_t>(fieldSize));
    return sink.Write(directory.data(), directory.size()) &&
           writeFooter(sink, static_cast<std::uint32_t>(directoryOffset));
}

std::optional<TgaInfo> readTgaInfo(std::FILE* file, std::uint64_t fileSize) {
    std::array<std::uint8_t, kHeaderSize> header{};
    if (fileSize < kHeaderSize || !readAt(file, 0, header.data(), header.size())) return std::nullopt;
    const std::uint8_t idLength = header[0];
    const std::uint8_t descriptor = header[17];
    TgaInfo info;
    info.width = static_cast<std::int32_t>(get16(&header[12]));
    info.height = static_cast<std::int32_t>(get16(&header[14]));
    info.bitsPerPixel = header[16];
    info.topRowFirst = (descriptor & kTopRowFirstFlag) != 0;
    // Pixels start behind the image id, which may be present in files read here: an id of 5 bytes
    // puts them at 23.
    info.pixelOffset = kHeaderSize + idLength;
    if (header[1] != 0 || header[2] != kTrueColourType) return std::nullopt;
    if (info.bitsPerPixel != 24 && info.bitsPerPixel != 32) return std::nullopt;
    if ((descriptor & (kRightToLeftFlag | kInterleaveMask)) != 0) return std::nullopt;
    // Widened to 64 bits before multiplying, because 65535 x 65535 x 4 is about 17 billion and
    // overflows 32 bits.
    const std::uint64_t pixelBytes =
        static_cast<std::uint64_t>(info.width) * static_cast<std::uint64_t>(info.height) * (info.bitsPerPixel / 8);
    if (info.pixelOffset + pixelBytes > fileSize) return std::nullopt;
    return info;
}

bool readTgaRow(std::FILE* file, const TgaInfo& info, std::int32_t y, std::uint8_t* out) {
    if (y < 0 || y >= info.height) return false;
    const std::uint64_t rowBytes = static_cast<std::uint64_t>(info.width) * (info.bitsPerPixel / 8);
    // In a bottom-up file of 100 rows, y = 0 is stored row 99 and y = 99 is stored row 0.
    const std::int32_t stored = info.topRowFirst ? y : info.height - 1 - y;
    return readAt(file, info.pixelOffset + rowBytes * static_cast<std::uint64_t>(stored), out, rowBytes);
}

std::optional<TgaField> findTgaDeveloperField(std::FILE* file, std::uint64_t fileSize, std::uint16_t tag) {
    std::array<std::uint8_t, kFooterSize> footer{};
    if (fileSize < kHeaderSize + kFooterSize || !readAt(file, fileSize - kFooterSize, footer.data(), footer.size()))
        return std::nullopt;
    if (std::memcmp(&footer[8], kSignature.data(), kSignature.size()) != 0) return std::nullopt;
    const std::uint64_t directoryOffset = get32(&footer[4]);
    std::array<std::uint8_t, 2> countBytes{};
    // The count, and below it the whole directory, must end before the footer starts.
    if (directoryOffset == 0 || directoryOffset + 2 > fileSize - kFooterSize ||
        !readAt(file, directoryOffset, countBytes.data(), countBytes.size()))
        return std::nullopt;
    const std::uint32_t count = get16(countBytes.data());
    // With 3 entries the directory takes 2 + 3 * 10 = 32 bytes. Checking this first keeps the loop
    // from reading footer bytes as entries.
    if (directoryOffset + 2 + count * kDirectoryEntrySize > fileSize - kFooterSize) return std::nullopt;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::array<std::uint8_t, kDirectoryEntrySize> entry{};
        if (!readAt(file, directoryOffset + 2 + i * kDirectoryEntrySize, entry.data(), entry.size())) return std::nullopt;
        // The first entry with the tag decides: later duplicates are not looked at, even when that
        // first field reaches past the end of the file and none is returned.
        if (get16(&entry[0]) != tag) continue;
        TgaField field{get32(&entry[2]), get32(&entry[6])};
        if (field.offset + field.size > fileSize) return std::nullopt;
        return field;
    }
    return std::nullopt;
}

}  // namespace bitmap_detail
