// Mixing a scene's sound as the timeline's player does, in blocks of one ring half (8192
// frames) at 22050 Hz 16-bit stereo: 16 tracks of 10 s, each with a volume and a fade-in and
// fade-out envelope, beside one such track through the same mixer, in the same run. The goal is
// 16 tracks at 50 times real time or faster on one core (the counter "x_realtime").
#include "sound/MMX_CreateSoundDataIterator.h"
#include "sound/MMX_SoundTrackDataIterator.h"

#include "scene/MMX_SoundBuffer.h"
#include "scene/MMX_SoundData.h"

#include "platform/UT_SharePtr.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace scenemix_bench {

constexpr std::uint32_t kMixRate = 22050;
constexpr std::uint32_t kMixBlock = 8192;        // one half of a player's ring
constexpr std::int32_t kMixFrameRate = 24;
constexpr std::uint32_t kTrackSeconds = 10;
constexpr double kGoalTimesRealTime = 50.0;  // for the 16 tracks; the one track is their peer

// A 16-bit stereo wave file of a tone at the given pitch.
std::vector<std::uint8_t> toneWave(std::uint32_t frames, double pitch) {
    const std::uint32_t dataBytes = frames * 4;
    std::vector<std::uint8_t> bytes;
    const auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    bytes.insert(bytes.end(), {'R', 'I', 'F', 'F'});
    put(36 + dataBytes, 4);
    bytes.insert(bytes.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(16, 4);
    put(1, 2);
    put(2, 2);
    put(kMixRate, 4);
    put(kMixRate * 4, 4);
    put(4, 2);
    put(16, 2);
    bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
    put(dataBytes, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const auto sample = static_cast<std::int16_t>(8000.0 * std::sin(pitch * i));
        put(static_cast<std::uint16_t>(sample), 2);
        put(static_cast<std::uint16_t>(sample), 2);
    }
    return bytes;
}

struct MixScene {
    std::vector<UT_SharePtr<MMX_SoundData>> sounds;
    std::vector<std::unique_ptr<MMX_SoundBuffer>> buffers;
    MMX_SoundTrackList tracks;
};

MixScene mixScene(int trackCount) {
    MixScene scene;
    const std::uint32_t frames = kMixRate * kTrackSeconds;
    for (int i = 0; i < trackCount; ++i) {
        UT_SharePtr<MMX_SoundData> sound(new MMX_SoundData());
        (void)sound->SetBytes(toneWave(frames, 0.01 + 0.003 * i), u"tone.wav");
        auto buffer = std::make_unique<MMX_SoundBuffer>(sound.Get());
        MMX_SoundBufferSettings settings;
        settings.stopTime = static_cast<float>(kTrackSeconds);
        settings.startFrame = 0;
        settings.stopFrame = static_cast<std::int32_t>(kTrackSeconds) * kMixFrameRate;
        settings.volume = 0.8f;
        settings.SetFadeInOut(1.0f, 8.0f, static_cast<float>(kTrackSeconds));
        (void)buffer->Assign(settings);
        scene.tracks.push_back(MMX_SoundTrack{0, 0, settings.startFrame, settings.stopFrame, buffer.get()});
        scene.sounds.push_back(sound);
        scene.buffers.push_back(std::move(buffer));
    }
    return scene;
}

void mixTracks(benchmark::State& state, int trackCount) {
    MMX_InstallSoundDecoding();
    const MixScene scene = mixScene(trackCount);
    MMX_SoundTrackDataIterator mixer(true, kMixRate, 16, 2, kMixFrameRate);
    mixer.AddTracks(scene.tracks);
    std::vector<std::int16_t> block(static_cast<std::size_t>(kMixBlock) * 2);
    std::uint64_t frames = 0;
    for (auto _ : state) {
        (void)mixer.SetFormat(kMixRate, 16, 2);
        std::uint32_t count = kMixBlock;
        while (mixer.Read(block.data(), count)) {
            frames += count;
            count = kMixBlock;
        }
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(frames) / kMixRate, benchmark::Counter::kIsRate);
    if (trackCount > 1) state.counters["goal_x_realtime"] = kGoalTimesRealTime;
    MMX_UninstallSoundDecoding();
}

void BM_MixSixteenTracksWithEnvelopes(benchmark::State& state) { mixTracks(state, 16); }
void BM_MixOneTrackWithEnvelope(benchmark::State& state) { mixTracks(state, 1); }

BENCHMARK(BM_MixSixteenTracksWithEnvelopes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MixOneTrackWithEnvelope)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace scenemix_bench
