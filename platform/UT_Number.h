#pragma once
#include "platform/UT_NumericalValue.h"
#include "platform/UT_String.h"

// A plain number without units (its only unit is 0) and a decimals flag: when the flag is
// clear the number is meant as a whole number. The numeric fields of the panels derive from it.
class UT_Number : public UT_NumericalValue {
public:
    static constexpr int kNoUnit = 0;

    explicit UT_Number(double value = 0.0, bool decimals = true) noexcept;

    // Every unit is the same: the value itself.
    [[nodiscard]] double GetValueInUnit(int unit) const noexcept;
    void SetValueInUnit(double value, int unit) noexcept;

    void SetDecimals(bool decimals) noexcept { m_decimals = decimals; }
    [[nodiscard]] bool HasDecimals() const noexcept { return m_decimals; }

    // The value as "%.<decimals>f" prints it in the "C" locale, whatever the process locale:
    // a full stop as decimal separator and no grouping. decimals is clamped to 0..17.
    [[nodiscard]] static UT_String FormatFixed(double value, int decimals);

private:
    bool m_decimals = true;
};
