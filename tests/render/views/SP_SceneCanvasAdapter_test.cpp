/*
 * Draws a scene of three probe levels through the canvas adapter and checks which levels were
 * reached. The adapter gets the project and a view, while the scene and frame come from the global
 * current cell, which the fixture must set before a draw. The probe levels write to a shared log,
 * so an empty log means that no level was drawn.
 */
#include "render/views/SP_SceneCanvasAdapter.h"

#include "render/views/VL_Views.h"
#include "tests/scene/ProjectTestSupport.h"
#include "tests/scene/SceneRenderTestSupport.h"
#include "tests/support/RecordingCanvas.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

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
    // Detaches the global cell in the body, before the project and its scene are destroyed as
    // members.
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

TEST_F(SceneCanvasTest, TheCameraViewDrawsTheComposedFrameAndTheOtherViewsNothingYet) {
    VL_CameraView camera;
    SP_SceneCanvasAdapter inCamera(&project, nullptr, nullptr, nullptr, &camera, nullptr);
    inCamera.Draw(context);
    EXPECT_EQ(inCamera.GetFramesDrawn(), 1);
    std::vector<std::int32_t> drawn = IdsOf(draws);
    // Sorting takes the drawing order out of the check. The ids are kept in creation order, so the
    // comparison also relies on NewLevelId handing out rising numbers.
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, ids);

    draws.clear();
    VL_TopView top;
    SP_SceneCanvasAdapter inTop(&project, nullptr, nullptr, nullptr, &top, nullptr);
    inTop.Draw(context);
    EXPECT_TRUE(draws.empty());
    // Uses the camera view, which did draw above, so the null project alone accounts for the empty
    // log.
    SP_SceneCanvasAdapter withoutProject(nullptr, nullptr, nullptr, nullptr, &camera, nullptr);
    withoutProject.Draw(context);
    EXPECT_TRUE(draws.empty());
}

}  // namespace
