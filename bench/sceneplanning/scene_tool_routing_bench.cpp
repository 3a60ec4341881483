// Pointer moves routed through the scene-planning tool manager in a hosted camera view of a
// scene of 100 levels (50 pegs, each carrying a drawing): each move goes through the override
// check (the keyboard read), the drag radius, the current tool's drag and the manager's redraw
// request. Beside it, in the same run, the bare redraw of the same view, painted at once: what
// every routed move is followed by.
//
// Reported: ms_per_move for each; routing_ms, the routing's own time per move (goal: under
// 0.5 ms), and routing_share, that time over the redraw's.

#include "bench/sceneplanning/SceneViewBenchSupport.h"

#include "scene/AS_CellIteratorObservable.h"

namespace {

constexpr int kPegs = 50;  // each with a drawing under it: 100 levels
constexpr std::int32_t kFrames = 24;
constexpr int kMovesPerIteration = 100;
// The time of one move in either run, kept for the difference.
double g_routedMs = 0.0;
double g_bareMs = 0.0;

struct BenchProject {
    CAnimationSetObj project;
    CDopeSheetObj* scene = nullptr;

    BenchProject() {
        scene = project.CreateBaseScene(u"Routing");
        for (int i = 0; i < kPegs; ++i)
            (void)scene_view_bench::AddElementUnder(*scene, scene_view_bench::AddPeg(*scene, kFrames).GetId(), kFrames);
    }
};

// The hosted camera view of the project, the manager's camera and active view.
struct HostedView : scene_view_bench::HostedView<CMainSceneView, VL_CameraView> {
    explicit HostedView(BenchProject& bench)
        : scene_view_bench::HostedView<CMainSceneView, VL_CameraView>(
              bench.project, QStringLiteral("Camera View"), QStringLiteral("CameraViewWindow"),
              bench.scene->GetCurrentCamera()) {
        tools.SetCameraView(&view);
        tools.SetActiveView(&view);
    }
};

BenchProject& Project() {
    static BenchProject project;
    return project;
}

void Report(benchmark::State& state, double& kept, double seconds, double moves) {
    kept = seconds * 1000.0 / moves;
    state.counters["ms_per_move"] = kept;
    if (g_routedMs > 0.0 && g_bareMs > 0.0) {
        state.counters["routing_ms"] = g_routedMs;
        state.counters["routing_share"] = g_routedMs / g_bareMs;
    }
}

void BM_SceneViewRedraw(benchmark::State& state) {
    BenchProject& bench = Project();
    AS_CellIteratorObservable::GetGlobal().SetScene(bench.scene, bench.scene->GetCompositionOrder());
    HostedView hosted(bench);
    if (!hosted.IsShown()) {
        state.SkipWithError("no canvas on this display");
        return;
    }
    QElapsedTimer clock;
    double moves = 0.0;
    clock.start();
    for (auto _ : state) {
        for (int i = 0; i < kMovesPerIteration; ++i) {
            hosted.view.Refresh();
            hosted.Paint();
        }
        moves += kMovesPerIteration;
    }
    Report(state, g_bareMs, static_cast<double>(clock.nsecsElapsed()) * 1e-9, moves);
    AS_CellIteratorObservable::GetGlobal().SetScene(nullptr, nullptr);
}

void BM_SceneToolRouting(benchmark::State& state) {
    BenchProject& bench = Project();
    AS_CellIteratorObservable::GetGlobal().SetScene(bench.scene, bench.scene->GetCompositionOrder());
    HostedView hosted(bench);
    if (!hosted.IsShown()) {
        state.SkipWithError("no canvas on this display");
        return;
    }
    const float pressure = 1.0f;
    const UT_Point press{scene_view_bench::kWidth / 2, scene_view_bench::kHeight / 2};
    (void)hosted.tools.OnPointerEvent(SP_ScenePlanningToolManager::kPress, PL_KeyModifiers(), &press, &pressure, 1, {});
    QElapsedTimer clock;
    double moves = 0.0;
    double seconds = 0.0;
    for (auto _ : state) {
        clock.start();
        for (int i = 0; i < kMovesPerIteration; ++i) {
            const UT_Point at{press.x + 10 + i % 50, press.y + 10 + i % 30};
            (void)hosted.tools.OnPointerEvent(SP_ScenePlanningToolManager::kDrag, PL_KeyModifiers(), &at, &pressure, 1,
                                              {});
        }
        seconds += static_cast<double>(clock.nsecsElapsed()) * 1e-9;
        // The redraws asked for are painted outside the timing, one for the lot.
        state.PauseTiming();
        hosted.Paint();
        state.ResumeTiming();
        moves += kMovesPerIteration;
    }
    Report(state, g_routedMs, seconds, moves);
    (void)hosted.tools.OnPointerEvent(SP_ScenePlanningToolManager::kRelease, PL_KeyModifiers(), &press, &pressure, 1,
                                      {});
    AS_CellIteratorObservable::GetGlobal().SetScene(nullptr, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    return scene_view_bench::RunSceneViewBenchmarks(argc, argv, [] {
        benchmark::RegisterBenchmark("BM_SceneViewRedraw", BM_SceneViewRedraw)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_SceneToolRouting", BM_SceneToolRouting)->Unit(benchmark::kMillisecond);
    });
}
