/*
 * Checks the canvas that the maker function hands out by default, and the plain canvas when built
 * directly, against a scene of three probe levels. Project and view travel in one parts struct,
 * which the test changes between canvases, while the global current cell supplies the scene and
 * frame. Each level drawn adds to a shared log, so the log tells whether a canvas reached the
 * scene.
 */
#include "render/views/SP_SceneCanvasMaker.h"

#include "render/views/VL_Views.h"
#include "tests/scene/ProjectTestSupport.h"
#include "tests/scene/SceneRenderTestSupport.h"
#include "tests/support/RecordingCanvas.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace scene_canvas_maker_test {

class SceneCanvasTest : public ProjectTest {
protected:
    SceneCanvasTest() {
        scene = project.CreateBaseScene(u"One");
        for (int i = 0; i < 3; ++i) {
            auto level = std::make_unique<ProbeLevel>(scene->NewLevelId(), AS_DopeSheetLevelObj::kVectorDrawing, &draws);
            ids.push_back(level->GetId());
            scene->AddLevel(std::move(level));
        }
        AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
        cell.SetScene(scene, scene->GetCompositionOrder());
        cell.SetCurrentCell(0, AS_CellIterator::kGlobalViewKind, 0);
        context.SetCanvas(&canvas);
    }
    // The global cell outlives this fixture, so it drops the scene here, before the members that
    // keep the scene alive are destroyed.
    ~SceneCanvasTest() override {
        AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
        cell.SetScene(nullptr, nullptr);
        cell.SetCurrentCell(0, AS_CellIterator::kGlobalViewKind, -1);
    }

    CAnimationSetObj project;
    CDopeSheetObj* scene = nullptr;
    std::vector<ProbeDraw> draws;
    std::vector<std::int32_t> ids;
    RecordingCanvas canvas;
    GR_GraphicOps context;
};

TEST_F(SceneCanvasTest, ThePlainPictureDrawsTheCameraViewsFrameAndTheOtherViewsNothing) {
    VL_CameraView camera;
    SP_SceneCanvasParts parts;
    parts.project = &project;
    parts.view = &camera;
    // Without an installed maker the view gets the plain picture.
    std::unique_ptr<SP_SceneCanvasObj> inCamera = SP_MakeSceneCanvas(parts);
    // Checks the concrete class behind the returned pointer. A fatal assertion is needed because
    // the pointer is dereferenced right after it.
    ASSERT_NE(dynamic_cast<SP_PlainSceneCanvas*>(inCamera.get()), nullptr);
    inCamera->Draw(context);
    EXPECT_EQ(inCamera->GetFramesDrawn(), 1);
    std::vector<std::int32_t> drawn = IdsOf(draws);
    // Only the set of levels matters here, not their order; ids is already ascending as long as
    // new level ids rise.
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, ids);

    draws.clear();
    VL_TopView top;
    parts.view = &top;
    // Built directly, without the maker, so the result depends only on the plain canvas and the
    // view in the parts.
    SP_PlainSceneCanvas inTop(parts);
    inTop.Draw(context);
    EXPECT_TRUE(draws.empty());
    parts.project = nullptr;
    // Back to the view that draws, which leaves the missing project as the only reason for an
    // empty log.
    parts.view = &camera;
    SP_PlainSceneCanvas withoutProject(parts);
    withoutProject.Draw(context);
    EXPECT_TRUE(draws.empty());
}

}  // namespace scene_canvas_maker_test
