#pragma once
#include "tests/sound/SoundFileFixtures.h"

#include "scene/MMX_SoundBuffer.h"
#include "scene/MMX_SoundTrack.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

// Clips of 22050 Hz 16-bit stereo sound (the mixers' and players' own format, so that no
// sample is resampled) placed on a scene's frame axis.
namespace scene_sound_fixtures {

constexpr std::size_t kWaveHeaderBytes = 44;  // MakeWaveFile's header
constexpr std::uint32_t kRate = 22050;

// A clip from startFrame to stopFrame whose sample frame i holds value(i) on both channels.
struct Clip {
    UT_SharePtr<MMX_SoundData> sound;
    std::unique_ptr<MMX_SoundBuffer> buffer;

    [[nodiscard]] MMX_SoundTrack Track(std::int32_t shift = 0) const {
        const MMX_SoundBufferSettings settings = buffer->GetSettings();
        return MMX_SoundTrack{shift, 0, settings.startFrame, settings.stopFrame, buffer.get()};
    }
};

template <class Value>
Clip MakeClip(std::uint32_t frames, std::int32_t startFrame, std::int32_t stopFrame, Value value) {
    std::vector<std::uint8_t> bytes = MakeWaveFile(frames, kRate, 2, 16);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const auto sample = static_cast<std::int16_t>(value(i));
        std::memcpy(bytes.data() + kWaveHeaderBytes + 4 * i, &sample, 2);
        std::memcpy(bytes.data() + kWaveHeaderBytes + 4 * i + 2, &sample, 2);
    }
    Clip clip;
    clip.sound = UT_SharePtr<MMX_SoundData>(new MMX_SoundData());
    (void)clip.sound->SetBytes(bytes, u"clip.wav");
    clip.buffer = std::make_unique<MMX_SoundBuffer>(clip.sound.Get());
    MMX_SoundBufferSettings settings;
    settings.startTime = 0.0f;
    settings.stopTime = static_cast<float>(frames) / static_cast<float>(kRate);
    settings.startFrame = startFrame;
    settings.stopFrame = stopFrame;
    (void)clip.buffer->Assign(settings);
    return clip;
}

inline Clip ConstantClip(std::uint32_t frames, std::int32_t startFrame, std::int32_t stopFrame, std::int16_t value) {
    return MakeClip(frames, startFrame, stopFrame, [value](std::uint32_t) { return value; });
}

// Sample frame i holds i mod 30000.
inline Clip RampClip(std::uint32_t frames, std::int32_t startFrame, std::int32_t stopFrame) {
    return MakeClip(frames, startFrame, stopFrame, [](std::uint32_t i) { return static_cast<std::int16_t>(i % 30000); });
}

// The left channel of count 16-bit stereo frames.
inline std::vector<std::int16_t> LeftChannel(const std::vector<std::int16_t>& frames, std::uint32_t count) {
    std::vector<std::int16_t> left;
    for (std::uint32_t i = 0; i < count; ++i) left.push_back(frames[2 * i]);
    return left;
}

}  // namespace scene_sound_fixtures
