#pragma once
#include "gui/GUT_NumericalData.h"

#include "platform/UT_Number.h"

// The numeric field of a plain number: shown with up to two decimals (or as a whole number
// when the decimals flag is clear), always followed by one blank; typed text is read as a
// number without unit.
class GUT_Number : public UT_Number, public GUT_NumericalData {
public:
    explicit GUT_Number(double value = 0.0, bool decimals = true) noexcept : UT_Number(value, decimals) {}

    // Text without a number reads as 0.
    void SetFromString(const UT_String& text) override;
    [[nodiscard]] UT_String ToString() const override;
    [[nodiscard]] UT_String GetUnitLabel() const override { return {}; }
};
