#pragma once
#include "platform/UT_NumericalValue.h"

#include <array>

// An angle with its unit: 0 degree, 1 radian. The numeric fields of the panels derive
// from it. A unit code outside 0..1 converts nothing (factor 1).
class UT_Angle : public UT_NumericalValue {
public:
    static constexpr int kDegree = 0;
    static constexpr int kRadian = 1;
    static constexpr int kUnitCount = 2;

    explicit UT_Angle(double value = 0.0, int unit = kDegree) noexcept;

    // The value converted into the unit.
    [[nodiscard]] double GetValueInUnit(int unit) const noexcept;
    // Stores the value and its unit.
    void SetValueInUnit(double value, int unit) noexcept;
    // The factor that turns a value in unit "from" into unit "to".
    [[nodiscard]] double GetFactor(int from, int to) const noexcept;

private:
    std::array<std::array<double, kUnitCount>, kUnitCount> m_factors{};
};
