/*
 * Checks the conversions between UTF-16 strings and UTF-8 or the system charset, and the trimming,
 * number parsing, comparing and case changes of such strings. Several tests run a table of inputs
 * with exact results, some of the inputs malformed. Some functions follow the C library locale and
 * others must not, so several tests repeat or extend their checks under a locale with a decimal
 * comma, which ScopedLocale sets and takes back.
 */
#include "platform/UT_StringUtils.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// Runs the test body under another C library locale and puts the plain "C" locale back.
class ScopedLocale {
public:
    // setlocale changes the whole process and returns null for a locale that is not installed; Ok
    // reports this, so a test can stop instead of running on under the wrong locale.
    explicit ScopedLocale(const char* name) : m_ok(std::setlocale(LC_ALL, name) != nullptr) {}
    // Runs also when a failed assertion leaves the test early, so later tests start from the C
    // locale.
    ~ScopedLocale() { std::setlocale(LC_ALL, "C"); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;
    [[nodiscard]] bool Ok() const { return m_ok; }

private:
    bool m_ok;
};

constexpr const char* kDecimalCommaLocale = "de_DE.UTF-8";

}  // namespace

TEST(UT_StringUtils, DecodesUtf8) {
    struct Case {
        std::string bytes;
        UT_String expected;
    };
    // For U+1F600, subtracting 0x10000 leaves 0xF600, whose upper ten bits give 0xD800 + 0x3D =
    // 0xD83D and lower ten 0xDC00 + 0x200 = 0xDE00. The overlong C1 81 gives (1 << 6) + 1 = 0x41,
    // the letter A.
    const Case cases[] = {
        {"abc", u"abc"},
        {"\xC3\xA9", UT_String{0xE9}},
        {"\xE2\x82\xAC", UT_String{0x20AC}},
        {"\xF0\x9F\x98\x80", UT_String{0xD83D, 0xDE00}},  // U+1F600 as a surrogate pair
        {"a\xC3", u"a"},                                   // trailing lone lead byte dropped
        {"a\xE2\x82", u"a"},                               // cut-off three-byte sequence dropped
        {"\x80z", UT_String{0x80, u'z'}},                  // a stray continuation byte stands for itself
        {"\xED\xA0\x80", UT_String{0xD800}},               // an encoded surrogate is kept
        {"\xC1\x81", u"A"},                                // overlong forms are not rejected
        {"\xF4\x90\x80\x80", UT_String{0xFFFD}},           // beyond U+10FFFF
        {"\xF8\x88\x80\x80\x80", UT_String{0xFFFD}},       // five-byte form
        {"", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UT_WStringFromCString(c.bytes.c_str()), c.expected) << c.bytes;
        EXPECT_EQ(UT_WStringFromCString(std::string_view(c.bytes)), c.expected) << c.bytes;
    }
    EXPECT_TRUE(UT_WStringFromCString(static_cast<const char*>(nullptr)).empty());
}

TEST(UT_StringUtils, EncodesUtf8) {
    struct Case {
        UT_String text;
        std::string expected;
    };
    // A lone surrogate is written as three bytes, a form the decoder above accepts, so 0xD800
    // survives a round trip. The explicit length keeps the NUL inside the expected string.
    const Case cases[] = {
        {u"abc", "abc"},
        {UT_String{0xE9}, "\xC3\xA9"},
        {UT_String{0x20AC}, "\xE2\x82\xAC"},
        {UT_String{0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},
        {UT_String{0xD800}, "\xED\xA0\x80"},               // a lone surrogate: three bytes by itself
        {UT_String{0xDE00, 0xD83D}, "\xED\xB8\x80\xED\xA0\xBD"},  // reversed pair is two lone units
        {UT_String{u'a', 0, u'b'}, std::string("a\0b", 3)},
    };
    for (const Case& c : cases) EXPECT_EQ(UT_CStringFromWString(c.text), c.expected);
}

TEST(UT_StringUtils, LongTextsConvertWholeAcrossAnyPieceBoundary) {
    std::string bytes;
    for (int i = 0; i < 100; ++i) bytes += "\xC3\xA9";
    const UT_String wide = UT_WStringFromCString(bytes.c_str());
    EXPECT_EQ(wide, UT_String(100, char16_t{0xE9}));
    EXPECT_EQ(UT_CStringFromWString(wide), bytes);

    // Groups of three units and five bytes shift the position of each pair, so cuts at 64 and 128
    // units, for example, would fall before and inside a pair.
    UT_String pairs;
    for (int i = 0; i < 100; ++i) pairs += UT_String{u'x', 0xD83D, 0xDE00};
    EXPECT_EQ(UT_WStringFromCString(UT_CStringFromWString(pairs)), pairs);
}

TEST(UT_StringUtils, TrimsSpaceTabAndLineFeedButNotCarriageReturn) {
    UT_String blank(u" \t \n\t");
    UT_TrimLeft(blank);
    EXPECT_TRUE(blank.empty());

    UT_String text(u" \tword \n\r");
    UT_TrimLeft(text);
    EXPECT_EQ(text, UT_String(u"word \n\r"));
    UT_TrimRight(text);
    EXPECT_EQ(text, UT_String(u"word \n\r"));  // the carriage return stops the trim

    UT_String right(u"word \t\n");
    UT_TrimRight(right);
    EXPECT_EQ(right, UT_String(u"word"));

    UT_String path(u"//./a/b");
    // The second argument is a set of characters, not a prefix; the trim stops at the a, so the
    // later slash stays.
    UT_TrimLeftOf(path, u"/.");
    EXPECT_EQ(path, UT_String(u"a/b"));
    UT_String all(u"///");
    UT_TrimLeftOf(all, u"/");
    EXPECT_TRUE(all.empty());
}

TEST(UT_StringUtils, ParsesNumbersAsTheCLocaleWhateverTheProcessLocale) {
    struct DoubleCase {
        const char16_t* text;
        double expected;
    };
    // Comma and point both mark decimals. Parsing stops at the first character that does not fit,
    // so an exponent sign without digits, as in 1e, is left out.
    const DoubleCase doubles[] = {
        {u"0,25", 0.25}, {u"2.5", 2.5}, {u"2,5", 2.5}, {u"  -1.5e2x", -150.0}, {u"+3", 3.0},
        {u"12abc", 12.0}, {u"abc", 0.0}, {u"", 0.0}, {u"1e", 1.0}, {u".5", 0.5},
    };
    struct IntCase {
        const char16_t* text;
        int expected;
    };
    // Values beyond int are held at its limits. The smallest int is written as a difference
    // because 2147483648 alone is no int.
    const IntCase ints[] = {
        {u"12abc", 12}, {u"abc", 0}, {u"  \t-42", -42}, {u"+7", 7}, {u"3.9", 3}, {u"", 0},
        {u"99999999999", 2147483647}, {u"-99999999999", -2147483647 - 1}, {u"- 5", 0},
    };
    const auto check = [&](const char* where) {
        for (const DoubleCase& c : doubles)
            EXPECT_DOUBLE_EQ(UT_WStringToDouble(c.text), c.expected) << where << ": " << UT_CStringFromWString(c.text);
        for (const IntCase& c : ints)
            EXPECT_EQ(UT_WStringToInt(c.text), c.expected) << where << ": " << UT_CStringFromWString(c.text);
    };
    // The same tables run under both locales: under the German one the C library's own strtod
    // expects a comma and would read 2.5 as 2.
    check("C locale");
    const ScopedLocale german(kDecimalCommaLocale);
    ASSERT_TRUE(german.Ok()) << "locale " << kDecimalCommaLocale
                             << " is missing: generate it with scripts/install-deps.sh";
    check(kDecimalCommaLocale);
}

TEST(UT_StringUtils, ParsersReadTheLowByteOfEachUnit) {
    // The high byte is dropped, so a character outside ASCII can count as a digit.
    EXPECT_EQ(UT_WStringToInt(UT_String{0x0131, 0x0132}), 12);  // 0x31 '1', 0x32 '2'
    EXPECT_DOUBLE_EQ(UT_WStringToDouble(UT_String{0x0133, u',', 0x0135}), 3.5);
}

TEST(UT_StringUtils, CompareNoCaseIgnoresCaseOnly) {
    const UT_String name(u"English.lproj");
    for (const char16_t* other : {u"english.lproj", u"ENGLISH.LPROJ", u"eNgLiSh.LpRoJ"})
        EXPECT_EQ(UT_CompareNoCase(name, other), 0) << UT_CStringFromWString(other);
    EXPECT_EQ(UT_CompareNoCase(u"\u00C9t\u00C9", u"\u00E9t\u00E9"), 0);
    EXPECT_LT(UT_CompareNoCase(u"abc", u"ABD"), 0);
    EXPECT_GT(UT_CompareNoCase(u"abcd", u"ABC"), 0);
    // The underscore is 0x5F, below a at 0x61 but above A at 0x41, so the sign shows which case is
    // compared.
    EXPECT_LT(UT_CompareNoCase(u"_", u"A"), 0);  // letters compare as lower case
}

TEST(UT_StringUtils, CompareNoCaseLocaleCollatesIgnoringCase) {
    EXPECT_EQ(UT_CompareNoCaseLocale(u"Level", u"lEVEL"), 0);
    EXPECT_LT(UT_CompareNoCaseLocale(u"apple", u"Banana"), 0);
    const ScopedLocale german(kDecimalCommaLocale);
    ASSERT_TRUE(german.Ok()) << "locale " << kDecimalCommaLocale
                             << " is missing: generate it with scripts/install-deps.sh";
    EXPECT_EQ(UT_CompareNoCaseLocale(u"\u00C9cole", u"\u00E9COLE"), 0);
    // By code unit é, 0xE9, would come after F, so this result needs the locale's collation.
    EXPECT_LT(UT_CompareNoCaseLocale(u"\u00E9cole", u"Fichier"), 0);  // é sorts with e, before f
}

TEST(UT_StringUtils, CompareNoCaseLocaleComparesPastANul) {
    const UT_String withNul(u"I\0x", 3);
    const UT_String twoNuls(u"I\0x\0", 4);
    EXPECT_NE(UT_CompareNoCaseLocale(withNul, u"I"), 0);
    EXPECT_GT(UT_CompareNoCaseLocale(withNul, u"I"), 0);
    EXPECT_LT(UT_CompareNoCaseLocale(u"I", withNul), 0);
    EXPECT_EQ(UT_CompareNoCaseLocale(withNul, UT_String(u"i\0X", 3)), 0);
    EXPECT_LT(UT_CompareNoCaseLocale(withNul, twoNuls), 0);
    EXPECT_NE(UT_CompareNoCaseLocale(UT_String(u"I\0x 2", 5), withNul), 0);
    EXPECT_LT(UT_CompareNoCaseLocale(UT_String(u"a\0z", 3), UT_String(u"b\0a", 3)), 0);
}

TEST(UT_StringUtils, ControlCharactersAreLeftOutOfANameReadFromOutside) {
    EXPECT_EQ(UT_WithoutControlCharacters(UT_String(u"I\0x", 3)), u"Ix");
    // Tab, 0x1F, 0x7F, carriage return and line feed vanish without a blank in their place.
    EXPECT_EQ(UT_WithoutControlCharacters(u"\tA\x1F\x7F b\r\n"), u"A b");
    EXPECT_EQ(UT_WithoutControlCharacters(u"\u00E9t\u00E9 2"), u"\u00E9t\u00E9 2");
}

TEST(UT_StringUtils, UpperAndLowerCaseCopies) {
    EXPECT_EQ(UT_ToUpper(u"Drawing 1"), UT_String(u"DRAWING 1"));
    EXPECT_EQ(UT_ToLower(u"Drawing 1"), UT_String(u"drawing 1"));
    const ScopedLocale german(kDecimalCommaLocale);
    ASSERT_TRUE(german.Ok()) << "locale " << kDecimalCommaLocale
                             << " is missing: generate it with scripts/install-deps.sh";
    EXPECT_EQ(UT_ToUpper(u"\u00E9t\u00E9"), UT_String(u"\u00C9T\u00C9"));
    const UT_String lonePair{0xD800, u'a'};
    // Half a surrogate pair has no case and passes through unchanged.
    EXPECT_EQ(UT_ToUpper(lonePair), (UT_String{0xD800, u'A'}));
}

TEST(UT_StringUtils, SystemCharsetConversionsFollowTheCurrentLocale) {
    // Plain C locale: ASCII only; what it cannot hold becomes '?' one way and U+FFFD the other.
    EXPECT_EQ(UT_WStringFromAnsi("file.txt"), UT_String(u"file.txt"));
    EXPECT_EQ(UT_AnsiFromWString(UT_String{u'a', 0xE9, u'b'}), "a?b");
    EXPECT_EQ(UT_WStringFromAnsi("a\xE9"), (UT_String{u'a', 0xFFFD}));
    EXPECT_TRUE(UT_WStringFromAnsi(static_cast<const char*>(nullptr)).empty());

    const ScopedLocale german(kDecimalCommaLocale);
    ASSERT_TRUE(german.Ok()) << "locale " << kDecimalCommaLocale
                             << " is missing: generate it with scripts/install-deps.sh";
    const UT_String wide{u'\u00E9', 0xD83D, 0xDE00, u'x'};
    const std::string narrow = UT_AnsiFromWString(wide);
    EXPECT_EQ(narrow, "\xC3\xA9\xF0\x9F\x98\x80x");
    UT_String back(u"stale");
    UT_AnsiToWide(narrow, back);
    EXPECT_EQ(back, wide);
    // UT_CStringFromWString writes three bytes for such a unit, while this conversion puts a
    // question mark.
    EXPECT_EQ(UT_AnsiFromWString(UT_String{0xDC00, u'a'}), "?a");       // lone surrogate
    EXPECT_EQ(UT_AnsiFromWString(UT_String{u'e', 0x0301}), "e\xCC\x81");  // decomposed text keeps its bytes
    EXPECT_EQ(UT_WStringFromAnsi(std::string("ab\0cd", 5)), UT_String(u"ab"));  // read up to the NUL
}
