// The picture source of a movie export: 240 frames of a 640 x 480 scene of 10 vector elements
// pulled through MMX_VideoTrackSource::GetData (range walk, the movie canvas's row resolve into
// its graphics world), beside the scene-frame renderer alone drawing the same frames into a
// software canvas, in the same run. Goal: the source within 1.2 times the renderer alone.
// Each reports frames_per_s; BM_VideoSourceBesideRenderer runs the two in turn and prints the
// ratio, x_renderer.
#include "export/MMX_ExportTrackSources.h"

#include "render/views/MMX_SceneFrameRenderer.h"

#include "render/software/SR_BitMapCanvasQImage.h"
#include "render/software/SR_BitMapRenderer.h"

#include "scene/AS_RenderRange.h"

#include "tests/scene/SquaresScene.h"
#include "tests/sound/VideoSourceFrames.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>

namespace movieexport_bench {

constexpr std::int32_t kFrames = 240;
constexpr std::int32_t kWidth = 640;
constexpr std::int32_t kHeight = 480;
constexpr std::int32_t kElements = 10;
constexpr std::int32_t kFps = 24;

struct BenchScene : SquaresScene {
    BenchScene() : SquaresScene({kFrames, kFps, kWidth, kHeight, kElements, 120.0, 90.0}) {}
};

// Every frame of the scene pulled from a new video source; false when one was refused.
bool PullAllFrames(BenchScene& bench, NoSettingsExportComponent& component) {
    MMX_VideoTrackSource video(&component, kWidth, kHeight, 32, bench.range, nullptr);
    for (std::int32_t i = 0; i < kFrames; ++i) {
        MMX_ExportGetDataParams params;
        if (!PullVideoFrame(video, i, kFps, params)) return false;
        benchmark::DoNotOptimize(params.dataPtr);
    }
    return true;
}

// Every frame of the scene drawn by a new scene-frame renderer into a software canvas.
void RenderAllFrames(BenchScene& bench) {
    SR_BitMapCanvasQImage canvas;
    SR_BitMapRenderer renderer(true, true, true, true, true, true, true);
    MMX_SceneFrameRenderer frames;
    (void)frames.Setup(true, kWidth, kHeight, &canvas, nullptr, &renderer, 32);
    frames.SetScene(bench.scene);
    for (std::int32_t i = 0; i < kFrames; ++i) {
        frames.RenderFrame(i);
        benchmark::DoNotOptimize(canvas.GetImage().constBits());
    }
}

void ReportFrameRate(benchmark::State& state) {
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(kFrames) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_VideoSourceGetData(benchmark::State& state) {
    BenchScene bench;
    NoSettingsExportComponent component;
    for (auto _ : state)
        if (!PullAllFrames(bench, component)) state.SkipWithError("a frame was refused");
    ReportFrameRate(state);
}

void BM_SceneRendererAlone(benchmark::State& state) {
    BenchScene bench;
    for (auto _ : state) RenderAllFrames(bench);
    ReportFrameRate(state);
}

// The two in turn in each iteration, so that both see the same load: the time is the source's,
// and x_renderer its total time over the renderer's (goal: at most 1.2).
void BM_VideoSourceBesideRenderer(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    BenchScene bench;
    NoSettingsExportComponent component;
    Clock::duration source{};
    Clock::duration alone{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (!PullAllFrames(bench, component)) state.SkipWithError("a frame was refused");
        const auto t1 = Clock::now();
        RenderAllFrames(bench);
        const auto t2 = Clock::now();
        source += t1 - t0;
        alone += t2 - t1;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["x_renderer"] = std::chrono::duration<double>(source).count() /
                                   std::max(1e-12, std::chrono::duration<double>(alone).count());
    ReportFrameRate(state);
}

BENCHMARK(BM_VideoSourceGetData)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_SceneRendererAlone)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_VideoSourceBesideRenderer)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();

}  // namespace movieexport_bench
