#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class DB_Archive;

// One point of a sound buffer's envelope: time in seconds from the window's start, then the
// left and right gains (0..1).
using MMX_EnvelopePoint = std::array<float, 3>;

// The playable window of a sound as one copyable record: which stretch of the sound plays
// (seconds), where it sits on the scene's frame axis (stop frame exclusive), how often the
// stretch repeats, how loud it is and how its loudness changes. The envelope's points stand in
// ascending time; its maximum limits only inserting and appending, never the fade shapes or
// what a file holds.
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

    // Exactly n points; new ones are (0, 1, 1), surplus ones leave the end.
    void ResizeEnvelope(std::size_t n);
    // An int32 count and three float32 per point. A negative count, or one the archive cannot
    // hold, throws DB_Exception and leaves the envelope as it was; the count may pass the maximum.
    void ReadEnvelope(DB_Archive& archive);
    // A point at time t (seconds) with the gains of the curve there: linear between the points
    // around t, the first point's gains before it, the last point's after it. A point at the
    // same time as the point before it takes that point's gains. False without change when the
    // envelope is full or t is negative (or not a number).
    [[nodiscard]] bool InsertEnvelopePoint(float t);
    // False without change when the envelope is full.
    [[nodiscard]] bool AppendEnvelopePoint(const MMX_EnvelopePoint& point);
    // Moves a point between its neighbours' times and sets one of its gains, clamped to 0..1;
    // an index past the end changes nothing.
    void SetEnvelopePoint(std::size_t index, float time, float gain, bool left);
    void RemoveEnvelopePoint(std::size_t index);
    // The fade shapes replace the whole envelope: (0,0,0),(t,1,1) ...
    void SetFadeIn(float t);
    // ... (t1,1,1),(t2,0,0) ...
    void SetFadeOut(float t1, float t2);
    // ... and (0,0,0),(t1,1,1),(t2,1,1),(t3,0,0).
    void SetFadeInOut(float t1, float t2, float t3);
    // Fade frames of the scene's frame axis (-1 for none) at framesPerSecond become the fade
    // shapes, the fade out ending with the looped window; both -1, or a rate below 1, change
    // nothing.
    void SetFadesFromFrames(std::int32_t fadeInEnd, std::int32_t fadeOutStart, std::int32_t framesPerSecond);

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
