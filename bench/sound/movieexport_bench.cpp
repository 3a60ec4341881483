// The picture source of a movie export: 240 frames of a 640 x 480 scene of 10 vector elements
// pulled through MMX_VideoTrackSource::GetData (range walk, the movie canvas's row resolve into
// its graphics world), beside the scene-frame renderer alone drawing the same frames into a
// software canvas, in the same run. Goal: the source within 1.2 times the renderer alone.
// Both report frames_per_s.
#include "sound/MMX_ExportTrackSources.h"

#include "render/views/MMX_SceneFrameRenderer.h"

#include "render/software/SR_BitMapCanvasQImage.h"
#include "render/software/SR_BitMapRenderer.h"

#include "scene/AS_RenderRange.h"

#include "tests/scene/SquaresScene.h"
#include "tests/sound/VideoSourceFrames.h"

#include <benchmark/benchmark.h>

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

void BM_VideoSourceGetData(benchmark::State& state) {
    BenchScene bench;
    NoSettingsExportComponent component;
    for (auto _ : state) {
        MMX_VideoTrackSource video(&component, kWidth, kHeight, 32, bench.range, nullptr);
        for (std::int32_t i = 0; i < kFrames; ++i) {
            MMX_ExportGetDataParams params;
            if (!PullVideoFrame(video, i, kFps, params)) state.SkipWithError("a frame was refused");
            benchmark::DoNotOptimize(params.dataPtr);
        }
    }
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(kFrames) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SceneRendererAlone(benchmark::State& state) {
    BenchScene bench;
    for (auto _ : state) {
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
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(kFrames) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_VideoSourceGetData)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_SceneRendererAlone)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace movieexport_bench
