// The Flash export of the movie benchmarks' scene (1920 x 1080, 240 frames at 24 fps: 10 s of
// animation) through the exporter, beside the software renderer alone drawing the same frames
// through the movie export's video source, in the same run. Goal: the SWF export at five times
// real time or better (under 2 s); each reports realtime_x (seconds of animation per second of
// export) and frames_per_s.
#include "export/EX_FlashExporter.h"

#include "export/MMX_ExportTrackSources.h"

#include "platform/UT_StringUtils.h"

#include "tests/sound/VideoSourceFrames.h"

#include "bench/export/ExportBenchScene.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>

namespace swfexport_bench {

using namespace export_bench;

void BM_ExportSwf(benchmark::State& state) {
    BenchScene bench("pv_swfexport_bench");
    const UT_String output = UT_WStringFromCString((bench.folder / "bench.swf").string());
    for (auto _ : state) {
        EX_FlashExporter exporter;
        if (!exporter.Setup(EX_FlashExporter::kFormatId, output, bench.range, nullptr) ||
            !exporter.Export(nullptr, nullptr, nullptr))
            state.SkipWithError("the export failed");
    }
    Report(state);
}

// Our renderer alone over the same frames: what a movie export pays before any encoding.
void BM_ExportSwf_RendererAlone(benchmark::State& state) {
    TimeRendererAlone(state, "pv_swfexport_bench");
}

BENCHMARK(BM_ExportSwf)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportSwf_RendererAlone)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace swfexport_bench
