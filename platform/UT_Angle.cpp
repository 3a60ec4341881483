#include "platform/UT_Angle.h"

#include <numbers>

UT_Angle::UT_Angle(double value, int unit) noexcept : UT_NumericalValue(value, unit) {
    m_factors = {{{1.0, std::numbers::pi / 180.0}, {180.0 / std::numbers::pi, 1.0}}};
}

double UT_Angle::GetFactor(int from, int to) const noexcept {
    if (from < 0 || from >= kUnitCount || to < 0 || to >= kUnitCount) return 1.0;
    return m_factors[static_cast<std::size_t>(from)][static_cast<std::size_t>(to)];
}

double UT_Angle::GetValueInUnit(int unit) const noexcept {
    return GetValue() * GetFactor(GetValueUnit(), unit);
}

void UT_Angle::SetValueInUnit(double value, int unit) noexcept {
    SetValue(value);
    SetValueUnit(unit);
}
