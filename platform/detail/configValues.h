#pragma once
#include "platform/UT_Config.h"

#include <cstdint>

namespace platform_detail {

// A value of the program's configuration, or fallback when no configuration is installed.
inline std::int32_t ConfigInt(std::int32_t id, std::int32_t fallback) {
    const UT_Config* config = UT_Config::Instance();
    return config ? config->GetInt(id) : fallback;
}

inline bool ConfigFlag(std::int32_t id, bool fallback) {
    const UT_Config* config = UT_Config::Instance();
    return config ? config->GetFlag(id) : fallback;
}

}  // namespace platform_detail
