#pragma once
#include "platform/UT_String.h"
#include "platform/UT_StringTable.h"

#include <cstdint>
#include <optional>
#include <stdexcept>

class QIODevice;

// The unit of the ".strings" grammar; the text is filled only for strings.
struct UT_StringsToken {
    enum class Kind { None, Equals, Semicolon, String };
    Kind kind = Kind::None;
    UT_String text;
};

// A ".strings" file that cannot be read on: bad encoding, misplaced token, bad comment start.
class UT_StringsFileError : public std::runtime_error {
public:
    UT_StringsFileError(const char* what, int line) : std::runtime_error(what), m_line(line) {}
    [[nodiscard]] int GetLine() const noexcept { return m_line; }

private:
    int m_line;
};

// Reads the tokens of one open ".strings" file (the device is not owned). The encoding is
// taken from the first bytes: FF FE UTF-16 LE, FE FF UTF-16 BE, EF BB BF UTF-8, anything
// else UTF-8 from the first byte. Errors are thrown as UT_StringsFileError, the constructor
// included (EF BB followed by another byte).
class UT_StringsFileReader {
public:
    enum class Encoding { Utf8, Utf16BigEndian, Utf16LittleEndian };

    explicit UT_StringsFileReader(QIODevice& file);

    // The next code unit (a pushed-back one first); false at the end of the input.
    [[nodiscard]] bool ReadChar(char16_t& c);
    // The next token; false at the end of the input.
    [[nodiscard]] bool ReadToken(UT_StringsToken& token);
    // Reads until a unit that is not whitespace, which is pushed back; false at the end.
    bool SkipWhitespace();

    [[nodiscard]] Encoding GetEncoding() const noexcept { return m_encoding; }
    [[nodiscard]] int GetLine() const noexcept { return m_line; }

    // Space and the characters 9 to 13.
    [[nodiscard]] static bool IsWhitespace(char16_t c) noexcept { return c == u' ' || (c >= 9 && c <= 13); }

private:
    [[nodiscard]] bool ReadByte(std::uint8_t& b);
    [[nodiscard]] bool DecodeUnit(char16_t& c);
    [[nodiscard]] bool DecodeUtf8(char16_t& c);
    void PushBack(char16_t c) { m_pushed = c; }
    [[nodiscard]] bool SkipLineComment();
    [[nodiscard]] bool SkipBlockComment();
    void ReadQuoted(UT_String& text);
    void ReadBare(char16_t first, UT_String& text);

    QIODevice& m_file;
    Encoding m_encoding = Encoding::Utf8;
    int m_line = 1;
    char16_t m_previous = 0;
    std::optional<char16_t> m_pushed;        // at most one unit is ever pushed back
    std::optional<char16_t> m_pendingLow;    // second half of a surrogate pair from UTF-8
    std::uint8_t m_pushedBytes[2] = {0, 0};  // bytes read while guessing the encoding, read again
    int m_pushedByteCount = 0;
    int m_pushedByteNext = 0;
};

// Adds the entries of the ".strings" file at path to the table; the first entry of a key
// wins over later ones. Never fails towards the caller: a file that cannot be opened adds
// nothing, and an error stops reading with the entries read before it kept.
void UT_ReadStringsFile(const UT_String& path, UT_StringTable& table);
// The same from an open device (tests, memory buffers).
void UT_ReadStringsFile(QIODevice& file, UT_StringTable& table);
