#pragma once
#include "swf/flaTagCode.h"

#include <cstdint>
#include <vector>

class PL_FileSpec;

// The output stream of the SWF writers: collects a whole movie in memory (bit fields most
// significant bit first, values little-endian), lets the writers patch lengths afterwards and
// reports the size of every write to an optional size callback. SaveFile writes the buffer to
// a file, compressed (CWS) when that makes it smaller. Owned by its creator; one thread at a time.
class flaDump {
public:
    // Told about every write: the size category set on the stream and the number of bits.
    class SizeCallback {
    public:
        virtual ~SizeCallback() = default;
        virtual void Report(std::int32_t category, std::int32_t bits) = 0;
    };

    // Largest body length of the short tag header (a 6-bit length of 63 means "long form").
    static constexpr std::int32_t kMaxShortTagLength = 62;
    static constexpr std::int32_t kTwipsPerPixel = 20;

    // coordinateScale: the movie width in pixels; model coordinates are fractions of it.
    flaDump(std::int32_t coordinateScale, SizeCallback* callback);

    // The n low bits of the width-bit value at source. Bit mode continues the partial byte,
    // most significant bit first; byte mode aligns first and writes whole little-endian bytes.
    bool WriteBits(const void* source, int n, int width, bool bitMode);
    bool WriteU8(std::uint8_t value) { return WriteBits(&value, 8, 8, false); }
    bool WriteU16(std::uint16_t value) { return WriteBits(&value, 16, 16, false); }
    bool WriteU32(std::uint32_t value) { return WriteBits(&value, 32, 32, false); }
    bool WriteU8(const void* source, int n, bool bitMode) { return WriteBits(source, n, 8, bitMode); }
    bool WriteU16(const void* source, int n, bool bitMode) { return WriteBits(source, n, 16, bitMode); }
    bool WriteU32(const void* source, int n, bool bitMode) { return WriteBits(source, n, 32, bitMode); }
    void WriteBit(int value);
    // A signed (two's-complement) or unsigned field of n bits in bit mode.
    void WriteSignedBits(std::int32_t value, int n) { WriteBits(&value, n, 32, true); }
    void WriteUnsignedBits(std::uint32_t value, int n) { WriteBits(&value, n, 32, true); }
    void WriteString(const char* text);  // the bytes and the terminating NUL
    void WriteBytes(const void* bytes, std::int32_t length);
    void Align();

    // A tag record header: the short form for lengths 0..62, otherwise the long form.
    void WriteTagHeader(int code, std::int32_t length);
    void WriteLongTagHeader(int code, std::int32_t length);
    void WriteTagHeader(flaTagCode code, std::int32_t length) { WriteTagHeader(ToInt(code), length); }
    void WriteLongTagHeader(flaTagCode code, std::int32_t length) { WriteLongTagHeader(ToInt(code), length); }
    // RECT in twips, its field width from the largest magnitude of the four.
    void WriteRect(std::int32_t xMin, std::int32_t xMax, std::int32_t yMin, std::int32_t yMax);

    // Width of a signed field holding every value of magnitude at most maxMagnitude:
    // significant bits of the magnitude (1 for 0) plus the sign bit.
    [[nodiscard]] static int SignedWidth(std::int64_t maxMagnitude);

    [[nodiscard]] std::int32_t GetPosition() const noexcept { return m_position; }
    // Overwrites bytes at an earlier position without telling the size callback; refused
    // (with a message on standard output) in bit mode.
    void WriteAt(std::int32_t position, const void* source, int width, int n, bool bitMode);
    // The point hook of the shape writers: leaves the point and gives the twips factor.
    template <class Point>
    [[nodiscard]] std::int32_t ToTwipsPoint(Point&) const noexcept { return GetTwipsFactor(); }
    [[nodiscard]] std::int32_t GetTwipsFactor() const noexcept { return kTwipsPerPixel * m_scale; }
    [[nodiscard]] std::int32_t GetCoordinateScale() const noexcept { return m_scale; }

    void SetSizeCategory(std::int32_t category) noexcept { m_sizeCategory = category; }
    [[nodiscard]] std::int32_t GetSizeCategory() const noexcept { return m_sizeCategory; }
    [[nodiscard]] const std::vector<std::uint8_t>& GetBuffer() const noexcept { return m_buffer; }

    // Writes the buffer to the file (UTF-8 path). With *compress set and more than 8 bytes the
    // body after the header is compressed when that shrinks it; *compress tells what was done.
    // False when the file cannot be opened (with a message on standard output) or closed.
    [[nodiscard]] bool SaveFile(const PL_FileSpec& path, bool* compress);

private:
    void StoreByte(std::uint8_t byte);
    void Report(std::int32_t bits);

    std::vector<std::uint8_t> m_buffer;
    std::uint8_t m_partialByte = 0;
    std::int32_t m_bitCount = 0;
    std::int32_t m_position = 0;
    std::int32_t m_scale = 0;
    SizeCallback* m_callback = nullptr;  // not owned
    std::int32_t m_sizeCategory = 0;
};
