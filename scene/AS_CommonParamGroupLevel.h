#pragma once
#include "scene/AS_CommonLevel.h"

#include <cstdint>

// The shared content of parameter-group levels (persistent type 21): the name, clone counter
// and content id alone.
class AS_CommonParamGroupLevel : public AS_CommonLevel {
public:
    static constexpr std::uint16_t kTypeId = 21;

    AS_CommonParamGroupLevel() = default;
    AS_CommonParamGroupLevel(const UT_String& name, std::int32_t contentId) : AS_CommonLevel(name, contentId) {}
};
