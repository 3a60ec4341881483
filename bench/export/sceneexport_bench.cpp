// The movie export of a real scene: the 240 frames at 1920 x 1080 of the Flash export's scene
// (20 elements on animated pegs, filled and outlined blobs, a full-frame bitmap, a caption),
// rendered by the export's off-screen scene renderer on a pool of workers, each with its own
// canvas, and handed in order to FFmpeg's H.264 encoder as the portable player's movie. Beside
// it, in the same run, the same frames rendered on one thread, as an export did before. Goal:
// the whole export within real time, the movie's 10 s for its 240 frames. Each reports
// frames_per_s and realtime_x (seconds of movie per second taken); the export also the goal's
// seconds beside its own, goal_realtime (1 when met) and its ratio to the one-thread renderer.
#include "export/MMX_FrameRenderPool.h"
#include "export/MMX_QuickTimeCanvas.h"

#include "render/software/SR_BitMapRenderer.h"
#include "render/views/MMX_SceneFrameRenderer.h"

#include "platform/QT_Exception.h"
#include "platform/QT_GWorld.h"
#include "platform/QT_MovieExport.h"

#include "bench/swf/FlashBenchScene.h"

#include <benchmark/benchmark.h>

#include <sched.h>

#include <QtCore/QElapsedTimer>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

namespace sceneexport_bench {

using namespace flash_bench_scene;

constexpr std::int32_t kDepth = 32;
constexpr std::int32_t kSampleDuration = 100;  // the export's time scale: frame rate * 100

flash_bench_scene::BenchScene& Scene() {
    static flash_bench_scene::BenchScene scene;
    return scene;
}

// One worker's objects, as a movie export makes them: the movie canvas, the software renderer
// with straight alpha, the scene renderer through the camera.
class SceneRenderer : public MMX_FrameRenderPool::Renderer {
public:
    explicit SceneRenderer(CDopeSheetObj& scene) : m_renderer(true, true, true, true, true, true, true) {
        m_renderer.SetStraightAlpha(true);
        (void)m_frames.Setup(true, kWidth, kHeight, &m_canvas, nullptr, &m_renderer, kDepth);
        m_frames.SetScene(&scene);
    }
    bool Render(std::int32_t index) override {
        if (index < 0 || index >= kFrames) return false;
        m_frames.RenderFrame(index);
        return true;
    }
    const std::uint8_t* GetPixels() const override { return m_canvas.GetWorld()->GetRowAddress(0); }
    std::size_t GetPixelBytes() const override { return static_cast<std::size_t>(GetRowBytes()) * kHeight; }
    [[nodiscard]] std::int32_t GetRowBytes() const {
        return static_cast<std::int32_t>(m_canvas.GetWorld()->GetRowBytes());
    }

private:
    MMX_QuickTimeCanvas m_canvas;
    SR_BitMapRenderer m_renderer;
    MMX_SceneFrameRenderer m_frames;
};

// The processors this process may run on, less the one the encoder keeps busy.
std::int32_t PoolWorkers() {
    cpu_set_t set;
    CPU_ZERO(&set);
    const int allowed = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 2;
    return std::clamp(allowed - 1, 1, MMX_FrameRenderPool::kMaxWorkers);
}

double g_oneThreadSeconds = 0.0;

void Report(benchmark::State& state, double seconds) {
    state.counters["seconds"] = seconds;
    state.counters["frames_per_s"] = seconds > 0.0 ? kFrames / seconds : 0.0;
    state.counters["realtime_x"] = seconds > 0.0 ? kMovieSeconds / seconds : 0.0;
}

// The peer: every frame rendered on the calling thread.
void BM_RealSceneRenderOneThread(benchmark::State& state) {
    flash_bench_scene::BenchScene& bench = Scene();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        SceneRenderer renderer(bench.scene);
        for (std::int32_t i = 0; i < kFrames; ++i) {
            if (!renderer.Render(i)) state.SkipWithError("a frame was refused");
            benchmark::DoNotOptimize(renderer.GetPixels());
        }
        g_oneThreadSeconds = static_cast<double>(clock.nsecsElapsed()) * 1e-9;
    }
    Report(state, g_oneThreadSeconds);
}

std::unique_ptr<MMX_FrameRenderPool> MakePool(CDopeSheetObj& scene, std::int32_t workers) {
    std::vector<std::unique_ptr<MMX_FrameRenderPool::Renderer>> renderers;
    for (std::int32_t i = 0; i < workers; ++i) renderers.push_back(std::make_unique<SceneRenderer>(scene));
    return std::make_unique<MMX_FrameRenderPool>(std::move(renderers));
}

// The frames alone, rendered on the pool and taken in order.
void BM_RealSceneRenderPool(benchmark::State& state) {
    flash_bench_scene::BenchScene& bench = Scene();
    double seconds = 0.0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const std::unique_ptr<MMX_FrameRenderPool> pool = MakePool(bench.scene, PoolWorkers());
        for (std::int32_t i = 0; i < kFrames; ++i) {
            const std::uint8_t* pixels = nullptr;
            std::size_t bytes = 0;
            if (pool->GetFrame(i, pixels, bytes) != MMX_FrameRenderPool::Result::kFrame)
                state.SkipWithError("a frame was refused");
            benchmark::DoNotOptimize(pixels);
        }
        seconds = static_cast<double>(clock.nsecsElapsed()) * 1e-9;
    }
    Report(state, seconds);
    state.counters["workers"] = PoolWorkers();
}

// The whole export: the pool's frames encoded as the portable player's movie.
void BM_RealSceneExportPool(benchmark::State& state) {
    flash_bench_scene::BenchScene& bench = Scene();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "pv_sceneexport_bench";
    std::filesystem::create_directories(folder);
    double seconds = 0.0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const std::int32_t workers = PoolWorkers();
        std::vector<std::unique_ptr<MMX_FrameRenderPool::Renderer>> renderers;
        for (std::int32_t i = 0; i < workers; ++i) renderers.push_back(std::make_unique<SceneRenderer>(bench.scene));
        const std::int32_t rowBytes = static_cast<SceneRenderer&>(*renderers.front()).GetRowBytes();
        MMX_FrameRenderPool pool(std::move(renderers));
        QT_MovieSource source;
        source.timeScale = kRate * kSampleDuration;
        source.duration = static_cast<std::int64_t>(kFrames) * kSampleDuration - 1;
        source.video = [&](std::int32_t time, QT_MovieVideoSample& sample) -> std::int32_t {
            const std::uint8_t* pixels = nullptr;
            std::size_t bytes = 0;
            const MMX_FrameRenderPool::Result result = pool.GetFrame(time / kSampleDuration, pixels, bytes);
            if (result == MMX_FrameRenderPool::Result::kNoFrame) return -39;
            if (result != MMX_FrameRenderPool::Result::kFrame) return -108;
            sample.pixels = pixels;
            sample.rowBytes = rowBytes;
            sample.width = kWidth;
            sample.height = kHeight;
            return 0;
        };
        QT_MovieWriterFormat format;
        format.container = QT_MovieWriterFormat::Container::Mpeg4;
        format.video = QT_MovieWriterFormat::Video::H264;
        format.rateNumerator = kRate;
        format.spatialQuality = 1024;
        try {
            QT_WriteMovie(folder / "scene.m4v", format, source, nullptr, {});
        } catch (const QT_Exception&) {
            state.SkipWithError("the export failed");
        }
        seconds = static_cast<double>(clock.nsecsElapsed()) * 1e-9;
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    Report(state, seconds);
    state.counters["workers"] = PoolWorkers();
    state.counters["goal_seconds"] = kMovieSeconds;
    state.counters["goal_realtime"] = seconds > 0.0 && seconds <= kMovieSeconds ? 1.0 : 0.0;
    if (g_oneThreadSeconds > 0.0 && seconds > 0.0) state.counters["speedup_over_one_thread"] = g_oneThreadSeconds / seconds;
}

BENCHMARK(BM_RealSceneRenderOneThread)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_RealSceneRenderPool)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_RealSceneExportPool)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace sceneexport_bench
