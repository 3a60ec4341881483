// The lip-sync analysis of a 60-second clip, from the sound file's bytes to the clip's mouth
// shapes: decoding and resampling a 22050 Hz wave file to 8000 Hz, the front end and the decoder
// of four chunks, and storing the codes. Beside it, in the same run, the front end alone over the
// same 60 s of 8000 Hz samples. "realtime_fraction" is the time taken per second of sound; the
// whole road should stay under 0.05 on one core (3 s for the minute).
#include "lipsync/LipsyncMemoryManager.h"
#include "lipsync/analysis/LipsyncClipRecogniser.h"
#include "lipsync/frontend/LipsyncFeatures.h"
#include "lipsync/frontend/LipsyncSpeechIO.h"
#include "lipsync/frontend/SpeechData.h"

#include "scene/AS_SoundClip.h"
#include "scene/CLipSyncProgressCallBack.h"
#include "scene/LipsyncComputeClip.h"
#include "scene/MMX_SoundBuffer.h"
#include "scene/MMX_SoundData.h"

#include "platform/UT_SharePtr.h"

#include "tests/lipsync/LipsyncClipSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using lipsync_clip_support::Babble;
using lipsync_clip_support::WaveBytes;

constexpr double kClipSeconds = 60.0;
constexpr std::uint32_t kFileRate = 22050;
constexpr int kChunkSamples = 128000;
constexpr double kRealTimeGoal = 0.05;  // of real time, on one core

using SilentProgress = CSilentLipSyncProgress;

void SetRealTimeCounter(benchmark::State& state) {
    state.counters["realtime_fraction"] =
        benchmark::Counter(kClipSeconds * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_LipsyncComputeClipFromTheSoundsBytes(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = WaveBytes(Babble(kClipSeconds, kFileRate), kFileRate);
    const LipsyncRecognizer previous = LipsyncSetRecognizer(&LipsyncRecogniseClip);
    SilentProgress progress;
    for (auto _ : state) {
        UT_SharePtr<MMX_SoundData> sound(new MMX_SoundData());
        (void)sound->SetBytes(bytes, u"voice.wav");
        auto buffer = std::make_shared<MMX_SoundBuffer>(sound.Get());
        MMX_SoundBufferSettings settings;
        settings.stopTime = static_cast<float>(kClipSeconds);
        settings.stopFrame = static_cast<std::int32_t>(kClipSeconds * 24);
        (void)buffer->Assign(settings);
        AS_SoundClip clip(buffer);
        LipsyncComputeClip(clip, 24.0, progress);
        benchmark::DoNotOptimize(clip.GetCodes().data());
    }
    (void)LipsyncSetRecognizer(previous);
    SetRealTimeCounter(state);
    // The goal beside the fraction, which prints as a time per second of sound: 50 ms is 0.05.
    state.counters["realtime_goal_ms"] = 1000.0 * kRealTimeGoal;
}
BENCHMARK(BM_LipsyncComputeClipFromTheSoundsBytes)->Unit(benchmark::kMillisecond);

void BM_FrontEndAloneOverTheSameMinute(benchmark::State& state) {
    const std::vector<std::int16_t> samples = Babble(kClipSeconds, 8000);
    LipsyncMemoryManager manager;
    for (auto _ : state) {
        for (std::size_t first = 0; first < samples.size(); first += kChunkSamples) {
            const std::size_t count = std::min<std::size_t>(kChunkSamples, samples.size() - first);
            SpeechData data;
            ComputeFeatures(samples.data() + first, static_cast<int>(2 * count), data);
            SpOpen(data);
            benchmark::DoNotOptimize(data.data);
            CloseSpeechData(data);
        }
    }
    SetRealTimeCounter(state);
}
BENCHMARK(BM_FrontEndAloneOverTheSameMinute)->Unit(benchmark::kMillisecond);

}  // namespace
