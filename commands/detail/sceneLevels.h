#pragma once
#include "scene/CDopeSheetObj.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// Level lookups the scene commands share.

// The id names a level of the scene whose entry is not marked removed.
[[nodiscard]] inline bool isLiveLevel(const CDopeSheetObj& scene, std::int32_t id) {
    const AS_DopeSheetLevelObj* level = scene.GetLevel(id);
    if (level == nullptr) return false;
    for (std::int32_t i = 0; i < scene.GetLevelCount(); ++i) {
        const AS_SceneLevelEntry& entry = scene.GetEntry(i);
        if (entry.level.get() == level) return !entry.removed;
    }
    return false;
}

// Every id names a live level of the scene, each once.
[[nodiscard]] inline bool areDistinctLiveLevels(const CDopeSheetObj& scene, const std::vector<std::int32_t>& ids) {
    std::vector<std::int32_t> sorted = ids;
    std::ranges::sort(sorted);
    if (std::ranges::adjacent_find(sorted) != sorted.end()) return false;
    return std::ranges::all_of(ids, [&scene](std::int32_t id) { return isLiveLevel(scene, id); });
}
