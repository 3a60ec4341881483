/*
 * Reads an angle from text with an optional unit and writes it back in the display unit.
 */
#include "gui/GUT_Angle.h"

#include "platform/UT_StringUtils.h"

// The labels are looked up once, in the order of the unit numbers that GetUnitLabel uses as an
// index.
GUT_Angle::GUT_Angle(double value, int unit)
    : UT_Angle(value, unit), m_labels{GetString("IDS_GUT_OUTPUT_DEG"), GetString("IDS_GUT_OUTPUT_RAD")} {}

void GUT_Angle::SetFromString(const UT_String& text) {
    UT_String unit;
    (void)ExtractUnit(text, unit);
    // A number without a unit is taken in the display unit; an unrecognized unit leaves the value
    // unchanged.
    int valueUnit = GetDisplayUnit();
    if (!unit.empty()) {
        const UT_String typed = UT_ToUpper(unit);
        if (MatchesNamedUnit(typed, GetInputName("IDS_GUT_INPUT_DEG")))
            valueUnit = kDegree;
        else if (MatchesNamedUnit(typed, GetInputName("IDS_GUT_INPUT_RAD")))
            valueUnit = kRadian;
        else
            return;
    }
    SetValueInUnit(UT_WStringToDouble(text), valueUnit);
}

UT_String GUT_Angle::ToString() const {
    UT_String text = FormatValue(GetValueInUnit(GetDisplayUnit()));
    if (IsShowingUnits()) text += u" " + GetUnitLabel();
    return text;
}

UT_String GUT_Angle::GetUnitLabel() const {
    const int unit = GetDisplayUnit();
    if (unit < 0 || unit >= kUnitCount) return {};
    return m_labels[static_cast<std::size_t>(unit)];
}
