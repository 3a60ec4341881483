// Dragging a peg that carries 20 elements with the select tool in a hosted top view: each move
// goes through the manager's routing, the tool's plane drag (the pointer taken back into the
// peg's parent space), the select command's move of the peg and the redraw of the view, painted
// at once. Beside it, in the same run, the bare redraw of the same view.
//
// Reported: ms_per_move for each (goal for the drag: under 16 ms per move) and drag_over_redraw,
// the drag's time over the redraw's.

#include "bench/sceneplanning/SceneViewBenchSupport.h"

#include "sceneplanning/SP_PickablePegLevelObj.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_CellIteratorObservable.h"

#include <vector>

namespace {

constexpr int kElements = 20;  // all under the one peg
constexpr std::int32_t kFrames = 24;
constexpr int kMovesPerIteration = 20;
double g_dragMs = 0.0;
double g_bareMs = 0.0;

struct BenchProject {
    CAnimationSetObj project;
    CDopeSheetObj* scene = nullptr;
    std::vector<std::int32_t> elementIds;
    std::int32_t pegId = -1;

    BenchProject() {
        scene = project.CreateBaseScene(u"Select");
        SetCurrentAnimationSet(&project);
        pegId = scene_view_bench::AddPeg(*scene, kFrames).GetId();
        for (int i = 0; i < kElements; ++i) elementIds.push_back(scene_view_bench::AddElementUnder(*scene, pegId, kFrames));
    }
    ~BenchProject() { SetCurrentAnimationSet(nullptr); }
};

// The hosted top view of the project, with the pick answered by the peg.
struct HostedView : scene_view_bench::HostedView<CMainSceneView, VL_TopView> {
    explicit HostedView(BenchProject& bench)
        : scene_view_bench::HostedView<CMainSceneView, VL_TopView>(bench.project, QStringLiteral("Top View"),
                                                                   QStringLiteral("TopViewWindow")),
          picking(view) {
        tools.SetActiveView(&picking);
    }

    scene_view_bench::PickingView picking;
};

void BindScene(BenchProject& bench) { (void)scene_view_bench::BindUnselected(*bench.scene); }

void BM_SceneSelectDrag(benchmark::State& state) {
    BenchProject& bench = scene_view_bench::ProjectOf<BenchProject>();
    BindScene(bench);
    HostedView hosted(bench);
    if (!scene_view_bench::ShownOrSkipped(state, hosted)) return;
    // The select tool cannot be chosen over a transform tool: another tool first.
    (void)hosted.tools.SetCurrentTool(SP_ScenePlanningToolManager::kRotateTool);
    (void)hosted.tools.SetCurrentTool(SP_ScenePlanningToolManager::kSelectTool);
    if (hosted.tools.GetCurrentTool() == nullptr ||
        hosted.tools.GetCurrentToolId() != SP_ScenePlanningToolManager::kSelectTool) {
        state.SkipWithError("the select tool could not be chosen");
        return;
    }
    SP_PickablePegLevelObj peg(bench.scene->GetLevel(bench.pegId), 0);
    const UT_Point press{scene_view_bench::kWidth / 2, scene_view_bench::kHeight / 2};
    scene_view_bench::TimeDrag(state, hosted, peg, press, kMovesPerIteration, g_dragMs, g_bareMs,
                               "the press did not begin a drag");
}

}  // namespace

int main(int argc, char** argv) {
    return scene_view_bench::RunDragBenchmarks<HostedView>(argc, argv, &BindScene, kMovesPerIteration, g_bareMs,
                                                           g_dragMs, "BM_SceneSelectDrag", BM_SceneSelectDrag);
}
