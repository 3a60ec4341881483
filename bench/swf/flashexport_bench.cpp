// A scene exported as a Flash movie, where the user waits: 1920 x 1080, 240 frames at 24 frames
// per second, 20 vector elements on animated pegs (each drawing a few hundred filled, outlined
// blobs; 4 of the elements cycle through 12 drawings, two frames each) over one full-frame
// bitmap, with a text layer shown on every frame, a 10-s stream sound and two event sounds.
// BM_FlashMovieBuilder times the whole export (scan pass, export pass and the file
// written); beside it, in the same run, BM_FlashMovieBuilderScan the scan pass alone and
// BM_FlashSceneRenderer our off-screen renderer drawing the same 240 frames. Goal: the export
// under 2 s (5 times real time). Each reports seconds and x_realtime (the movie's 10 s over the
// time taken); the export also its ratios to the two peers, the renderer its frames per second
// against real time, the goal of a movie export of the scene.
#include "swf/export/FL_MovieBuilder.h"
#include "swf/flaGeometry.h"
#include "swf/flaMovie.h"

#include "bench/swf/FlashBenchScene.h"

#include "tests/scene/SceneTestLevels.h"

#include "scene/AS_BitmapLevelObj.h"
#include "scene/AS_CellIterator.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/AS_RegisterDrawingTypes.h"
#include "scene/AS_SoundLevel.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/MMX_SoundBufferSettings.h"
#include "scene/MMX_SoundData.h"

#include "render/software/SR_BitMapCanvasQImage.h"
#include "render/software/SR_BitMapRenderer.h"
#include "render/views/MMX_SceneFrameRenderer.h"

#include "sound/MMX_CreateSoundDataIterator.h"

#include "drawing/GR_BitmapDrawingObj.h"
#include "drawing/GR_Color.h"
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_TextNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/text/FontManagerWrap.h"
#include "drawing/text/GR_TextLayer.h"
#include "functions/C3DFunction.h"
#include "geometry/GR_Bezier2d.h"

#include "bitmap/BM_KwyBitmap.h"
#include "bitmap/BM_PixelMap.h"

#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "color/CM_RegisterColorTypes.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_SharePtr.h"
#include "platform/UT_NodePath.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace flashexport_bench {

using namespace flash_bench_scene;

BenchScene& Scene() {
    static BenchScene scene;
    return scene;
}

FL_MovieBuilder::Settings Settings(BenchScene& bench) {
    FL_MovieBuilder::Settings settings;
    settings.wholeScene = true;
    settings.framesPerSecond = kRate;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.paletteList = &bench.palettes;
    settings.paletteContext = bench.scene.GetNumber();
    return settings;
}

double g_exportSeconds = 0.0;
double g_scanSeconds = 0.0;
double g_renderSeconds = 0.0;

void Report(benchmark::State& state, double seconds) {
    state.counters["seconds"] = seconds;
    state.counters["x_realtime"] = seconds > 0.0 ? kMovieSeconds / seconds : 0.0;
}

void BM_FlashMovieBuilderScan(benchmark::State& state) {
    BenchScene& bench = Scene();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        FL_MovieBuilder builder(Settings(bench));
        if (!builder.ScanRange(bench.Cells())) state.SkipWithError("the scan stopped");
        g_scanSeconds = static_cast<double>(clock.nsecsElapsed()) * 1e-9;
    }
    Report(state, g_scanSeconds);
}

void BM_FlashSceneRenderer(benchmark::State& state) {
    BenchScene& bench = Scene();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        SR_BitMapCanvasQImage canvas;
        SR_BitMapRenderer renderer(true, true, true, true, true, true, true);
        MMX_SceneFrameRenderer frames;
        (void)frames.Setup(true, kWidth, kHeight, &canvas, nullptr, &renderer, 32);
        frames.SetScene(&bench.scene);
        for (std::int32_t i = 0; i < kFrames; ++i) {
            frames.RenderFrame(i);
            benchmark::DoNotOptimize(canvas.GetImage().constBits());
        }
        g_renderSeconds = static_cast<double>(clock.nsecsElapsed()) * 1e-9;
    }
    Report(state, g_renderSeconds);
    // The frames a movie export of this scene renders: the goal is real time, the movie's
    // 10 s for its 240 frames.
    state.counters["frames_per_s"] = g_renderSeconds > 0.0 ? kFrames / g_renderSeconds : 0.0;
    state.counters["goal_realtime"] = g_renderSeconds <= kMovieSeconds ? 1.0 : 0.0;
}

void BM_FlashMovieBuilder(benchmark::State& state) {
    BenchScene& bench = Scene();
    QTemporaryDir folder;
    int shapes = 0;
    const PL_FileSpec path(UT_String(QDir(folder.path()).filePath(QStringLiteral("bench.swf")).toStdU16String()));
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        FL_MovieBuilder builder(Settings(bench));
        const AS_CellIterator cells = bench.Cells();
        if (!builder.ScanRange(cells)) state.SkipWithError("the scan stopped");
        builder.FinishScan(builder.GetFramesDone());
        if (!builder.ExportRange(cells)) state.SkipWithError("the export stopped");
        shapes = 0;
        for (const auto& character : builder.GetMovie()->GetCharacters())
            shapes += dynamic_cast<const flaGeometry*>(character.get()) != nullptr ? 1 : 0;
        if (!builder.Write(path)) state.SkipWithError("the movie was not written");
        g_exportSeconds = static_cast<double>(clock.nsecsElapsed()) * 1e-9;
    }
    // What was written, so that a scene exported as nothing shows.
    state.counters["shapes"] = shapes;
    state.counters["file_kb"] = static_cast<double>(QFileInfo(QString::fromStdString(path.ToNarrowString())).size()) / 1024.0;
    Report(state, g_exportSeconds);
    if (g_scanSeconds > 0.0) state.counters["over_scan"] = g_exportSeconds / g_scanSeconds;
    if (g_renderSeconds > 0.0) state.counters["over_renderer"] = g_exportSeconds / g_renderSeconds;
    state.counters["goal_2s"] = g_exportSeconds < 2.0 ? 1.0 : 0.0;
}

BENCHMARK(BM_FlashMovieBuilderScan)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FlashSceneRenderer)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FlashMovieBuilder)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace flashexport_bench
