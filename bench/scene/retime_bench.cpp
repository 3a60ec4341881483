#include "scene/AS_VectorGraphicLevelObj.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace {

constexpr std::int32_t kFrames = 100000;
constexpr std::int32_t kRuns = 1000;
constexpr std::int32_t kRunLength = kFrames / kRuns;

// One level of `runs` runs of 100 frames, each run a drawing of its own.
std::unique_ptr<AS_VectorGraphicLevelObj> MakeLevel(std::int32_t runs = kRuns) {
    auto level = AS_VectorGraphicLevelObj::Create(u"Walk", 2001);
    for (std::int32_t run = 0; run < runs; ++run)
        level->SetCells(level->CreateDrawingAuto(), run * kRunLength, kRunLength);
    return level;
}

// Re-times every run: halves them, then stretches them back, so each iteration starts from
// the same cells.
void BM_RetimeAllRuns(benchmark::State& state) {
    const std::unique_ptr<AS_VectorGraphicLevelObj> level = MakeLevel();
    std::int32_t first = 0;
    std::int32_t end = 0;
    for (auto _ : state) {
        level->SetExposureLength(0, kFrames, kRunLength / 2, first, end);
        level->SetExposureLength(0, kFrames / 2, kRunLength, first, end);
        benchmark::DoNotOptimize(end);
    }
    state.SetItemsProcessed(state.iterations() * 2 * kRuns);
}
BENCHMARK(BM_RetimeAllRuns)->Unit(benchmark::kMillisecond);

// The runs one after another, as a user re-times them one at a time; the argument is the
// number of runs (of 100 frames each). The cost per run should not grow with the level.
void BM_RetimeRunByRun(benchmark::State& state) {
    const auto runs = static_cast<std::int32_t>(state.range(0));
    const std::unique_ptr<AS_VectorGraphicLevelObj> level = MakeLevel(runs);
    std::int32_t first = 0;
    std::int32_t end = 0;
    for (auto _ : state) {
        for (std::int32_t run = 0; run < runs; ++run)
            level->SetExposureLength(run * kRunLength, 1, kRunLength + 1, first, end);
        for (std::int32_t run = 0; run < runs; ++run)
            level->SetExposureLength(run * (kRunLength + 1), 1, kRunLength, first, end);
        benchmark::DoNotOptimize(end);
    }
    state.SetItemsProcessed(state.iterations() * 2 * runs);
}
BENCHMARK(BM_RetimeRunByRun)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
