#pragma once
#include "platform/UT_String.h"

#include <cstddef>

// Abstract byte stream under the archive. Every failure is reported by throwing DB_Exception:
// Read either delivers exactly the bytes asked for or throws, Write appends all of them or throws.
class DB_Stream {
public:
    DB_Stream() = default;
    DB_Stream(const DB_Stream&) = delete;
    DB_Stream& operator=(const DB_Stream&) = delete;
    virtual ~DB_Stream() = default;

    virtual void Read(void* destination, std::size_t count) = 0;
    virtual void Write(const void* source, std::size_t count) = 0;
    // The name that messages about this stream show.
    [[nodiscard]] virtual UT_String GetName() const = 0;
    // Moves the read position back to the start; the data stays.
    virtual void Rewind() = 0;
};
