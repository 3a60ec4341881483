/*
 * Checks log-domain addition, subtraction and exponentiation against values worked out with
 * std::log, where kLogZero stands for the log of zero, and then the fatal report for a difference
 * that would be negative.
 */
#include "lipsync/models/LipsyncLogArith.h"
#include "lipsync/frontend/LipsyncShell.h"
#include <gtest/gtest.h>
#include <cmath>

TEST(LipsyncLogArith, AddSubtractAndExponentiateInTheLogDomain) {
    const struct {
        double result;
        double expected;
    } cases[] = {
        {LAdd(kLogZero, kLogZero), kLogZero},
        {LAdd(-5.0, -40.0), -5.0},  // the difference is below the minimum log exponent
        {LAdd(-40.0, -5.0), -5.0},
        {LAdd(0.0, 0.0), std::log(2.0)},
        {LAdd(std::log(0.25), std::log(0.5)), std::log(0.75)},
        {LSub(-3.0, -3.0), kLogZero},
        {LSub(std::log(0.75), std::log(0.5)), std::log(0.25)},
        {LSub(-1.0, kLogZero), -1.0},
        {LExp(-6.0e9), 0.0},
        {LExp(0.0), 1.0},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NEAR(cases[i].result, cases[i].expected, 1e-12) << "case " << i;
}

TEST(LipsyncLogArith, ANegativeSubtractionIsFatalNine) {
    testing::internal::CaptureStderr();
    // LSub(x, y) needs x >= y, because a negative difference has no logarithm. Equal arguments are
    // still allowed: the table above expects kLogZero for them.
    try {
        (void)LSub(-1.0, 0.0);
        FAIL() << "x < y must be reported";
    } catch (const LipsyncError& error) {
        EXPECT_EQ(error.GetCode(), 9);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "nul: ERROR LSub: result -ve\nABORTED [9]\n");
}
