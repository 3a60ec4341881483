// Dragging the far-corner handle of a drop shadow cast by 20 square elements with the shadow tool in
// a hosted camera view: each move goes through the manager's routing, the tool's new shadow
// geometry written live into the effect, and the redraw of the view (elements and their
// shadows), painted at once. Beside it, in the same run, the bare redraw of the same view.
//
// Reported: ms_per_move for each (goal for the drag: under 16 ms per move) and drag_over_redraw,
// the drag's time over the redraw's.

#include "bench/sceneplanning/SceneViewBenchSupport.h"

#include "sceneplanning/SP_CanvasShadowTool.h"
#include "sceneplanning/SP_PickableHandle.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_EffectLevel.h"
#include "scene/FX_Factory.h"
#include "tests/scene/SquareDrawing.h"

namespace {

constexpr int kElements = 20;  // all under one drop-shadow effect level
constexpr std::int32_t kFrames = 24;
constexpr int kMovesPerIteration = 20;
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
        shadowId = shadow->GetId();
        scene->AddLevel(std::move(shadow));
        // Filled squares in a row across the camera field, each casting its shadow.
        const UT_UniqueId color = AddSolidColor(*project.GetPaletteList(), CM_ColorRGBA(160, 40, 40, 255));
        for (int i = 0; i < kElements; ++i) {
            auto level = AS_VectorGraphicLevelObj::Create(u"Element", scene->NewLevelId());
            AS_DopeSheetDrawingObj* cell = level->NewDrawingNamed(u"1");
            cell->SetDrawing(MakeSquareDrawing(color, 60.0));
            level->SetCells(cell->GetId(), 0, kFrames);
            level->SetOffsetX(-1900.0 + 200.0 * i);
            level->SetOffsetY(100.0 * (i % 5) - 200.0);
            const std::int32_t id = level->GetId();
            scene->AddLevel(std::move(level));
            AS_CompositionOrder& order = *scene->GetCompositionOrder();
            (void)order.Reparent(order.FindLevelIndex(id), order.FindLevelIndex(shadowId));
        }
    }
    ~BenchProject() { SetCurrentAnimationSet(nullptr); }
};

// The hosted camera view of the project, with the pick answered by the shadow's far-corner
// handle.
struct HostedView : scene_view_bench::PickingCameraView {
    explicit HostedView(BenchProject& bench)
        : scene_view_bench::PickingCameraView(bench.project, bench.scene->GetCurrentCamera()) {}
};

BenchProject& Project() {
    static BenchProject project;
    return project;
}

void BindScene(BenchProject& bench) {
    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    cell.SetScene(bench.scene, bench.scene->GetCompositionOrder());
    cell.ClearSelection();
    const AS_CompositionOrder& order = *bench.scene->GetCompositionOrder();
    const std::int32_t column = order.GetViewPosition(AS_CellIterator::kGlobalViewKind, bench.shadowId).index;
    cell.AddColumn(AS_CellIterator::kGlobalViewKind, column);
    cell.SetCurrentCell(0, AS_CellIterator::kGlobalViewKind, column);
}

void BM_SceneViewRedraw(benchmark::State& state) {
    BenchProject& bench = Project();
    BindScene(bench);
    HostedView hosted(bench);
    scene_view_bench::TimeRedraw(state, hosted, kMovesPerIteration, g_bareMs, g_dragMs);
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
    hosted.picking.picked = &corner;
    const UT_Point press{scene_view_bench::kWidth / 2 + 200, scene_view_bench::kHeight / 2 - 100};
    scene_view_bench::TimeDrag(state, hosted, press, kMovesPerIteration, g_dragMs, g_bareMs,
                               "the press did not begin a shadow drag");
    hosted.picking.picked = nullptr;
    AS_CellIteratorObservable::GetGlobal().SetScene(nullptr, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    return scene_view_bench::RunSceneViewBenchmarks(argc, argv, [] {
        benchmark::RegisterBenchmark("BM_SceneViewRedraw", BM_SceneViewRedraw)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_ShadowDrag", BM_ShadowDrag)->Unit(benchmark::kMillisecond);
    });
}
