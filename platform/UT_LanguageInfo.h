#pragma once
#include "platform/UT_String.h"

#include <cstdint>

// One installed interface language: its folder "<name>.lproj" under the resources folder,
// the names read from its "localeInfo.xml", and its position among the installed languages.
struct UT_LanguageInfo {
    UT_String folderName;     // with its ".lproj" ending, such as "English.lproj"
    UT_String localizedName;  // shown in the language menu
    UT_String shortName;      // kept in the "lang" preference and given as "-l<name>", such as "en"
    std::int32_t index = 0;   // from 0, in the order the languages were found

    bool operator==(const UT_LanguageInfo&) const = default;
};
