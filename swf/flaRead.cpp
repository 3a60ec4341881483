// The SWF input stream.
//
// A compressed file ("CWS") holds the 8-byte header, whose bytes 4..7 state the uncompressed
// total length L, followed by the zlib stream of the rest. It is turned into the uncompressed
// form ("FWS", the same version and length) in a buffer that grows as the data inflates, up to
// L bytes; a stated length below the header or above kMaxInflatedLength, or a stream that does
// not inflate to exactly L − 8 bytes, throws dekompressError. One writer states one byte more than it writes: a complete stream
// (its checksum good) exactly that one byte short is kept as it inflated. Only the first byte
// is tested here: the movie reader's header check refuses anything that then does not begin
// with "FWS".
//
// Every primitive read checks the bytes it needs against the data length first and throws
// readError instead of reading past it. Bit reads keep the unread low bits of the current byte;
// byte reads drop them.
#include "swf/flaRead.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <istream>
#include <limits>

const char* flaRead::dekompressError::what() const noexcept { return "SWF data does not inflate to its length"; }
const char* flaRead::readError::what() const noexcept { return "SWF data ends before its content"; }

flaRead::flaRead(std::istream& stream) {
    stream.seekg(0, std::ios::end);
    const std::streamoff size = stream.tellg();
    if (!stream || size < 0 || size > std::numeric_limits<std::int32_t>::max()) throw readError();
    stream.seekg(0, std::ios::beg);
    m_data.resize(static_cast<std::size_t>(size));
    if (size > 0 && !stream.read(reinterpret_cast<char*>(m_data.data()), size)) throw readError();
    m_dataLength = static_cast<std::int32_t>(size);
    Decompress();
}

flaRead::flaRead(std::int32_t length, const std::uint8_t* bytes) {
    if (length < 0) length = 0;
    m_dataLength = length;
    if (!bytes) {
        m_data.assign(static_cast<std::size_t>(length), 0);
        return;
    }
    m_data.assign(bytes, bytes + length);
    Decompress();
}

void flaRead::Decompress() {
    if (m_dataLength <= kHeaderBytes || m_data[0] != 'C') return;
    std::uint32_t stated = 0;
    for (int i = 0; i < 4; ++i) stated |= static_cast<std::uint32_t>(m_data[4 + i]) << (8 * i);
    if (stated < static_cast<std::uint32_t>(kHeaderBytes) || stated > kMaxInflatedLength) throw dekompressError();
    const std::size_t expected = stated - kHeaderBytes;
    // The output grows as the stream inflates, never past the stated length: a file that only
    // states a large length costs no more than it holds.
    std::vector<std::uint8_t> inflated(kHeaderBytes + std::min<std::size_t>(expected, kInflateChunk));
    inflated[0] = 'F';
    inflated[1] = 'W';
    inflated[2] = 'S';
    std::memcpy(inflated.data() + 3, m_data.data() + 3, 5);
    z_stream stream{};
    if (::inflateInit(&stream) != Z_OK) throw dekompressError();
    stream.next_in = m_data.data() + kHeaderBytes;
    stream.avail_in = static_cast<uInt>(m_dataLength - kHeaderBytes);
    std::size_t produced = 0;
    int result = Z_OK;
    while (result == Z_OK) {
        if (produced == inflated.size() - kHeaderBytes) {
            if (produced == expected) break;  // full: a stream that goes on is longer than stated
            inflated.resize(kHeaderBytes + std::min(expected, std::max<std::size_t>(produced * 2, kInflateChunk)));
        }
        stream.next_out = inflated.data() + kHeaderBytes + produced;
        stream.avail_out = static_cast<uInt>(inflated.size() - kHeaderBytes - produced);
        const uInt room = stream.avail_out;
        result = ::inflate(&stream, Z_NO_FLUSH);
        produced += room - stream.avail_out;
        if (result == Z_BUF_ERROR && stream.avail_in != 0 && stream.avail_out == 0) result = Z_OK;
    }
    ::inflateEnd(&stream);
    if (result != Z_STREAM_END || (produced != expected && produced + kStatedLengthSlack != expected))
        throw dekompressError();
    inflated.resize(kHeaderBytes + produced);
    m_data = std::move(inflated);
    m_dataLength = static_cast<std::int32_t>(m_data.size());
}

void flaRead::Need(std::int64_t count) const {
    if (count < 0 || m_position < 0 || static_cast<std::int64_t>(m_position) + count > m_dataLength) throw readError();
}

void flaRead::SetPosition(std::int32_t position) {
    if (position < 0 || position > m_dataLength) throw readError();
    m_position = position;
    m_bitsLeft = 0;
}

void flaRead::ReadHeader(std::uint8_t header[kHeaderBytes]) {
    ReadBytes(header, kHeaderBytes);
    m_version = header[3];
}

std::uint8_t flaRead::ReadU8() {
    Need(1);
    m_bitsLeft = 0;
    return m_data[static_cast<std::size_t>(m_position++)];
}

std::uint16_t flaRead::ReadU16() {
    Need(2);
    m_bitsLeft = 0;
    const std::uint8_t* p = m_data.data() + m_position;
    m_position += 2;
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t flaRead::ReadU32() {
    Need(4);
    m_bitsLeft = 0;
    const std::uint8_t* p = m_data.data() + m_position;
    m_position += 4;
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::string flaRead::ReadString() {
    Need(1);  // at least the NUL
    m_bitsLeft = 0;
    const std::uint8_t* begin = m_data.data() + m_position;
    const void* nul = std::memchr(begin, 0, static_cast<std::size_t>(m_dataLength - m_position));
    if (!nul) throw readError();
    const auto length = static_cast<const std::uint8_t*>(nul) - begin;
    std::string text(reinterpret_cast<const char*>(begin), static_cast<std::size_t>(length));
    m_position += static_cast<std::int32_t>(length) + 1;
    return text;
}

void flaRead::ReadBytes(void* target, std::int32_t count) {
    Need(count);
    m_bitsLeft = 0;
    if (count > 0) std::memcpy(target, m_data.data() + m_position, static_cast<std::size_t>(count));
    m_position += count;
}

std::int32_t flaRead::GetRestOfTagLength() const noexcept {
    return m_tagEnd > m_position ? m_tagEnd - m_position : 0;
}

std::int32_t flaRead::ReadRestOfTag(void* target) {
    const std::int32_t count = GetRestOfTagLength();
    ReadBytes(target, count);
    if (m_tagEnd >= 0 && m_tagEnd <= m_dataLength) m_position = std::max(m_position, m_tagEnd);
    return count;
}

void flaRead::ReadColor(std::uint8_t rgba[4], bool withAlpha) {
    rgba[0] = ReadU8();
    rgba[1] = ReadU8();
    rgba[2] = ReadU8();
    rgba[3] = withAlpha ? ReadU8() : 255;
}

std::uint32_t flaRead::ReadBits(int n) {
    if (n < 0 || n > 32) throw readError();
    std::uint32_t value = 0;
    for (int i = 0; i < n; ++i) {
        if (m_bitsLeft == 0) {
            Need(1);
            m_bitBuffer = m_data[static_cast<std::size_t>(m_position++)];
            m_bitsLeft = 8;
        }
        --m_bitsLeft;
        value = (value << 1) | ((static_cast<std::uint32_t>(m_bitBuffer) >> m_bitsLeft) & 1u);
    }
    m_bitBuffer &= (1 << m_bitsLeft) - 1;
    return value;
}

std::int32_t flaRead::ReadSignedBits(int n) {
    const std::uint32_t raw = ReadBits(n);
    if (n == 0 || n == 32) return static_cast<std::int32_t>(raw);
    const std::uint32_t sign = 1u << (n - 1);
    return static_cast<std::int32_t>((raw ^ sign) - sign);
}

flaRead::Rect flaRead::ReadRect() {
    StartBits();
    const int width = static_cast<int>(ReadBits(5));
    Rect rect;
    rect.xMin = ReadSignedBits(width);
    rect.xMax = ReadSignedBits(width);
    rect.yMin = ReadSignedBits(width);
    rect.yMax = ReadSignedBits(width);
    return rect;
}

int flaRead::ReadTagHeader() {
    m_bitsLeft = 0;
    const std::int32_t start = m_position;
    const std::uint16_t header = ReadU16();
    std::int64_t length = header & 0x3F;
    if (length == kLongTagLength) length = ReadU32();
    const std::int64_t end = static_cast<std::int64_t>(m_position) + length;
    if (end > m_dataLength) throw readError();
    m_tagStart = start;
    m_tagLength = static_cast<std::int32_t>(length);
    m_tagEnd = static_cast<std::int32_t>(end);
    return header >> 6;
}
