#pragma once
#include "tests/scene/DrawingTestSupport.h"

#include "scene/AS_SoundBank.h"
#include "scene/AS_SoundLevel.h"
#include "scene/CAnimationSetObj.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

// The bytes of a mono 16-bit PCM wave file of the given length; fill varies the samples, so
// that sounds of equal length can differ.
inline std::vector<std::uint8_t> MakeWave(double seconds, std::uint32_t rate = 8000, std::uint8_t fill = 1) {
    const auto frames = static_cast<std::uint32_t>(std::lround(seconds * rate));
    const std::uint32_t dataBytes = frames * 2;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(44 + static_cast<std::size_t>(dataBytes));
    const auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    const auto put16 = [&](std::uint16_t v) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    const auto tag = [&](const char* t) { bytes.insert(bytes.end(), t, t + 4); };
    tag("RIFF");
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    tag("data");
    put32(dataBytes);
    bytes.resize(bytes.size() + dataBytes, fill);
    return bytes;
}

// A current project (frame rate 12) whose sound bank the sound levels use, with two
// sounds: "voice.wav" of 2 s and "drums.wav" of 1 s.
class SoundTest : public DrawingTest {
protected:
    SoundTest() {
        SetCurrentAnimationSet(project.get());
        voice = cache().AddFromMemory(u"voice.wav", MakeWave(2.0, 8000, 1));
        drums = cache().AddFromMemory(u"drums.wav", MakeWave(1.0, 8000, 2));
    }
    ~SoundTest() override { SetCurrentAnimationSet(nullptr); }

    [[nodiscard]] AS_SoundBank& cache() const { return *project->GetSoundBank(); }

    // A clip of the sound with exact parameters.
    static MMX_SoundBufferSettings Params(float startTime, float stopTime, std::int32_t start, std::int32_t stop,
                                          std::int32_t loops = 1) {
        MMX_SoundBufferSettings params;
        params.startTime = startTime;
        params.stopTime = stopTime;
        params.startFrame = start;
        params.stopFrame = stop;
        params.loopCount = loops;
        return params;
    }

    std::unique_ptr<CAnimationSetObj> project = std::make_unique<CAnimationSetObj>();
    std::unique_ptr<AS_SoundLevel> level = AS_SoundLevel::CreateWithNewContent(u"Dialogue", 2001);
    MMX_SoundData* voice = nullptr;
    MMX_SoundData* drums = nullptr;
};
