#pragma once
#include <array>
#include <cstdint>
#include <vector>

// One point of a sound buffer's envelope: time in seconds from the window's start, then the
// left and right gains (0..1).
using MMX_EnvelopePoint = std::array<float, 3>;

// The playable window of a sound as one copyable record: which stretch of the sound plays
// (seconds), where it sits on the scene's frame axis (stop frame exclusive), how often the
// stretch repeats, how loud it is and how its loudness changes.
struct MMX_SoundBufferSettings {
    static constexpr std::int32_t kDefaultEnvelopeMaximum = 8;

    float startTime = 0.0f;
    float stopTime = 0.0f;
    std::int32_t startFrame = 0;
    std::int32_t stopFrame = 0;
    std::int32_t loopCount = 1;
    float volume = 1.0f;
    std::vector<MMX_EnvelopePoint> envelope;
    std::int32_t envelopeMaximum = kDefaultEnvelopeMaximum;  // carried along, not enforced

    // Times, frames, loop count and envelope; the volume and the envelope maximum are not
    // compared.
    bool operator==(const MMX_SoundBufferSettings& other) const noexcept {
        return startTime == other.startTime && stopTime == other.stopTime && startFrame == other.startFrame &&
               stopFrame == other.stopFrame && loopCount == other.loopCount && envelope == other.envelope;
    }
};

// The two values that the settings of files up to version 31 carry besides the settings;
// -1 when absent.
struct MMX_SoundLinkValues {
    std::int32_t first = -1;
    std::int32_t second = -1;

    bool operator==(const MMX_SoundLinkValues&) const = default;
};
