/*
 * Builds a small scene with a peg on a curved motion path, together with fake camera, side and top
 * views, so that tests can drive the motion tool with presses, drags and keys. A test picks a view
 * with UseView, sets what the pick reports with one of the Aim helpers, and then sends input
 * through Click or Drag. Results are read from the path, the undo history and the global cell
 * iterator. That iterator is shared by the whole process, so the fixture points it at its scene on
 * construction and detaches it on destruction.
 */
#pragma once
#include "sceneplanning/SP_CanvasControlPointTool.h"
#include "sceneplanning/SP_PickableBaseLevelObj.h"
#include "sceneplanning/SP_PickablePegLevelObj.h"
#include "sceneplanning/SP_SceneTools.h"

#include "tests/commands/CommandTestSupport.h"
#include "tests/sceneplanning/SceneToolTestSupport.h"

#include "functions/C3DFunction.h"
#include "functions/C3DPointInsertion.h"
#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_PegLevelBase.h"
#include "platform/UT_LocalizedString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace motion_tool_test {

// A motion tool whose Shift and Alt keys the test holds.
class TestMotionTool : public SP_CanvasControlPointTool {
public:
    bool shift = false;
    bool alt = false;

protected:
    // Answering from the fields keeps the result independent of the real keyboard while the tests
    // run.
    [[nodiscard]] bool IsShiftHeld() const override { return shift; }
    [[nodiscard]] bool IsAltHeld() const override { return alt; }
};

// Combines the fake scene view with a real view object of the wanted class, so code that asks for
// the view or its type gets a genuine one.
template <class View>
class FakeView : public scene_tool_test::FakeSceneView {
public:
    FakeView() { typed.SetupRenderContext(context, 0.0); }
    // The pointer refers to a member, so it is valid for as long as this fake view lives.
    VL_View* GetView() override { return &typed; }
    View typed;
};

// The scene tools for the length of a test.
struct SceneToolsInstalled {
    SceneToolsInstalled() { SP_InstallSceneTools(); }
    ~SceneToolsInstalled() { SP_UninstallSceneTools(); }
    // A copy would run the uninstall a second time, so copying is ruled out.
    SceneToolsInstalled(const SceneToolsInstalled&) = delete;
    SceneToolsInstalled& operator=(const SceneToolsInstalled&) = delete;
};

// Scene 1 of the command tests' project: a peg whose motion path runs through relative
// frames 0, 4 and 9 (the middle a key frame), a vector element below it and a camera; a
// manager over a view of the test's kind, with the motion tool selected.
class MotionToolTest : public CommandTest {
protected:
    // Order matters here: the levels come first, then the cell iterator and the views that refer
    // to them, then the path, and the tool selection last, once a view is active.
    MotionToolTest() : manager(project.get()) {
        pegId = AddPegLevel(1, u"Peg");
        childId = AddVectorLevel(1, u"Child");
        Reparent(1, childId, pegId);
        cameraId = Scene(1).NewLevelId();
        (void)Scene(1).AddLevel(CreateCameraLevel(u"Cam", cameraId, 10, 640, 480));
        Cell().Reset(&Scene(1), &Order(1));
        // Frame 4 is where the middle key frame goes, so drags at the current frame act on point
        // 1.
        Cell().SetCurrentFrame(4);
        Cell().ClearSelection();
        auto* cam = dynamic_cast<AS_CameraLevelObj*>(Scene(1).GetLevel(cameraId));
        // The contexts were first set up when the fake views were constructed, before there was a
        // camera element. They are set up again now that each view has one.
        for (scene_tool_test::FakeSceneView* view : {static_cast<scene_tool_test::FakeSceneView*>(&side),
                                                     static_cast<scene_tool_test::FakeSceneView*>(&top)}) {
            dynamic_cast<VL_View*>(view->GetView())->SetCameraElement(cam);
            view->GetView()->SetupRenderContext(view->context, 0.0);
        }
        camera.typed.SetCameraElement(cam);
        camera.typed.SetupRenderContext(camera.context, 0.0);
        C3DFunction& path = Path();
        C3DPointInsertion record;
        record.frame = 4.0;
        record.position = {0.0, 0.0, -200.0};
        record.keyFrame = true;
        path.InsertPoint(record);
        // The point is looked up by its frame because its index follows from the insertion.
        path.SetKeyFrame(path.GetPoint(path.FindPointAtFrame(4.0))->GetIndex(), 4.0, true);
        (void)path.SetPointPosition(0, C3DPoint(-300.0, 0.0, 0.0));
        (void)path.SetPointPosition(static_cast<std::int16_t>(path.GetPoints().size() - 1), C3DPoint(300.0, 0.0, 0.0));
        // The positions were changed after the insertion, so the curve is rebuilt before anything
        // evaluates it.
        path.Rebuild(true);
        UseView(top);
        manager.SetCurrentToolId(SP_ScenePlanningToolManager::kMotionTool);
    }
    // The global iterator outlives the fixture and would otherwise keep pointers to a scene and an
    // order that are about to go.
    ~MotionToolTest() override { Cell().Reset(nullptr, nullptr); }

    static AS_CellIteratorObservable& Cell() { return AS_CellIteratorObservable::GetGlobal(); }
    [[nodiscard]] AS_DopeSheetLevelObj* Level(std::int32_t id) const { return Scene(1).GetLevel(id); }
    [[nodiscard]] AS_PegLevelBase& Peg() const { return *AS_GetPegSide(Level(pegId)); }
    [[nodiscard]] C3DFunction& Path() const { return *Peg().GetMotionPath(); }
    [[nodiscard]] std::int32_t PointCount() const { return static_cast<std::int32_t>(Path().GetPoints().size()); }
    // Has to run before Click, Drag or ScreenAt, which rely on ctx and active. It fills the
    // manager's own context in place, so a test that changes ctx->viewType changes what the tool
    // sees.
    void UseView(scene_tool_test::FakeSceneView& view) {
        manager.SetActiveView(&view);
        ctx = &manager.GetToolContext();
        ctx->viewType = view.GetView()->GetViewType();
        ctx->graphicOps = &view.context;
        ctx->view = view.GetView();
        active = &view;
    }
    // All three views get the same target, so a test may switch views without aiming again.
    void Aim(SP_PickableObj* picked) {
        camera.picked = picked;
        side.picked = picked;
        top.picked = picked;
    }
    void AimAtPeg() {
        // Assigning destroys the previous pickable while the views still point to it; the call to
        // Aim that follows replaces those pointers.
        pickable = std::make_unique<SP_PickablePegLevelObj>(Level(pegId), 0);
        Aim(pickable.get());
    }
    void AimAtChild() {
        pickable = std::make_unique<SP_PickableBaseLevelObj>(Level(childId));
        Aim(pickable.get());
    }
    void SelectPoint(std::int32_t index) { (void)Cell().SelectPathPoint(*Level(pegId), index); }
    // Another tool's doing: the camera's column selected and current, no peg current.
    void MakeCameraCurrent() {
        Cell().SelectLevel(*Level(cameraId));
        // Selecting a column doesn't by itself name the current cell, so the camera's place in the
        // order is looked up and set too.
        const AS_ViewPosition at = Order(1).GetViewPosition(AS_CellIterator::kGlobalViewKind, cameraId);
        Cell().SetCurrentCell(Cell().GetCurrentFrame(), at.kind, at.index);
    }
    // Where the path is at the path parameter, on the active view's screen.
    [[nodiscard]] UT_Point ScreenAt(double t) {
        const C3DPoint p = Path().Evaluate(t);
        const VS_Vec3 s = active->context.WorldToScreen3d(
            VS_Vec3{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)});
        // Rounding to whole pixels loses a little of the position, so a click aimed at parameter
        // 6.3 may land slightly beside it. Tests allow for that in their tolerances.
        return {static_cast<std::int32_t>(std::lround(s.x)), static_cast<std::int32_t>(std::lround(s.y))};
    }
    void Click(SP_CanvasControlPointTool& tool, UT_Point at, PL_KeyModifiers keys) {
        tool.OnPointerPress(*ctx, keys, at, 1.0f);
        tool.OnPointerRelease(*ctx, keys, at);
    }
    // The whole movement arrives as one drag event holding a single sample, followed by a release
    // at the same place.
    void Drag(SP_CanvasControlPointTool& tool, UT_Point from, UT_Point to, PL_KeyModifiers keys = PL_KeyModifiers()) {
        tool.OnPointerPress(*ctx, keys, from, 1.0f);
        const float pressure = 1.0f;
        tool.OnPointerDrag(*ctx, keys, &to, &pressure, 1);
        tool.OnPointerRelease(*ctx, keys, to);
    }
    [[nodiscard]] static UT_String Text(const char* key, const char* table) { return UT_GetLocalizedString(key, table); }

    std::int32_t pegId = -1;
    std::int32_t childId = -1;
    std::int32_t cameraId = -1;
    FakeView<VL_CameraView> camera;
    FakeView<VL_SideView> side;
    FakeView<VL_TopView> top;
    scene_tool_test::FakeSceneView* active = nullptr;
    // Members are destroyed in reverse order, so the manager goes first, while the scene tools are
    // still installed and the views it refers to still exist.
    SceneToolsInstalled installed;
    scene_tool_test::TestManager manager;
    SP_ToolContext* ctx = nullptr;
    // Owns the target; the views hold plain pointers to it.
    std::unique_ptr<SP_PickableObj> pickable;
};

}  // namespace motion_tool_test
