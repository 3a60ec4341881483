/*
 * Checks how numbers, coordinates and angles are turned into text for input fields and read back
 * from what a user types. The tests set a value or a display unit, then compare ToString, or call
 * SetFromString and look at the value and its unit. Each runs once with a decimal point and once
 * with a decimal comma as the process locale, and the expected results are the same in both. The
 * unit names come from the localized strings, and a recorder catches the warnings that unreadable
 * input may cause.
 */
#include "gui/GUT_Angle.h"
#include "gui/GUT_Coordinate.h"
#include "gui/GUT_Number.h"

#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_StringUtils.h"
#include "tests/gui/ProgramResources.h"
#include "tests/support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

namespace {

// Runs each case twice: in the "C" locale and in a locale that writes a decimal comma, as a
// German user's process does (Qt takes LC_NUMERIC from the environment).
class NumericFields : public ::testing::TestWithParam<bool> {
protected:
    // The parameter false selects the "C" locale, true the first installed locale that really
    // writes a comma. Without one the test is skipped, not failed.
    void SetUp() override {
        // The English names the fields are read with.
        ASSERT_EQ(UT_GetLocalizedString("IDS_GUT_INPUT_EW", "GUT_Strings"), u"EW");
        // With a null name setlocale just reports the current locale. The result is copied into a
        // string because later calls may overwrite the buffer it points to.
        m_previous = std::setlocale(LC_ALL, nullptr);
        if (!GetParam()) {
            std::setlocale(LC_ALL, "C");
            return;
        }
        // de_DE is installed on the build machines; the others are tried where it is not.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "it_IT.UTF-8", "es_ES.UTF-8"}) {
            // Accepting the name is not enough: the decimal point is read back, since the run
            // would prove nothing in a locale that writes a point.
            if (std::setlocale(LC_ALL, name) != nullptr && std::string(std::localeconv()->decimal_point) == ",")
                return;
        }
        // A candidate without a comma may have been set by the loop, so the earlier locale is put
        // back before skipping.
        std::setlocale(LC_ALL, m_previous.c_str());
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    // The locale belongs to the whole process, so a comma left behind would reach every test that
    // follows.
    void TearDown() override { std::setlocale(LC_ALL, m_previous.c_str()); }

    ProgramResources resources;
    // The recorder comes before the scope that holds its address, so it is destroyed after it.
    MessageRecorder messages;
    UT_MessageHandlerScope scope{&messages};

private:
    std::string m_previous;
};

std::string Text(const UT_String& text) { return UT_CStringFromWString(text); }

// The value is rounded to two decimals and then loses its trailing zeros: 0.999 becomes 1.00 and
// shows as "1". -0.004 rounds to zero and shows without a minus. 1.005 gives "1" and not "1.01"
// because the nearest double lies slightly below it. The point is expected in the comma locale
// too.
TEST_P(NumericFields, FormatValueShowsHundredthsWithoutTrailingZeros) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{3, "3"},         {12.5, "12.5"}, {12.25, "12.25"}, {12.254, "12.25"}, {0.994, "0.99"},
                 {0.999, "1"},     {-0.3, "-0.3"}, {-0.004, "0"},    {1.005, "1"},      {-2, "-2"},
                 {-12.25, "-12.25"}, {0, "0"}};
    for (const auto& c : cases) EXPECT_EQ(Text(GUT_NumericalData::FormatValue(c.value)), c.text) << c.value;
}

// The text ends in a blank even though a plain number has no unit. Without decimals the value is
// rounded to a whole number, 2.4 to "2 ", and the zeros of 100 are kept because they stand before
// the point.
TEST_P(NumericFields, NumberShowsUpToTwoDecimalsAndABlank) {
    const struct {
        double value;
        bool decimals;
        const char* text;
    } cases[] = {{2.999, true, "3 "}, {2.5, true, "2.5 "}, {1.234, true, "1.23 "}, {2.4, false, "2 "},
                 {-1.5, true, "-1.5 "}, {100, true, "100 "}};
    for (const auto& c : cases) EXPECT_EQ(Text(GUT_Number(c.value, c.decimals).ToString()), c.text) << c.value;
}

TEST_P(NumericFields, NumberReadsACommaAsThePointAndNoNumberAsZero) {
    GUT_Number number(7.0);
    number.SetFromString(u"2,5");
    EXPECT_DOUBLE_EQ(number.GetValue(), 2.5);
    // Text without a number sets the value to zero and doesn't keep the 2.5 read before.
    // Coordinates and angles differ: they keep their value when the unit is not understood.
    number.SetFromString(u"abc");
    EXPECT_DOUBLE_EQ(number.GetValue(), 0.0);
    EXPECT_TRUE(number.GetUnitLabel().empty());
}

// The comma counts as part of the number, so "2,5" has no unit. Blanks and tabs between number and
// unit are skipped, and blanks alone are no unit.
TEST_P(NumericFields, ExtractUnitTakesWhatFollowsTheNumber) {
    const struct {
        const char16_t* text;
        const char16_t* unit;
    } cases[] = {{u"3 W", u"W"}, {u"45rad", u"rad"}, {u"2,5", u""}, {u"12 \t cm", u"cm"}, {u"-3", u""}, {u"7  ", u""}};
    for (const auto& c : cases) {
        // Starts with a leftover text to show that it is cleared when no unit follows. The result
        // is true in that case as well, so a caller has to look at the text to know whether there
        // was a unit.
        UT_String unit = u"stale";
        EXPECT_TRUE(GUT_NumericalData::ExtractUnit(c.text, unit));
        EXPECT_EQ(unit, UT_String(c.unit)) << Text(c.text);
    }
}

// With units shown, a small value that would round to zero is raised to the smallest visible step,
// so 0.004 reads 0.01 east. An exact zero stays "0" and takes the east letter. The letter replaces
// the sign: -2.5 reads 2.5 west.
TEST_P(NumericFields, FieldCoordinateIsKeptOffZeroWhenUnitsAreShown) {
    GUT_Coordinate coordinate(0.004, UT_Coordinate::kEastWestField);
    EXPECT_EQ(Text(coordinate.ToString()), "0");
    coordinate.ShowUnits(true);
    EXPECT_EQ(coordinate.ToString(), u"0.01 " + UT_GetLocalizedString("IDS_GUT_OUTPUT_E", "GUT_Strings"));
    coordinate.SetValueInUnit(-2.5, UT_Coordinate::kEastWestField);
    EXPECT_EQ(coordinate.ToString(), u"2.5 " + UT_GetLocalizedString("IDS_GUT_OUTPUT_W", "GUT_Strings"));
    coordinate.SetValueInUnit(0.0, UT_Coordinate::kEastWestField);
    EXPECT_EQ(coordinate.ToString(), u"0 " + UT_GetLocalizedString("IDS_GUT_OUTPUT_E", "GUT_Strings"));
}

// The stored inch is converted for display, 1 inch to 2.54 cm, and the unit text appears only
// after ShowUnits.
TEST_P(NumericFields, CoordinateShowsTheDisplayUnit) {
    GUT_Coordinate coordinate(1.0, UT_Coordinate::kInch);
    coordinate.SetDisplayUnit(UT_Coordinate::kCentimetre);
    EXPECT_EQ(Text(coordinate.ToString()), "2.54");
    coordinate.ShowUnits(true);
    EXPECT_EQ(coordinate.ToString(), u"2.54 " + UT_GetLocalizedString("IDS_GUT_OUTPUT_CM", "GUT_Strings"));
    EXPECT_EQ(coordinate.GetUnitLabel(), UT_GetLocalizedString("IDS_GUT_OUTPUT_CM", "GUT_Strings"));
    coordinate.SetDisplayUnit(UT_Coordinate::kNorthSouthField);
    // A field axis has no fixed label, as its letter depends on the sign of the value.
    EXPECT_TRUE(coordinate.GetUnitLabel().empty());
}

// West, south and back make the value negative; the letters are read in either case. A unit in the
// text wins over the display unit and is stored with the number unconverted: "2 cm" in an inch
// field gives 2 centimetres. Without a unit the display unit applies, as for "8".
TEST_P(NumericFields, CoordinateReadsUnitsAndDirections) {
    const struct {
        int display;
        const char16_t* text;
        double value;
        int unit;
    } cases[] = {
        {UT_Coordinate::kEastWestField, u"3 W", -3, UT_Coordinate::kEastWestField},
        {UT_Coordinate::kEastWestField, u"3e", 3, UT_Coordinate::kEastWestField},
        {UT_Coordinate::kEastWestField, u"2,5", 2.5, UT_Coordinate::kEastWestField},
        {UT_Coordinate::kNorthSouthField, u"1.5 s", -1.5, UT_Coordinate::kNorthSouthField},
        {UT_Coordinate::kFrontBackField, u"4 B", -4, UT_Coordinate::kFrontBackField},
        {UT_Coordinate::kFrontBackField, u"4 f", 4, UT_Coordinate::kFrontBackField},
        {UT_Coordinate::kInch, u"2 cm", 2, UT_Coordinate::kCentimetre},
        {UT_Coordinate::kInch, u"2 cms", 2, UT_Coordinate::kCentimetre},
        {UT_Coordinate::kEastWestField, u"5 in", 5, UT_Coordinate::kInch},
        {UT_Coordinate::kEastWestField, u"5 wu", 5, UT_Coordinate::kWorldUnit},
        {UT_Coordinate::kCentimetre, u"8", 8, UT_Coordinate::kCentimetre},
    };
    for (const auto& c : cases) {
        // Begins at 1 inch, so a case whose text was ignored would show the old value or unit.
        GUT_Coordinate coordinate(1.0, UT_Coordinate::kInch);
        coordinate.SetDisplayUnit(c.display);
        coordinate.SetFromString(c.text);
        EXPECT_DOUBLE_EQ(coordinate.GetValue(), c.value) << Text(c.text);
        EXPECT_EQ(coordinate.GetValueUnit(), c.unit) << Text(c.text);
    }
    EXPECT_TRUE(messages.texts.empty());
}

// A letter of another axis, a longer form such as "wuu" and an unknown letter are all refused:
// value and unit stay at 7 inches and one warning is shown.
TEST_P(NumericFields, CoordinateRefusesAnotherAxisLetterWithAWarning) {
    for (const char16_t* text : {u"3 N", u"3 wuu", u"3 x"}) {
        // Cleared for each text so that the count of one below applies to that text alone.
        messages.texts.clear();
        GUT_Coordinate coordinate(7.0, UT_Coordinate::kInch);
        coordinate.SetDisplayUnit(UT_Coordinate::kEastWestField);
        coordinate.SetFromString(text);
        EXPECT_DOUBLE_EQ(coordinate.GetValue(), 7.0) << Text(text);
        EXPECT_EQ(coordinate.GetValueUnit(), UT_Coordinate::kInch) << Text(text);
        ASSERT_EQ(messages.texts.size(), 1u) << Text(text);
        EXPECT_EQ(messages.texts[0], UT_GetLocalizedString("IDS_GUT_UNKNOWN_FORMAT", "GUT_Strings"));
        EXPECT_EQ(messages.kinds[0], UT_MessageKind::Warning);
    }
}

// The number is taken as given in the unit that was typed, so "45 rad" is 45 radians and not a
// converted 45 degrees.
TEST_P(NumericFields, AngleReadsItsUnitsAndIgnoresUnknownOnesSilently) {
    GUT_Angle angle(10.0, UT_Angle::kDegree);
    angle.SetFromString(u"45 rad");
    EXPECT_DOUBLE_EQ(angle.GetValue(), 45.0);
    EXPECT_EQ(angle.GetValueUnit(), UT_Angle::kRadian);
    angle.SetFromString(u"30 d");
    EXPECT_DOUBLE_EQ(angle.GetValue(), 30.0);
    EXPECT_EQ(angle.GetValueUnit(), UT_Angle::kDegree);

    // The number is readable but the unit is not, so both are dropped and the 30 degrees from
    // before remain. Unlike a coordinate, an angle shows no warning.
    angle.SetFromString(u"45 xyz");
    EXPECT_DOUBLE_EQ(angle.GetValue(), 30.0);
    EXPECT_EQ(angle.GetValueUnit(), UT_Angle::kDegree);
    EXPECT_TRUE(messages.texts.empty());

    // Input without a unit takes the display unit, so "1,5" now means 1.5 radians although the
    // stored value was in degrees.
    angle.SetDisplayUnit(UT_Angle::kRadian);
    angle.SetFromString(u"1,5");
    EXPECT_DOUBLE_EQ(angle.GetValue(), 1.5);
    EXPECT_EQ(angle.GetValueUnit(), UT_Angle::kRadian);
}

TEST_P(NumericFields, AngleShowsTheDisplayUnit) {
    GUT_Angle angle(180.0, UT_Angle::kDegree);
    angle.SetDisplayUnit(UT_Angle::kRadian);
    // 180 degrees are pi radians, rounded to two decimals.
    EXPECT_EQ(Text(angle.ToString()), "3.14");
    angle.ShowUnits(true);
    EXPECT_EQ(angle.ToString(), u"3.14 " + UT_GetLocalizedString("IDS_GUT_OUTPUT_RAD", "GUT_Strings"));
}

// Gives the two runs readable names in place of an index, so that a failure shows at once whether
// it depends on the decimal comma.
INSTANTIATE_TEST_SUITE_P(Locales, NumericFields, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("DecimalComma") : std::string("C");
                         });

}  // namespace
