#pragma once
#include "platform/UT_Config.h"
#include "platform/UT_String.h"

#include <cstdint>

// The configuration entries the document reads; without a configuration every flag is off.

inline constexpr std::int32_t kDocumentProjectExtensionString = 2;

[[nodiscard]] inline UT_String documentProjectExtension() {
    const UT_Config* config = UT_Config::Instance();
    return config != nullptr ? config->GetString(kDocumentProjectExtensionString) : UT_String();
}

[[nodiscard]] inline bool documentConfigFlag(std::int32_t id) {
    const UT_Config* config = UT_Config::Instance();
    return config != nullptr && config->GetFlag(id);
}
