#pragma once
#include "platform/UT_NumericalValue.h"

#include <array>

// A length with its unit: 0 centimetre, 1 inch, 2 world unit, 3 east-west field,
// 4 north-south field, 5 front-back field. 5000 world units (the width of the standard
// field) are 12 inches; an east-west field is 0.5 inch, a north-south field 0.375 inch.
// A unit code outside 0..5 converts nothing (factor 1).
class UT_Coordinate : public UT_NumericalValue {
public:
    static constexpr int kCentimetre = 0;
    static constexpr int kInch = 1;
    static constexpr int kWorldUnit = 2;
    static constexpr int kEastWestField = 3;
    static constexpr int kNorthSouthField = 4;
    static constexpr int kFrontBackField = 5;
    static constexpr int kUnitCount = 6;

    // Width of the standard field in world units; the scene geometry shares this value.
    static constexpr double kStandardFieldWidth = 5000.0;

    explicit UT_Coordinate(double value = 0.0, int unit = kInch) noexcept;

    // The value converted into the unit.
    [[nodiscard]] double GetValueInUnit(int unit) const noexcept;
    // Stores the value and its unit.
    void SetValueInUnit(double value, int unit) noexcept;
    // The factor that turns a value in unit "from" into unit "to".
    [[nodiscard]] double GetFactor(int from, int to) const noexcept;

private:
    // Sizes the table is filled from.
    double m_inchesPerEastWestField = 0.5;
    double m_inchesPerNorthSouthField = 0.375;
    double m_inchesPerFrontBackField = 0.0;
    double m_worldPerEastWestField = 0.0;
    double m_worldPerNorthSouthField = 0.0;
    double m_worldPerFrontBackField = 0.0;
    std::array<std::array<double, kUnitCount>, kUnitCount> m_factors{};
};
