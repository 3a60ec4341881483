#pragma once
#include <cstddef>

// A small byte string on the C heap: GetLength() bytes followed by one spare byte, always
// present (a new string holds just that byte). Paths are kept in it as UTF-16 code units,
// two bytes each, low byte first.
class PL_CString {
public:
    PL_CString();
    PL_CString(const void* bytes, std::size_t length);
    PL_CString(const PL_CString& other);
    PL_CString(PL_CString&& other) noexcept;
    PL_CString& operator=(const PL_CString& other);
    PL_CString& operator=(PL_CString&& other) noexcept;
    ~PL_CString();

    // Keeps the first min(old, new) bytes and zeroes the spare byte; throws std::bad_alloc.
    void Resize(std::size_t length);
    [[nodiscard]] std::size_t GetLength() const noexcept { return m_length; }
    [[nodiscard]] char* GetBuffer() noexcept { return m_buffer; }
    [[nodiscard]] const char* GetBuffer() const noexcept { return m_buffer; }

    bool operator==(const PL_CString& other) const noexcept;

private:
    char* m_buffer = nullptr;  // malloc'ed, m_length + 1 bytes
    std::size_t m_length = 0;
};
