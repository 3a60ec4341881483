// The token-passing decoder over one 16-second chunk (1598 frames of MFCC_E_D_A features) with
// eight mouth-shape models of the built-in layout (5 states; streams of 8, 8, 8 and 3; seven
// full-covariance components per stream), the built-in grammar and bigram; beside it the
// output probabilities alone for the same frames, the floor the decoder is built around. The
// "realtime_fraction" counter is the time taken per second of sound; the decode should stay
// under 0.03 on one core.
#include "lipsync/LipsyncMemoryManager.h"
#include "lipsync/decoder/LipsyncDecoder.h"
#include "lipsync/decoder/LipsyncDecoderState.h"
#include "lipsync/frontend/LipsyncFeatures.h"
#include "lipsync/frontend/LipsyncSpeechIO.h"
#include "lipsync/frontend/SpeechData.h"
#include "lipsync/models/HMMDef.h"
#include "lipsync/models/HMMList.h"
#include "lipsync/models/HMMListEntry.h"
#include "lipsync/models/LipsyncDataProvider.h"
#include "lipsync/models/LipsyncModelEncoder.h"
#include "lipsync/models/LipsyncOutP.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace decoder_bench {

constexpr int kChunkSamples = 128000;
constexpr double kChunkSeconds = 16.0;

// Speech-like sound: a voiced tone whose pitch and loudness wander, gaps and a little noise.
std::vector<std::int16_t> Chunk() {
    std::vector<std::int16_t> s(kChunkSamples);
    std::mt19937 random(3);
    std::normal_distribution<double> noise(0.0, 200.0);
    double phase = 0.0;
    for (int i = 0; i < kChunkSamples; ++i) {
        const double t = i / 8000.0;
        phase += 2.0 * std::numbers::pi * (180.0 + 80.0 * std::sin(t * 2.3)) / 8000.0;
        const double level = std::max(0.0, std::sin(t * 5.0)) * 7000.0;
        s[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(level * (std::sin(phase) + 0.5 * std::sin(3.0 * phase)) + noise(random));
    }
    return s;
}

// One model of the built-in layout; `seed` varies its means, covariances and transitions.
std::vector<float> MouthShape(int seed) {
    static constexpr int kWidths[] = {8, 8, 8, 3};
    static constexpr float kWeights[] = {0.1f, 0.2f, 0.1f, 0.15f, 0.15f, 0.2f, 0.1f};
    std::vector<float> f{0, 4, 5, 5, 4, 8, 8, 8, 3, 6, 27, 12, 7, 500};
    for (int i = 2; i <= 4; ++i) {
        f.insert(f.end(), {14, float(i), 3, 7, 7, 7, 7, 18, 4, 1, 1, 1, 1});
        for (int s = 1; s <= 4; ++s) {
            const int n = kWidths[s - 1];
            f.insert(f.end(), {17, float(s)});
            for (int m = 1; m <= 7; ++m) {
                f.insert(f.end(), {16, float(m), kWeights[m - 1], 19, float(n)});
                for (int k = 1; k <= n; ++k) f.push_back(0.05f * float((seed * 31 + i * 7 + s * 5 + m * 3 + k) % 41) - 1.0f);
                f.insert(f.end(), {21, float(n)});
                for (int r = 1; r <= n; ++r)
                    for (int c = r; c <= n; ++c) f.push_back(r == c ? 0.5f + 0.1f * float((m + r + seed) % 5) : 0.01f * float((r + c) % 3));
            }
        }
    }
    const float stay = 0.5f + 0.05f * float(seed);
    f.insert(f.end(), {26, 5, 0, 1, 0, 0, 0, 0, stay, 1 - stay, 0, 0, 0, 0, stay, 1 - stay, 0, 0, 0, 0, stay, 1 - stay, 0, 0, 0, 0, 0});
    f.insert(f.end(), {2, 29});
    return f;
}

class BenchModels : public LipsyncDataProvider {
public:
    BenchModels() {
        const char* names[] = {"A", "B", "C", "D", "E", "F", "G", "X"};
        for (int k = 0; k < 8; ++k) m_models[names[k]] = HMMDefBytes(MouthShape(k));
    }
    void Open(const char* name, std::istringstream& stream) const override {
        const auto found = m_models.find(name);
        if (found != m_models.end()) stream.str(found->second);
        else LipsyncDataProvider::Open(name, stream);
    }

private:
    std::map<std::string, std::string> m_models;
};

// A run set up with the models and one chunk of features; the features stay open.
struct DecoderRun {
    DecoderRun() {
        Initialise("reclist", "network", "bigram", BenchModels());
        const std::vector<std::int16_t> samples = Chunk();
        ComputeFeatures(samples.data(), 2 * kChunkSamples, data);
        SpOpen(data);
        SetObservationPeriod(data.sampPeriod);
    }
    ~DecoderRun() { CloseSpeechData(data); }

    LipsyncMemoryManager manager;
    SpeechData data;
};

void SetRealTimeCounter(benchmark::State& state) {
    state.counters["realtime_fraction"] =
        benchmark::Counter(kChunkSeconds * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_DecodeChunk(benchmark::State& state) {
    DecoderRun run;
    const int n = run.data.nSamples;
    std::size_t labelCount = 0;
    for (auto _ : state) {
        std::vector<LipsyncLabel> labels;
        InitModels();
        for (int t = 1; t <= n; ++t) {
            ReadObservation(run.data, t - 1, DecoderObservation());
            DecodeFrame(t, n, labels);
        }
        FreePLRs();
        labelCount = labels.size();
        benchmark::DoNotOptimize(labels.data());
    }
    state.counters["frames"] = n;
    state.counters["labels"] = static_cast<double>(labelCount);
    SetRealTimeCounter(state);
}
BENCHMARK(BM_DecodeChunk)->Unit(benchmark::kMillisecond);

void BM_OutputProbabilitiesChunk(benchmark::State& state) {
    DecoderRun run;
    const int n = run.data.nSamples;
    const HMMList& models = *DecoderState().models;
    for (auto _ : state) {
        float sum = 0.0f;
        for (int t = 1; t <= n; ++t) {
            ReadObservation(run.data, t - 1, DecoderObservation());
            for (int m = 1; m <= models.logicalCount; ++m) {
                const HMMDef& hmm = *models.entries[m].hmm;
                for (int j = 2; j < hmm.numStates; ++j) sum += OutPAt(DecoderObservation(), hmm, j);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["frames"] = n;
    SetRealTimeCounter(state);
}
BENCHMARK(BM_OutputProbabilitiesChunk)->Unit(benchmark::kMillisecond);

}  // namespace decoder_bench
