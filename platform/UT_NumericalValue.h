#pragma once

// A number with the unit it is held in and the unit the user sees it in. The unit codes
// belong to the derived class (UT_Angle, UT_Coordinate), which converts between them.
class UT_NumericalValue {
public:
    virtual ~UT_NumericalValue() = default;

    // The value alone, in the current unit of the value.
    void SetValue(double value) noexcept { m_value = value; }
    [[nodiscard]] double GetValue() const noexcept { return m_value; }
    // The unit alone; the number is not converted.
    void SetValueUnit(int unit) noexcept { m_valueUnit = unit; }
    [[nodiscard]] int GetValueUnit() const noexcept { return m_valueUnit; }

    void SetDisplayUnit(int unit) noexcept { m_displayUnit = unit; }
    [[nodiscard]] int GetDisplayUnit() const noexcept { return m_displayUnit; }

protected:
    UT_NumericalValue(double value, int unit) noexcept
        : m_value(value), m_displayUnit(unit), m_valueUnit(unit) {}
    UT_NumericalValue(const UT_NumericalValue&) = default;
    UT_NumericalValue& operator=(const UT_NumericalValue&) = default;

private:
    double m_value = 0.0;
    int m_displayUnit = 0;
    int m_valueUnit = 0;
};
