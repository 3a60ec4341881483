#pragma once
// The export benchmarks' scene: 1920 x 1080, 240 frames at 24 fps (10 s of animation), ten
// moving squares, with a scratch folder for the exported files; and the rates they report.
#include "export/MMX_ExportTrackSources.h"

#include "tests/scene/SquaresScene.h"
#include "tests/sound/VideoSourceFrames.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace export_bench {

constexpr std::int32_t kFrames = 240;
constexpr std::int32_t kWidth = 1920;
constexpr std::int32_t kHeight = 1080;
constexpr std::int32_t kElements = 10;
constexpr std::int32_t kFps = 24;
constexpr SquaresScene::Shape kShape{kFrames, kFps, kWidth, kHeight, kElements, 200.0, 80.0};

// The squares scene at the benchmarks' size, with a scratch folder of the given name.
struct BenchScene : SquaresScene {
    explicit BenchScene(const char* folderName)
        : SquaresScene(kShape) {
        folder = std::filesystem::temp_directory_path() / folderName;
        std::filesystem::create_directories(folder);
    }
    ~BenchScene() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    BenchScene(const BenchScene&) = delete;
    BenchScene& operator=(const BenchScene&) = delete;

    std::filesystem::path folder;
};

// Rates over the wall-clock time (the benchmarks run with UseRealTime: encoders' threads work
// beside the calling one): realtime_x, seconds of animation per second of export, and
// frames_per_s.
inline void Report(benchmark::State& state) {
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["frames_per_s"] = benchmark::Counter(kFrames * iterations, benchmark::Counter::kIsRate);
    state.counters["realtime_x"] =
        benchmark::Counter(static_cast<double>(kFrames) / kFps * iterations, benchmark::Counter::kIsRate);
}

// Our renderer alone over the scene's frames, each pulled from an export's video source: what a
// movie export pays before any encoding.
inline void TimeRendererAlone(benchmark::State& state, const char* folderName) {
    BenchScene bench(folderName);
    NoSettingsExportComponent component;
    for (auto _ : state) {
        MMX_VideoTrackSource video(&component, kWidth, kHeight, 24, bench.range, nullptr);
        for (std::int32_t i = 0; i < kFrames; ++i) {
            MMX_ExportGetDataParams params;
            if (!PullVideoFrame(video, i, kFps, params)) state.SkipWithError("a frame was refused");
            benchmark::DoNotOptimize(params.dataPtr);
        }
    }
    Report(state);
}

}  // namespace export_bench
