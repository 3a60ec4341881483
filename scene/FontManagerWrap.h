#pragma once
#include "platform/UT_String.h"

#include <cstdint>
#include <vector>

// The application's list of fonts, addressed by index, as far as the project's font table
// uses it until the font manager exists. One list for the run.
class FontManagerWrap {
public:
    struct Entry {
        UT_String name;
        std::int32_t style = 0;

        bool operator==(const Entry&) const = default;
    };

    // Appends the font when no entry has that name (exact comparison); false when it was there.
    static bool AddFont(const UT_String& name, std::int32_t style);
    [[nodiscard]] static const std::vector<Entry>& GetFontList();
    // The index of the entry with that name; -1 when there is none.
    [[nodiscard]] static std::int32_t FindFont(const UT_String& name);
    // Empties the list, as a new run would.
    static void Reset();
};
