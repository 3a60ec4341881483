/*
 * Manages a malloc'ed buffer kept one byte larger than the string's length. Copies get a buffer of
 * their own; moves hand the buffer over and leave the source with a null pointer and length 0.
 * Copying, comparing, resizing and freeing all accept that state.
 */
#include "platform/PL_CString.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace {

// A moved-from string has no buffer: it copies as the empty string.
void copyBytes(char* to, const char* from, std::size_t length) {
    if (from) std::memcpy(to, from, length + 1);
    else to[0] = '\0';
}

char* allocateBytes(std::size_t length) {
    // For this length, length + 1 would wrap to 0 and the buffer would have no room for the spare
    // byte.
    if (length == static_cast<std::size_t>(-1)) throw std::bad_alloc();
    auto* buffer = static_cast<char*>(std::malloc(length + 1));
    if (!buffer) throw std::bad_alloc();
    return buffer;
}

}  // namespace

PL_CString::PL_CString() : m_buffer(allocateBytes(0)) {
    m_buffer[0] = '\0';
}

PL_CString::PL_CString(const void* bytes, std::size_t length) : m_buffer(allocateBytes(length)), m_length(length) {
    // With length 0 the source pointer is not read, so it may be null.
    if (length != 0) std::memcpy(m_buffer, bytes, length);
    m_buffer[length] = '\0';
}

PL_CString::PL_CString(const PL_CString& other)
    : m_buffer(allocateBytes(other.m_length)), m_length(other.m_length) {
    copyBytes(m_buffer, other.m_buffer, m_length);
}

PL_CString::PL_CString(PL_CString&& other) noexcept
    : m_buffer(std::exchange(other.m_buffer, nullptr)), m_length(std::exchange(other.m_length, 0)) {}

PL_CString& PL_CString::operator=(const PL_CString& other) {
    if (this != &other) {
        // Allocated before the old buffer is freed: if this throws, the string keeps its content.
        char* copy = allocateBytes(other.m_length);
        copyBytes(copy, other.m_buffer, other.m_length);
        std::free(m_buffer);
        m_buffer = copy;
        m_length = other.m_length;
    }
    return *this;
}

PL_CString& PL_CString::operator=(PL_CString&& other) noexcept {
    if (this != &other) {
        std::free(m_buffer);
        m_buffer = std::exchange(other.m_buffer, nullptr);
        m_length = std::exchange(other.m_length, 0);
    }
    return *this;
}

PL_CString::~PL_CString() {
    std::free(m_buffer);
}

void PL_CString::Resize(std::size_t length) {
    if (length == static_cast<std::size_t>(-1)) throw std::bad_alloc();
    // A failed realloc leaves the old block valid, so m_buffer changes only after the check. A
    // null buffer makes realloc act as malloc. Bytes gained by growing are uninitialised until the
    // caller writes them.
    auto* grown = static_cast<char*>(std::realloc(m_buffer, length + 1));
    if (!grown) throw std::bad_alloc();
    m_buffer = grown;
    m_length = length;
    m_buffer[length] = '\0';
}

bool PL_CString::operator==(const PL_CString& other) const noexcept {
    return m_length == other.m_length &&
           (m_length == 0 || std::memcmp(m_buffer, other.m_buffer, m_length) == 0);
}
