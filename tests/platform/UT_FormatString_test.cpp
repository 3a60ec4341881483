#include "platform/UT_FormatString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string narrow(const UT_String& s) {
    std::string out;
    for (const char16_t u : s) out.push_back(u < 0x80 ? static_cast<char>(u) : '?');
    return out;
}

}  // namespace

TEST(UT_FormatString, ConversionsWithMatchingArguments) {
    const UT_String name = u"Caf\u00E9";
    EXPECT_EQ(UT_FormatString("%d apples and %s", 12, "pears"), u"12 apples and pears");
    EXPECT_EQ(UT_FormatWString(u"%S(%d)", name, 3), u"Caf\u00E9(3)");
    EXPECT_EQ(UT_FormatWString(u"%@ and %S", name, u"x"), u"Caf\u00E9 and x");
    EXPECT_EQ(UT_FormatString("%2$s then %1$d", 7, "first"), u"first then 7");
    EXPECT_EQ(UT_FormatString("[%5d|%-5d|%05.1f|%x|%X|%o|%u]", 42, 42, 3.14159, 255, 255, 8, -1),
              u"[   42|42   |003.1|ff|FF|10|4294967295]");
    EXPECT_EQ(UT_FormatString("%lld %qd %hd", 1LL << 40, -(1LL << 40), 70000), u"1099511627776 -1099511627776 4464");
    EXPECT_EQ(UT_FormatString("%*d|%-*d|%.*f", 4, 7, 3, 7, 2, 1.5), u"   7|7  |1.50");
    EXPECT_EQ(UT_FormatString("%c%C", 'A', u'\u00E9'), u"A\u00E9");
    EXPECT_EQ(UT_FormatString("100%% %y"), u"100% y");  // "%" then another character: that character
    EXPECT_EQ(UT_FormatString("%s|%S", static_cast<const char*>(nullptr), static_cast<const char16_t*>(nullptr)),
              u"(null)|(null)");
    EXPECT_EQ(UT_FormatString("%s", "\xE9"), u"\u00E9");  // 8-bit strings are widened byte by byte
    EXPECT_EQ(UT_FormatString("%P!", std::string("\x03" "abcdef")), u"abc!");
    EXPECT_EQ(UT_FormatString("%P!", std::string("\x20" "ab")), u"ab!");  // never past the given bytes
    EXPECT_EQ(UT_FormatString("%e", 1.0), u"1.000000e+00");
}

// A format read from an editable table may ask for more than the caller gives: nothing is
// read past the arguments, and the conversion stays visible in the result.
TEST(UT_FormatString, FormatsFromTablesAreCheckedAgainstTheArguments) {
    struct Case {
        const char16_t* format;
        const char* expected;
    };
    const Case oneString[] = {
        {u"%S and %S", "name and %S"},
        {u"%d%d%d", "name%d%d"},            // the string shows as text for "%d"
        {u"%3$S", "%3$S"},                  // a position beyond the arguments
        {u"%0$S", "%0$S"},
        {u"%*d", "%*d"},                    // a width taken from a string is refused
        {u"%.*f", "%.*f"},
        {u"%S%", "name%"},                  // cut off at the end: kept as written
        {u"%S %l", "name %l"},
        {u"%99999999999999999999$S", "%99999999999999999999$S"},
    };
    for (const Case& c : oneString) EXPECT_EQ(narrow(UT_FormatWString(c.format, u"name")), c.expected) << c.expected;
    EXPECT_EQ(narrow(UT_FormatWString(u"%s %f %p", 5, 6)), "5 6.000000 %p");   // kinds shown in their own form
    EXPECT_EQ(narrow(UT_FormatWString(u"%d", 2.75)), "2.75");
    EXPECT_EQ(narrow(UT_FormatWString(u"no conversions")), "no conversions");
}

TEST(UT_FormatString, OverlongWidthsGrowTheResultWithinALimit) {
    const UT_String wide = UT_FormatString("%300d|", 1);
    EXPECT_EQ(wide.size(), 301u);
    EXPECT_EQ(wide.substr(298), u" 1|");
    const UT_String capped = UT_FormatString("%99999999d", 1);
    EXPECT_EQ(capped.size(), static_cast<std::size_t>(kMaxFormatFieldWidth));
    EXPECT_EQ(UT_FormatString("%.500f", 1.0).size(), 502u);
    EXPECT_EQ(UT_FormatString("%*d", 1 << 30, 5).size(), static_cast<std::size_t>(kMaxFormatFieldWidth));
    EXPECT_EQ(UT_FormatString("%*d|", -3, 5), u"5  |");  // a negative "*" width left-justifies
    EXPECT_EQ(UT_FormatString("%.*d", -3, 5), u"5");     // a negative precision counts as none
}

TEST(UT_FormatString, PointersIgnoreFlagsThatCDoesNotDefineForThem) {
    int value = 0;
    const void* p = &value;
    const UT_String plain = UT_FormatString("%p", p);
    EXPECT_FALSE(plain.empty());
    EXPECT_EQ(UT_FormatString("%0#+.9p", p), plain);
    EXPECT_EQ(UT_FormatString("%-40p|", p).size(), 41u);
}
