// Reader of the ".strings" table files.
//
// A file is a sequence of entries  key = value ;  whose key and value are quoted strings
// (with the escapes \r \n \t and \<any>) or bare words, between whitespace, "//" line
// comments and "/* */" block comments. Three encodings are read (see the header); UTF-8 is
// decoded leniently (continuation bytes are not checked). Any error stops reading: the
// entries added before it stay in the table.
#include "platform/UT_StringsFileReader.h"

#include <QFile>
#include <QIODevice>
#include <QString>

namespace {
constexpr std::uint8_t kBomUtf8[3] = {0xEF, 0xBB, 0xBF};
constexpr char16_t kReplacement = 0xFFFD;  // a four-byte sequence beyond the last code point
}  // namespace

UT_StringsFileReader::UT_StringsFileReader(QIODevice& file) : m_file(file) {
    std::uint8_t b0 = 0;
    std::uint8_t b1 = 0;
    if (!ReadByte(b0)) return;  // empty: UTF-8, nothing to read
    if (!ReadByte(b1)) {
        m_pushedBytes[0] = b0;
        m_pushedByteCount = 1;
        return;
    }
    if (b0 == 0xFF && b1 == 0xFE) {
        m_encoding = Encoding::Utf16LittleEndian;
        return;
    }
    if (b0 == 0xFE && b1 == 0xFF) {
        m_encoding = Encoding::Utf16BigEndian;
        return;
    }
    if (b0 == kBomUtf8[0] && b1 == kBomUtf8[1]) {
        std::uint8_t b2 = 0;
        if (!ReadByte(b2) || b2 != kBomUtf8[2]) throw UT_StringsFileError("broken UTF-8 byte order mark", m_line);
        return;
    }
    m_pushedBytes[0] = b0;
    m_pushedBytes[1] = b1;
    m_pushedByteCount = 2;
}

bool UT_StringsFileReader::ReadByte(std::uint8_t& b) {
    if (m_pushedByteNext < m_pushedByteCount) {
        b = m_pushedBytes[m_pushedByteNext++];
        return true;
    }
    char c = 0;
    if (!m_file.getChar(&c)) return false;
    b = static_cast<std::uint8_t>(c);
    return true;
}

bool UT_StringsFileReader::DecodeUtf8(char16_t& c) {
    if (m_pendingLow) {
        c = *m_pendingLow;
        m_pendingLow.reset();
        return true;
    }
    std::uint8_t lead = 0;
    if (!ReadByte(lead)) return false;
    int more = 0;
    std::uint32_t value = 0;
    if (lead < 0x80) {
        c = lead;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        more = 1;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        more = 2;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        more = 3;
        value = lead & 0x07;
    } else {
        throw UT_StringsFileError("invalid UTF-8 lead byte", m_line);
    }
    for (int k = 0; k < more; ++k) {
        std::uint8_t next = 0;
        if (!ReadByte(next)) return false;  // cut off by the end: the character is dropped
        value = (value << 6) | (next & 0x3F);
    }
    if (value < 0x10000) {
        c = static_cast<char16_t>(value);
    } else if (value <= 0x10FFFF) {
        const std::uint32_t v = value - 0x10000;
        c = static_cast<char16_t>(0xD800 + (v >> 10));
        m_pendingLow = static_cast<char16_t>(0xDC00 + (v & 0x3FF));
    } else {
        c = kReplacement;
    }
    return true;
}

bool UT_StringsFileReader::DecodeUnit(char16_t& c) {
    if (m_encoding == Encoding::Utf8) return DecodeUtf8(c);
    std::uint8_t first = 0;
    std::uint8_t second = 0;
    if (!ReadByte(first) || !ReadByte(second)) return false;  // an odd last byte ends the input
    c = m_encoding == Encoding::Utf16LittleEndian ? static_cast<char16_t>(first | (second << 8))
                                                  : static_cast<char16_t>((first << 8) | second);
    return true;
}

bool UT_StringsFileReader::ReadChar(char16_t& c) {
    if (m_pushed) {
        c = *m_pushed;
        m_pushed.reset();
        return true;
    }
    if (!DecodeUnit(c)) return false;
    if (c == u'\r' || (c == u'\n' && m_previous != u'\r')) ++m_line;
    m_previous = c;
    return true;
}

bool UT_StringsFileReader::SkipWhitespace() {
    char16_t c = 0;
    while (ReadChar(c)) {
        if (!IsWhitespace(c)) {
            PushBack(c);
            return true;
        }
    }
    return false;
}

// After "//": skips to the first non-whitespace unit on a later line, which is pushed back.
bool UT_StringsFileReader::SkipLineComment() {
    const int startLine = m_line;
    char16_t c = 0;
    while (ReadChar(c)) {
        if (m_line > startLine && !IsWhitespace(c)) {
            PushBack(c);
            return true;
        }
    }
    return false;
}

// After "/*": skips to a "*" followed (whitespace between ignored) by "/".
bool UT_StringsFileReader::SkipBlockComment() {
    char16_t c = 0;
    bool star = false;
    while (ReadChar(c)) {
        if (star && IsWhitespace(c)) continue;
        if (star && c == u'/') return true;
        star = c == u'*';
    }
    return false;
}

void UT_StringsFileReader::ReadQuoted(UT_String& text) {
    char16_t c = 0;
    while (ReadChar(c)) {
        if (c == u'"') return;
        if (c == u'\\') {
            if (!ReadChar(c)) return;  // a backslash at the very end ends the string
            switch (c) {
            case u'r': c = u'\r'; break;
            case u'n': c = u'\n'; break;
            case u't': c = u'\t'; break;
            default: break;
            }
        }
        text.push_back(c);
    }
}

void UT_StringsFileReader::ReadBare(char16_t first, UT_String& text) {
    text.push_back(first);
    char16_t c = 0;
    while (ReadChar(c) && !IsWhitespace(c)) text.push_back(c);
}

bool UT_StringsFileReader::ReadToken(UT_StringsToken& token) {
    token = UT_StringsToken();
    for (;;) {
        if (!SkipWhitespace()) return false;
        char16_t c = 0;
        if (!ReadChar(c)) return false;
        if (c == u'/') {
            char16_t next = 0;
            if (!ReadChar(next)) throw UT_StringsFileError("bad comment start", m_line);
            if (next == u'/') {
                if (!SkipLineComment()) return false;
                continue;
            }
            if (next == u'*') {
                if (!SkipBlockComment()) return false;
                continue;
            }
            throw UT_StringsFileError("bad comment start", m_line);
        }
        if (c == u'=') {
            token.kind = UT_StringsToken::Kind::Equals;
        } else if (c == u';') {
            token.kind = UT_StringsToken::Kind::Semicolon;
        } else if (c == u'"') {
            token.kind = UT_StringsToken::Kind::String;
            ReadQuoted(token.text);
        } else {
            token.kind = UT_StringsToken::Kind::String;
            ReadBare(c, token.text);
        }
        return true;
    }
}

void UT_ReadStringsFile(QIODevice& file, UT_StringTable& table) {
    try {
        UT_StringsFileReader reader(file);
        UT_StringsToken key;
        UT_StringsToken token;
        UT_StringsToken value;
        while (reader.ReadToken(key)) {
            if (key.kind != UT_StringsToken::Kind::String) return;
            if (!reader.ReadToken(token) || token.kind != UT_StringsToken::Kind::Equals) return;
            if (!reader.ReadToken(value) || value.kind != UT_StringsToken::Kind::String) return;
            table.emplace(std::move(key.text), std::move(value.text));  // the first entry of a key wins
            if (!reader.ReadToken(token) || token.kind != UT_StringsToken::Kind::Semicolon) return;
        }
    } catch (const UT_StringsFileError&) {
        // Reading stops here; what was read before stays.
    }
}

void UT_ReadStringsFile(const UT_String& path, UT_StringTable& table) {
    QFile file(QString::fromStdU16String(path));
    if (!file.open(QIODevice::ReadOnly)) return;
    UT_ReadStringsFile(file, table);
}
