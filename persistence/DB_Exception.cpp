/*
 * Builds exceptions from wide text, narrow text or a string table key, and converts the message to
 * 8-bit text only when what() is first asked for it.
 */
#include "persistence/DB_Exception.h"

#include "platform/UT_LocalizedString.h"
#include "platform/UT_StringUtils.h"

#include <utility>

namespace {

constexpr const char* kStringTable = "DB_Strings";

}  // namespace

DB_Exception::DB_Exception(UT_String message) : m_message(std::move(message)) {}

DB_Exception::DB_Exception(const char* message) {
    if (message == nullptr) return;
    // Going through unsigned char keeps a byte such as 0xE9 at 0x00E9 where plain char is signed;
    // a direct cast would give 0xFFE9.
    for (const char* c = message; *c != '\0'; ++c)
        m_message.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
}

DB_Exception::~DB_Exception() = default;

DB_Exception DB_Exception::FromKey(const char* key, const UT_String& suffix) {
    DB_Exception exception(DB_GetString(key) + suffix);
    exception.m_key = key;
    return exception;
}

const char* DB_Exception::what() const noexcept {
    try {
        if (m_narrow.empty()) m_narrow = UT_AnsiFromWString(m_message);
        return m_narrow.c_str();
    } catch (...) {
        return "DB_Exception";
    }
}

UT_String DB_GetString(const char* key) {
    return UT_GetLocalizedString(key, kStringTable);
}
