#pragma once
#include "platform/UT_String.h"

#include <string>
#include <string_view>

// Conversions between our UTF-16 strings and 8-bit text, comparisons that ignore case,
// trimming and the two number parsers. Free functions without state; none of them throws
// on bad input (invalid text gives the substitutes described in the .cpp).

// UTF-8. The const char* form reads up to the NUL (null gives the empty string); the
// string_view form reads the whole view, embedded NULs included.
[[nodiscard]] UT_String UT_WStringFromCString(const char* text);
[[nodiscard]] UT_String UT_WStringFromCString(std::string_view text);
[[nodiscard]] std::string UT_CStringFromWString(const UT_String& text);

// The C library's current locale charset ("system code page"), for text exchanged with the
// C library. Input is read up to its first NUL; what the charset cannot hold becomes '?'.
void UT_AnsiToWide(const char* text, UT_String& result);
void UT_AnsiToWide(const std::string& text, UT_String& result);
[[nodiscard]] UT_String UT_WStringFromAnsi(const std::string& text);
[[nodiscard]] UT_String UT_WStringFromAnsi(const char* text);
void UT_WideToAnsi(const UT_String& text, std::string& result);
[[nodiscard]] std::string UT_AnsiFromWString(const UT_String& text);

// Negative, zero or positive. UT_CompareNoCase folds case unit by unit, the same in every
// locale; UT_CompareNoCaseLocale uses the collation order of the current locale.
[[nodiscard]] int UT_CompareNoCase(const UT_String& a, const UT_String& b);
[[nodiscard]] int UT_CompareNoCaseLocale(const UT_String& a, const UT_String& b);
// The text without its control characters (U+0000..U+001F and U+007F): for names read from
// a file or a drop, which a user cannot type and the views cannot show.
[[nodiscard]] UT_String UT_WithoutControlCharacters(const UT_String& text);

// Case mapping of the current locale's character type.
[[nodiscard]] UT_String UT_ToUpper(const UT_String& text);
[[nodiscard]] UT_String UT_ToLower(const UT_String& text);

// Remove leading / trailing space, tab and line feed (a carriage return stays).
void UT_TrimLeft(UT_String& text);
void UT_TrimRight(UT_String& text);
// Removes the leading units that occur in the set.
void UT_TrimLeftOf(UT_String& text, const UT_String& set);

// As atoi over the low byte of each unit: leading whitespace, an optional sign, decimal
// digits up to the first other character; 0 without digits; clamped to the int range.
[[nodiscard]] int UT_WStringToInt(const UT_String& text);
// As atof in the "C" locale over the low byte of each unit, a comma read as a full stop:
// "2,5" and "2.5" both give 2.5 in any process locale; 0 without a number.
[[nodiscard]] double UT_WStringToDouble(const UT_String& text);
