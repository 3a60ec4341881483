#include "platform/UT_Angle.h"
#include "platform/UT_Coordinate.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

constexpr double kTolerance = 1e-9;

}  // namespace

TEST(UT_Coordinate, OneInchInEveryUnit) {
    UT_Coordinate c;
    c.SetValueInUnit(1.0, UT_Coordinate::kInch);
    const struct {
        int unit;
        double expected;
    } cases[] = {
        {UT_Coordinate::kCentimetre, 2.54},
        {UT_Coordinate::kInch, 1.0},
        {UT_Coordinate::kWorldUnit, 5000.0 / 12.0},
        {UT_Coordinate::kEastWestField, 2.0},
        {UT_Coordinate::kNorthSouthField, 1.0 / 0.375},
        {UT_Coordinate::kFrontBackField, (5000.0 / 12.0) / 777.1884711343682},
    };
    for (const auto& test : cases)
        EXPECT_NEAR(c.GetValueInUnit(test.unit), test.expected, kTolerance) << "unit " << test.unit;
}

TEST(UT_Coordinate, ConversionsBackAndForthGiveTheValueAgain) {
    for (int from = 0; from < UT_Coordinate::kUnitCount; ++from) {
        for (int to = 0; to < UT_Coordinate::kUnitCount; ++to) {
            UT_Coordinate c(3.5, from);
            UT_Coordinate back(c.GetValueInUnit(to), to);
            EXPECT_NEAR(back.GetValueInUnit(from), 3.5, kTolerance) << from << " -> " << to;
        }
    }
}

TEST(UT_Coordinate, FrontBackFieldIsAboutSevenHundredSeventySevenWorldUnits) {
    const UT_Coordinate c(1.0, UT_Coordinate::kFrontBackField);
    EXPECT_NEAR(c.GetValueInUnit(UT_Coordinate::kWorldUnit), 777.19, 0.01);
}

TEST(UT_Coordinate, SettingTheValueOrTheUnitAloneConvertsNothing) {
    UT_Coordinate c(2.0, UT_Coordinate::kCentimetre);
    c.SetValueUnit(UT_Coordinate::kInch);
    EXPECT_DOUBLE_EQ(c.GetValueInUnit(UT_Coordinate::kInch), 2.0);
    c.SetValue(4.0);
    EXPECT_DOUBLE_EQ(c.GetValueInUnit(UT_Coordinate::kEastWestField), 8.0);
    c.SetDisplayUnit(UT_Coordinate::kWorldUnit);
    EXPECT_EQ(c.GetDisplayUnit(), UT_Coordinate::kWorldUnit);
    EXPECT_EQ(c.GetValueUnit(), UT_Coordinate::kInch);
}

TEST(UT_Coordinate, UnknownUnitConvertsNothing) {
    const UT_Coordinate c(2.0, UT_Coordinate::kInch);
    EXPECT_DOUBLE_EQ(c.GetValueInUnit(17), 2.0);
    EXPECT_DOUBLE_EQ(c.GetValueInUnit(-1), 2.0);
}

TEST(UT_Angle, HalfTurnInDegreesAndRadians) {
    UT_Angle a;
    a.SetValueInUnit(180.0, UT_Angle::kDegree);
    EXPECT_NEAR(a.GetValueInUnit(UT_Angle::kRadian), std::numbers::pi, kTolerance);
    EXPECT_DOUBLE_EQ(a.GetValueInUnit(UT_Angle::kDegree), 180.0);
    a.SetValueInUnit(std::numbers::pi / 2, UT_Angle::kRadian);
    EXPECT_NEAR(a.GetValueInUnit(UT_Angle::kDegree), 90.0, kTolerance);
}
