#pragma once
#include "platform/UT_String.h"

#include <cstdint>
#include <optional>

// The text side of a numeric field of a panel, the second base of GUT_Number, GUT_Angle and
// GUT_Coordinate: formats the value in the display unit (with the unit when asked) and reads
// typed text with an optional unit suffix. Numbers are written and read the same way in every
// process locale (a full stop; a typed comma is read as one).
class GUT_NumericalData {
public:
    virtual ~GUT_NumericalData() = default;

    // Reads the text; what an unrecognised unit does is up to the field.
    virtual void SetFromString(const UT_String& text) = 0;
    [[nodiscard]] virtual UT_String ToString() const = 0;
    // The output label of the display unit; empty when the field has none.
    [[nodiscard]] virtual UT_String GetUnitLabel() const = 0;

    void ShowUnits(bool show) noexcept { m_showUnits = show ? 1 : 0; }
    [[nodiscard]] bool IsShowingUnits() const noexcept { return m_showUnits != 0; }

    // The value in hundredths, an exact half rounded down, without trailing zero decimals:
    // 12.25 "12.25", 12.5 "12.5", 0.999 "1", -0.004 "0".
    [[nodiscard]] static UT_String FormatValue(double value);
    // The unit typed after the number: from the first blank, tab, line break or ASCII letter
    // on, leading blanks and line breaks removed; empty when there is none. Always true.
    static bool ExtractUnit(const UT_String& text, UT_String& unit);

protected:
    GUT_NumericalData() = default;
    GUT_NumericalData(const GUT_NumericalData&) = default;
    GUT_NumericalData& operator=(const GUT_NumericalData&) = default;

    // Matching of a typed unit, already upper-cased, against an input name (upper case).
    // An empty name matches nothing.
    // A unit with a name: the typed unit holds as many leading characters of the name as it
    // has characters ("D", "DE", "DEG" and "DEGREES" all match "DEG").
    [[nodiscard]] static bool MatchesNamedUnit(const UT_String& typed, const UT_String& name);
    // World units: exactly two characters that hold the whole name.
    [[nodiscard]] static bool MatchesWorldUnit(const UT_String& typed, const UT_String& name);
    // Directions east-west and north-south: one character of the two-letter name; the result
    // tells whether the value is negated (the second letter). No value when it does not match.
    [[nodiscard]] static std::optional<bool> MatchDirection(const UT_String& typed, const UT_String& name);
    // Direction forward-back: one or two characters whose first is one of the name's; negated
    // for the name's second letter alone, or, with a four-letter name of two words, for its
    // second word.
    [[nodiscard]] static std::optional<bool> MatchFrontBack(const UT_String& typed, const UT_String& name);

    // The localised text of a key of the table "GUT_Strings".
    [[nodiscard]] static UT_String GetString(const char* key);
    // The same, upper-cased, for the input names.
    [[nodiscard]] static UT_String GetInputName(const char* key);

private:
    std::int32_t m_showUnits = 0;
};
