#pragma once
#include <cstdint>
#include <exception>
#include <iosfwd>
#include <string>
#include <vector>

// The input stream of the SWF readers: a whole SWF file in memory, a compressed (CWS) file
// turned into an uncompressed one (FWS) when the stream is built, and the primitive readers
// of the format (little-endian values, bit fields most significant bit first). Every read is
// bounded by the data: reading past it throws flaRead::readError, so a truncated or lying
// file ends its import as a failure. Owns its data.
class flaRead {
public:
    // Compressed data that does not inflate to its stated length, or states an impossible one.
    class dekompressError : public std::exception {
    public:
        [[nodiscard]] const char* what() const noexcept override;
    };
    // A read past the data, or a tag whose length runs past it.
    class readError : public std::exception {
    public:
        [[nodiscard]] const char* what() const noexcept override;
    };

    struct Rect {
        std::int32_t xMin = 0;
        std::int32_t xMax = 0;
        std::int32_t yMin = 0;
        std::int32_t yMax = 0;
    };

    static constexpr std::int32_t kHeaderBytes = 8;
    // Largest uncompressed length a CWS header may state; larger files are refused before
    // anything is allocated (no movie this program reads or writes comes near it).
    static constexpr std::uint32_t kMaxInflatedLength = 256u * 1024u * 1024u;
    // How many bytes a complete compressed stream may fall short of the stated length.
    static constexpr std::uint32_t kStatedLengthSlack = 1;
    // The inflated data grows from this many bytes, doubling, up to the stated length.
    static constexpr std::size_t kInflateChunk = 64 * 1024;
    static constexpr int kLongTagLength = 63;

    // The whole stream from its start to its end (binary mode), then inflated when compressed.
    explicit flaRead(std::istream& stream);
    // A copy of length bytes, then inflated when compressed; with no bytes, length zero bytes
    // that the caller fills through GetData (nothing is inflated).
    flaRead(std::int32_t length, const std::uint8_t* bytes);
    flaRead(const flaRead&) = delete;
    flaRead& operator=(const flaRead&) = delete;

    // The 8 header bytes (signature, version, file length); keeps the version byte.
    void ReadHeader(std::uint8_t header[kHeaderBytes]);
    [[nodiscard]] std::uint8_t ReadU8();
    [[nodiscard]] std::uint16_t ReadU16();
    [[nodiscard]] std::uint16_t ReadUI16() { return ReadU16(); }
    [[nodiscard]] std::uint32_t ReadU32();
    [[nodiscard]] std::string ReadString();  // up to its NUL, which is skipped
    void ReadBytes(void* target, std::int32_t count);
    // The bytes from the position to the tag end (target holds GetRestOfTagLength bytes);
    // the position moves to the tag end. Gives the number copied.
    std::int32_t ReadRestOfTag(void* target);
    [[nodiscard]] std::int32_t GetRestOfTagLength() const noexcept;
    // Red, green, blue and, when asked, alpha; alpha is 255 when not read.
    void ReadColor(std::uint8_t rgba[4], bool withAlpha);

    // n (0..32) bits, refilling one byte at a time; the signed form sign-extends the field.
    [[nodiscard]] std::uint32_t ReadBits(int n);
    [[nodiscard]] std::int32_t ReadSignedBits(int n);
    void StartBits() noexcept { m_bitsLeft = 0; }  // the next bit read loads the next byte
    [[nodiscard]] Rect ReadRect();

    // Reads the tag header at the position; gives the tag code and sets the tag's length and
    // end. A tag whose body runs past the data, or no room for a header, throws readError.
    [[nodiscard]] int ReadTagHeader();

    [[nodiscard]] std::uint16_t GetVersion() const noexcept { return m_version; }
    [[nodiscard]] std::int32_t GetTagStart() const noexcept { return m_tagStart; }
    [[nodiscard]] std::int32_t GetTagEnd() const noexcept { return m_tagEnd; }
    [[nodiscard]] std::int32_t GetTagLength() const noexcept { return m_tagLength; }
    [[nodiscard]] std::int32_t GetPosition() const noexcept { return m_position; }
    void SetPosition(std::int32_t position);  // within 0..data length, else readError
    [[nodiscard]] std::int32_t GetDataLength() const noexcept { return m_dataLength; }
    [[nodiscard]] const std::uint8_t* GetData() const noexcept { return m_data.data(); }
    [[nodiscard]] std::uint8_t* GetData() noexcept { return m_data.data(); }
    // 1 / (movie width in pixels × 20): turns twips into fractions of the movie width.
    void SetCoordinateScale(float scale) noexcept { m_coordinateScale = scale; }
    [[nodiscard]] float GetCoordinateScale() const noexcept { return m_coordinateScale; }

private:
    void Decompress();
    void Need(std::int64_t count) const;  // throws readError unless count bytes remain

    std::uint16_t m_version = 0;
    std::int32_t m_tagStart = 0;
    std::int32_t m_tagEnd = 0;
    std::int32_t m_tagLength = 0;
    std::int32_t m_position = 0;
    std::int32_t m_bitsLeft = 0;
    std::int32_t m_bitBuffer = 0;
    std::int32_t m_dataLength = 0;
    std::vector<std::uint8_t> m_data;
    float m_coordinateScale = 1.0f;
};
