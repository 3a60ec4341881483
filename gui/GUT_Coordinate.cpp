/*
 * Converts between typed text and a value held in one of six units. Typed text is split into
 * number and unit, the unit is looked up in upper case by RecogniseUnit, and the number is then
 * stored in that unit. Output goes the other way, from the display unit to a number with a label
 * or a direction letter.
 */
#include "gui/GUT_Coordinate.h"

#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_StringUtils.h"

#include <cmath>

namespace {

// A non-zero distance in fields is never shown as 0: below this it shows as this.
constexpr double kSmallestFieldValue = 0.01;

struct DirectionKeys {
    const char* input;
    const char* positive;
    const char* negative;
};

// Directions of the field units 3, 4 and 5.
constexpr std::array<DirectionKeys, 3> kDirections = {{
    {"IDS_GUT_INPUT_EW", "IDS_GUT_OUTPUT_E", "IDS_GUT_OUTPUT_W"},
    {"IDS_GUT_INPUT_NS", "IDS_GUT_OUTPUT_N", "IDS_GUT_OUTPUT_S"},
    {"IDS_GUT_INPUT_FB", "IDS_GUT_OUTPUT_F", "IDS_GUT_OUTPUT_B"},
}};

// Relies on the three field units being consecutive, as does the index into kDirections.
bool IsFieldUnit(int unit) { return unit >= UT_Coordinate::kEastWestField && unit <= UT_Coordinate::kFrontBackField; }

const DirectionKeys& Direction(int fieldUnit) {
    return kDirections[static_cast<std::size_t>(fieldUnit - UT_Coordinate::kEastWestField)];
}

}  // namespace

GUT_Coordinate::GUT_Coordinate(double value, int unit)
    : UT_Coordinate(value, unit),
      m_labels{GetString("IDS_GUT_OUTPUT_CM"), GetString("IDS_GUT_OUTPUT_INCH"), GetString("IDS_GUT_OUTPUT_WU")} {}

// The three named units are tried first, in this order, so a text that matches one of them is
// never read as a direction letter.
std::optional<GUT_Coordinate::TypedUnit> GUT_Coordinate::RecogniseUnit(const UT_String& typed) const {
    if (MatchesNamedUnit(typed, GetInputName("IDS_GUT_INPUT_CM"))) return TypedUnit{kCentimetre, false};
    if (MatchesNamedUnit(typed, GetInputName("IDS_GUT_INPUT_INCH"))) return TypedUnit{kInch, false};
    if (MatchesWorldUnit(typed, GetInputName("IDS_GUT_INPUT_WU"))) return TypedUnit{kWorldUnit, false};
    // Direction letters count only in a field of their own axis.
    const int display = GetDisplayUnit();
    if (!IsFieldUnit(display)) return std::nullopt;
    const UT_String name = GetInputName(Direction(display).input);
    const std::optional<bool> negate =
        display == kFrontBackField ? MatchFrontBack(typed, name) : MatchDirection(typed, name);
    // This tests whether a letter matched at all; a match that does not negate holds false and
    // passes.
    if (!negate) return std::nullopt;
    return TypedUnit{display, *negate};
}

void GUT_Coordinate::SetFromString(const UT_String& text) {
    UT_String unit;
    (void)ExtractUnit(text, unit);
    // A number typed without a unit is taken in the display unit with its sign as typed.
    TypedUnit decided{GetDisplayUnit(), false};
    if (!unit.empty()) {
        const std::optional<TypedUnit> recognised = RecogniseUnit(UT_ToUpper(unit));
        if (!recognised) {
            UT_ShowWarning(GetString("IDS_GUT_UNKNOWN_FORMAT"));
            return;
        }
        decided = *recognised;
    }
    const double number = UT_WStringToDouble(text);
    // A negating letter flips the typed sign: 3 is stored as -3, and -3 as 3.
    SetValueInUnit(decided.negate ? -number : number, decided.unit);
}

UT_String GUT_Coordinate::ToString() const {
    const int unit = GetDisplayUnit();
    double value = GetValueInUnit(unit);
    if (!IsShowingUnits()) return FormatValue(value);
    if (!IsFieldUnit(unit)) return FormatValue(value) + u" " + GetUnitLabel();
    // A value of -0.004 becomes -0.01 and is shown as 0.01 with the negative letter; an exact 0
    // stays 0.
    if (value != 0.0 && std::fabs(value) < kSmallestFieldValue) value = std::copysign(kSmallestFieldValue, value);
    const DirectionKeys& direction = Direction(unit);
    // The sign is carried by the letter alone, and zero takes the positive one.
    return FormatValue(std::fabs(value)) + u" " + GetString(GetValue() >= 0.0 ? direction.positive : direction.negative);
}

UT_String GUT_Coordinate::GetUnitLabel() const {
    const int unit = GetDisplayUnit();
    // Only units 0 to 2 have an entry in m_labels, so this check also guards the index.
    if (unit < kCentimetre || unit > kWorldUnit) return {};
    return m_labels[static_cast<std::size_t>(unit)];
}
