#pragma once
#include "gui/GUT_NumericalData.h"

#include "platform/UT_Angle.h"

#include <array>

// The numeric field of an angle, in degrees (unit 0) or radians (unit 1). Typed text may end
// in a unit (the input names of table "GUT_Strings"); a unit that matches neither leaves the
// field unchanged without a message.
class GUT_Angle : public UT_Angle, public GUT_NumericalData {
public:
    explicit GUT_Angle(double value = 0.0, int unit = kDegree);

    void SetFromString(const UT_String& text) override;
    [[nodiscard]] UT_String ToString() const override;
    [[nodiscard]] UT_String GetUnitLabel() const override;

private:
    std::array<UT_String, kUnitCount> m_labels;  // output labels by unit
};
