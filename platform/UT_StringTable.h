#pragma once
#include "platform/UT_String.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>

// Hash of a table key: h = 5 * h + u over its UTF-16 code units, in unsigned 32-bit arithmetic.
struct UT_StringTableHash {
    [[nodiscard]] std::size_t operator()(const UT_String& key) const noexcept {
        std::uint32_t h = 0;
        for (const char16_t u : key) h = 5u * h + u;
        return h;
    }
};

// One localised string table: key to value, keys compared code unit by code unit (case matters).
using UT_StringTable = std::unordered_map<UT_String, UT_String, UT_StringTableHash>;
