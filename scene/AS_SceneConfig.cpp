/*
 * Each getter looks up the UT_Config instance anew and passes its argument on, falling back to a
 * neutral value when there is no instance.
 */
#include "scene/AS_SceneConfig.h"

#include "platform/UT_Config.h"

#include <limits>

std::int32_t AS_SceneConfig::GetNumber(Number id) {
    const UT_Config* config = UT_Config::Instance();
    return config != nullptr ? config->GetInt(static_cast<std::int32_t>(id)) : 0;
}

UT_String AS_SceneConfig::GetString(Text id) {
    const UT_Config* config = UT_Config::Instance();
    return config != nullptr ? config->GetString(static_cast<std::int32_t>(id)) : UT_String();
}

bool AS_SceneConfig::GetFlag(Flag id) {
    const UT_Config* config = UT_Config::Instance();
    return config != nullptr && config->GetFlag(static_cast<std::int32_t>(id));
}

// GetNumber gives 0 without a configuration, so that case and a limit of 0 or below both end at
// the int32 maximum. The 64-bit result lets callers compare wide counts without narrowing them.
std::int64_t AS_SceneConfig::GetFrameLimit() {
    const std::int32_t limit = GetNumber(Number::FrameLimit);
    return limit > 0 ? limit : std::numeric_limits<std::int32_t>::max();
}

UT_String AS_SceneConfig::GetDefaultLevelName(std::int32_t index) {
    const UT_Config* config = UT_Config::Instance();
    return config != nullptr ? config->GetDefaultLevelName(index) : UT_String();
}

bool AS_SceneConfig::IsProjectFileName(const UT_String& path) {
    const UT_Config* config = UT_Config::Instance();
    return config != nullptr && config->IsProjectFileName(path);
}
