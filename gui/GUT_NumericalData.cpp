/*
 * Turns numbers into display text and sorts out the unit typed behind a number. FormatValue does
 * the writing; for reading, ExtractUnit cuts the unit from the text, and the matching functions
 * compare it, once upper-cased, with a name from GetInputName. No state is kept between calls, and
 * the comparisons are case-sensitive.
 */
#include "gui/GUT_NumericalData.h"

#include "platform/UT_LocalizedString.h"
#include "platform/UT_Number.h"
#include "platform/UT_StringUtils.h"

#include <cmath>

namespace {

constexpr char kStringTable[] = "GUT_Strings";
// Values are shown in hundredths; 0.4999 in place of 0.5 rounds an exact half down.
constexpr double kHundredths = 100.0;
// For 0.125 the sum is 12.5 + 0.4999, floored to 12 and shown as 0.12; 0.126 gives 13 and 0.13.
constexpr double kRoundingOffset = 0.4999;

bool IsUnitSeparator(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }
bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

}  // namespace

UT_String GUT_NumericalData::FormatValue(double value) {
    const double hundredths = std::floor(kHundredths * std::fabs(value) + kRoundingOffset);
    const double whole = std::floor(hundredths / kHundredths);
    const double fraction = hundredths - whole * kHundredths;
    if (fraction == 0.0) {
        UT_String text = UT_Number::FormatFixed(whole, 0);
        if (value < 0.0 && whole != 0.0) text.insert(text.begin(), u'-');
        return text;
    }
    const double shown = std::copysign(hundredths / kHundredths, value);
    // 12.5 leaves a fraction of 50, a multiple of 10, so one decimal is enough; 12.25 leaves 25
    // and needs two.
    const bool tenths = std::fmod(fraction, 10.0) == 0.0;
    return UT_Number::FormatFixed(shown, tenths ? 1 : 2);
}

bool GUT_NumericalData::ExtractUnit(const UT_String& text, UT_String& unit) {
    // Cleared first, so unit must not be the same string as text.
    unit.clear();
    std::size_t start = 0;
    while (start < text.size() && !IsUnitSeparator(text[start]) && !IsAsciiLetter(text[start])) ++start;
    while (start < text.size() && IsUnitSeparator(text[start])) ++start;
    if (start < text.size()) unit = text.substr(start);
    return true;
}

bool GUT_NumericalData::MatchesNamedUnit(const UT_String& typed, const UT_String& name) {
    // An empty piece is found in every string, so without this test it would match anything.
    if (name.empty() || typed.empty()) return false;
    return typed.find(name.substr(0, std::min(typed.size(), name.size()))) != UT_String::npos;
}

bool GUT_NumericalData::MatchesWorldUnit(const UT_String& typed, const UT_String& name) {
    return !name.empty() && typed.size() == 2 && typed.find(name) != UT_String::npos;
}

std::optional<bool> GUT_NumericalData::MatchDirection(const UT_String& typed, const UT_String& name) {
    if (typed.size() != 1 || name.find(typed[0]) == UT_String::npos) return std::nullopt;
    // With the name "EW", "E" gives false, "W" gives true and "N" gives no value, which must not
    // be taken for false.
    return name.size() > 1 && typed[0] == name[1];
}

std::optional<bool> GUT_NumericalData::MatchFrontBack(const UT_String& typed, const UT_String& name) {
    if (typed.empty() || typed.size() > 2 || name.find(typed[0]) == UT_String::npos) return std::nullopt;
    if (typed.size() == 1) return name.size() > 1 && typed[0] == name[1];
    // With the name "ABCD", "AB" gives false and "CD" gives true.
    return name.size() == 4 && typed[0] == name[2] && typed[1] == name[3];
}

UT_String GUT_NumericalData::GetString(const char* key) { return UT_GetLocalizedString(key, kStringTable); }

UT_String GUT_NumericalData::GetInputName(const char* key) { return UT_ToUpper(GetString(key)); }
