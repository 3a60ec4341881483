/*
 * Checks how frame labels, ruler marks, shading and step sizes depend on the mode of the one
 * global UT_TimeUnits object. Since that state outlives a test, the tests change it through
 * TimeUnitsMode, whose destructor puts frames back.
 */
#include "platform/UT_TimeUnits.h"

#include <gtest/gtest.h>

namespace {

// The global object, set to a mode for one test and put back to frames afterwards.
class TimeUnitsMode {
public:
    explicit TimeUnitsMode(int mode) { UT_TimeUnits::Instance().SetUnit(mode); }
    // Without this, StartsInFrames would depend on the order in which the tests run.
    ~TimeUnitsMode() { UT_TimeUnits::Instance().SetUnit(UT_TimeUnits::kFrames); }
};

}  // namespace

TEST(UT_TimeUnits, StartsInFrames) {
    EXPECT_EQ(UT_TimeUnits::Instance().GetMode(), UT_TimeUnits::kFrames);
}

TEST(UT_TimeUnits, FormatsFramesAndFeetAndFrames) {
    // Indexes count from zero and labels from one. In mode 2 a foot has 16 frames: index 47 is
    // frame 48, which is 3 feet and 0 frames, "3:0". Mode 7 gives plain frame numbers, as mode 1
    // does.
    const struct {
        int mode;
        int index;
        const char16_t* expected;
    } cases[] = {
        {1, 0, u"1"}, {1, 99, u"100"}, {2, 0, u"0:1"}, {2, 14, u"0:15"}, {2, 15, u"1:0"},
        {2, 16, u"1:1"}, {2, 47, u"3:0"}, {7, 4, u"5"},
    };
    for (const auto& test : cases) {
        const TimeUnitsMode mode(test.mode);
        EXPECT_EQ(UT_TimeUnits::Instance().FormatFrame(test.index), test.expected)
            << "mode " << test.mode << " index " << test.index;
    }
}

TEST(UT_TimeUnits, MarksAndShadingFollowTheMode) {
    {
        const TimeUnitsMode mode(UT_TimeUnits::kFrames);
        const UT_TimeUnits& t = UT_TimeUnits::Instance();
        // Marks follow the label, not the index: index 9 is frame 10.
        EXPECT_TRUE(t.IsMajorMark(9));
        EXPECT_TRUE(t.IsMajorMark(19));
        EXPECT_FALSE(t.IsMajorMark(10));
        EXPECT_TRUE(t.IsShadedFrame(9));
        EXPECT_FALSE(t.IsShadedFrame(0));
        EXPECT_EQ(t.GetMajorStep(), 10);
        EXPECT_EQ(t.GetMinorStep(), 10);
        EXPECT_EQ(t.GetSubdivision(), 2);
    }
    {
        const TimeUnitsMode mode(UT_TimeUnits::kFeetAndFrames);
        const UT_TimeUnits& t = UT_TimeUnits::Instance();
        EXPECT_TRUE(t.IsMajorMark(15));
        EXPECT_FALSE(t.IsMajorMark(9));
        // The first eight frames of each foot checked here are shaded and the next eight are not.
        for (int i : {0, 7, 16, 23}) EXPECT_TRUE(t.IsShadedFrame(i)) << i;
        for (int i : {8, 15, 24}) EXPECT_FALSE(t.IsShadedFrame(i)) << i;
        EXPECT_EQ(t.GetMajorStep(), 16);
        EXPECT_EQ(t.GetMinorStep(), 8);
        EXPECT_EQ(t.GetSubdivision(), 2);
    }
    {
        const TimeUnitsMode mode(3);
        const UT_TimeUnits& t = UT_TimeUnits::Instance();
        EXPECT_FALSE(t.IsMajorMark(9));
        EXPECT_FALSE(t.IsShadedFrame(0));
        EXPECT_EQ(t.GetSubdivision(), 1);
    }
}
