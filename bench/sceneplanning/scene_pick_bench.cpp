// The hover pick of a 1280 x 720 top view over a scene of 100 levels (50 pegs moving along
// motion paths, each carrying a drawing): every pointer move runs the view's picking pass and
// the tolerant pick over the 24 probes round the pointer (BM_ScenePickHover). Beside it, in the
// same run, the same frame drawn on screen without picking (BM_ScenePickFrameDraw). Goal: the
// hover pick under 8 ms per pointer move.

#include "bench/sceneplanning/SceneViewBenchSupport.h"

#include "functions/C3DFunction.h"
#include "functions/C3DPointInsertion.h"
#include "scene/AS_CellIteratorObservable.h"

#include <cmath>

namespace scene_pick_bench {

constexpr int kPegs = 50;  // each with a drawing under it: 100 levels
constexpr std::int32_t kFrames = 48;
constexpr int kMovesPerIteration = 20;

struct BenchProject {
    CAnimationSetObj project;
    CDopeSheetObj* scene = nullptr;

    BenchProject() {
        scene = project.CreateBaseScene(u"Picking");
        for (int i = 0; i < kPegs; ++i) {
            AS_PegLevelObj& peg = scene_view_bench::AddPeg(*scene, kFrames);
            for (std::int32_t k = 0; k < kFrames; k += 12) {
                C3DPointInsertion insertion;
                insertion.frame = k;
                insertion.position = C3DPoint{static_cast<float>(40 * (i % 10) - 200 + k),
                                              static_cast<float>(30.0 * std::sin(k / 8.0 + i)),
                                              static_cast<float>(40 * (i / 10) - 100)};
                insertion.keyFrame = true;
                peg.GetMotionPath()->SetKeyAtFrame(insertion);
            }
            (void)scene_view_bench::AddElementUnder(*scene, peg.GetId(), kFrames);
        }
    }
};

// A top view whose picks the bench calls directly.
class TopView : public CSceneView {
public:
    TopView(CAnimationSetObj* project, SPO_SettingsMgr* settings)
        : CSceneView(project, settings, false, QStringLiteral("TopView")) {}
};

// The hosted top view of the project, the manager's top and active view.
struct HostedView : scene_view_bench::HostedView<TopView, VL_TopView> {
    explicit HostedView(BenchProject& bench)
        : scene_view_bench::HostedView<TopView, VL_TopView>(bench.project, QStringLiteral("Top View"),
                                                            QStringLiteral("TopViewWindow")) {
        tools.SetTopView(&view);
        tools.SetActiveView(&view);
        tools.SetActive(true);
    }
    void Paint() {
        view.Refresh();
        scene_view_bench::HostedView<TopView, VL_TopView>::Paint();
    }
};

BenchProject& Project() {
    static BenchProject project;
    return project;
}

void BM_ScenePickFrameDraw(benchmark::State& state) {
    BenchProject& bench = Project();
    AS_CellIteratorObservable::GetGlobal().Reset(bench.scene, bench.scene->GetCompositionOrder());
    AS_CellIteratorObservable::GetGlobal().SetCurrentCell(kFrames / 2, 1, 0);
    HostedView hosted(bench);
    if (!hosted.IsShown()) {
        state.SkipWithError("no canvas on this display");
        return;
    }
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state)
        for (int i = 0; i < kMovesPerIteration; ++i) hosted.Paint();
    const double moves = static_cast<double>(state.iterations()) * kMovesPerIteration;
    state.counters["ms_per_move"] = static_cast<double>(clock.nsecsElapsed()) * 1e-6 / moves;
    AS_CellIteratorObservable::GetGlobal().Reset(nullptr, nullptr);
}

void BM_ScenePickHover(benchmark::State& state) {
    BenchProject& bench = Project();
    AS_CellIteratorObservable::GetGlobal().Reset(bench.scene, bench.scene->GetCompositionOrder());
    AS_CellIteratorObservable::GetGlobal().SetCurrentCell(kFrames / 2, 1, 0);
    HostedView hosted(bench);
    if (!hosted.IsShown()) {
        state.SkipWithError("no canvas on this display");
        return;
    }
    std::int64_t found = 0;
    double seconds = 0.0;
    QElapsedTimer clock;
    for (auto _ : state) {
        for (int i = 0; i < kMovesPerIteration; ++i) {
            // A frame drawn on screen makes the picking image stale, as after every redraw.
            state.PauseTiming();
            hosted.Paint();
            state.ResumeTiming();
            const UT_Point at{scene_view_bench::kWidth / 2 - 100 + 10 * i, scene_view_bench::kHeight / 2 - 40 + 4 * i};
            clock.start();
            if (hosted.view.Pick(at, true) != nullptr) ++found;
            seconds += static_cast<double>(clock.nsecsElapsed()) * 1e-9;
        }
    }
    const double moves = static_cast<double>(state.iterations()) * kMovesPerIteration;
    state.counters["ms_per_move"] = seconds * 1000.0 / moves;
    state.counters["hits"] = static_cast<double>(found);
    AS_CellIteratorObservable::GetGlobal().Reset(nullptr, nullptr);
}

}  // namespace scene_pick_bench

int main(int argc, char** argv) {
    return scene_view_bench::RunSceneViewBenchmarks(argc, argv, [] {
        benchmark::RegisterBenchmark("BM_ScenePickFrameDraw", scene_pick_bench::BM_ScenePickFrameDraw)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_ScenePickHover", scene_pick_bench::BM_ScenePickHover)
            ->Unit(benchmark::kMillisecond);
    });
}
