// A peg whose 500-frame motion path loops to 2,000 frames and whose pivot turns, drawn with
// frame ticks and its pivot path to a recording canvas (BM_PegPathDraw), beside the peer:
// sampling the same path at every frame of the animation alone (BM_PegPathSample).
#include "sceneplanning/SP_PegDrawingObj.h"

#include "tests/support/RecordingCanvas.h"

#include "render/views/VL_Views.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/CDopeSheetObj.h"

#include "functions/C3DFunction.h"
#include "functions/C3DPointInsertion.h"

#include "drawing/render/GR_GraphicOps.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr std::int32_t kPassLength = 500;
constexpr std::int32_t kAnimationLength = 2000;

// The scene with the peg as the current level of the global cell iterator.
struct PegScene {
    PegScene() {
        scene.Init(1, u"Scene", nullptr);
        auto level = CreatePegLevel(u"Walk", 1, kPassLength);
        peg = level.get();
        (void)scene.AddLevel(std::move(level));
        for (std::int32_t k = 0; k < kPassLength; k += 50) {
            C3DPointInsertion insertion;
            insertion.frame = k;
            insertion.position = C3DPoint{static_cast<float>(k), static_cast<float>(100.0 * std::sin(k / 40.0)), 0.0F};
            insertion.keyFrame = true;
            peg->GetMotionPath()->SetKeyAtFrame(insertion);
        }
        peg->SetLoopEnabled(true);
        peg->SetLoopMode(2);
        peg->SetLoopValue(kAnimationLength);
        peg->SetRotationOffset(30.0);
        peg->SetPivotPosition(C3DPoint{20.0F, 0.0F, 0.0F});
        AS_CellIteratorObservable::GetGlobal().Reset(&scene, scene.GetCompositionOrder());
        AS_CellIteratorObservable::GetGlobal().SelectColumn(1, 0);
    }
    ~PegScene() { AS_CellIteratorObservable::GetGlobal().Reset(nullptr, nullptr); }

    CDopeSheetObj scene;
    AS_PegLevelObj* peg = nullptr;
};

void BM_PegPathDraw(benchmark::State& state) {
    PegScene setup;
    RecordingCanvas canvas;
    VL_TopView view;
    GR_GraphicOps context;
    context.SetCanvas(&canvas);
    context.SetView(&view);
    for (auto _ : state) {
        canvas.Clear();
        SP_PegDrawingObj drawable(setup.peg);
        drawable.Draw(context, true, false, true, 100.0, true, true);
        benchmark::DoNotOptimize(canvas.GetCalls().size());
    }
    state.counters["calls"] = static_cast<double>(canvas.GetCalls().size());
}
BENCHMARK(BM_PegPathDraw)->Unit(benchmark::kMillisecond);

void BM_PegPathSample(benchmark::State& state) {
    PegScene setup;
    for (auto _ : state) {
        double sum = 0.0;
        for (std::int32_t i = 0; i < kAnimationLength; ++i) {
            C3DPoint position;
            C3DPoint previous;
            C3DPoint next;
            setup.peg->GetSampledPosition(i, position, previous, next);
            sum += position.x;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PegPathSample)->Unit(benchmark::kMillisecond);

}  // namespace
