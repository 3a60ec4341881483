#include "gui/GUT_Number.h"

#include "platform/UT_StringUtils.h"

#include <cmath>

void GUT_Number::SetFromString(const UT_String& text) { SetValue(UT_WStringToDouble(text)); }

UT_String GUT_Number::ToString() const {
    const double value = GetValue();
    int decimals = 0;
    if (HasDecimals()) {
        // Compare the value rounded to hundredths with it rounded to tenths and to units, all
        // in hundredths, to drop the trailing zero decimals.
        const double v = std::fabs(value);
        const double hundredths = std::floor(100.0 * v + 0.5);
        const double tenths = std::floor(10.0 * v + 0.5) * 10.0;
        const double units = std::floor(v + 0.5) * 100.0;
        decimals = hundredths == units ? 0 : hundredths == tenths ? 1 : 2;
    }
    return UT_Number::FormatFixed(value, decimals) + u" ";
}
