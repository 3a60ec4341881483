// printf-style formatting of wide texts whose format may come from an editable table.
//
// The format is read once, left to right. Literal runs are copied; each conversion is
// parsed into a Spec, its arguments are looked up in the given list by position (explicit
// "n$" or the next one in order) and checked before anything is read: nothing is ever read
// past the end of the list, and a conversion that lacks an argument is copied as written.
// Numbers go through the C library's formatting with a measured, growing buffer, so no width
// or precision can overflow it; both are cut down to kMaxFormatFieldWidth first.
#include "platform/UT_FormatString.h"

#include "platform/UT_StringUtils.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

namespace {

constexpr int kMaxPositionDigits = 9;  // keeps a written position or width inside an int
// A written position of 0 names no argument: it reads as one past any list.
constexpr int kNoSuchPosition = 1000000000;

int explicitPosition(int written) { return written > 0 ? written : kNoSuchPosition; }

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// A width or precision: absent, a number written in the format, or taken from an argument.
struct Field {
    enum class From { None, Literal, Argument } from = From::None;
    int value = 0;      // the literal value
    int position = 0;   // 1-based argument position when From::Argument; 0 = next in order
};

struct Spec {
    int position = 0;  // 1-based; 0 = next in order
    std::string flags;
    Field width;
    Field precision;
    bool hasPrecision = false;
    enum class Length { None, Short, Long, LongLong } length = Length::None;
    char16_t conversion = 0;
};

class Formatter {
public:
    Formatter(std::u16string_view format, std::span<const UT_FormatArg> args) : m_format(format), m_args(args) {}

    UT_String Run() {
        std::size_t i = 0;
        while (i < m_format.size()) {
            const std::size_t percent = m_format.find(u'%', i);
            if (percent == std::u16string_view::npos) {
                m_out.append(m_format.substr(i));
                break;
            }
            m_out.append(m_format.substr(i, percent - i));
            i = ConvertAt(percent);
        }
        return std::move(m_out);
    }

private:
    // Reads digits at i (at most kMaxPositionDigits of them count); returns the value.
    static std::optional<int> readNumber(std::u16string_view f, std::size_t& i) {
        if (i >= f.size() || !isDigit(f[i])) return std::nullopt;
        long long value = 0;
        int digits = 0;
        while (i < f.size() && isDigit(f[i])) {
            if (digits < kMaxPositionDigits) value = value * 10 + (f[i] - u'0');
            ++digits;
            ++i;
        }
        return static_cast<int>(std::min<long long>(value, 999999999));
    }

    // "*" or "*n$" at i.
    static bool readStarField(std::u16string_view f, std::size_t& i, Field& field) {
        if (i >= f.size() || f[i] != u'*') return false;
        ++i;
        field.from = Field::From::Argument;
        std::size_t j = i;
        if (const auto n = readNumber(f, j); n && j < f.size() && f[j] == u'$') {
            field.position = explicitPosition(*n);
            i = j + 1;
        }
        return true;
    }

    // Parses the conversion starting at the "%" at `start`; returns the index after it,
    // or the end of the format when it is cut off.
    std::size_t ConvertAt(std::size_t start) {
        const std::u16string_view f = m_format;
        std::size_t i = start + 1;
        Spec spec;
        {
            std::size_t j = i;
            if (const auto n = readNumber(f, j); n && j < f.size() && f[j] == u'$') {
                spec.position = explicitPosition(*n);
                i = j + 1;
            }
        }
        while (i < f.size() && std::u16string_view(u" #+-0").find(f[i]) != std::u16string_view::npos)
            spec.flags.push_back(static_cast<char>(f[i++]));
        if (!readStarField(f, i, spec.width)) {
            if (const auto n = readNumber(f, i)) spec.width = {Field::From::Literal, *n, 0};
        }
        if (i < f.size() && f[i] == u'.') {
            ++i;
            spec.hasPrecision = true;
            if (!readStarField(f, i, spec.precision)) {
                const auto n = readNumber(f, i);
                spec.precision = {Field::From::Literal, n.value_or(0), 0};
            }
        }
        if (i < f.size() && f[i] == u'h') {
            spec.length = Spec::Length::Short;
            ++i;
        } else if (i + 1 < f.size() && f[i] == u'l' && f[i + 1] == u'l') {
            spec.length = Spec::Length::LongLong;
            i += 2;
        } else if (i < f.size() && f[i] == u'q') {
            spec.length = Spec::Length::LongLong;
            ++i;
        } else if (i < f.size() && f[i] == u'l') {
            spec.length = Spec::Length::Long;
            ++i;
        }
        if (i >= f.size()) {  // cut off: keep what was written
            m_out.append(f.substr(start));
            return f.size();
        }
        spec.conversion = f[i++];
        if (!Emit(spec)) m_out.append(f.substr(start, i - start));
        return i;
    }

    // The argument at a 1-based position, or the next one in order for 0; null when missing.
    const UT_FormatArg* Take(int position) {
        std::size_t index = 0;
        if (position > 0) {
            index = static_cast<std::size_t>(position - 1);
        } else {
            index = m_next++;
        }
        return index < m_args.size() ? &m_args[index] : nullptr;
    }

    static bool isNumberArg(const UT_FormatArg& a) {
        using K = UT_FormatArg::Kind;
        return a.GetKind() == K::Signed || a.GetKind() == K::Unsigned || a.GetKind() == K::Double ||
               a.GetKind() == K::Char8 || a.GetKind() == K::Char16;
    }

    // Resolves a width or precision; false when its argument is missing or not a number.
    bool ResolveField(const Field& field, std::optional<int>& value) {
        if (field.from == Field::From::None) return true;
        if (field.from == Field::From::Literal) {
            value = field.value;
            return true;
        }
        const UT_FormatArg* a = Take(field.position);
        if (!a || !isNumberArg(*a)) return false;
        const long long v = a->GetSigned();
        value = static_cast<int>(std::clamp<long long>(v, -kMaxFormatFieldWidth, kMaxFormatFieldWidth));
        return true;
    }

    bool Emit(const Spec& spec) {
        std::optional<int> width;
        std::optional<int> precision;
        if (!ResolveField(spec.width, width)) return false;
        if (spec.hasPrecision && !ResolveField(spec.precision, precision)) return false;

        switch (spec.conversion) {
        case u'd': case u'i': case u'o': case u'u': case u'x': case u'X':
        case u'D': case u'O': case u'U': case u'e': case u'E': case u'f': case u'g': case u'G':
        case u'c': case u'C': case u's': case u'S': case u'@': case u'P': case u'p':
            break;
        default:  // "%%" and any other character: that character
            m_out.push_back(spec.conversion);
            return true;
        }
        const UT_FormatArg* a = Take(spec.position);
        if (!a) return false;

        std::string flags = spec.flags;
        if (width && *width < 0) {  // a negative "*" width means left-justified
            flags.push_back('-');
            width = -*width;
        }
        if (precision && *precision < 0) precision.reset();  // as if none was given
        if (width) width = std::min(*width, kMaxFormatFieldWidth);
        if (precision) precision = std::min(*precision, kMaxFormatFieldWidth);
        EmitConverted(spec, flags, width, precision, *a);
        return true;
    }

    void EmitConverted(const Spec& spec, const std::string& flags, std::optional<int> width,
                       std::optional<int> precision, const UT_FormatArg& a) {
        using K = UT_FormatArg::Kind;
        const char16_t c = spec.conversion;
        const bool wantsText = c == u's' || c == u'S' || c == u'@' || c == u'P';
        const bool wantsChar = c == u'c' || c == u'C';
        const bool wantsDouble = c == u'e' || c == u'E' || c == u'f' || c == u'g' || c == u'G';
        const bool isText = a.GetKind() == K::String8 || a.GetKind() == K::String16;

        if (isText) {  // a text always shows as text, whatever the conversion asked
            AppendText(a, c == u'P');
            return;
        }
        if (wantsText) {  // a number where a text was asked: its own natural form
            EmitNatural(a);
            return;
        }
        if (wantsChar) {
            if (a.GetKind() == K::Double || a.GetKind() == K::Pointer) {
                EmitNatural(a);
            } else if (c == u'c') {
                m_out.push_back(static_cast<char16_t>(static_cast<unsigned char>(a.GetUnsigned())));
            } else {
                m_out.push_back(static_cast<char16_t>(a.GetUnsigned()));
            }
            return;
        }
        if (c == u'p') {
            if (a.GetKind() != K::Pointer) {
                EmitNatural(a);
                return;
            }
            // Only "-" and a width are defined for pointers in C.
            const std::string pointerFlags = flags.find('-') == std::string::npos ? "" : "-";
            AppendC(BuildFormat(pointerFlags, width, std::nullopt, "", 'p'), a.GetPointer());
            return;
        }
        if (wantsDouble) {
            if (a.GetKind() == K::Pointer) {
                EmitNatural(a);
                return;
            }
            AppendC(BuildFormat(flags, width, precision, "", static_cast<char>(c)), a.GetDouble());
            return;
        }
        // Integers.
        if (a.GetKind() == K::Double || a.GetKind() == K::Pointer) {
            EmitNatural(a);
            return;
        }
        EmitInteger(spec, flags, width, precision, a);
    }

    void EmitInteger(const Spec& spec, const std::string& flags, std::optional<int> width,
                     std::optional<int> precision, const UT_FormatArg& a) {
        char conv = static_cast<char>(spec.conversion);
        // The capital forms are the old long forms, 32 bits as every "l" here.
        if (conv == 'D') conv = 'd';
        if (conv == 'O') conv = 'o';
        if (conv == 'U') conv = 'u';
        const bool isSigned = conv == 'd' || conv == 'i';
        if (spec.length == Spec::Length::LongLong) {
            const std::string fmt = BuildFormat(flags, width, precision, "ll", conv);
            if (isSigned) AppendC(fmt, a.GetSigned());
            else AppendC(fmt, a.GetUnsigned());
        } else if (spec.length == Spec::Length::Short) {
            const std::string fmt = BuildFormat(flags, width, precision, "", conv);
            if (isSigned) AppendC(fmt, static_cast<int>(static_cast<short>(a.GetSigned())));
            else AppendC(fmt, static_cast<unsigned>(static_cast<unsigned short>(a.GetUnsigned())));
        } else {
            const std::string fmt = BuildFormat(flags, width, precision, "", conv);
            if (isSigned) AppendC(fmt, static_cast<int>(static_cast<std::int32_t>(a.GetSigned())));
            else AppendC(fmt, static_cast<unsigned>(static_cast<std::uint32_t>(a.GetUnsigned())));
        }
    }

    // A number, character or pointer shown as it is, for a conversion of another kind.
    void EmitNatural(const UT_FormatArg& a) {
        using K = UT_FormatArg::Kind;
        switch (a.GetKind()) {
        case K::Signed: AppendC("%lld", a.GetSigned()); break;
        case K::Unsigned: AppendC("%llu", a.GetUnsigned()); break;
        case K::Double: AppendC("%g", a.GetDouble()); break;
        case K::Char8:
        case K::Char16: m_out.push_back(static_cast<char16_t>(a.GetUnsigned())); break;
        case K::Pointer: AppendC("%p", a.GetPointer()); break;
        case K::String8:
        case K::String16: AppendText(a, false); break;
        }
    }

    void AppendText(const UT_FormatArg& a, bool lengthPrefixed) {
        if (a.IsNull()) {
            m_out.append(u"(null)");
            return;
        }
        if (a.GetKind() == UT_FormatArg::Kind::String16) {
            m_out.append(a.GetText16());
            return;
        }
        std::string_view bytes = a.GetText8();
        if (lengthPrefixed && !bytes.empty()) {  // never past the bytes actually given
            const std::size_t count = static_cast<unsigned char>(bytes.front());
            bytes = bytes.substr(1, count);
        }
        for (const char b : bytes) m_out.push_back(static_cast<char16_t>(static_cast<unsigned char>(b)));
    }

    static std::string BuildFormat(const std::string& flags, std::optional<int> width, std::optional<int> precision,
                                   const char* length, char conversion) {
        std::string fmt = "%" + flags;
        if (width) fmt += std::to_string(*width);
        if (precision) fmt += "." + std::to_string(*precision);
        fmt += length;
        fmt.push_back(conversion);
        return fmt;
    }

    template <typename T>
    void AppendC(const std::string& fmt, T value) {
        const int needed = std::snprintf(nullptr, 0, fmt.c_str(), value);  // NOLINT: format built above
        if (needed <= 0) return;
        std::string text(static_cast<std::size_t>(needed) + 1, '\0');
        std::snprintf(text.data(), text.size(), fmt.c_str(), value);  // NOLINT
        text.resize(static_cast<std::size_t>(needed));
        for (const char b : text) m_out.push_back(static_cast<char16_t>(static_cast<unsigned char>(b)));
    }

    std::u16string_view m_format;
    std::span<const UT_FormatArg> m_args;
    std::size_t m_next = 0;
    UT_String m_out;
};

}  // namespace

namespace {
// A double cut to the range of long long (NaN gives 0), so that the cast is defined.
long long truncatedDouble(double v) {
    constexpr double kLimit = 9.2e18;  // just inside the range of a 64-bit signed integer
    if (!(v == v)) return 0;
    return static_cast<long long>(std::clamp(v, -kLimit, kLimit));
}
}  // namespace

long long UT_FormatArg::GetSigned() const noexcept {
    switch (m_kind) {
    case Kind::Signed: return m_signed;
    case Kind::Double: return truncatedDouble(m_double);
    default: return static_cast<long long>(m_unsigned);
    }
}

unsigned long long UT_FormatArg::GetUnsigned() const noexcept {
    switch (m_kind) {
    case Kind::Signed: return static_cast<unsigned long long>(m_signed);
    case Kind::Double: return static_cast<unsigned long long>(truncatedDouble(m_double));
    default: return m_unsigned;
    }
}

double UT_FormatArg::GetDouble() const noexcept {
    switch (m_kind) {
    case Kind::Signed: return static_cast<double>(m_signed);
    case Kind::Double: return m_double;
    default: return static_cast<double>(m_unsigned);
    }
}

UT_String UT_FormatWStringArgs(std::u16string_view format, std::span<const UT_FormatArg> args) {
    return Formatter(format, args).Run();
}

UT_String UT_FormatStringArgs(std::string_view format, std::span<const UT_FormatArg> args) {
    const UT_String wide = UT_WStringFromCString(format);
    return Formatter(wide, args).Run();
}
