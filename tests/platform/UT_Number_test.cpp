/*
 * Checks a number that carries a has-decimals flag, and the fixed-point formatter, whose text must
 * not follow the process locale. The formatting test switches the global C locale itself and puts
 * it back at the end.
 */
#include "platform/UT_Number.h"

#include "platform/UT_StringUtils.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <string>

namespace {

std::string Fixed(double value, int decimals) { return UT_CStringFromWString(UT_Number::FormatFixed(value, decimals)); }

TEST(UT_Number, HoldsOneUnitAndTheDecimalsFlag) {
    UT_Number number(2.5, false);
    EXPECT_FALSE(number.HasDecimals());
    EXPECT_DOUBLE_EQ(number.GetValueInUnit(3), 2.5);
    number.SetValueInUnit(4.0, UT_Number::kNoUnit);
    EXPECT_DOUBLE_EQ(number.GetValue(), 4.0);
    EXPECT_TRUE(UT_Number().HasDecimals());
}

TEST(UT_Number, FormatFixedPrintsAsTheCLocaleInEveryLocale) {
    // Copied into a string because a later setlocale call may overwrite the text it returned.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // A decimal-comma locale where one is installed; the "C" locale otherwise.
    for (const char* locale : {"C", "de_DE.UTF-8", "de_DE.utf8"}) {
        if (std::setlocale(LC_ALL, locale) == nullptr) continue;
        EXPECT_EQ(Fixed(12.25, 2), "12.25") << locale;
        EXPECT_EQ(Fixed(2.5, 0), "2") << locale;  // an exact half rounds to even, as printf does
        EXPECT_EQ(Fixed(-0.3, 1), "-0.3") << locale;
        EXPECT_EQ(Fixed(1234567.0, 0), "1234567") << locale;  // no grouping
        EXPECT_EQ(Fixed(1.0, 40), "1.00000000000000000") << locale;  // decimals clamped to 17
        EXPECT_EQ(Fixed(std::numeric_limits<double>::infinity(), 2), "inf") << locale;
        // 313 characters: a minus sign, the 309 digits of the largest double, the point and two
        // decimals.
        EXPECT_EQ(Fixed(-std::numeric_limits<double>::max(), 2).size(), 313u) << locale;
    }
    std::setlocale(LC_ALL, previous.c_str());
}

}  // namespace
