#pragma once
#include "platform/UT_String.h"

#include <exception>
#include <string>

// Exception of the persistence layer: one wide message, shown to the user as it stands.
// Errors raised from a localised table entry also keep the entry's key, so callers and
// tests can tell the error apart without comparing translated texts.
class DB_Exception : public std::exception {
public:
    explicit DB_Exception(UT_String message);
    // Each character of the (ASCII) text becomes one 16-bit unit of the message.
    explicit DB_Exception(const char* message);
    DB_Exception(const DB_Exception&) = default;
    DB_Exception& operator=(const DB_Exception&) = default;
    ~DB_Exception() override;

    // The localised text of `key` in the table "DB_Strings", followed by `suffix`.
    [[nodiscard]] static DB_Exception FromKey(const char* key, const UT_String& suffix = {});

    [[nodiscard]] const UT_String& GetMessage() const noexcept { return m_message; }
    // The table key the message was made from; empty for fixed texts.
    [[nodiscard]] const std::string& GetKey() const noexcept { return m_key; }
    // The message in 8-bit text, kept with this exception for as long as it lives.
    [[nodiscard]] const char* what() const noexcept override;

private:
    UT_String m_message;
    std::string m_key;
    mutable std::string m_narrow;
};

// The localised text of a key of the table "DB_Strings".
[[nodiscard]] UT_String DB_GetString(const char* key);
