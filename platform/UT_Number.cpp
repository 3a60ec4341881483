#include "platform/UT_Number.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace {

// More decimals than a double holds significant digits add nothing.
constexpr int kMaxDecimals = 17;

}  // namespace

UT_Number::UT_Number(double value, bool decimals) noexcept : UT_NumericalValue(value, kNoUnit), m_decimals(decimals) {}

double UT_Number::GetValueInUnit(int) const noexcept { return GetValue(); }

void UT_Number::SetValueInUnit(double value, int unit) noexcept {
    SetValue(value);
    SetValueUnit(unit);
}

UT_String UT_Number::FormatFixed(double value, int decimals) {
    if (std::isnan(value)) return u"nan";
    if (std::isinf(value)) return value < 0 ? u"-inf" : u"inf";
    // to_chars rounds as printf does in the "C" locale and never looks at the process locale.
    // 309 digits before the point at most, a sign, a point and the decimals.
    std::array<char, 340> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, std::clamp(decimals, 0, kMaxDecimals));
    UT_String text;
    for (const char* c = buffer.data(); c != result.ptr; ++c) text.push_back(static_cast<char16_t>(*c));
    return text;
}
