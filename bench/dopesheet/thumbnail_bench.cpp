// Drawing thumbnails as the exposure sheet makes them when the user turns thumbnails on: a
// drawing of 200 strokes rendered at 64 x 61 through the three-times path (a 192 x 183
// software render, box-reduced). Goal: 100 thumbnails (one screen of them) in under 0.3 s,
// that is at least 333 thumbnails per second.
//
// The peer, BM_DirectThumbnailRender, renders the same drawing straight onto a 64 x 61 canvas
// with the same renderer: what the supersampling costs is the difference.
//
// Both report thumbnails_per_s.

// GCC 12 takes the release of a colour reference, inlined here, for a delete of a non-heap
// object (the shared base sits at an offset in GR_Color): a false positive of optimised builds.
#pragma GCC diagnostic ignored "-Wfree-nonheap-object"

#include "bench/dopesheet/CurvedStrokesDrawing.h"
#include "editing/DS_CellThumbnails.h"

#include "render/views/MMX_RenderDrawingToCanvas.h"

#include "render/software/SR_BitMapCanvasQImage.h"
#include "render/software/SR_BitMapRenderer.h"

#include "scene/CDopeSheetObj.h"

#include "drawing/GR_RegisterDrawingTypes.h"
#include "drawing/GR_VectorDrawingObj.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace {

constexpr std::int32_t kThumbStrokes = 200;
constexpr std::int32_t kThumbWidth = 64;
constexpr std::int32_t kThumbHeight = 61;
constexpr std::uint32_t kThumbBackground = 0xffffffu;

// 200 curved strokes spread over the drawing field, as a sketch fills it.
std::unique_ptr<GR_VectorDrawingObj> MakeThumbnailDrawing() {
    static const bool registered = (GR_RegisterDrawingTypes(), true);
    static_cast<void>(registered);
    return MakeCurvedStrokesDrawing(kThumbStrokes, 0, UT_UniqueId());
}

struct ThumbnailBench {
    CDopeSheetObj scene;
    std::unique_ptr<GR_VectorDrawingObj> drawing = MakeThumbnailDrawing();
    SR_BitMapCanvasQImage canvas;
    SR_BitMapRenderer renderer{false, false, false, false, true, true, false};

    ThumbnailBench() { scene.Init(1, u"Bench", nullptr); }
};

void SetThumbnailCounter(benchmark::State& state) {
    state.counters["thumbnails_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_DrawingThumbnail3x(benchmark::State& state) {
    ThumbnailBench bench;
    for (auto _ : state) {
        QImage thumbnail = DS_RenderDrawingThumbnailImage(bench.canvas, bench.renderer, bench.drawing.get(),
                                                          kThumbBackground, kThumbWidth, kThumbHeight, &bench.scene);
        benchmark::DoNotOptimize(thumbnail);
        if (thumbnail.isNull()) state.SkipWithError("no thumbnail");
    }
    SetThumbnailCounter(state);
}
BENCHMARK(BM_DrawingThumbnail3x)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DirectThumbnailRender(benchmark::State& state) {
    ThumbnailBench bench;
    for (auto _ : state) {
        if (!bench.canvas.SetSize(kThumbWidth, kThumbHeight, 32)) state.SkipWithError("no canvas");
        bench.canvas.SetViewport(0, 0, kThumbWidth, kThumbHeight);
        (void)MMX_RenderDrawingToCanvas(bench.drawing.get(), &bench.scene, bench.canvas,
                                        CM_ColorRGBA(255, 255, 255, 255), &bench.renderer, true, true);
        QImage thumbnail = bench.canvas.GetImage().copy();
        benchmark::DoNotOptimize(thumbnail);
    }
    SetThumbnailCounter(state);
}
BENCHMARK(BM_DirectThumbnailRender)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
