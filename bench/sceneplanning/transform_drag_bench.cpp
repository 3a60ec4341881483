// Dragging 50 selected elements with the transform tool in a hosted camera view of a scene of
// 100 levels (50 pegs, each carrying an element): each move goes through the manager's routing,
// the tool's drag matrix, the transform command's update of the 50 elements and the redraw of
// the view, painted at once. Beside it, in the same run, the bare redraw of the same view.
//
// Reported: ms_per_move for each (goal for the drag: under 16 ms per move) and drag_over_redraw,
// the drag's time over the redraw's.

#include "bench/sceneplanning/SceneViewBenchSupport.h"

#include "sceneplanning/SP_PickableBaseLevelObj.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_CellIteratorObservable.h"

#include <vector>

namespace {

constexpr int kPegs = 50;  // each with an element under it: 100 levels
constexpr std::int32_t kFrames = 24;
constexpr int kMovesPerIteration = 20;
double g_dragMs = 0.0;
double g_bareMs = 0.0;

struct BenchProject {
    CAnimationSetObj project;
    CDopeSheetObj* scene = nullptr;
    std::vector<std::int32_t> elementIds;

    BenchProject() {
        scene = project.CreateBaseScene(u"Transform");
        SetCurrentAnimationSet(&project);
        for (int i = 0; i < kPegs; ++i) {
            const std::int32_t pegId = scene_view_bench::AddPeg(*scene, kFrames).GetId();
            elementIds.push_back(scene_view_bench::AddElementUnder(*scene, pegId, kFrames));
        }
    }
    ~BenchProject() { SetCurrentAnimationSet(nullptr); }
};

// The hosted camera view of the project, with the pick answered by the first element: the
// elements have no strokes to be picked by colour.
using HostedView = scene_view_bench::CameraViewOf<BenchProject>;

void BindScene(BenchProject& bench) {
    AS_CellIteratorObservable& cell = scene_view_bench::BindUnselected(*bench.scene);
    const AS_CompositionOrder& order = *bench.scene->GetCompositionOrder();
    for (const std::int32_t id : bench.elementIds)
        cell.AddColumn(AS_CellIterator::kGlobalViewKind, order.GetViewPosition(AS_CellIterator::kGlobalViewKind, id).index);
    cell.SetCurrentCell(0, AS_CellIterator::kGlobalViewKind,
                        order.GetViewPosition(AS_CellIterator::kGlobalViewKind, bench.elementIds.front()).index);
}

void BM_TransformDrag(benchmark::State& state) {
    BenchProject& bench = scene_view_bench::ProjectOf<BenchProject>();
    BindScene(bench);
    HostedView hosted(bench);
    if (!scene_view_bench::ShownOrSkipped(state, hosted)) return;
    (void)hosted.tools.SetCurrentTool(SP_ScenePlanningToolManager::kStaticTransformTool);
    SP_PickableBaseLevelObj element(bench.scene->GetLevel(bench.elementIds.front()));
    const UT_Point press{scene_view_bench::kWidth / 2, scene_view_bench::kHeight / 2};
    scene_view_bench::TimeDrag(state, hosted, element, press, kMovesPerIteration, g_dragMs, g_bareMs,
                               "the press did not begin a transform");
}

}  // namespace

int main(int argc, char** argv) {
    return scene_view_bench::RunDragBenchmarks<HostedView>(argc, argv, &BindScene, kMovesPerIteration, g_bareMs,
                                                           g_dragMs, "BM_TransformDrag", BM_TransformDrag);
}
