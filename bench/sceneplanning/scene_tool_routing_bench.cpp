// Pointer moves routed through the scene-planning tool manager in a hosted camera view of a
// scene of 100 levels (50 pegs, each carrying a drawing): each move goes through the override
// check (the keyboard read), the drag radius, the current tool's drag and the manager's redraw
// request. Beside it, in the same run, the bare redraw of the same view, painted at once: what
// every routed move is followed by.
//
// Reported: ms_per_move for each; routing_ms, the routing's own time per move (goal: under
// 0.5 ms), and routing_share, that time over the redraw's.

// GCC 12 takes an observable's walk record on the stack for a dangling pointer (it is
// unlinked before the walk returns): a false positive.
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#include "sceneplanning/SP_SceneTools.h"

#include "render/views/CSceneView.h"
#include "render/views/CScrollDrawView.h"
#include "render/views/CViewRecord.h"
#include "render/views/SP_ScenePlanningToolManager.h"
#include "render/views/VL_Views.h"

#include "commands/SPO_SettingsMgr.h"
#include "persistence/DB_RegisterPersistenceTypes.h"
#include "platform/PR_Preferences.h"
#include "platform/UT_DebugOutput.h"
#include "platform/UT_Registry.h"
#include "render/canvas/VS_Framework.h"
#include "render/opengl/VS_FrameworkGL.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/AS_RegisterDrawingTypes.h"
#include "scene/AS_RegisterSceneTypes.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "tests/support/TestConfig.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kPegs = 50;  // each with a drawing under it: 100 levels
constexpr std::int32_t kFrames = 24;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kMovesPerIteration = 100;
// The time of one move in either run, kept for the difference.
double g_routedMs = 0.0;
double g_bareMs = 0.0;

struct BenchProject {
    CAnimationSetObj project;
    CDopeSheetObj* scene = nullptr;

    BenchProject() {
        scene = project.CreateBaseScene(u"Routing");
        for (int i = 0; i < kPegs; ++i) {
            auto peg = CreatePegLevel(u"Peg", scene->NewLevelId(), kFrames);
            const std::int32_t pegId = peg->GetId();
            scene->AddLevel(std::move(peg));
            auto level = AS_VectorGraphicLevelObj::Create(u"Element", scene->NewLevelId());
            AS_DopeSheetDrawingObj* cell = level->NewDrawingNamed(u"1");
            level->SetCells(cell->GetId(), 0, kFrames);
            const std::int32_t levelId = level->GetId();
            scene->AddLevel(std::move(level));
            AS_CompositionOrder& order = *scene->GetCompositionOrder();
            (void)order.Reparent(order.FindLevelIndex(levelId), order.FindLevelIndex(pegId));
        }
    }
};

// The hosted camera view of the project with its scene tool manager.
struct HostedView {
    explicit HostedView(BenchProject& bench)
        : settings(&bench.project), tools(&bench.project, &settings), view(&bench.project, &settings) {
        projection.SetCameraElement(bench.scene->GetCurrentCamera());
        host.resize(kWidth, kHeight);
        host.SetView(&record);
        host.show();
        QElapsedTimer exposing;
        exposing.start();
        while (host.GetCanvas() == nullptr && exposing.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        for (int i = 0; i < 10; ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
        tools.SetCameraView(&view);
        tools.SetActiveView(&view);
    }
    ~HostedView() { host.SetView(nullptr); }
    HostedView(const HostedView&) = delete;
    HostedView& operator=(const HostedView&) = delete;

    [[nodiscard]] bool IsShown() const { return host.GetCanvas() != nullptr && host.GetCanvasWidget() != nullptr; }
    // Paints what was asked for now, as the event loop would.
    void Paint() { host.GetCanvasWidget()->repaint(); }

    SPO_SettingsMgr settings;
    SP_ScenePlanningToolManager tools;
    CMainSceneView view;
    VL_CameraView projection;
    CViewRecord record{nullptr, &tools, &projection, &view, nullptr, QStringLiteral("Camera View")};
    CScrollDrawView host{nullptr, QStringLiteral("CameraViewWindow")};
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
    const UT_Point press{kWidth / 2, kHeight / 2};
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
    QApplication application(argc, argv);
    const UT_DebugOutputScope debugOutput;  // the pixel cache's diagnostics only with PV_DEBUG_OUTPUT
    QTemporaryDir settingsFolder;
    UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, settingsFolder.path().toStdString());
    UT_Config::SetInstance(new TestProductConfig());
    PR_Preferences::Instance().Reset();
    DB_RegisterPersistenceTypes();
    AS_RegisterSceneTypes();
    AS_RegisterDrawingTypes();
    SP_InstallSceneTools();
    // The plain canvas, this edition's default renderer.
    VS_FrameworkGL::Register();
    VS_Framework::ResetChoice();
    if (!VS_Framework::SelectDirectDraw(false, false)) return 1;

    benchmark::RegisterBenchmark("BM_SceneViewRedraw", BM_SceneViewRedraw)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_SceneToolRouting", BM_SceneToolRouting)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SP_UninstallSceneTools();
    UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, {});
    return 0;
}
