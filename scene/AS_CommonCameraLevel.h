#pragma once
#include "scene/AS_CommonLevel.h"

#include <cstdint>

// The shared part of camera levels (persistent type 9): the name and content id alone; the
// camera's values belong to each camera level.
class AS_CommonCameraLevel : public AS_CommonLevel {
public:
    static constexpr std::uint16_t kTypeId = 9;

    AS_CommonCameraLevel() = default;
    AS_CommonCameraLevel(const UT_String& name, std::int32_t contentId) : AS_CommonLevel(name, contentId) {}
    // Only the name and the id are taken.
    AS_CommonCameraLevel(const UT_String& name, std::int32_t contentId, const AS_CommonCameraLevel& /*source*/)
        : AS_CommonLevel(name, contentId) {}
};
