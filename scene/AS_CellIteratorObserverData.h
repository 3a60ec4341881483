#pragma once
#include <cstdint>

// What moved the current cell, sent by the current-cell object to its observers. Codes:
// 1 the current cell or the selection moved, 3 the playback timer advanced the frame, 4 a
// playback control stepped the frame (sent after 1), 5 playback stopped (sent after 1), 0 and
// 2 refresh requests. Every sender passes the value -1.
struct AS_CellIteratorObserverData {
    static constexpr std::int32_t kRefresh = 0;
    static constexpr std::int32_t kMoved = 1;
    static constexpr std::int32_t kRefreshOther = 2;
    static constexpr std::int32_t kPlaybackAdvanced = 3;
    static constexpr std::int32_t kPlaybackStepped = 4;
    static constexpr std::int32_t kPlaybackStopped = 5;

    std::int32_t code = kRefresh;
    std::int32_t value = -1;
};
