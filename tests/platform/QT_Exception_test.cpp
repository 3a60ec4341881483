/*
 * Checks that an exception carries its numeric code and a message built from it, with one fixed
 * text for unknown codes.
 */
#include "platform/QT_Exception.h"

#include <gtest/gtest.h>

#include <string>

TEST(QT_Exception, TheMessageIsTheCodesTextWithTheCodeInParentheses) {
    struct Case {
        std::int32_t code;
        const char* message;
    };
    for (const Case& c : {Case{-108, "Memory full error(-108)"}, Case{-8961, "No codec error(-8961)"},
                          Case{-39, "End of file error(-39)"}, Case{5, "unknown(5)"}, Case{0, "unknown(0)"},
                          Case{QT_Exception::kNullResult, "NULL pointer exception"}}) {
        const QT_Exception error(c.code);
        EXPECT_STREQ(error.what(), c.message);
        EXPECT_EQ(error.GetCode(), c.code);
    }
    const QT_Exception original(-43);
    const QT_Exception copy = original;
    EXPECT_STREQ(copy.what(), "File not found error(-43)");
}
