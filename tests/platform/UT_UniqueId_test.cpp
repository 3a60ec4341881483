/*
 * Checks the text form, the signed ordering and the bit layout of the 64-bit ids. Generated ids
 * are taken apart with Field: from the top they hold eight zero bits, then month, day, hour,
 * minute, second, millisecond and a 20-bit counter. The year has no place in them.
 */
#include "platform/UT_UniqueId.h"

#include <gtest/gtest.h>

#include <ctime>
#include <set>

namespace {

constexpr std::uint64_t kCounterMask = (std::uint64_t{1} << 20) - 1;

// Unsigned, so that the right shift in Field brings in zeros for a negative id too.
std::uint64_t Bits(const UT_UniqueId& id) { return static_cast<std::uint64_t>(id.GetValue()); }
std::uint64_t Field(const UT_UniqueId& id, int shift, int width) {
    return (Bits(id) >> shift) & ((std::uint64_t{1} << width) - 1);
}

}  // namespace

TEST(UT_UniqueId, TextFormIsSixteenLowerCaseDigitsHighWordFirst) {
    EXPECT_EQ(UT_UniqueId(1, 10).ToString(), u"000000010000000a");
    EXPECT_EQ(UT_UniqueId(0xDEADBEEF, 0xFF).ToString(), u"deadbeef000000ff");
    EXPECT_EQ(UT_UniqueId().ToString(), u"0000000000000000");
}

TEST(UT_UniqueId, IdFromAnIntIsSignExtended) {
    EXPECT_TRUE(UT_UniqueId(0).IsZero());
    EXPECT_EQ(UT_UniqueId(-1), UT_UniqueId(0xFFFFFFFFu, 0xFFFFFFFFu));
    EXPECT_EQ(UT_UniqueId(-2).GetValue(), -2);
    EXPECT_EQ(UT_UniqueId(7), UT_UniqueId(0u, 7u));
}

TEST(UT_UniqueId, IdsOrderAsSignedSixtyFourBitNumbers) {
    // Compared as unsigned numbers, -1 would be the largest id instead.
    EXPECT_LT(UT_UniqueId(-1), UT_UniqueId(0));
    EXPECT_LT(UT_UniqueId(0u, 0xFFFFFFFFu), UT_UniqueId(1u, 0u));
}

TEST(UT_UniqueId, GeneratedIdPacksTheUtcTime) {
    // The clock is read on both sides of the call because a second, or even a month, may turn in
    // between; the id has to match one of the two readings as a whole.
    const std::time_t before = std::time(nullptr);
    const UT_UniqueId id = UT_UniqueId::New();
    const std::time_t after = std::time(nullptr);
    std::tm b{}, a{};
    gmtime_r(&before, &b);
    gmtime_r(&after, &a);

    EXPECT_EQ(Bits(id) >> 56, 0u);
    EXPECT_LT(Field(id, 20, 10), 1000u);  // milliseconds
    const auto matches = [&](const std::tm& t) {
        return Field(id, 52, 4) == static_cast<std::uint64_t>(t.tm_mon + 1) &&
               Field(id, 47, 5) == static_cast<std::uint64_t>(t.tm_mday) &&
               Field(id, 42, 5) == static_cast<std::uint64_t>(t.tm_hour) &&
               Field(id, 36, 6) == static_cast<std::uint64_t>(t.tm_min) &&
               Field(id, 30, 6) == static_cast<std::uint64_t>(t.tm_sec);
    };
    EXPECT_TRUE(matches(b) || matches(a)) << id.GetValue();
}

TEST(UT_UniqueId, IdsMadeInOneMillisecondDifferInTheCounterBits) {
    std::set<UT_UniqueId> seen;
    UT_UniqueId previous = UT_UniqueId::New();
    for (int i = 0; i < 1000; ++i) {
        const UT_UniqueId id = UT_UniqueId::New();
        // The counter goes up by one whether or not the millisecond changed, and 0xFFFFF is
        // followed by 0.
        EXPECT_EQ(Bits(id) & kCounterMask, ((Bits(previous) & kCounterMask) + 1) & kCounterMask);
        EXPECT_TRUE(seen.insert(id).second);
        previous = id;
    }
}

TEST(UT_UniqueId, CounterBitsWrapAfterTwoToTheTwentiethId) {
    const UT_UniqueId first = UT_UniqueId::New();
    UT_UniqueId id;
    // 1,048,576 steps bring the counter back to its start. This counts on the default constructor
    // above not using up a number.
    for (std::uint64_t i = 0; i < (kCounterMask + 1); ++i) id.Generate();
    EXPECT_EQ(Bits(id) & kCounterMask, Bits(first) & kCounterMask);
}
