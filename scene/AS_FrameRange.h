#pragma once
#include <cstdint>

// A run of frames: a first frame (from 0) and a frame count. An empty range has count 0 and,
// by convention, first frame 0.
struct AS_FrameRange {
    std::int32_t start = 0;
    std::int32_t count = 0;

    // The start, or -1 for an empty range.
    [[nodiscard]] std::int32_t GetFirstFrame() const noexcept { return count != 0 ? start : -1; }
    // start + count - 1; start - 1 for an empty range.
    [[nodiscard]] std::int32_t GetLastFrame() const noexcept { return start + count - 1; }
    [[nodiscard]] bool Contains(std::int32_t frame) const noexcept { return start <= frame && frame < start + count; }
    // The start when the range contains the frame, else -1.
    [[nodiscard]] std::int32_t GetStartIfContains(std::int32_t frame) const noexcept {
        return Contains(frame) ? start : -1;
    }

    bool operator==(const AS_FrameRange&) const = default;
};
