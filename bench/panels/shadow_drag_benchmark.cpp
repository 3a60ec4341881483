// Dragging the far-corner handle of a drop shadow cast by 20 elements with the shadow tool in
// a hosted camera view: each move goes through the manager's routing, the tool's new shadow
// geometry written live into the effect, and the redraw of the view (elements and their
// shadows), painted at once. Beside it, in the same run, the bare redraw of the same view.
//
// Reported: ms_per_move for each (goal for the drag: under 16 ms per move) and drag_over_redraw,
// the drag's time over the redraw's.

// GCC 12 takes an observable's walk record on the stack for a dangling pointer (it is
// unlinked before the walk returns): a false positive.
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#include "sceneplanning/SP_CanvasShadowTool.h"
#include "sceneplanning/SP_PickableHandle.h"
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
#include "scene/AS_CellIterator.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_EffectLevel.h"
#include "scene/AS_RegisterDrawingTypes.h"
#include "scene/AS_RegisterSceneTypes.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/FX_Factory.h"
#include "tests/support/TestConfig.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Measures a shadow drag against a plain redraw in one hosted view setup. main() prepares the
// process-wide state (settings store, registered types, tools, renderer) and registers the redraw
// before the drag, so that the redraw's figure is there when the drag reports the ratio. Both
// share the static project from Project(), bind the global cell iterator to it with BindScene and
// build their own HostedView. Pointer events enter through the tool manager, which sees the view
// through PickingView and so gets a fixed handle in place of a real hit test.
constexpr int kElements = 20;  // all under one drop-shadow effect level
constexpr std::int32_t kFrames = 24;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// The benchmark's own time column covers one iteration, so 20 moves; the ms_per_move counter is
// the figure for one.
constexpr int kMovesPerIteration = 20;
// Both stay 0 until their benchmark has reported, which Report takes as not yet measured.
double g_dragMs = 0.0;
double g_bareMs = 0.0;

struct BenchProject {
    CAnimationSetObj project;
    CDopeSheetObj* scene = nullptr;
    std::int32_t shadowId = -1;

    BenchProject() {
        scene = project.CreateBaseScene(u"Shadow");
        SetCurrentAnimationSet(&project);
        auto shadow = AS_EffectLevel::Create(u"Shadow", scene->NewLevelId(),
                                             FX_Factory::Instance().Create(FX_Factory::kDropShadowCode));
        // The id is taken before the level is moved into the scene, after which the local pointer
        // is empty. The elements below do the same.
        shadowId = shadow->GetId();
        scene->AddLevel(std::move(shadow));
        for (int i = 0; i < kElements; ++i) {
            auto level = AS_VectorGraphicLevelObj::Create(u"Element", scene->NewLevelId());
            AS_DopeSheetDrawingObj* cell = level->NewDrawingNamed(u"1");
            level->SetCells(cell->GetId(), 0, kFrames);
            const std::int32_t levelId = level->GetId();
            scene->AddLevel(std::move(level));
            // Levels are remembered by id and their indexes looked up anew for each element,
            // because adding and reparenting levels can shift positions.
            AS_CompositionOrder& order = *scene->GetCompositionOrder();
            (void)order.Reparent(order.FindLevelIndex(levelId), order.FindLevelIndex(shadowId));
        }
    }
    // Clears the global pointer while the project still exists: members are destroyed after this
    // body.
    ~BenchProject() { SetCurrentAnimationSet(nullptr); }
};

// The camera view as the manager sees it, with the pick answered by the shadow's far-corner
// handle.
class PickingView : public CSceneViewInterface {
public:
    // Keeps a reference, so the view must outlive this object; HostedView declares view ahead of
    // picking for that.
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
    // Nothing needs preparing, as Pick does not look at the canvas.
    bool PreparePicking() override { return true; }
    // Ignores the point, so a press hits the handle wherever the shadow is drawn; null means
    // nothing was hit.
    SP_PickableObj* Pick(UT_Point /*point*/, bool /*extended*/) override { return picked; }
    void SetCurrentDrawingOverScene(bool on) override { m_view.SetCurrentDrawingOverScene(on); }
    void ClampScrollPosition() override { m_view.ClampScrollPosition(); }
    void UpdateWidget() override { m_view.UpdateWidget(); }

    // Not owned. The benchmark points it at a local handle and must clear it before that handle
    // goes.
    SP_PickableObj* picked = nullptr;

private:
    CMainSceneView& m_view;
};

// The hosted camera view of the project with its scene tool manager.
struct HostedView {
    // Members are built in the order they are declared, not as listed here: settings come before
    // the tools and view that take their address, and the record comes after the objects it points
    // to.
    explicit HostedView(BenchProject& bench)
        : settings(&bench.project), tools(&bench.project, &settings), view(&bench.project, &settings), picking(view) {
        projection.SetCameraElement(bench.scene->GetCurrentCamera());
        host.resize(kWidth, kHeight);
        host.SetView(&record);
        host.show();
        QElapsedTimer exposing;
        exposing.start();
        // The canvas appears only once window events have been handled, so they are pumped for up
        // to 5 seconds. If it still has not come, IsShown lets the caller skip.
        while (host.GetCanvas() == nullptr && exposing.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        // Up to ten more rounds of at most about 20 ms let late show and resize events pass before
        // timing starts.
        for (int i = 0; i < 10; ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
        // The wrapper is given as both the camera view and the active one, so that either route
        // reaches the fixed pick.
        tools.SetCameraView(&picking);
        tools.SetActiveView(&picking);
    }
    // Detaches the record while it and the host are both still alive.
    ~HostedView() { host.SetView(nullptr); }
    // Members hold pointers to one another, which a copy would leave aimed at the first object.
    HostedView(const HostedView&) = delete;
    HostedView& operator=(const HostedView&) = delete;

    [[nodiscard]] bool IsShown() const { return host.GetCanvas() != nullptr && host.GetCanvasWidget() != nullptr; }
    // repaint() paints before it returns, whereas update() would queue and merge requests, so each
    // move pays for its own painting. Call it only when IsShown is true, as the widget is used
    // unchecked.
    void Paint() { host.GetCanvasWidget()->repaint(); }

    SPO_SettingsMgr settings;
    SP_ScenePlanningToolManager tools;
    CMainSceneView view;
    PickingView picking;
    VL_CameraView projection;
    CViewRecord record{nullptr, &tools, &projection, &view, nullptr, QStringLiteral("Camera View")};
    CScrollDrawView host{nullptr, QStringLiteral("CameraViewWindow")};
};

// Built on first use, which is after main() has registered the types it needs.
BenchProject& Project() {
    static BenchProject project;
    return project;
}

// Turns total seconds into milliseconds per move: 0.8 s over 100 moves gives 8. The moves must be
// above zero. When the library repeats a benchmark with more iterations, the last run's figure is
// the one kept.
void Report(benchmark::State& state, double& kept, double seconds, double moves) {
    kept = seconds * 1000.0 / moves;
    state.counters["ms_per_move"] = kept;
    // In the registered order this first holds when the drag reports; a drag of 12 ms over a
    // redraw of 8 ms gives 1.5. If a filter leaves one of the two out, the counter is absent.
    if (g_dragMs > 0.0 && g_bareMs > 0.0) state.counters["drag_over_redraw"] = g_dragMs / g_bareMs;
}

// Makes the shadow's column the current and only selected one, at frame 0. The scene is set first,
// since the columns belong to it.
void BindScene(BenchProject& bench) {
    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    cell.SetScene(bench.scene, bench.scene->GetCompositionOrder());
    cell.ClearSelection();
    const AS_CompositionOrder& order = *bench.scene->GetCompositionOrder();
    // The column is found from the level's id, as its place depends on the reparenting done in
    // BenchProject.
    const std::int32_t column = order.GetViewPosition(AS_CellIterator::kGlobalViewKind, bench.shadowId).index;
    cell.AddColumn(AS_CellIterator::kGlobalViewKind, column);
    cell.SetCurrentCell(0, AS_CellIterator::kGlobalViewKind, column);
}

void BM_SceneViewRedraw(benchmark::State& state) {
    BenchProject& bench = Project();
    BindScene(bench);
    HostedView hosted(bench);
    if (!hosted.IsShown()) {
        state.SkipWithError("no canvas on this display");
        return;
    }
    QElapsedTimer clock;
    double moves = 0.0;
    // Started after the view is up, so that building and showing the window stay out of the
    // figure.
    clock.start();
    for (auto _ : state) {
        for (int i = 0; i < kMovesPerIteration; ++i) {
            // The drag loop has no such call: there, any refresh comes from handling the pointer
            // event.
            hosted.view.Refresh();
            hosted.Paint();
        }
        moves += kMovesPerIteration;
    }
    Report(state, g_bareMs, static_cast<double>(clock.nsecsElapsed()) * 1e-9, moves);
    // Unbinds the global iterator from the scene; the next run binds it again.
    AS_CellIteratorObservable::GetGlobal().SetScene(nullptr, nullptr);
}

void BM_ShadowDrag(benchmark::State& state) {
    BenchProject& bench = Project();
    BindScene(bench);
    HostedView hosted(bench);
    if (!hosted.IsShown()) {
        state.SkipWithError("no canvas on this display");
        return;
    }
    (void)hosted.tools.SetCurrentTool(SP_ScenePlanningToolManager::kShadowTool);
    SP_PickableHandle corner(SP_CanvasShadowTool::kBothAxesHandle);
    // Must be set before the press, which is when the tool asks what was hit.
    hosted.picking.picked = &corner;
    const float pressure = 1.0f;
    // Works out to (840, 260), the point from which the moves below are offset.
    const UT_Point press{kWidth / 2 + 200, kHeight / 2 - 100};
    (void)hosted.tools.OnPointerEvent(SP_ScenePlanningToolManager::kPress, PL_KeyModifiers(), &press, &pressure, 1, {});
    // Without a drag in progress the loop would time moves that change nothing, so the benchmark
    // stops here.
    if (hosted.tools.GetCurrentTool() == nullptr || !hosted.tools.GetCurrentTool()->IsBusy()) {
        state.SkipWithError("the press did not begin a shadow drag");
        return;
    }
    QElapsedTimer clock;
    double moves = 0.0;
    clock.start();
    for (auto _ : state) {
        for (int i = 0; i < kMovesPerIteration; ++i) {
            // With 20 moves, i runs from 0 to 19 and the points go from (850, 270) to (869, 289),
            // then jump back for the next iteration. Consecutive points therefore differ, and no
            // move repeats the one before.
            const UT_Point at{press.x + 10 + i % 50, press.y + 10 + i % 30};
            (void)hosted.tools.OnPointerEvent(SP_ScenePlanningToolManager::kDrag, PL_KeyModifiers(), &at, &pressure, 1,
                                              {});
            hosted.Paint();
        }
        moves += kMovesPerIteration;
    }
    // Reported before the release, which keeps the end of the drag out of the figure.
    Report(state, g_dragMs, static_cast<double>(clock.nsecsElapsed()) * 1e-9, moves);
    (void)hosted.tools.OnPointerEvent(SP_ScenePlanningToolManager::kRelease, PL_KeyModifiers(), &press, &pressure, 1,
                                      {});
    // corner is declared after hosted and so destroyed first; clearing the pointer keeps the view
    // from holding a dead handle meanwhile.
    hosted.picking.picked = nullptr;
    AS_CellIteratorObservable::GetGlobal().SetScene(nullptr, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const UT_DebugOutputScope debugOutput;  // the pixel cache's diagnostics only with PV_DEBUG_OUTPUT
    QTemporaryDir settingsFolder;
    // Points the settings store at a throwaway folder before the preferences are reset, so the run
    // does not work on the user's own settings.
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
    // Without a renderer there is no canvas to measure, so the program ends with an error code.
    if (!VS_Framework::SelectDirectDraw(false, false)) return 1;

    benchmark::RegisterBenchmark("BM_SceneViewRedraw", BM_SceneViewRedraw)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ShadowDrag", BM_ShadowDrag)->Unit(benchmark::kMillisecond);
    // Initialize takes the library's own flags out of argv; whatever is left is unknown and ends
    // the run.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SP_UninstallSceneTools();
    // Takes the store off the temporary folder before QTemporaryDir deletes it on return.
    UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, {});
    return 0;
}
