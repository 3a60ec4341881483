#pragma once
#include <cstdint>

// One change of the scene-planning view settings: 6 playback start, 7 playback end, 8 the
// custom-range flag; any other code only asks the observers to refresh.
struct SPO_SettingsUpdateData {
    static constexpr std::int32_t kCodeRefresh = 0;
    static constexpr std::int32_t kCodePlaybackStart = 6;
    static constexpr std::int32_t kCodePlaybackEnd = 7;
    static constexpr std::int32_t kCodeCustomRange = 8;

    std::int32_t code = kCodeRefresh;
};
