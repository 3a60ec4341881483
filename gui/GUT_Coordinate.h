#pragma once
#include "gui/GUT_NumericalData.h"

#include "platform/UT_Coordinate.h"

#include <array>

// The numeric field of a position or a size, in centimetres, inches, world units or fields
// along one axis (east-west, north-south, forward-back). Field units are shown as a
// magnitude and a direction letter ("3 W"); typed text may end in a unit or, in a field
// whose display unit is a direction, in that axis' letters. An unrecognised unit is
// reported through the message handler and changes nothing.
class GUT_Coordinate : public UT_Coordinate, public GUT_NumericalData {
public:
    explicit GUT_Coordinate(double value = 0.0, int unit = kInch);

    void SetFromString(const UT_String& text) override;
    [[nodiscard]] UT_String ToString() const override;
    // Defined for centimetres, inches and world units; empty for the field units.
    [[nodiscard]] UT_String GetUnitLabel() const override;

private:
    // The unit the typed unit names, and whether it negates the value; none when unknown.
    struct TypedUnit {
        int unit;
        bool negate;
    };
    [[nodiscard]] std::optional<TypedUnit> RecogniseUnit(const UT_String& typed) const;

    std::array<UT_String, 3> m_labels;  // output labels of units 0 to 2
};
