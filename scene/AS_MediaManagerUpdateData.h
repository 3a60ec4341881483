#pragma once
#include <cstdint>

class AS_MediaObj;

// What happened to a media object of a project's media manager.
struct AS_MediaManagerUpdateData {
    static constexpr std::int32_t kAdded = 0;
    static constexpr std::int32_t kRemoved = 1;   // sent before it leaves the list
    static constexpr std::int32_t kUnbound = 2;   // it lost its library node

    std::int32_t kind = kAdded;
    AS_MediaObj* media = nullptr;
};
