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
using HostedView = scene_view_bench::CameraViewOf<BenchProject>;

void BindScene(BenchProject& bench) {
    AS_CellIteratorObservable& cell = scene_view_bench::BindUnselected(*bench.scene);
    const AS_CompositionOrder& order = *bench.scene->GetCompositionOrder();
    const std::int32_t column = order.GetViewPosition(AS_CellIterator::kGlobalViewKind, bench.shadowId).index;
    cell.AddColumn(AS_CellIterator::kGlobalViewKind, column);
    cell.SetCurrentCell(0, AS_CellIterator::kGlobalViewKind, column);
}

void BM_ShadowDrag(benchmark::State& state) {
    BenchProject& bench = scene_view_bench::ProjectOf<BenchProject>();
    BindScene(bench);
    HostedView hosted(bench);
    if (!scene_view_bench::ShownOrSkipped(state, hosted)) return;
    (void)hosted.tools.SetCurrentTool(SP_ScenePlanningToolManager::kShadowTool);
    SP_PickableHandle corner(SP_CanvasShadowTool::kBothAxesHandle);
    const UT_Point press{scene_view_bench::kWidth / 2 + 200, scene_view_bench::kHeight / 2 - 100};
    scene_view_bench::TimeDrag(state, hosted, corner, press, kMovesPerIteration, g_dragMs, g_bareMs,
                               "the press did not begin a shadow drag");
}

}  // namespace

int main(int argc, char** argv) {
    return scene_view_bench::RunDragBenchmarks<HostedView>(argc, argv, &BindScene, kMovesPerIteration, g_bareMs,
                                                           g_dragMs, "BM_ShadowDrag", BM_ShadowDrag);
}
