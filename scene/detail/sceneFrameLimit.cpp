/*
 * Asks the configuration on each call, so nothing is cached here; a missing one counts as 0, which
 * falls back to 2147483647.
 */
#include "scene/detail/sceneFrameLimit.h"

#include "platform/UT_Config.h"

#include <limits>

namespace {
constexpr std::int32_t kFrameLimitNumber = 2;
}  // namespace

std::int64_t sceneFrameLimit() {
    const UT_Config* config = UT_Config::Instance();
    const std::int32_t limit = config != nullptr ? config->GetInt(kFrameLimitNumber) : 0;
    return limit > 0 ? limit : std::numeric_limits<std::int32_t>::max();
}
