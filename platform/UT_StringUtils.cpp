// Wide-string conversions and helpers.
//
// UTF-8 decoding follows the first definition of UTF-8 and never fails: the lead byte alone
// gives the sequence length (0xxxxxxx and 10xxxxxx none, 110xxxxx one following byte up to
// 111111xx five), following bytes are taken as they come, six bits at a time, and the marker
// bits are removed by one subtraction per length. Values from U+10000 to U+10FFFF become
// surrogate pairs, larger ones U+FFFD; a sequence cut off by the end of the text is dropped.
// Encoding joins a high surrogate followed by a low one into one code point and writes any
// other unit, a lone surrogate included, by itself (three bytes for a surrogate).
//
// The "system code page" is the charset of the C library's current LC_CTYPE, reached through
// mbrtowc/wcrtomb (wchar_t holds whole code points here). Bytes it cannot read become U+FFFD;
// characters it cannot write become '?'.
//
// The number parsers read the text as the C locale would, whatever the process locale is.
#include "platform/UT_StringUtils.h"

#include "platform/UT_QtString.h"

#include <QtCore/QChar>
#include <QtCore/QString>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <langinfo.h>
#include <locale.h>

namespace {

constexpr char16_t kReplacementChar = 0xFFFD;
constexpr char kDefaultChar = '?';  // what the charset cannot hold, as the system writes it
constexpr std::uint32_t kFirstSupplementary = 0x10000;
constexpr std::uint32_t kLastCodePoint = 0x10FFFF;

// Subtracted after combining a lead byte and n following bytes six bits at a time: removes
// the length marker of the lead byte and the 10 marker of every following byte.
constexpr std::uint32_t kUtf8Offsets[6] = {0x00000000u, 0x00003080u, 0x000E2080u,
                                           0x03C82080u, 0xFA082080u, 0x82082080u};

int FollowingByteCount(unsigned char lead) {
    if (lead < 0xC0) return 0;  // ASCII, and stray continuation bytes that stand for themselves
    if (lead < 0xE0) return 1;
    if (lead < 0xF0) return 2;
    if (lead < 0xF8) return 3;
    if (lead < 0xFC) return 4;
    return 5;
}

bool IsHighSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void AppendCodePoint(UT_String& out, std::uint32_t codePoint) {
    if (codePoint < kFirstSupplementary) {
        out.push_back(static_cast<char16_t>(codePoint));
    } else if (codePoint <= kLastCodePoint) {
        codePoint -= kFirstSupplementary;
        out.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
    } else {
        out.push_back(kReplacementChar);
    }
}

// The code point at index i (a surrogate pair counts as one); advances i past it.
std::uint32_t NextCodePoint(const UT_String& text, std::size_t& i) {
    const std::uint32_t unit = text[i++];
    if (IsHighSurrogate(unit) && i < text.size() && IsLowSurrogate(text[i]))
        return kFirstSupplementary + ((unit - 0xD800) << 10) + (text[i++] - 0xDC00u);
    return unit;
}

UT_String DecodeUtf8(const unsigned char* p, const unsigned char* end) {
    UT_String out;
    out.reserve(static_cast<std::size_t>(end - p));
    while (p < end) {
        const int following = FollowingByteCount(*p);
        if (end - p <= following) break;
        std::uint32_t value = 0;
        for (int i = 0; i <= following; ++i) value = (value << 6) + *p++;
        AppendCodePoint(out, value - kUtf8Offsets[following]);
    }
    return out;
}

// Sign of a three-way result as -1, 0 or 1.
template <class Number>
int Sign(Number a, Number b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

char16_t FoldCase(char16_t unit) {
    const char32_t folded = QChar::toCaseFolded(static_cast<char32_t>(unit));
    return folded < kFirstSupplementary ? static_cast<char16_t>(folded) : unit;
}

template <class Map>
UT_String MapCodePoints(const UT_String& text, Map map) {
    UT_String out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::uint32_t codePoint = NextCodePoint(text, i);
        if (IsHighSurrogate(codePoint) || IsLowSurrogate(codePoint))
            out.push_back(static_cast<char16_t>(codePoint));
        else
            AppendCodePoint(out, static_cast<std::uint32_t>(map(static_cast<wint_t>(codePoint))));
    }
    return out;
}

std::wstring ToWide(const UT_String& text) {
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) out.push_back(static_cast<wchar_t>(NextCodePoint(text, i)));
    return out;
}

bool CharsetIsUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

bool IsCSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsTrimmed(char16_t unit) { return unit == u' ' || unit == u'\t' || unit == u'\n'; }

// The C locale for strtod_l, made once; null only when the system is out of memory.
locale_t CLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

// atof without the C library: used only when the C locale object could not be made.
double ParseDoubleFallback(const char* text) {
    while (IsCSpace(static_cast<unsigned char>(*text))) ++text;
    const bool negative = *text == '-';
    if (*text == '+' || *text == '-') ++text;
    double value = 0.0;
    std::from_chars(text, text + std::strlen(text), value);
    return negative ? -value : value;
}

}  // namespace

UT_String UT_WStringFromCString(const char* text) {
    if (!text) return {};
    return UT_WStringFromCString(std::string_view(text));
}

UT_String UT_WStringFromCString(std::string_view text) {
    const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
    return DecodeUtf8(begin, begin + text.size());
}

std::string UT_CStringFromWString(const UT_String& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::uint32_t cp = NextCodePoint(text, i);
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < kFirstSupplementary) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

void UT_AnsiToWide(const char* text, UT_String& result) {
    result.clear();
    if (!text) return;
    std::size_t left = std::strlen(text);
    result.reserve(left);
    std::mbstate_t state{};
    while (left > 0) {
        wchar_t wide = 0;
        const std::size_t used = std::mbrtowc(&wide, text, left, &state);
        if (used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2) || used == 0) {
            result.push_back(kReplacementChar);  // unreadable byte: skip it and start afresh
            state = std::mbstate_t{};
            ++text;
            --left;
            continue;
        }
        AppendCodePoint(result, static_cast<std::uint32_t>(wide));
        text += used;
        left -= used;
    }
}

void UT_AnsiToWide(const std::string& text, UT_String& result) { UT_AnsiToWide(text.c_str(), result); }

UT_String UT_WStringFromAnsi(const std::string& text) {
    UT_String result;
    UT_AnsiToWide(text, result);
    return result;
}

UT_String UT_WStringFromAnsi(const char* text) {
    UT_String result;
    UT_AnsiToWide(text, result);
    return result;
}

void UT_WideToAnsi(const UT_String& text, std::string& result) {
    result.clear();
    // Composite check: a base letter and its combining marks are joined first where a
    // precomposed character exists, so that a narrow charset can hold them. Not in UTF-8,
    // which holds either form: file names must keep their bytes as they are.
    UT_String composed;
    const UT_String* source = &text;
    const bool mayCompose = std::any_of(text.begin(), text.end(), [](char16_t u) { return u >= 0x300; });
    if (mayCompose && !CharsetIsUtf8()) {
        composed = UT_WStringFromQString(UT_QStringFromWString(text).normalized(QString::NormalizationForm_C));
        source = &composed;
    }
    result.reserve(source->size());
    std::mbstate_t state{};
    char bytes[MB_LEN_MAX];
    for (std::size_t i = 0; i < source->size();) {
        const std::uint32_t cp = NextCodePoint(*source, i);
        const std::size_t written = (IsHighSurrogate(cp) || IsLowSurrogate(cp))
                                        ? static_cast<std::size_t>(-1)
                                        : std::wcrtomb(bytes, static_cast<wchar_t>(cp), &state);
        if (written == static_cast<std::size_t>(-1)) {
            result.push_back(kDefaultChar);
            state = std::mbstate_t{};
        } else {
            result.append(bytes, written);
        }
    }
    if (!std::mbsinit(&state)) {  // a shifting charset: return to the initial shift state
        const std::size_t written = std::wcrtomb(bytes, L'\0', &state);
        if (written != static_cast<std::size_t>(-1) && written > 1) result.append(bytes, written - 1);
    }
}

std::string UT_AnsiFromWString(const UT_String& text) {
    std::string result;
    UT_WideToAnsi(text, result);
    return result;
}

int UT_CompareNoCase(const UT_String& a, const UT_String& b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const char16_t x = FoldCase(a[i]);
        const char16_t y = FoldCase(b[i]);
        if (x != y) return Sign(x, y);
    }
    return Sign(a.size(), b.size());
}

int UT_CompareNoCaseLocale(const UT_String& a, const UT_String& b) {
    const auto lower = [](wint_t c) { return std::towlower(c); };
    const std::wstring x = ToWide(MapCodePoints(a, lower));
    const std::wstring y = ToWide(MapCodePoints(b, lower));
    // wcscoll stops at a NUL: the texts are collated piece by piece between their NULs, so
    // that "I\0x" and "I" differ (a name read from a file may hold one).
    std::size_t i = 0;
    std::size_t j = 0;
    for (;;) {
        const int order = std::wcscoll(x.c_str() + i, y.c_str() + j);
        if (order != 0) return Sign(order, 0);
        i += std::wcslen(x.c_str() + i) + 1;
        j += std::wcslen(y.c_str() + j) + 1;
        const bool xDone = i > x.size();
        const bool yDone = j > y.size();
        if (xDone || yDone) return Sign(!xDone, !yDone);
    }
}

UT_String UT_WithoutControlCharacters(const UT_String& text) {
    UT_String out;
    out.reserve(text.size());
    for (const char16_t unit : text)
        if (unit >= u' ' && unit != u'\x7F') out.push_back(unit);
    return out;
}

UT_String UT_ToUpper(const UT_String& text) {
    return MapCodePoints(text, [](wint_t c) { return std::towupper(c); });
}

UT_String UT_ToLower(const UT_String& text) {
    return MapCodePoints(text, [](wint_t c) { return std::towlower(c); });
}

void UT_TrimLeft(UT_String& text) {
    const auto first = std::find_if_not(text.begin(), text.end(), IsTrimmed);
    text.erase(text.begin(), first);
}

void UT_TrimRight(UT_String& text) {
    const auto last = std::find_if_not(text.rbegin(), text.rend(), IsTrimmed);
    text.erase(last.base(), text.end());
}

void UT_TrimLeftOf(UT_String& text, const UT_String& set) {
    text.erase(0, std::min(text.find_first_not_of(set), text.size()));
}

int UT_WStringToInt(const UT_String& text) {
    const auto byteAt = [&text](std::size_t i) { return static_cast<unsigned char>(text[i] & 0xFF); };
    std::size_t i = 0;
    while (i < text.size() && IsCSpace(byteAt(i))) ++i;
    bool negative = false;
    if (i < text.size() && (byteAt(i) == '+' || byteAt(i) == '-')) negative = byteAt(i++) == '-';
    constexpr std::int64_t kMagnitudeLimit = std::int64_t{INT_MAX} + 1;  // keeps INT_MIN reachable
    std::int64_t magnitude = 0;
    for (; i < text.size() && byteAt(i) >= '0' && byteAt(i) <= '9'; ++i)
        magnitude = std::min(magnitude * 10 + (byteAt(i) - '0'), kMagnitudeLimit);
    if (negative) return static_cast<int>(-magnitude);
    return static_cast<int>(std::min<std::int64_t>(magnitude, INT_MAX));
}

double UT_WStringToDouble(const UT_String& text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (const char16_t unit : text) bytes.push_back(unit == u',' ? '.' : static_cast<char>(unit & 0xFF));
    if (const locale_t c = CLocale()) return strtod_l(bytes.c_str(), nullptr, c);
    return ParseDoubleFallback(bytes.c_str());
}
