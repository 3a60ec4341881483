/*
 * Feeds the strings-file reader small inputs and compares the resulting table, tokens or line
 * number with the expected ones. The encoding and grammar tests pass raw bytes through readBytes,
 * which puts them in a QBuffer and runs UT_ReadStringsFile into a fresh table. The remaining tests
 * read from a path, step through single tokens, and check the hash used for the table's keys.
 */
#include "platform/UT_StringsFileReader.h"

#include "tests/support/TestFolder.h"

#include <QBuffer>
#include <QByteArray>

#include <gtest/gtest.h>

#include <string>

namespace {

UT_StringTable readBytes(const std::string& bytes) {
    // The size is passed explicitly because UTF-16 input holds zero bytes, at which a plain C
    // string would end. The array is declared before the buffer, which only points to it.
    QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    UT_StringTable table;
    UT_ReadStringsFile(buffer, table);
    return table;
}

// The text as UTF-16 of either byte order (ASCII and BMP only), with its mark.
std::string utf16(const std::u16string& text, bool littleEndian) {
    std::string out = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (const char16_t u : text) {
        const char lo = static_cast<char>(u & 0xFF);
        const char hi = static_cast<char>(u >> 8);
        // The braces build a string of exactly two chars, zero bytes included: 'A' in
        // little-endian order adds 0x41 0x00.
        out += littleEndian ? std::string{lo, hi} : std::string{hi, lo};
    }
    return out;
}

const UT_StringTable kSample = {
    {u"IDS_ONE", u"First \u00E9t\u00E9"},
    {u"IDS_TWO", u"Line\nbreak"},
    {u"Bare", u"word"},
};

}  // namespace

TEST(UT_StringsFileReader, EveryEncodingAndLineEndReadsTheSameEntries) {
    // The quoted entry inside the line comment must not reach the table. The \\n in IDS_TWO is a
    // backslash and an n in the file, so the line-end replacements below leave it alone and the
    // reader turns it into a line break. The blank before the last semicolon is needed, as a bare
    // word would otherwise take the semicolon in.
    const std::u16string text = u"/* block\r\n comment */\r\n\"IDS_ONE\" = \"First \u00E9t\u00E9\";\r\n"
                                u"// line comment \"IDS_X\" = \"x\";\r\n\"IDS_TWO\"=\"Line\\nbreak\";Bare = word ;\r\n";
    std::u16string lf = text;
    for (std::size_t at; (at = lf.find(u"\r\n")) != std::u16string::npos;) lf.replace(at, 2, u"\n");
    std::u16string cr = lf;
    for (char16_t& c : cr) if (c == u'\n') c = u'\r';
    const std::string utf8 = "/* block\n comment */\n\"IDS_ONE\" = \"First \xC3\xA9t\xC3\xA9\";\n"
                             "// line comment \"IDS_X\" = \"x\";\n\"IDS_TWO\"=\"Line\\nbreak\";Bare = word ;\n";
    const std::pair<const char*, std::string> files[] = {
        {"utf-8 without mark", utf8},
        {"utf-8 with mark", "\xEF\xBB\xBF" + utf8},
        {"utf-16 le crlf", utf16(text, true)},
        {"utf-16 be crlf", utf16(text, false)},
        {"utf-16 le lf", utf16(lf, true)},
        {"utf-16 be cr", utf16(cr, false)},
    };
    for (const auto& [name, bytes] : files) EXPECT_EQ(readBytes(bytes), kSample) << name;
}

TEST(UT_StringsFileReader, GrammarCases) {
    struct Case {
        const char* name;
        // A std::string, so that a case can carry zero bytes: the last one passes its length of
        // 19, which is a two-byte mark, eight whole units and one odd byte.
        std::string bytes;
        UT_StringTable expected;
    };
    // Errors are not reported through the table: reading stops and the entries completed so far
    // stay. In the case without a semicolon, "a" is already stored when "b" turns up in its place,
    // and "b" itself is never stored. In the escapes case an unknown escape loses only its
    // backslash, so \q gives q.
    const Case cases[] = {
        {"escapes", R"("k" = "a\rb\nc\td\"e\\f\qg";)", {{u"k", u"a\rb\nc\td\"e\\fqg"}}},
        {"first duplicate wins", "\"k\" = \"one\";\n\"k\" = \"two\";\n\"m\" = \"three\";",
         {{u"k", u"one"}, {u"m", u"three"}}},
        {"empty value is an entry", "\"k\" = \"\";", {{u"k", u""}}},
        {"keys are case-exact", "\"K\" = \"1\"; \"k\" = \"2\";", {{u"K", u"1"}, {u"k", u"2"}}},
        {"line break inside quotes is kept", "\"k\" = \"a\nb\";", {{u"k", u"a\nb"}}},
        {"block comment closed by * and / with blanks between", "/* x * \n / \"k\" = \"v\";",
         {{u"k", u"v"}}},
        {"line comment ends at the next line", "\"a\" = \"1\"; // \"b\" = \"2\";\n\"c\" = \"3\";",
         {{u"a", u"1"}, {u"c", u"3"}}},
        {"syntax error keeps entries read before it", "\"a\" = \"1\";\n\"b\" \"2\";\n\"c\" = \"3\";",
         {{u"a", u"1"}}},
        {"bad comment start stops reading", "\"a\" = \"1\"; /x \"c\" = \"3\";", {{u"a", u"1"}}},
        {"value without semicolon is kept", "\"a\" = \"1\"\n\"b\" = \"2\";", {{u"a", u"1"}}},
        {"bare word swallows the semicolon", "a = b;\nc = d;", {{u"a", u"b;"}}},
        {"unclosed string ends at the end", "\"a\" = \"open", {{u"a", u"open"}}},
        {"backslash as the last byte ends the string", "\"a\" = \"x\\", {{u"a", u"x"}}},
        {"unclosed block comment ends the input", "\"a\" = \"1\"; /* \"b\" = \"2\";", {{u"a", u"1"}}},
        {"bad lead byte stops reading", "\"a\" = \"1\";\n\"b\" = \"\x80\";", {{u"a", u"1"}}},
        {"four-byte character", "\"a\" = \"\xF0\x9F\x98\x80\";", {{u"a", u"\U0001F600"}}},
        {"cut-off character is dropped", "\"a\" = \"x\xC3", {{u"a", u"x"}}},
        {"broken utf-8 mark gives nothing", "\xEF\xBBX\"a\" = \"1\";", {}},
        {"empty file", "", {}},
        {"one byte", "a", {}},
        {"odd utf-16 byte ends the input", std::string("\xFF\xFE\"\0a\0\"\0=\0\"\0b\0\"\0;\0\"", 19),
         {{u"a", u"b"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(readBytes(c.bytes), c.expected) << c.name;
}

TEST(UT_StringsFileReader, ReadsFromAPathAndIgnoresAMissingFile) {
    TestFolder folder;
    const auto path = folder.WriteFile("T.strings", "\"k\" = \"v\";");
    UT_StringTable table;
    UT_ReadStringsFile(path.u16string(), table);
    // The table still holds the entry of the first call, so a missing file must neither clear it
    // nor throw.
    UT_ReadStringsFile((folder.Path() / "missing.strings").u16string(), table);
    EXPECT_EQ(table, (UT_StringTable{{u"k", u"v"}}));
}

TEST(UT_StringsFileReader, TokensAndLinesOfMixedLineEnds) {
    QByteArray data("a\r\nb\rc\nd = ;");
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    UT_StringsFileReader reader(buffer);
    EXPECT_EQ(reader.GetEncoding(), UT_StringsFileReader::Encoding::Utf8);
    UT_StringsToken token;
    for (const char16_t* word : {u"a", u"b", u"c", u"d"}) {
        ASSERT_TRUE(reader.ReadToken(token));
        EXPECT_EQ(token.kind, UT_StringsToken::Kind::String);
        EXPECT_EQ(token.text, word);
    }
    EXPECT_EQ(reader.GetLine(), 4);
    ASSERT_TRUE(reader.ReadToken(token));
    EXPECT_EQ(token.kind, UT_StringsToken::Kind::Equals);
    ASSERT_TRUE(reader.ReadToken(token));
    EXPECT_EQ(token.kind, UT_StringsToken::Kind::Semicolon);
    EXPECT_FALSE(reader.ReadToken(token));
}

TEST(UT_StringsFileReader, TableHashIsFiveTimesPlusUnit) {
    EXPECT_EQ(UT_StringTableHash{}(u""), 0u);
    // 5 * 97 + 98 = 583.
    EXPECT_EQ(UT_StringTableHash{}(u"ab"), 5u * 'a' + 'b');
    // Wraps in 32 bits.
    std::uint32_t h = 0;
    // With units of 0xFFFF the sum first passes 32 bits at the eighth one, so 40 units wrap many
    // times. A hash kept in 64 bits would differ here.
    const UT_String long_(40, u'\xFFFF');
    for (const char16_t u : long_) h = 5u * h + u;
    EXPECT_EQ(UT_StringTableHash{}(long_), h);
}
