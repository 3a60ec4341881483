#include "platform/UT_Coordinate.h"

#include <cmath>

namespace {

constexpr double kCentimetresPerInch = 2.54;
constexpr double kInchesPerStandardField = 12.0;
// A front-back field is a twelfth of the depth at which half the standard field width is
// seen under this angle (radians).
constexpr double kCameraHalfAngle = 0.261903;
constexpr double kFrontBackDivisions = 12.0;

}  // namespace

UT_Coordinate::UT_Coordinate(double value, int unit) noexcept : UT_NumericalValue(value, unit) {
    const double worldPerInch = kStandardFieldWidth / kInchesPerStandardField;
    m_worldPerEastWestField = m_inchesPerEastWestField * worldPerInch;
    m_worldPerNorthSouthField = m_inchesPerNorthSouthField * worldPerInch;
    m_worldPerFrontBackField = kStandardFieldWidth / 2.0 / std::tan(kCameraHalfAngle) / kFrontBackDivisions;
    m_inchesPerFrontBackField = m_worldPerFrontBackField / worldPerInch;

    // Size of each unit in inches; every factor is the ratio of two sizes. The table also
    // holds the factors between two different field units, which follow from the same sizes.
    const std::array<double, kUnitCount> inches = {
        1.0 / kCentimetresPerInch, 1.0, 1.0 / worldPerInch,
        m_inchesPerEastWestField, m_inchesPerNorthSouthField, m_inchesPerFrontBackField};
    for (std::size_t from = 0; from < inches.size(); ++from)
        for (std::size_t to = 0; to < inches.size(); ++to)
            m_factors[from][to] = from == to ? 1.0 : inches[from] / inches[to];
}

double UT_Coordinate::GetFactor(int from, int to) const noexcept {
    if (from < 0 || from >= kUnitCount || to < 0 || to >= kUnitCount) return 1.0;
    return m_factors[static_cast<std::size_t>(from)][static_cast<std::size_t>(to)];
}

double UT_Coordinate::GetValueInUnit(int unit) const noexcept {
    return GetValue() * GetFactor(GetValueUnit(), unit);
}

void UT_Coordinate::SetValueInUnit(double value, int unit) noexcept {
    SetValue(value);
    SetValueUnit(unit);
}
