#include "bitmap/BM_RleRowCodec.h"

#include <algorithm>
#include <cstring>

namespace {
// A length byte at or above this adds (byte - kChunkBase) chunks of kChunk.
constexpr std::uint32_t kChunkBase = 240;
constexpr std::uint32_t kChunk = 240;
constexpr std::uint32_t kMaxChunksPerByte = 15;  // byte 255

// Appends the bytes of one run: its length and, for a literal run, the bytes themselves.
void writeRun(const std::uint8_t* start, std::uint32_t count, bool literal, std::vector<std::uint8_t>& out) {
    BM_EncodeRleLength(count, out);
    if (literal) out.insert(out.end(), start, start + count);
}
}  // namespace

void BM_EncodeRleLength(std::uint32_t length, std::vector<std::uint8_t>& out) {
    while (length >= kChunk) {
        const std::uint32_t chunks = std::min(length / kChunk, kMaxChunksPerByte);
        out.push_back(static_cast<std::uint8_t>(kChunkBase + chunks));
        length -= chunks * kChunk;
    }
    out.push_back(static_cast<std::uint8_t>(length));
}

void BM_EncodeRleRow(std::span<const std::uint8_t> row, std::vector<std::uint8_t>& out) {
    if (row.empty()) return;
    bool literal = false;  // the encoding starts with a zero run
    const std::uint8_t* start = row.data();
    std::uint32_t count = 0;
    for (const std::uint8_t& byte : row) {
        if ((byte != 0) == literal) {
            ++count;
            continue;
        }
        writeRun(start, count, literal, out);
        literal = !literal;
        start = &byte;
        count = 1;
    }
    writeRun(start, count, literal, out);
}

std::optional<std::size_t> BM_DecodeRleRow(std::span<std::uint8_t> row, std::span<const std::uint8_t> encoded) {
    const std::size_t rowLength = row.size();
    std::size_t total = 0;
    std::size_t at = 0;
    bool literal = false;
    while (total < rowLength) {
        // One length: chunk bytes, then the byte below kChunkBase that ends it.
        std::size_t length = 0;
        for (;;) {
            if (at >= encoded.size()) return std::nullopt;
            const std::uint8_t byte = encoded[at++];
            if (byte < kChunkBase) {
                length += byte;
                break;
            }
            length += static_cast<std::size_t>(byte - kChunkBase) * kChunk;
            if (length > rowLength) return std::nullopt;  // already past the row
        }
        if (length > rowLength - total) return std::nullopt;
        if (literal) {
            if (length > encoded.size() - at) return std::nullopt;
            std::memcpy(row.data() + total, encoded.data() + at, length);
            at += length;
        } else {
            std::memset(row.data() + total, 0, length);
        }
        total += length;
        literal = !literal;
    }
    return at;
}
