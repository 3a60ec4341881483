#pragma once
#include "scene/AS_SoundClip.h"
#include "scene/CLipSyncProgressCallBack.h"
#include "scene/MMX_SoundBuffer.h"
#include "scene/MMX_SoundData.h"

#include "platform/UT_SharePtr.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

// Sound clips made in memory for the lip-sync analysis, and a progress callback that records
// what the analysis tells it and can cancel.
namespace lipsync_clip_support {

inline constexpr std::uint32_t kVoiceRate = 8000;

// The bytes of a 16-bit mono wave file of the samples.
inline std::vector<std::uint8_t> WaveBytes(const std::vector<std::int16_t>& samples, std::uint32_t rate = kVoiceRate) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(44 + 2 * samples.size());
    const auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    const auto tag = [&](const char* text) { bytes.insert(bytes.end(), text, text + 4); };
    const auto dataBytes = static_cast<std::uint32_t>(2 * samples.size());
    tag("RIFF");
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(rate, 4);
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(dataBytes, 4);
    for (const std::int16_t s : samples) put(static_cast<std::uint16_t>(s), 2);
    return bytes;
}

// A babble of vowel-like tones that changes every 120 ms, so that the recogniser hears more
// than rest; deterministic.
inline std::vector<std::int16_t> Babble(double seconds, std::uint32_t rate = kVoiceRate) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const int syllable = static_cast<int>(t / 0.12);
        const double pitch = 110.0 + 15.0 * (syllable % 5);
        const double formant = 400.0 + 180.0 * ((syllable * 7) % 9);
        const double envelope = syllable % 6 == 5 ? 0.0 : std::sin(std::numbers::pi * std::fmod(t, 0.12) / 0.12);
        const double voice = std::sin(2 * std::numbers::pi * pitch * t) * 0.5 +
                             std::sin(2 * std::numbers::pi * formant * t) * 0.35;
        samples[i] = static_cast<std::int16_t>(9000.0 * envelope * voice);
    }
    return samples;
}

// A sound of the project held in memory.
inline UT_SharePtr<MMX_SoundData> SoundOf(const std::vector<std::uint8_t>& bytes, const UT_String& name = u"voice.wav") {
    UT_SharePtr<MMX_SoundData> sound(new MMX_SoundData());
    (void)sound->SetBytes(bytes, name);
    return sound;
}

// A clip playing seconds [start, stop) of the sound loops times, on frames [startFrame, stopFrame).
inline AS_SoundClip ClipOf(const UT_SharePtr<MMX_SoundData>& sound, float start, float stop, std::int32_t startFrame,
                           std::int32_t stopFrame, std::int32_t loops = 1) {
    auto buffer = std::make_shared<MMX_SoundBuffer>(sound.Get());
    MMX_SoundBufferSettings settings;
    settings.startTime = start;
    settings.stopTime = stop;
    settings.startFrame = startFrame;
    settings.stopFrame = stopFrame;
    settings.loopCount = loops;
    (void)buffer->Assign(settings);
    return AS_SoundClip(buffer);
}

// Records the calls of the analysis; Progress answers false once cancelAt says so (part index
// from 0, step from 1).
class RecordingProgress : public CLipSyncProgressCallBack {
public:
    void Start() override { calls.push_back("Start"); }
    void Finish() override { calls.push_back("Finish"); }
    void SetPartCount(int count) override { calls.push_back("SetPartCount " + std::to_string(count)); }
    void StartPart(int stepCount) override {
        ++part;
        steps.push_back(stepCount);
        calls.push_back("StartPart");
    }
    [[nodiscard]] bool Progress(int step) override {
        if (onProgress) onProgress();
        return !(cancelAt && cancelAt(part, step));
    }

    std::vector<std::string> calls;
    std::vector<int> steps;  // of each part
    int part = -1;
    std::function<bool(int, int)> cancelAt;
    std::function<void()> onProgress;
};

#ifdef PV_TEST_DATA_DIR
inline std::string ReadDataFile(const std::string& name) {
    std::ifstream in(std::string(PV_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
#endif

}  // namespace lipsync_clip_support
