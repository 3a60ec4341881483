// The movie export of a 1920 x 1080 scene of 240 frames at 24 fps (10 s), as the portable
// player's movie ('M4V ', H.264) and as a QuickTime movie ('MooV', Animation), beside the
// renderer alone drawing the same frames through the export's video source and FFmpeg alone
// encoding the frames rendered beforehand, in the same run. Goal: 'M4V ' at real time or
// better; each reports realtime_x (seconds of movie per second of export) and frames_per_s.
#include "export/EX_QuickTimeExporter.h"

#include "export/MMX_ExportTrackSources.h"

#include "scene/AS_RenderRange.h"

#include "platform/QT_Exception.h"
#include "platform/QT_MovieExport.h"
#include "platform/UT_StringUtils.h"

#include "tests/sound/VideoSourceFrames.h"

#include "bench/export/ExportBenchScene.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace movieexport_bench {

using namespace export_bench;

void ExportAs(benchmark::State& state, std::uint32_t subtype, const char* file) {
    BenchScene bench("pv_movieexport_bench");
    const UT_String output = UT_WStringFromCString((bench.folder / file).string());
    for (auto _ : state) {
        EX_QuickTimeExporter exporter;
        if (!exporter.Setup(static_cast<std::int32_t>(subtype), output, bench.range, nullptr) ||
            !exporter.Export(nullptr, nullptr, nullptr))
            state.SkipWithError("the export failed");
    }
    Report(state);
}

void BM_ExportMovie_Portable(benchmark::State& state) { ExportAs(state, QT_FourCC("M4V "), "bench.m4v"); }
void BM_ExportMovie_QuickTime(benchmark::State& state) { ExportAs(state, QT_FourCC("MooV"), "bench.mov"); }

// The renderer alone: every frame pulled from the export's video source.
void BM_ExportMovie_RendererAlone(benchmark::State& state) {
    TimeRendererAlone(state, "pv_movieexport_bench");
}

// FFmpeg alone: the same frames, rendered beforehand, encoded as the portable movie.
void BM_ExportMovie_FFmpegAlone(benchmark::State& state) {
    BenchScene bench("pv_movieexport_bench");
    NoSettingsExportComponent component;
    std::vector<std::vector<std::uint8_t>> frames;
    std::int32_t rowBytes = 0;
    {
        MMX_VideoTrackSource video(&component, kWidth, kHeight, 24, bench.range, nullptr);
        for (std::int32_t i = 0; i < kFrames; ++i) {
            MMX_ExportGetDataParams params;
            if (!PullVideoFrame(video, i, kFps, params)) {
                state.SkipWithError("a frame was refused");
                return;
            }
            MMX_ImageDescription description;
            std::memcpy(&description, params.desc->bytes.data(), sizeof description);
            rowBytes = description.rowBytes;
            const auto* pixels = static_cast<const std::uint8_t*>(params.dataPtr);
            frames.emplace_back(pixels, pixels + static_cast<std::ptrdiff_t>(description.dataSize));
        }
    }
    QT_MovieSource source;
    source.timeScale = kFps * MMX_VideoTrackSource::kSampleDuration;
    source.duration = static_cast<std::int64_t>(kFrames) * MMX_VideoTrackSource::kSampleDuration - 1;
    source.video = [&](std::int32_t time, QT_MovieVideoSample& sample) -> std::int32_t {
        const std::int32_t index = time / MMX_VideoTrackSource::kSampleDuration;
        if (index >= kFrames) return -39;
        sample.pixels = frames[static_cast<std::size_t>(index)].data();
        sample.rowBytes = rowBytes;
        sample.width = kWidth;
        sample.height = kHeight;
        return 0;
    };
    QT_MovieWriterFormat format;
    format.container = QT_MovieWriterFormat::Container::Mpeg4;
    format.video = QT_MovieWriterFormat::Video::H264;
    format.rateNumerator = kFps;
    format.spatialQuality = 1024;
    for (auto _ : state) {
        try {
            QT_WriteMovie(bench.folder / "alone.m4v", format, source, nullptr, {});
        } catch (const QT_Exception&) {
            state.SkipWithError("the encoding failed");
        }
    }
    Report(state);
}

BENCHMARK(BM_ExportMovie_Portable)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ExportMovie_QuickTime)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ExportMovie_RendererAlone)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ExportMovie_FFmpegAlone)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace movieexport_bench
