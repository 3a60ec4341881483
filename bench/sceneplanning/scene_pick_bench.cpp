// The hover pick of a 1280 x 720 top view over a scene of 100 levels (50 pegs moving along
// motion paths, each carrying a drawing): every pointer move runs the view's picking pass and
// the tolerant pick over the 24 probes round the pointer (BM_ScenePickHover). Beside it, in the
// same run, the same frame drawn on screen without picking (BM_ScenePickFrameDraw). Goal: the
// hover pick under 8 ms per pointer move.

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
#include "functions/C3DFunction.h"
#include "functions/C3DPointInsertion.h"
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

#include <cmath>
#include <memory>

namespace scene_pick_bench {

constexpr int kPegs = 50;  // each with a drawing under it: 100 levels
constexpr std::int32_t kFrames = 48;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kMovesPerIteration = 20;

struct BenchProject {
    CAnimationSetObj project;
    CDopeSheetObj* scene = nullptr;

    BenchProject() {
        scene = project.CreateBaseScene(u"Picking");
        for (int i = 0; i < kPegs; ++i) {
            auto peg = CreatePegLevel(u"Peg", scene->NewLevelId(), kFrames);
            for (std::int32_t k = 0; k < kFrames; k += 12) {
                C3DPointInsertion insertion;
                insertion.frame = k;
                insertion.position = C3DPoint{static_cast<float>(40 * (i % 10) - 200 + k),
                                              static_cast<float>(30.0 * std::sin(k / 8.0 + i)),
                                              static_cast<float>(40 * (i / 10) - 100)};
                insertion.keyFrame = true;
                peg->GetMotionPath()->SetKeyAtFrame(insertion);
            }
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

// A top view whose picks the bench calls directly.
class TopView : public CSceneView {
public:
    TopView(CAnimationSetObj* project, SPO_SettingsMgr* settings)
        : CSceneView(project, settings, false, QStringLiteral("TopView")) {}
};

// The hosted top view of the project with its scene tool manager.
struct HostedView {
    explicit HostedView(BenchProject& bench)
        : settings(&bench.project), tools(&bench.project, &settings), view(&bench.project, &settings) {
        host.resize(kWidth, kHeight);
        host.SetView(&record);
        host.show();
        QElapsedTimer exposing;
        exposing.start();
        while (host.GetCanvas() == nullptr && exposing.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        for (int i = 0; i < 10; ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
        tools.SetTopView(&view);
        tools.SetActiveView(&view);
        tools.SetActive(true);
    }
    ~HostedView() { host.SetView(nullptr); }
    HostedView(const HostedView&) = delete;
    HostedView& operator=(const HostedView&) = delete;

    [[nodiscard]] bool IsShown() const { return host.GetCanvas() != nullptr && host.GetCanvasWidget() != nullptr; }
    void Paint() {
        view.Refresh();
        host.GetCanvasWidget()->repaint();
    }

    SPO_SettingsMgr settings;
    SP_ScenePlanningToolManager tools;
    TopView view;
    VL_TopView projection;
    CViewRecord record{nullptr, &tools, &projection, &view, nullptr, QStringLiteral("Top View")};
    CScrollDrawView host{nullptr, QStringLiteral("TopViewWindow")};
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
            const UT_Point at{kWidth / 2 - 100 + 10 * i, kHeight / 2 - 40 + 4 * i};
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
    QApplication application(argc, argv);
    const UT_DebugOutputScope debugOutput;
    QTemporaryDir settingsFolder;
    UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, settingsFolder.path().toStdString());
    UT_Config::SetInstance(new TestProductConfig());
    PR_Preferences::Instance().Reset();
    DB_RegisterPersistenceTypes();
    AS_RegisterSceneTypes();
    AS_RegisterDrawingTypes();
    SP_InstallSceneTools();
    VS_FrameworkGL::Register();
    VS_Framework::ResetChoice();
    if (!VS_Framework::SelectDirectDraw(false, false)) return 1;

    benchmark::RegisterBenchmark("BM_ScenePickFrameDraw", scene_pick_bench::BM_ScenePickFrameDraw)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ScenePickHover", scene_pick_bench::BM_ScenePickHover)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SP_UninstallSceneTools();
    UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, {});
    return 0;
}
