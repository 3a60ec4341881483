#pragma once
#include <cstdint>
#include <vector>

class MMX_SoundBuffer;

// One sound buffer placed on a scene's frame axis. It sounds from its key frame (start + shift)
// for the buffer's own span (stop frame - start frame); the shifted end only sets how long the
// scene's sound lasts. The buffer stays owned by the scene model.
struct MMX_SoundTrack {
    std::int32_t shift = 0;    // frames added to start and end
    std::int32_t inPoint = 0;  // frames skipped at the buffer's start (trimmed media-link tracks)
    std::int32_t start = 0;
    std::int32_t end = 0;
    const MMX_SoundBuffer* buffer = nullptr;  // not owned

    [[nodiscard]] std::int32_t GetKeyFrame() const noexcept { return start + shift; }
    [[nodiscard]] std::int32_t GetShiftedEnd() const noexcept { return end + shift; }

    bool operator==(const MMX_SoundTrack&) const = default;
};

using MMX_SoundTrackList = std::vector<MMX_SoundTrack>;
