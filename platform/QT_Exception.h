#pragma once
#include <cstdint>
#include <exception>
#include <string>

// An error of the media layer (image, sound and movie files): the layer's error code, or a
// four-character code of our own. Thrown by value; callers catch it where the user's command
// starts and show what().
class QT_Exception : public std::exception {
public:
    // The four characters n, i, l, p (most significant first): a null result, such as a file
    // that cannot be opened.
    static constexpr std::int32_t kNullResult = 0x6e696c70;
    static constexpr std::int32_t kEndOfFile = -39;      // a file ended before all of it was read
    static constexpr std::int32_t kMemoryFull = -108;    // memory for the data could not be had
    static constexpr std::int32_t kNoCodec = -8961;      // no decoder reads the data

    explicit QT_Exception(std::int32_t code) noexcept : m_code(code) {}

    [[nodiscard]] std::int32_t GetCode() const noexcept { return m_code; }
    // "NULL pointer exception" for kNullResult; otherwise the text of the code (or "unknown")
    // followed by the code in decimal in parentheses, such as "Memory full error(-108)".
    // Rebuilt on each call; valid until the next call or the exception's end.
    [[nodiscard]] const char* what() const noexcept override;

private:
    std::int32_t m_code = 0;
    mutable std::string m_message;
};
