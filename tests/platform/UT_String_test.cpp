/*
 * Checks the edge positions of substr and the unit-by-unit conversion between UT_String and
 * QString.
 */
#include "platform/UT_QtString.h"
#include "platform/UT_String.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(UT_String, SubstrAtTheEndIsEmptyAndPastItThrows) {
    const UT_String text(u"abc");
    EXPECT_EQ(text.substr(1), UT_String(u"bc"));
    EXPECT_EQ(text.substr(1, 100), UT_String(u"bc"));
    EXPECT_TRUE(text.substr(3).empty());
    // A plain try block instead of EXPECT_THROW, because the message text is checked as well.
    try {
        (void)text.substr(4);
        FAIL() << "substr past the end did not throw";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "UT_String::substr pos out of range");
    }
}

TEST(UT_QtString, CopiesUnitsOneToOneBothWays) {
    // An embedded NUL, a lone surrogate and a decomposed accent: nothing is dropped or normalised.
    const UT_String wide{u'a', u'\0', u'e', 0x0301, 0xD800, u'z'};
    const QString qt = UT_QStringFromWString(wide);
    // Stops the test on a wrong size, since at(4) below needs at least five units.
    ASSERT_EQ(qt.size(), 6);
    EXPECT_EQ(qt.at(1).unicode(), 0);
    EXPECT_EQ(qt.at(4).unicode(), 0xD800);
    EXPECT_EQ(UT_WStringFromQString(qt), wide);
    EXPECT_TRUE(UT_WStringFromQString(QString()).empty());
}
