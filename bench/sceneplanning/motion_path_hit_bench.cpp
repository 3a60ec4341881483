// The motion tool's hit test of a 500-point motion path, as run at each pointer move over a
// top view (BM_MotionPathHit, a click that misses so every segment is tried, and one that hits),
// beside the peer: drawing the same path alone to a recording canvas (BM_MotionPathDraw).
// Goal: a hit test under 2 ms.
#include "sceneplanning/SP_CanvasControlPointTool.h"
#include "sceneplanning/SP_PegDrawingObj.h"

#include "tests/support/RecordingCanvas.h"

#include "render/views/VL_Views.h"

#include "commands/SP_ToolContext.h"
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

// Measures hit testing against a long keyed motion path, and drawing that path for comparison. A
// MotionPathScene builds the peg and its path, selects it in the global cell iterator and prepares
// a top view context; each benchmark function makes its own and unbinds the iterator on leaving.
// As that iterator is shared by the whole process, two such scenes must not be alive together.
constexpr std::int32_t kPoints = 500;
constexpr std::int32_t kFramesPerPoint = 2;

struct MotionPathScene {
    MotionPathScene() {
        scene.Init(1, u"Scene", nullptr);
        auto level = CreatePegLevel(u"Path", 1, kPoints * kFramesPerPoint);
        peg = level.get();
        (void)scene.AddLevel(std::move(level));
        // Keys fall on the even frames 0 to 998, with x running from -250 to 249 and z following a
        // sine of height 100. Point 250, for example, is frame 500 at x = 0, z about -6.6.
        for (std::int32_t k = 0; k < kPoints; ++k) {
            C3DPointInsertion insertion;
            insertion.frame = k * kFramesPerPoint;
            insertion.position = C3DPoint{static_cast<float>(k - kPoints / 2), 0.0F,
                                          static_cast<float>(100.0 * std::sin(k / 20.0))};
            insertion.keyFrame = true;
            peg->GetMotionPath()->SetKeyAtFrame(insertion);
        }
        peg->GetMotionPath()->Rebuild(true);
        AS_CellIteratorObservable::GetGlobal().Reset(&scene, scene.GetCompositionOrder());
        AS_CellIteratorObservable::GetGlobal().SelectColumn(1, 0);
        context.SetViewport(0, 0, 1280, 720);
        view.SetupRenderContext(context, 0.0);
    }
    // Runs before the members are destroyed, so the global iterator lets go of the scene while it
    // still exists.
    ~MotionPathScene() { AS_CellIteratorObservable::GetGlobal().Reset(nullptr, nullptr); }

    CDopeSheetObj scene;
    // Points into the level handed over to the scene; taken before the move, which leaves the
    // local pointer empty.
    AS_PegLevelObj* peg = nullptr;
    VL_TopView view;
    GR_GraphicOps context;
};

void BM_MotionPathHit(benchmark::State& state) {
    MotionPathScene setup;
    const auto& samples = setup.peg->GetMotionPath()->GetSampledCurve().GetSamples();
    const VS_Matrix4 identity = VS_Matrix4::MakeIdentity();
    // state.range(0): 0 a click far from the path, 1 a click on it.
    const C3DPoint on = setup.peg->GetMotionPath()->Evaluate(kPoints);
    const VS_Vec3 onScreen = setup.context.WorldToScreen3d(
        VS_Vec3{static_cast<float>(on.x), static_cast<float>(on.y), static_cast<float>(on.z)});
    // The casts drop the fraction, so the click lies less than a pixel from the projected point on
    // each axis.
    const UT_Point click = state.range(0) == 0 ? UT_Point{5, 5}
                                               : UT_Point{static_cast<std::int32_t>(onScreen.x),
                                                          static_cast<std::int32_t>(onScreen.y)};
    for (auto _ : state) {
        auto hit = SP_CanvasControlPointTool::HitPath(samples, identity, setup.context, click, SP_ToolContext::kTopView,
                                                      std::nullopt, VS_Vec3{});
        benchmark::DoNotOptimize(hit);
    }
    // Reported because the hit test walks the curve's samples, not the 500 keys, so the time is to
    // be read against this count.
    state.counters["samples"] = static_cast<double>(samples.size());
}
BENCHMARK(BM_MotionPathHit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_MotionPathDraw(benchmark::State& state) {
    MotionPathScene setup;
    RecordingCanvas canvas;
    setup.context.SetCanvas(&canvas);
    setup.context.SetView(&setup.view);
    for (auto _ : state) {
        // Empties the recording so that it holds one drawing's calls and does not grow with the
        // iterations.
        canvas.Clear();
        SP_PegDrawingObj drawable(setup.peg);
        drawable.Draw(setup.context, true, false, false, 100.0, false, false);
        benchmark::DoNotOptimize(canvas.GetCalls().size());
    }
}
BENCHMARK(BM_MotionPathDraw)->Unit(benchmark::kMillisecond);

}  // namespace
