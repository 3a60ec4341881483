// Evaluation of animated scalars at every frame: 5 channels of 1,000 functions with 50 keys
// each, over 1,000 frames, beside the plain peer over the same keys (std::lower_bound on
// the frames, then a straight blend). Linear functions should stay within twice the peer's
// time and splines (seven halvings of the curve parameter per value) within three times.
// The "allocations" counter must stay 0: evaluation of unchanged functions allocates nothing.
#include "functions/CInterpolation.h"
#include "functions/CSpline.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <vector>

namespace {

std::atomic<long> g_allocations{0};

constexpr int kChannels = 5;
constexpr int kFunctionsPerChannel = 1000;
constexpr int kKeys = 50;
constexpr int kFrames = 1000;

struct PeerKey {
    double frame;
    double value;
};

// The keys of every function: frames about 20 apart, spread a little at random.
std::vector<std::vector<PeerKey>> MakeKeySets() {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> value(-100.0, 100.0);
    std::uniform_int_distribution<int> jitter(0, 8);
    std::vector<std::vector<PeerKey>> sets(kChannels * kFunctionsPerChannel);
    for (auto& keys : sets) {
        double frame = jitter(random);
        for (int k = 0; k < kKeys; ++k) {
            keys.push_back({frame, value(random)});
            frame += 16 + jitter(random);
        }
    }
    return sets;
}

const std::vector<std::vector<PeerKey>>& KeySets() {
    static const std::vector<std::vector<PeerKey>> sets = MakeKeySets();
    return sets;
}

template <class F>
std::vector<std::unique_ptr<CFunctionBase>> MakeFunctions(bool linear) {
    std::vector<std::unique_ptr<CFunctionBase>> functions;
    for (const auto& keys : KeySets()) {
        auto function = std::make_unique<F>(0.0f);
        for (const PeerKey& k : keys) function->AddKey(linear, false, k.frame, k.value, false);
        functions.push_back(std::move(function));
    }
    return functions;
}

double PeerEvaluate(const std::vector<PeerKey>& keys, double x) {
    if (x <= keys.front().frame) return keys.front().value;
    if (x >= keys.back().frame) return keys.back().value;
    const auto it = std::lower_bound(keys.begin(), keys.end(), x, [](const PeerKey& k, double f) { return k.frame < f; });
    if (it->frame == x) return it->value;
    const PeerKey& a = *(it - 1);
    return a.value + (it->value - a.value) * (x - a.frame) / (it->frame - a.frame);
}

void BM_Peer(benchmark::State& state) {
    const auto& sets = KeySets();
    for (auto _ : state) {
        double sum = 0.0;
        for (int frame = 0; frame < kFrames; ++frame)
            for (const auto& keys : sets) sum += PeerEvaluate(keys, frame);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kFrames * static_cast<long>(sets.size()));
}

void RunFunctions(benchmark::State& state, const std::vector<std::unique_ptr<CFunctionBase>>& functions) {
    // The first evaluation after an edit may build what the kind keeps between evaluations
    // (the splines' segment table); evaluating an unchanged function allocates nothing.
    for (const auto& function : functions) benchmark::DoNotOptimize(function->Evaluate(0.0));
    const long before = g_allocations.load();
    for (auto _ : state) {
        double sum = 0.0;
        for (int frame = 0; frame < kFrames; ++frame)
            for (const auto& function : functions) sum += function->Evaluate(frame);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["allocations"] = static_cast<double>(g_allocations.load() - before);
    state.SetItemsProcessed(state.iterations() * kFrames * static_cast<long>(functions.size()));
}

void BM_Interpolation(benchmark::State& state) {
    static const auto functions = MakeFunctions<CInterpolation>(true);
    RunFunctions(state, functions);
}

void BM_Spline(benchmark::State& state) {
    static const auto functions = MakeFunctions<CSpline>(false);
    RunFunctions(state, functions);
}

// The same splines, a few or all of them per frame: how much of the cost is the keys' memory
// rather than the arithmetic.
void BM_SplineSubset(benchmark::State& state) {
    static const auto functions = MakeFunctions<CSpline>(false);
    const auto n = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        double sum = 0.0;
        for (int frame = 0; frame < kFrames; ++frame)
            for (std::size_t i = 0; i < n; ++i) sum += functions[i]->Evaluate(frame);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kFrames * static_cast<long>(n));
}

}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

BENCHMARK(BM_Peer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Interpolation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Spline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplineSubset)->Arg(5)->Arg(5000)->Unit(benchmark::kMillisecond);
