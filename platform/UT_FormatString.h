#pragma once
#include "platform/UT_String.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// One argument of UT_FormatWString: it keeps its kind, so that a format read from an
// editable table can be checked against the arguments actually given.
class UT_FormatArg {
public:
    enum class Kind { Signed, Unsigned, Double, Char8, Char16, String8, String16, Pointer };

    UT_FormatArg(int v) noexcept : m_kind(Kind::Signed), m_signed(v) {}                        // NOLINT
    UT_FormatArg(long v) noexcept : m_kind(Kind::Signed), m_signed(v) {}                       // NOLINT
    UT_FormatArg(long long v) noexcept : m_kind(Kind::Signed), m_signed(v) {}                  // NOLINT
    UT_FormatArg(short v) noexcept : m_kind(Kind::Signed), m_signed(v) {}                      // NOLINT
    UT_FormatArg(unsigned v) noexcept : m_kind(Kind::Unsigned), m_unsigned(v) {}               // NOLINT
    UT_FormatArg(unsigned long v) noexcept : m_kind(Kind::Unsigned), m_unsigned(v) {}          // NOLINT
    UT_FormatArg(unsigned long long v) noexcept : m_kind(Kind::Unsigned), m_unsigned(v) {}     // NOLINT
    UT_FormatArg(unsigned short v) noexcept : m_kind(Kind::Unsigned), m_unsigned(v) {}         // NOLINT
    UT_FormatArg(double v) noexcept : m_kind(Kind::Double), m_double(v) {}                     // NOLINT
    UT_FormatArg(float v) noexcept : m_kind(Kind::Double), m_double(v) {}                      // NOLINT
    UT_FormatArg(char v) noexcept : m_kind(Kind::Char8), m_unsigned(static_cast<unsigned char>(v)) {} // NOLINT
    UT_FormatArg(char16_t v) noexcept : m_kind(Kind::Char16), m_unsigned(v) {}                 // NOLINT
    // A null 8-bit or 16-bit string pointer formats as "(null)".
    UT_FormatArg(const char* v) noexcept : m_kind(Kind::String8), m_isNull(v == nullptr), m_text8(v ? v : "") {} // NOLINT
    UT_FormatArg(const std::string& v) noexcept : m_kind(Kind::String8), m_text8(v) {}         // NOLINT
    UT_FormatArg(std::string_view v) noexcept : m_kind(Kind::String8), m_text8(v) {}           // NOLINT
    UT_FormatArg(const char16_t* v) noexcept : m_kind(Kind::String16), m_isNull(v == nullptr), m_text16(v ? v : u"") {} // NOLINT
    UT_FormatArg(const UT_String& v) noexcept : m_kind(Kind::String16), m_text16(v) {}         // NOLINT
    UT_FormatArg(const std::u16string& v) noexcept : m_kind(Kind::String16), m_text16(v) {}    // NOLINT
    UT_FormatArg(std::u16string_view v) noexcept : m_kind(Kind::String16), m_text16(v) {}      // NOLINT
    UT_FormatArg(const void* v) noexcept : m_kind(Kind::Pointer), m_pointer(v) {}              // NOLINT
    UT_FormatArg(bool) = delete;  // ambiguous as a number: pass an int

    [[nodiscard]] Kind GetKind() const noexcept { return m_kind; }
    [[nodiscard]] bool IsNull() const noexcept { return m_isNull; }
    [[nodiscard]] long long GetSigned() const noexcept;     // numbers and characters as a signed value
    [[nodiscard]] unsigned long long GetUnsigned() const noexcept;
    [[nodiscard]] double GetDouble() const noexcept;
    [[nodiscard]] std::string_view GetText8() const noexcept { return m_text8; }
    [[nodiscard]] std::u16string_view GetText16() const noexcept { return m_text16; }
    [[nodiscard]] const void* GetPointer() const noexcept { return m_pointer; }

private:
    Kind m_kind;
    bool m_isNull = false;
    long long m_signed = 0;
    unsigned long long m_unsigned = 0;
    double m_double = 0.0;
    std::string_view m_text8;
    std::u16string_view m_text16;
    const void* m_pointer = nullptr;
};

// printf-style formatting into a wide string. The format is often a localised text read
// from an editable table, so it is never trusted:
// - every conversion is checked against the arguments given: a conversion whose argument
//   (or "*" width or precision) is missing is copied to the result as written, and an
//   argument of another kind is shown in its own form (a number for "%s" prints the number);
// - widths and precisions above kMaxFormatFieldWidth are cut down to it, and the result
//   grows as needed (no fixed buffer).
// Conversions: "%" [position "$"] [flags " #+-0"] [width: digits, "*" or "*" n "$"]
// ["." precision: the same] [length "h", "l", "ll", "q"] conversion. Conversions: d i o u x X
// D O U (integers; 64-bit with "ll" or "q"), e E f g G (doubles), c (8-bit character), C
// (16-bit character), s (8-bit string, each byte widened), S and @ (16-bit string), P (8-bit
// string preceded by its length byte), p (pointer). "%" followed by any other character gives
// that character, so "%%" gives "%". Width and precision do not apply to strings and characters.
inline constexpr int kMaxFormatFieldWidth = 4096;

[[nodiscard]] UT_String UT_FormatWStringArgs(std::u16string_view format, std::span<const UT_FormatArg> args);

template <typename... Args>
[[nodiscard]] UT_String UT_FormatWString(std::u16string_view format, const Args&... args) {
    const std::array<UT_FormatArg, sizeof...(Args)> packed{UT_FormatArg(args)...};
    return UT_FormatWStringArgs(format, packed);
}

// The same with an 8-bit format, decoded as UTF-8 first.
[[nodiscard]] UT_String UT_FormatStringArgs(std::string_view format, std::span<const UT_FormatArg> args);

template <typename... Args>
[[nodiscard]] UT_String UT_FormatString(std::string_view format, const Args&... args) {
    const std::array<UT_FormatArg, sizeof...(Args)> packed{UT_FormatArg(args)...};
    return UT_FormatStringArgs(format, packed);
}
