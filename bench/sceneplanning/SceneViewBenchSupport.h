// What the benchmarks of a hosted scene-planning view share: the program started as the tests
// start it around the runs, pegs carrying drawing elements, and a 1280 x 720 view hosted in a
// scroll window with a scene tool manager of its own.
#pragma once

// GCC 12 takes an observable's walk record on the stack for a dangling pointer (it is
// unlinked before the walk returns): a false positive.
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#include "sceneplanning/SP_SceneTools.h"

#include "render/views/CSceneView.h"
#include "render/views/CScrollDrawView.h"
#include "render/views/CViewRecord.h"
#include "sceneplanning/SP_ScenePlanningToolManager.h"
#include "render/views/VL_Views.h"

#include "commands/SPO_SettingsMgr.h"
#include "persistence/DB_RegisterPersistenceTypes.h"
#include "platform/PR_Preferences.h"
#include "platform/UT_DebugOutput.h"
#include "platform/UT_Registry.h"
#include "canvas/VS_Framework.h"
#include "canvas/opengl/VS_FrameworkGL.h"
#include "scene/AS_CameraLevelObj.h"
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

#include <cstdint>
#include <memory>

namespace scene_view_bench {

inline constexpr int kWidth = 1280;
inline constexpr int kHeight = 720;

// A peg of the frames added to the scene.
inline AS_PegLevelObj& AddPeg(CDopeSheetObj& scene, std::int32_t frames) {
    auto peg = CreatePegLevel(u"Peg", scene.NewLevelId(), frames);
    AS_PegLevelObj& added = *peg;
    scene.AddLevel(std::move(peg));
    return added;
}

// A drawing level with one empty drawing exposed over the frames, under the peg; its id.
inline std::int32_t AddElementUnder(CDopeSheetObj& scene, std::int32_t pegId, std::int32_t frames) {
    auto level = AS_VectorGraphicLevelObj::Create(u"Element", scene.NewLevelId());
    AS_DopeSheetDrawingObj* cell = level->NewDrawingNamed(u"1");
    level->SetCells(cell->GetId(), 0, frames);
    const std::int32_t id = level->GetId();
    scene.AddLevel(std::move(level));
    AS_CompositionOrder& order = *scene.GetCompositionOrder();
    (void)order.Reparent(order.FindLevelIndex(id), order.FindLevelIndex(pegId));
    return id;
}

// A scene view of the project hosted in a shown scroll window, with its own settings and tool
// manager; the bench tells the manager which views it has. Through a camera projection it looks
// through the given camera.
template <class SceneView, class Projection>
struct HostedView {
    HostedView(CAnimationSetObj& project, const QString& title, const QString& windowName,
               AS_CameraLevelObj* camera = nullptr)
        : settings(&project),
          tools(&project, &settings),
          view(&project, &settings),
          record{nullptr, &tools, &projection, &view, nullptr, title},
          host{nullptr, windowName} {
        if (camera != nullptr) projection.SetCameraElement(camera);
        host.resize(kWidth, kHeight);
        host.SetView(&record);
        host.show();
        QElapsedTimer exposing;
        exposing.start();
        while (host.GetCanvas() == nullptr && exposing.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        for (int i = 0; i < 10; ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ~HostedView() { host.SetView(nullptr); }
    HostedView(const HostedView&) = delete;
    HostedView& operator=(const HostedView&) = delete;

    [[nodiscard]] bool IsShown() const { return host.GetCanvas() != nullptr && host.GetCanvasWidget() != nullptr; }
    // Paints what was asked for now, as the event loop would.
    void Paint() { host.GetCanvasWidget()->repaint(); }

    SPO_SettingsMgr settings;
    SP_ScenePlanningToolManager tools;
    SceneView view;
    Projection projection;
    CViewRecord record;
    CScrollDrawView host;
};

// A hosted view as the manager sees it, with the pick answered by the pickable the bench sets.
class PickingView : public CSceneViewInterface {
public:
    explicit PickingView(CMainSceneView& view) : m_view(view) {}

    VL_View* GetView() override { return m_view.GetView(); }
    void Refresh() override { m_view.Refresh(); }
    GR_CanvasObjList* GetCanvasObjList() override { return m_view.GetCanvasObjList(); }
    GR_GraphicOps* GetGraphicOps() override { return m_view.GetGraphicOps(); }
    VS_Canvas* GetPickingCanvas() override { return m_view.GetPickingCanvas(); }
    PL_WindowRef GetWindowRef() override { return m_view.GetWindowRef(); }
    CCanvasOverlay* GetKeptOverlayWindow() override { return m_view.GetKeptOverlayWindow(); }
    CCanvasOverlay* GetCurrentOverlayWindow() override { return m_view.GetCurrentOverlayWindow(); }
    CCanvasOverlay* GetDragOverlayWindow() override { return m_view.GetDragOverlayWindow(); }
    void CloseOverlayWindow() override { m_view.CloseOverlayWindow(); }
    void Activate() override { m_view.Activate(); }
    bool PreparePicking() override { return true; }
    SP_PickableObj* Pick(UT_Point /*point*/, bool /*extended*/) override { return picked; }
    void SetCurrentDrawingOverScene(bool on) override { m_view.SetCurrentDrawingOverScene(on); }
    void ClampScrollPosition() override { m_view.ClampScrollPosition(); }
    void UpdateWidget() override { m_view.UpdateWidget(); }

    SP_PickableObj* picked = nullptr;

private:
    CMainSceneView& m_view;
};

// A hosted camera view looking through the camera, with the pick answered by the pickable the
// bench sets; the manager takes it for its camera view and its active view.
struct PickingCameraView : HostedView<CMainSceneView, VL_CameraView> {
    PickingCameraView(CAnimationSetObj& project, AS_CameraLevelObj* camera)
        : HostedView(project, QStringLiteral("Camera View"), QStringLiteral("CameraViewWindow"), camera),
          picking(view) {
        tools.SetCameraView(&picking);
        tools.SetActiveView(&picking);
    }

    PickingView picking;
};

// The hosted camera view of a benchmark's project (its project and scene), through the scene's
// current camera.
template <class Bench>
struct CameraViewOf : PickingCameraView {
    explicit CameraViewOf(Bench& bench) : PickingCameraView(bench.project, bench.scene->GetCurrentCamera()) {}
};

// Reports a run's milliseconds per move, keeping them in kept, and the drag's cost over the
// plain redraw once both runs are in.
inline void ReportPerMove(benchmark::State& state, double& kept, double seconds, double moves, const double& dragMs,
                          const double& bareMs) {
    kept = seconds * 1000.0 / moves;
    state.counters["ms_per_move"] = kept;
    if (dragMs > 0.0 && bareMs > 0.0) state.counters["drag_over_redraw"] = dragMs / bareMs;
}

// Whether the hosted view has its canvas; the benchmark is skipped when it has none.
template <class Hosted>
[[nodiscard]] bool ShownOrSkipped(benchmark::State& state, const Hosted& hosted) {
    if (hosted.IsShown()) return true;
    state.SkipWithError("no canvas on this display");
    return false;
}

// Times the plain redraw of the hosted view, as many an iteration as the drag benchmarks make
// moves, and reports it per move (kept in bareMs) beside the drag's figure.
template <class Hosted>
void TimeRedraw(benchmark::State& state, Hosted& hosted, int movesPerIteration, double& bareMs, const double& dragMs) {
    if (!ShownOrSkipped(state, hosted)) return;
    QElapsedTimer clock;
    double moves = 0.0;
    clock.start();
    for (auto _ : state) {
        for (int i = 0; i < movesPerIteration; ++i) {
            hosted.view.Refresh();
            hosted.Paint();
        }
        moves += movesPerIteration;
    }
    ReportPerMove(state, bareMs, static_cast<double>(clock.nsecsElapsed()) * 1e-9, moves, dragMs, bareMs);
}

// The project of a benchmark program, made on first use and kept for the program's run.
template <class Bench>
Bench& ProjectOf() {
    static Bench project;
    return project;
}

// The scene bound to the current cell with nothing selected; the current cell.
inline AS_CellIteratorObservable& BindUnselected(CDopeSheetObj& scene) {
    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    cell.SetScene(&scene, scene.GetCompositionOrder());
    cell.ClearSelection();
    return cell;
}

// The plain redraw benchmark of a drag program: its project bound to the current cell by bind,
// hosted, its redraw timed, and the current cell let go of the scene.
template <class Hosted, class Bench>
void TimeBoundRedraw(benchmark::State& state, Bench& bench, void (*bind)(Bench&), int movesPerIteration,
                     double& bareMs, const double& dragMs) {
    bind(bench);
    Hosted hosted(bench);
    TimeRedraw(state, hosted, movesPerIteration, bareMs, dragMs);
    AS_CellIteratorObservable::GetGlobal().SetScene(nullptr, nullptr);
}

// Presses at the point in the hosted view, times the drag moves and releases (as TimeDrag).
template <class Hosted>
void TimePressedDrag(benchmark::State& state, Hosted& hosted, UT_Point press, int movesPerIteration, double& dragMs,
                     const double& bareMs, const char* notBegun) {
    const float pressure = 1.0f;
    (void)hosted.tools.OnPointerEvent(SP_ScenePlanningToolManager::kPress, PL_KeyModifiers(), &press, &pressure, 1, {});
    if (hosted.tools.GetCurrentTool() == nullptr || !hosted.tools.GetCurrentTool()->IsBusy()) {
        state.SkipWithError(notBegun);
        return;
    }
    QElapsedTimer clock;
    double moves = 0.0;
    clock.start();
    for (auto _ : state) {
        for (int i = 0; i < movesPerIteration; ++i) {
            const UT_Point at{press.x + 10 + i % 50, press.y + 10 + i % 30};
            (void)hosted.tools.OnPointerEvent(SP_ScenePlanningToolManager::kDrag, PL_KeyModifiers(), &at, &pressure, 1,
                                              {});
            hosted.Paint();
        }
        moves += movesPerIteration;
    }
    ReportPerMove(state, dragMs, static_cast<double>(clock.nsecsElapsed()) * 1e-9, moves, dragMs, bareMs);
    (void)hosted.tools.OnPointerEvent(SP_ScenePlanningToolManager::kRelease, PL_KeyModifiers(), &press, &pressure, 1,
                                      {});
}

// With the pick answered by picked, presses at the point in the hosted view (whose tools have
// the drag's tool), times movesPerIteration drag moves an iteration, each painted at once,
// reports them per move (kept in dragMs) beside the redraw's figure and releases; then the pick
// answers nothing and the current cell lets go of the scene. Skipped with notBegun when the
// press begins no drag.
template <class Hosted>
void TimeDrag(benchmark::State& state, Hosted& hosted, SP_PickableObj& picked, UT_Point press, int movesPerIteration,
              double& dragMs, const double& bareMs, const char* notBegun) {
    hosted.picking.picked = &picked;
    TimePressedDrag(state, hosted, press, movesPerIteration, dragMs, bareMs, notBegun);
    hosted.picking.picked = nullptr;
    AS_CellIteratorObservable::GetGlobal().SetScene(nullptr, nullptr);
}


// Runs the benchmarks that registerBenchmarks registers with the program set up as the tests
// set it up: settings in a folder of their own, the persistent types and the scene tools
// installed, and the plain canvas, this edition's default renderer. Answers the exit code.
template <class Register>
int RunSceneViewBenchmarks(int argc, char** argv, Register registerBenchmarks) {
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
    VS_FrameworkGL::Register();
    VS_Framework::ResetChoice();
    if (!VS_Framework::SelectDirectDraw(false, false)) return 1;

    registerBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SP_UninstallSceneTools();
    UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, {});
    return 0;
}

// The registration of a drag program's two benchmarks and their run: the plain redraw of the
// Bench project's Hosted view, bound to the current cell by bind (BM_SceneViewRedraw, kept in
// bareMs), and the drag.
template <class Hosted, class Bench>
int RunDragBenchmarks(int argc, char** argv, void (*bind)(Bench&), int movesPerIteration, double& bareMs,
                      const double& dragMs, const char* dragName, void (*drag)(benchmark::State&)) {
    double* bare = &bareMs;
    const double* dragged = &dragMs;
    return RunSceneViewBenchmarks(argc, argv, [=] {
        benchmark::RegisterBenchmark("BM_SceneViewRedraw", [=](benchmark::State& state) {
            TimeBoundRedraw<Hosted>(state, ProjectOf<Bench>(), bind, movesPerIteration, *bare, *dragged);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(dragName, drag)->Unit(benchmark::kMillisecond);
    });
}

}  // namespace scene_view_bench
