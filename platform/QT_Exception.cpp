#include "platform/QT_Exception.h"

#include <array>

namespace {

struct CodeText {
    std::int32_t code;
    const char* text;
};

constexpr std::array<CodeText, 15> kCodeTexts = {{
    {-8961, "No codec error"},
    {-2048, "No movie found"},
    {-2015, "Invalid time error"},
    {-2014, "Invalid duration error"},
    {-2010, "Invalid movie error"},
    {-2009, "Invalid track error"},
    {-2008, "Invalid media error"},
    {-223, "Invalid compression type"},
    {-157, "Invalid pixel depth error"},
    {-117, "Block is locked error"},
    {-109, "NIL master pointer error"},
    {-108, "Memory full error"},
    {-50, "Parameter error"},
    {-43, "File not found error"},
    {-39, "End of file error"},
}};

const char* textOf(std::int32_t code) noexcept {
    for (const CodeText& entry : kCodeTexts)
        if (entry.code == code) return entry.text;
    return "unknown";
}

}  // namespace

const char* QT_Exception::what() const noexcept {
    if (m_code == kNullResult) return "NULL pointer exception";
    try {
        m_message = std::string(textOf(m_code)) + '(' + std::to_string(m_code) + ')';
        return m_message.c_str();
    } catch (...) {
        return textOf(m_code);  // no memory for the message: the text alone
    }
}
