#pragma once
#include "platform/UT_String.h"
#include "platform/UT_UniqueId.h"

#include <cstdint>

// One variant of a whole palette (shown as a style in the colour panel): its index in the
// palette's flavour list, its name, and the version id under which every entry of the
// palette keeps its value for it.
struct CM_Flavour {
    std::int32_t ordinal = 0;
    UT_String name;
    UT_UniqueId version;

    bool operator==(const CM_Flavour&) const = default;
};
