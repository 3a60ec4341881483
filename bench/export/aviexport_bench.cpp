// The AVI export ('VfW ', Motion JPEG) of a 640 x 480 scene of 49 frames at 12 fps (about 4 s),
// beside the QuickTime movie ('MooV', Animation) of the same scene, in the same run. Goal: both
// at real time or better; each reports realtime_x (seconds of movie per second of export, 1 is
// real time) and frames_per_s.
#include "export/EX_QuickTimeExporter.h"

#include "scene/AS_RenderRange.h"

#include "platform/QT_MovieExport.h"
#include "platform/UT_StringUtils.h"

#include "tests/scene/SquaresScene.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace aviexport_bench {

constexpr std::int32_t kFrames = 49;
constexpr std::int32_t kFps = 12;
constexpr std::int32_t kWidth = 640;
constexpr std::int32_t kHeight = 480;
constexpr std::int32_t kElements = 10;

void ExportAs(benchmark::State& state, std::uint32_t subtype, const char* file) {
    SquaresScene scene({kFrames, kFps, kWidth, kHeight, kElements, 120.0, 90.0});
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "pv_aviexport_bench";
    std::filesystem::create_directories(folder);
    const UT_String output = UT_WStringFromCString((folder / file).string());
    for (auto _ : state) {
        EX_QuickTimeExporter exporter;
        if (!exporter.Setup(static_cast<std::int32_t>(subtype), output, scene.range, nullptr) ||
            !exporter.Export(nullptr, nullptr, nullptr))
            state.SkipWithError("the export failed");
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["frames_per_s"] = benchmark::Counter(kFrames * iterations, benchmark::Counter::kIsRate);
    state.counters["realtime_x"] =
        benchmark::Counter(static_cast<double>(kFrames) / kFps * iterations, benchmark::Counter::kIsRate);
}

void BM_ExportAvi_49Frames640x480(benchmark::State& state) { ExportAs(state, QT_FourCC("VfW "), "bench.avi"); }
void BM_ExportQuickTime_49Frames640x480(benchmark::State& state) { ExportAs(state, QT_FourCC("MooV"), "bench.mov"); }

BENCHMARK(BM_ExportAvi_49Frames640x480)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ExportQuickTime_49Frames640x480)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace aviexport_bench
