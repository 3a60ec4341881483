#pragma once
#include <string>

// The program's wide string: UTF-16 code units, as Qt and the file formats keep them.
// A std::u16string in every respect but substr, whose out-of-range error names this type.
class UT_String : public std::u16string {
public:
    using std::u16string::basic_string;
    UT_String() = default;
    UT_String(const std::u16string& s) : std::u16string(s) {}              // NOLINT: implicit by design
    UT_String(std::u16string&& s) noexcept : std::u16string(std::move(s)) {} // NOLINT: implicit by design

    // The units from pos on, at most count of them; pos == size() gives an empty string,
    // pos > size() throws std::out_of_range("UT_String::substr pos out of range").
    [[nodiscard]] UT_String substr(size_type pos = 0, size_type count = npos) const;
};

template <>
struct std::hash<UT_String> {
    std::size_t operator()(const UT_String& s) const noexcept { return std::hash<std::u16string>{}(s); }
};
