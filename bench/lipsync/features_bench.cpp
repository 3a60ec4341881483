// The speech front end over one 16-second chunk at 8000 Hz (128000 samples, 1598 frames): the
// MFCC features, their energy normalisation and the differentials that opening adds, beside the
// same frames through the windowed FFT alone, the floor the front end is built around. The
// "realtime_fraction" counter is the time taken per second of sound; the whole front end
// should stay under 0.005 on one core.
#include "lipsync/LipsyncMemoryManager.h"
#include "lipsync/Vector.h"
#include "lipsync/frontend/LipsyncFeatures.h"
#include "lipsync/frontend/LipsyncSigProc.h"
#include "lipsync/frontend/LipsyncSpeechIO.h"
#include "lipsync/frontend/SpeechData.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr int kChunkSamples = 128000;
constexpr double kChunkSeconds = 16.0;
constexpr int kFrameLength = 200;
constexpr int kFrameShift = 80;
constexpr int kFftSize = 256;

// A chirp from 100 Hz to 3.5 kHz with a little noise: every channel of the bank sees energy.
const std::vector<std::int16_t>& Chunk() {
    static const std::vector<std::int16_t> samples = [] {
        std::vector<std::int16_t> s(kChunkSamples);
        std::mt19937 random(5);
        std::normal_distribution<double> noise(0.0, 300.0);
        double phase = 0.0;
        for (int i = 0; i < kChunkSamples; ++i) {
            const double hz = 100.0 + 3400.0 * i / kChunkSamples;
            phase += 2.0 * std::numbers::pi * hz / 8000.0;
            s[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(8000.0 * std::sin(phase) + noise(random));
        }
        return s;
    }();
    return samples;
}

void SetRealTimeCounter(benchmark::State& state) {
    state.counters["realtime_fraction"] =
        benchmark::Counter(kChunkSeconds * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FrontEndFeatures(benchmark::State& state) {
    const std::vector<std::int16_t>& samples = Chunk();
    LipsyncMemoryManager manager;
    for (auto _ : state) {
        SpeechData data;
        ComputeFeatures(samples.data(), 2 * kChunkSamples, data);
        SpOpen(data);
        benchmark::DoNotOptimize(data.data);
        CloseSpeechData(data);
    }
    SetRealTimeCounter(state);
}
BENCHMARK(BM_FrontEndFeatures)->Unit(benchmark::kMillisecond);

void BM_SameFramesThroughTheFftAlone(benchmark::State& state) {
    const std::vector<std::int16_t>& samples = Chunk();
    LipsyncMemoryManager manager;
    Vector frame(kFrameLength);
    Vector fft(kFftSize);
    const int frames = (kChunkSamples - kFrameLength) / kFrameShift + 1;
    for (auto _ : state) {
        for (int t = 0; t < frames; ++t) {
            for (int i = 1; i <= kFrameLength; ++i) frame[i] = samples[static_cast<std::size_t>(t * kFrameShift + i - 1)];
            ApplyHamming(frame);
            for (int i = 1; i <= kFftSize; ++i) fft[i] = i <= kFrameLength ? frame[i] : 0.0f;
            RealFft(fft);
            benchmark::DoNotOptimize(fft.Data());
        }
    }
    SetRealTimeCounter(state);
}
BENCHMARK(BM_SameFramesThroughTheFftAlone)->Unit(benchmark::kMillisecond);

}  // namespace
