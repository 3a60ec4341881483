#pragma once
#include <cstdint>

// The configured frame limit of a scene (configuration number 2); the int32 range without a
// configuration or a positive limit. Counts and frames read from files are checked against it.
[[nodiscard]] std::int64_t sceneFrameLimit();
