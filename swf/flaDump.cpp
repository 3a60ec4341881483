// The SWF output stream.
//
// Bits are gathered in a partial byte from its most significant bit down; a full byte is
// stored at the write position, which is the end of the buffer except while WriteAt patches an
// earlier field. In bit mode a value's n low bits go out most significant first (the order of
// SWF bit fields); in byte mode the value goes out as whole little-endian bytes. Every write
// is reported to the size callback before it is made; padding is reported when a partial byte
// is completed; patches are never reported, so the report adds up to the bytes of the file.
//
// SaveFile leaves the 8-byte header as it is and compresses the rest with zlib when asked and
// when that makes it smaller; the header then reads "CWS", a version of at least 6 (the first
// version that knows compressed files) and the uncompressed total length.
#include "swf/flaDump.h"

#include "platform/PL_FileSpec.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace {
constexpr std::size_t kSwfHeaderBytes = 8;         // signature, version, 32-bit file length
constexpr std::uint8_t kFirstCompressedVersion = 6;

std::uint32_t flaDumpLoadValue(const void* source, int width) {
    switch (width) {
        case 8: { std::uint8_t v; std::memcpy(&v, source, 1); return v; }
        case 16: { std::uint16_t v; std::memcpy(&v, source, 2); return v; }
        default: { std::uint32_t v; std::memcpy(&v, source, 4); return v; }
    }
}

struct flaDumpFileCloser {
    void operator()(std::FILE* file) const { if (file) std::fclose(file); }
};
}  // namespace

flaDump::flaDump(std::int32_t coordinateScale, SizeCallback* callback)
    : m_scale(coordinateScale), m_callback(callback) {}

void flaDump::Report(std::int32_t bits) {
    if (m_callback) m_callback->Report(m_sizeCategory, bits);
}

void flaDump::StoreByte(std::uint8_t byte) {
    if (static_cast<std::size_t>(m_position) == m_buffer.size())
        m_buffer.push_back(byte);
    else
        m_buffer[static_cast<std::size_t>(m_position)] = byte;
    ++m_position;
}

bool flaDump::WriteBits(const void* source, int n, int width, bool bitMode) {
    if (width != 8 && width != 16 && width != 32) width = 32;
    if (n < 0) n = 0;
    if (n > width) n = width;
    Report(n);
    if (!bitMode) Align();
    const int shift = width - n;
    const std::uint64_t shifted =
        (static_cast<std::uint64_t>(flaDumpLoadValue(source, width)) << shift) & ((std::uint64_t{1} << width) - 1);
    for (int i = 0; i < n; ++i) {
        int bitIndex;  // counted from the least significant bit of the shifted value
        if (bitMode)
            bitIndex = width - 1 - i;
        else
            bitIndex = (i / 8) * 8 + (7 - i % 8);
        if ((shifted >> bitIndex) & 1u)
            m_partialByte = static_cast<std::uint8_t>(m_partialByte | (1u << (7 - m_bitCount)));
        if (++m_bitCount == 8) {
            StoreByte(m_partialByte);
            m_partialByte = 0;
            m_bitCount = 0;
        }
    }
    return true;
}

void flaDump::WriteBit(int value) {
    const std::uint8_t bit = value == 1 ? 1 : 0;
    WriteBits(&bit, 1, 8, true);
}

void flaDump::WriteString(const char* text) {
    if (text)
        for (const char* c = text; *c; ++c) WriteU8(static_cast<std::uint8_t>(*c));
    WriteU8(0);
}

void flaDump::WriteBytes(const void* bytes, std::int32_t length) {
    if (!bytes || length <= 0) return;
    Align();
    const std::size_t end = static_cast<std::size_t>(m_position) + static_cast<std::size_t>(length);
    if (m_buffer.size() < end) m_buffer.resize(end);
    std::memcpy(m_buffer.data() + m_position, bytes, static_cast<std::size_t>(length));
    m_position += length;
    Report(length * 8);
}

void flaDump::Align() {
    if (m_bitCount == 0) return;
    Report(8 - m_bitCount);
    StoreByte(m_partialByte);
    m_partialByte = 0;
    m_bitCount = 0;
}

void flaDump::WriteTagHeader(int code, std::int32_t length) {
    if (length < 0 || length > kMaxShortTagLength) {
        WriteLongTagHeader(code, length);
        return;
    }
    WriteU16(static_cast<std::uint16_t>(code * 64 + length));
}

void flaDump::WriteLongTagHeader(int code, std::int32_t length) {
    WriteU16(static_cast<std::uint16_t>(code * 64 + 63));
    WriteU32(static_cast<std::uint32_t>(length));
}

int flaDump::SignedWidth(std::int64_t maxMagnitude) {
    if (maxMagnitude < 0) maxMagnitude = -maxMagnitude;
    int bits = 0;
    for (std::uint64_t m = static_cast<std::uint64_t>(maxMagnitude); m != 0; m >>= 1) ++bits;
    return (bits == 0 ? 1 : bits) + 1;
}

void flaDump::WriteRect(std::int32_t xMin, std::int32_t xMax, std::int32_t yMin, std::int32_t yMax) {
    std::int64_t largest = 0;
    for (std::int64_t v : {std::int64_t{xMin}, std::int64_t{xMax}, std::int64_t{yMin}, std::int64_t{yMax}})
        largest = std::max(largest, v < 0 ? -v : v);
    const int width = std::min(SignedWidth(largest), 31);  // a 5-bit width field
    WriteUnsignedBits(static_cast<std::uint32_t>(width), 5);
    for (std::int32_t v : {xMin, xMax, yMin, yMax}) WriteSignedBits(v, width);
}

void flaDump::WriteAt(std::int32_t position, const void* source, int width, int n, bool bitMode) {
    if (bitMode) {
        std::fputs("Error: Can't fix a not align byte\n", stdout);
        return;
    }
    if (position < 0 || static_cast<std::size_t>(position) + static_cast<std::size_t>(width / 8) > m_buffer.size())
        return;
    // A pending partial byte belongs to the end of the buffer, not to the patched field.
    const std::int32_t savedPosition = m_position;
    SizeCallback* savedCallback = m_callback;
    const std::uint8_t savedPartialByte = m_partialByte;
    const std::int32_t savedBitCount = m_bitCount;
    m_position = position;
    m_callback = nullptr;
    m_partialByte = 0;
    m_bitCount = 0;
    WriteBits(source, n, width, false);
    m_position = savedPosition;
    m_callback = savedCallback;
    m_partialByte = savedPartialByte;
    m_bitCount = savedBitCount;
}

bool flaDump::SaveFile(const PL_FileSpec& path, bool* compress) {
    const std::string narrowPath = path.ToNarrowString();
    std::unique_ptr<std::FILE, flaDumpFileCloser> file(std::fopen(narrowPath.c_str(), "wb"));
    if (!file) {
        std::printf("Cannot open file for write: %s\n", narrowPath.c_str());
        return false;
    }
    m_partialByte = 0;
    m_bitCount = 0;
    m_position = 0;

    bool wrote = false;
    bool written = true;
    if (compress && *compress && m_buffer.size() > kSwfHeaderBytes &&
        m_buffer.size() - kSwfHeaderBytes <= std::numeric_limits<uLong>::max()) {
        const uLong bodyLength = static_cast<uLong>(m_buffer.size() - kSwfHeaderBytes);
        std::vector<std::uint8_t> output(kSwfHeaderBytes + compressBound(bodyLength));
        uLongf compressedLength = static_cast<uLongf>(output.size() - kSwfHeaderBytes);
        if (::compress(output.data() + kSwfHeaderBytes, &compressedLength, m_buffer.data() + kSwfHeaderBytes,
                       bodyLength) == Z_OK &&
            compressedLength < bodyLength) {
            output[0] = 'C';
            output[1] = 'W';
            output[2] = 'S';
            output[3] = std::max(kFirstCompressedVersion, m_buffer[3]);
            std::memcpy(output.data() + 4, m_buffer.data() + 4, 4);
            const std::size_t total = kSwfHeaderBytes + compressedLength;
            written = std::fwrite(output.data(), 1, total, file.get()) == total;
            wrote = true;
        }
    }
    if (!wrote) {
        written = m_buffer.empty() || std::fwrite(m_buffer.data(), 1, m_buffer.size(), file.get()) == m_buffer.size();
        if (compress) *compress = false;
    }
    std::FILE* raw = file.release();
    return std::fclose(raw) == 0 && written;
}
