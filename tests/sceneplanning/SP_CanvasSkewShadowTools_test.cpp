/*
 * Checks two canvas tools: one skews and stretches the selected levels, the other moves a drop
 * shadow and drags its axes. The maths tests call the tools' static functions with plain numbers.
 * The gesture tests turn world points into screen points through a fake view, send press, drag and
 * release to a tool, then read the result from the peg or the effect and from the undo history.
 * Selection lives in the global AS_CellIteratorObservable, which the fixture binds to scene 1 and
 * unbinds on teardown. Tests that add levels bind it again before they select.
 */
#include "sceneplanning/SP_CanvasShadowTool.h"
#include "sceneplanning/SP_CanvasSkewTool.h"

#include "sceneplanning/SP_PickableEffectLevelObj.h"
#include "sceneplanning/SP_PickableHandle.h"

#include "tests/commands/CommandTestSupport.h"
#include "tests/sceneplanning/SceneToolTestSupport.h"

#include "commands/DC_InteractiveRotateCommand.h"
#include "commands/DC_InteractiveShadowCommand.h"
#include "commands/FX_UpdateDropShadowCommand.h"
#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_EffectLevel.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_PegLevelBase.h"
#include "scene/FX_DropShadow.h"
#include "scene/FX_Factory.h"
#include "platform/UT_LocalizedString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace sp_skew_shadow_tools_test {

using Skew = SP_CanvasSkewTool;
using Shadow = SP_CanvasShadowTool;

// ---- Skew maths.

// The skew matrix is checked by where it takes the pressed handle and two more points.
TEST(SP_CanvasSkewToolMaths, TheHandleFollowsThePointerAboutThePivot) {
    const double h = 200.0;
    // The pivot lies away from the origin on purpose: a matrix that skewed about (0, 0) would
    // shift points at height 20 and miss the expected places.
    const VS_Vec3 pivot{10.0f, 20.0f, 0.0f};
    const struct {
        double pressY;   // the handle's height above (or below) the pivot
        double toX;      // the pointer's offset from the handle
        double toY;
        double tilt;     // x' - x per unit of height above the pivot
        double stretch;  // y' - Py per unit of height above the pivot
    } cases[] = {
        {h, h, 0.0, 1.0, 1.0},             // sideways by h: 45 degrees, length sqrt 2
        {h, -h, 0.0, -1.0, 1.0},
        {h, 0.0, 50.0, 0.0, (h + 50.0) / h},  // straight up by k: (h + k) / h, no tilt
        {-h, h, 0.0, -1.0, 1.0},           // the bottom handle tilts the other way
        {-h, 0.0, -50.0, 0.0, (h + 50.0) / h},
    };
    // Each row is traced from its press point. In the first, press is (10, 220) and the pointer
    // (210, 220), so 200 sideways over a height of 200 gives a tilt of 1. In the fourth, press is
    // (10, -180), and the same pull over a height of -200 gives -1.
    for (const auto& c : cases) {
        const VS_Vec3 press{pivot.x, static_cast<float>(pivot.y + c.pressY), 0.0f};
        const VS_Vec3 to{static_cast<float>(press.x + c.toX), static_cast<float>(press.y + c.toY), 0.0f};
        const VS_Matrix4 m = Skew::ComputeSkewMatrix(pivot, press, to);
        const VS_Vec3 moved = m.TransformPoint(press);
        EXPECT_NEAR(moved.x, to.x, 1e-3) << c.pressY << " " << c.toX << "," << c.toY;
        EXPECT_NEAR(moved.y, to.y, 1e-3) << c.pressY << " " << c.toX << "," << c.toY;
        // One unit above the pivot, the offset from the pivot is the tilt and the stretch
        // themselves. For the last row that offset is (0, 1.25), since the bottom handle goes from
        // -200 to -250.
        const VS_Vec3 unit = m.TransformPoint(VS_Vec3{pivot.x, pivot.y + 1.0f, 5.0f});
        EXPECT_NEAR(unit.x - pivot.x, c.tilt, 1e-5);
        EXPECT_NEAR(unit.y - pivot.y, c.stretch, 1e-5);
        EXPECT_FLOAT_EQ(unit.z, 5.0f);  // depth never changes
        // A point level with the pivot has height 0, so neither tilt nor stretch may move it.
        // Being 30 to the side, it would also reveal an unwanted scale in x.
        const VS_Vec3 fixed = m.TransformPoint(VS_Vec3{pivot.x + 30.0f, pivot.y, 0.0f});
        EXPECT_NEAR(fixed.x, pivot.x + 30.0, 1e-3);  // the pivot's height stays in place
        EXPECT_NEAR(fixed.y, pivot.y, 1e-3);
    }
}

// ---- Shadow maths.

TEST(SP_CanvasShadowToolMaths, HandlesMoveTheirAnchorToThePointer) {
    // The fields are x axis, y axis and origin, in that order. The y axis leans, so an anchor at
    // (u, v) sits at origin + u * xAxis + v * yAxis and both axes add to its x.
    const Shadow::Geometry start{{1.0, 0.0}, {1.0, 1.0}, {100.0, 50.0}};
    // The move handle keeps the press offset.
    Shadow::Geometry g = Shadow::ComputeShadowGeometry(Shadow::kMoveHandle, start, 300.0, 250.0, {20.0, 30.0});
    // The last argument is where the press landed relative to the origin, and it is taken off the
    // pointer: 300 - 20 = 280 and 250 - 30 = 220. Without it the shadow would jump to the pointer
    // at the first drag.
    EXPECT_DOUBLE_EQ(g.origin.x, 280.0);
    EXPECT_DOUBLE_EQ(g.origin.y, 220.0);
    EXPECT_DOUBLE_EQ(g.xAxis.x, 1.0);
    // Each axis handle puts its anchor under the pointer.
    const struct {
        // A handle is paired with the fixed coordinates of its anchor, measured along the shadow's
        // own axes.
        std::int32_t handle;
        double u;
        double v;
    } anchors[] = {{Shadow::kYAxisHandle, 250.0, 500.0}, {Shadow::kXAxisHandle, 500.0, 250.0},
                   {Shadow::kBothAxesHandle, 500.0, 500.0}};
    for (const auto& a : anchors) {
        // The pointer is 700 right of and 400 above the origin in y. For the y-axis handle, with
        // the x axis held at (1, 0), this needs a y axis of (0.9, 0.8): 250 + 500 * 0.9 = 700 and
        // 500 * 0.8 = 400.
        const double px = 100.0 + 700.0;
        const double py = 50.0 + 400.0;
        g = Shadow::ComputeShadowGeometry(a.handle, start, px, py, {});
        EXPECT_NEAR(g.origin.x + a.u * g.xAxis.x + a.v * g.yAxis.x, px, 1e-9) << a.handle;
        EXPECT_NEAR(g.origin.y + a.u * g.xAxis.y + a.v * g.yAxis.y, py, 1e-9) << a.handle;
    }
    // The far corner keeps both directions.
    g = Shadow::ComputeShadowGeometry(Shadow::kBothAxesHandle, start, 100.0 + 1000.0, 50.0 + 500.0, {});
    // The pointer is at 500 * (1, 0) + 500 * (1, 1) = (1000, 500) from the origin, which is the
    // corner's starting place. The x axis must therefore stay level and the y axis stay on the
    // diagonal.
    EXPECT_NEAR(g.xAxis.y, 0.0, 1e-12);
    EXPECT_NEAR(g.yAxis.x, g.yAxis.y, 1e-12);
}

// Two axes that vanish or lie on one line span no area, and such a shadow has no inverse. These
// cases check that the computed geometry keeps some area whatever the pointer does here.
TEST(SP_CanvasShadowToolMaths, DegenerateAxesArePushedApart) {
    const Shadow::Geometry start{{1.0, 0.0}, {1.0, 1.0}, {100.0, 50.0}};
    // The far corner dropped onto the origin: both axes vanish.
    Shadow::Geometry g = Shadow::ComputeShadowGeometry(Shadow::kBothAxesHandle, start, 100.0, 50.0, {});
    // A vanished axis has no direction left to keep, so each gets a length of 0.01 along its own
    // coordinate direction. The old lean of the y axis is gone.
    EXPECT_DOUBLE_EQ(g.xAxis.x, 0.01);
    EXPECT_DOUBLE_EQ(g.xAxis.y, 0.0);
    EXPECT_DOUBLE_EQ(g.yAxis.x, 0.0);
    EXPECT_DOUBLE_EQ(g.yAxis.y, 0.01);
    // The top handle dragged so that the y axis lies along the x axis: X turns by 0.01 rad.
    g = Shadow::ComputeShadowGeometry(Shadow::kYAxisHandle, {{1.0, 1.0}, {0.0, 1.0}, {0.0, 0.0}}, 750.0, 750.0, {});
    // The pointer at 750 gives a y axis of (750 - 250 * 1) / 500 = 1 in both coordinates, exactly
    // along the x axis (1, 1). The dragged axis stays as the user put it; the other one turns from
    // 45 degrees and keeps its length of sqrt 2.
    const double turned = std::numbers::pi / 4 + 0.01;
    EXPECT_NEAR(g.xAxis.x, std::sqrt(2.0) * std::cos(turned), 1e-12);
    EXPECT_NEAR(g.xAxis.y, std::sqrt(2.0) * std::sin(turned), 1e-12);
    EXPECT_NEAR(g.yAxis.x, 1.0, 1e-12);
    EXPECT_NEAR(g.yAxis.y, 1.0, 1e-12);
    // Opposite directions flatten the shadow as well.
    g = Shadow::ComputeShadowGeometry(Shadow::kYAxisHandle, {{1.0, 1.0}, {0.0, 1.0}, {0.0, 0.0}}, -250.0, -250.0, {});
    // Here the y axis comes out as (-250 - 250) / 500 = -1 in both coordinates, opposite to (1,
    // 1). The cross product is the area the axes span. For these lengths an angle of 0.01 rad
    // would give about 0.02, well over the limit.
    EXPECT_GT(std::abs(g.xAxis.x * g.yAxis.y - g.xAxis.y * g.yAxis.x), 1e-4);
}

// ---- Gestures.

class SkewTestTool : public SP_CanvasSkewTool {};

// Lets a test decide whether Shift counts as held, by setting a field in place of the tool's own
// query.
class ShadowTestTool : public SP_CanvasShadowTool {
public:
    bool shift = false;

protected:
    [[nodiscard]] bool IsShiftHeld() const override { return shift; }
};

// Scene 1 of the command tests' project: a peg with a vector element below it, a lone element
// and a drop-shadow effect; a manager over a camera view without widget.
class SkewShadowToolTest : public CommandTest {
protected:
    // The levels are built before the global selection is reset to the scene, and the frame is set
    // after that reset. The tool context is borrowed from the manager and must not be used after
    // it.
    SkewShadowToolTest() : manager(project.get()) {
        pegId = AddPegLevel(1, u"Peg");
        childId = AddVectorLevel(1, u"Child");
        loneId = AddVectorLevel(1, u"Lone");
        Reparent(1, childId, pegId);
        shadowId = Scene(1).NewLevelId();
        (void)Scene(1).AddLevel(AS_EffectLevel::Create(u"Shadow", shadowId,
                                                        FX_Factory::Instance().Create(FX_Factory::kDropShadowCode)));
        AS_CellIteratorObservable::GetGlobal().Reset(&Scene(1), &Order(1));
        AS_CellIteratorObservable::GetGlobal().SetCurrentFrame(1);
        AS_CellIteratorObservable::GetGlobal().ClearSelection();
        manager.SetActiveView(&view);
        ctx = &manager.GetToolContext();
    }
    // The global selection outlives the fixture. It has to let go of the scene and order here,
    // because the base class tears down the project after this body has run.
    ~SkewShadowToolTest() override { AS_CellIteratorObservable::GetGlobal().Reset(nullptr, nullptr); }

    [[nodiscard]] AS_DopeSheetLevelObj* Level(std::int32_t id) const { return Scene(1).GetLevel(id); }
    // The id must belong to a peg, since the result is dereferenced unchecked.
    [[nodiscard]] AS_PegLevelBase& Peg(std::int32_t id) const { return *AS_GetPegSide(Level(id)); }
    [[nodiscard]] FX_DropShadow& DropShadow() const {
        return *dynamic_cast<FX_DropShadow*>(dynamic_cast<AS_EffectLevel*>(Level(shadowId))->GetEffect());
    }
    // Selects a level and makes its cell current, or with add extends the selection by the level's
    // column. The first level of a selection must come without add, because that is the path that
    // clears what was selected before.
    void Select(std::int32_t id, bool add = false) {
        AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
        const AS_ViewPosition at = Order(1).GetViewPosition(1, id);
        if (add) {
            cell.AddColumn(at.kind, at.index);
            return;
        }
        cell.ClearSelection();
        cell.SelectLevel(*Level(id));
        cell.SetCurrentCell(cell.GetCurrentFrame(), at.kind, at.index);
    }
    // Rounds to whole pixels, as real pointer positions are. A world point sent through here and
    // back can be off by a fraction of a pixel, hence the tolerances in the gesture tests.
    [[nodiscard]] UT_Point ToScreen(const VS_Vec3& world) const {
        const VS_Vec3 s = view.context.WorldToScreen3d(world);
        return UT_Point{static_cast<std::int32_t>(std::lround(s.x)), static_cast<std::int32_t>(std::lround(s.y))};
    }
    // A screen point has no depth of its own, so it borrows the screen depth of a reference point.
    // The result is comparable with world points at that depth.
    [[nodiscard]] VS_Vec3 ToWorld(UT_Point p, const VS_Vec3& atDepthOf) const {
        const float d = view.context.WorldToScreen3d(atDepthOf).z;
        return view.context.ScreenToWorld3d(VS_Vec3{static_cast<float>(p.x), static_cast<float>(p.y), d});
    }
    // Runs a whole gesture with a single drag sample and releases at the same point. Tests that
    // look at the tool between the steps send the three events themselves.
    template <class T>
    void Gesture(T& tool, UT_Point from, UT_Point to, PL_KeyModifiers keys = PL_KeyModifiers()) {
        tool.OnPointerPress(*ctx, keys, from, 1.0f);
        const float pressure = 1.0f;
        tool.OnPointerDrag(*ctx, keys, &to, &pressure, 1);
        tool.OnPointerRelease(*ctx, keys, to);
    }
    // The world position of the skew box's top (or bottom) handle of the current level.
    [[nodiscard]] static VS_Vec3 SkewHandle(bool top) {
        VS_Matrix4 m;
        AS_DopeSheetLevelObj* boxLevel = nullptr;
        EXPECT_TRUE(Skew::GetBoxMatrix(m, boxLevel, 1));
        const Skew::Box box = Skew::GetSkewBox(*boxLevel, 1);
        return m.TransformPoint(VS_Vec3{static_cast<float>((box.x0 + box.x1) / 2.0),
                                        static_cast<float>(top ? box.y0 : box.y1), 0.0f});
    }

    std::int32_t pegId = -1;
    std::int32_t childId = -1;
    std::int32_t loneId = -1;
    std::int32_t shadowId = -1;
    scene_tool_test::FakeSceneView view;
    scene_tool_test::TestManager manager;
    SP_ToolContext* ctx = nullptr;
    std::unique_ptr<SP_PickableObj> pickable;
};

TEST_F(SkewShadowToolTest, WhichSelectionsCanBeSkewed) {
    const std::int32_t innerId = AddPegLevel(1, u"Inner");
    const std::int32_t deepId = AddVectorLevel(1, u"Deep");
    const std::int32_t emptyPegId = AddPegLevel(1, u"Empty");
    const std::int32_t cameraId = Scene(1).NewLevelId();
    (void)Scene(1).AddLevel(CreateDefaultCameraLevel(u"Cam", cameraId));
    Reparent(1, innerId, pegId);
    Reparent(1, deepId, innerId);
    // The selection was bound before these levels existed, so it is bound again before any of them
    // is selected.
    AS_CellIteratorObservable::GetGlobal().Reset(&Scene(1), &Order(1));
    const struct {
        std::vector<std::int32_t> selected;
        bool skewable;
    } cases[] = {
        {{loneId}, true},                // an element
        {{pegId}, true},                 // a peg carrying an element and a peg
        {{loneId, pegId}, true},
        {{emptyPegId}, false},           // a peg without children
        {{pegId, childId}, false},       // a peg with a selected child
        {{pegId, innerId}, false},
        {{innerId, pegId}, false},       // a peg below a selected peg
        {{cameraId}, false},             // a camera
        {{loneId, cameraId}, false},
        {{shadowId}, false},             // an effect
        {{}, false},
    };
    for (const auto& c : cases) {
        AS_CellIteratorObservable::GetGlobal().ClearSelection();
        // The first level replaces the selection and the rest are added to it, so the listed order
        // is the selection order. The peg pair appears both ways round because the answer must not
        // depend on it.
        for (std::size_t i = 0; i < c.selected.size(); ++i) Select(c.selected[i], i > 0);
        EXPECT_EQ(Skew::CanSkewSelection(), c.skewable) << c.selected.size() << " from " << (c.selected.empty() ? -1 : c.selected[0]);
    }
}

TEST_F(SkewShadowToolTest, ASidewaysDragOfTheTopHandleSkewsThePegBy45DegreesAsOneStep) {
    SkewTestTool tool;
    Select(pegId);
    tool.SetCameraDepth(1e9f);
    // The pivot is held by the rotate command, which is created here ahead of the press so that
    // the test can read the pivot and derive the drag length from it.
    tool.EnsureRotateCommand();
    ASSERT_NE(tool.GetPivotCommand(), nullptr);
    C3DPoint pivot;
    (void)tool.GetPivotCommand()->GetPivot(pivot);
    const VS_Vec3 top = SkewHandle(true);
    const double h = top.y - pivot.y;
    ASSERT_GT(h, 0.0);
    const UT_Point from = ToScreen(top);
    // Pulling the handle sideways by its own height h above the pivot makes a tilt of h / h = 1,
    // which is 45 degrees.
    const VS_Vec3 target{static_cast<float>(top.x + h), top.y, top.z};
    const UT_Point to = ToScreen(target);
    tool.OnPointerPress(*ctx, PL_KeyModifiers(), from, 1.0f);
    ASSERT_TRUE(tool.IsBusy());
    EXPECT_EQ(tool.GetHandle(), Skew::kSkewHandle);
    EXPECT_EQ(tool.GetCursorId(*ctx, from), 51);
    const float pressure = 1.0f;
    tool.OnPointerDrag(*ctx, PL_KeyModifiers(), &to, &pressure, 1);
    tool.OnPointerRelease(*ctx, PL_KeyModifiers(), to);
    EXPECT_FALSE(tool.IsBusy());
    // Press, drag and release together leave a single undo step, so one undo takes back the whole
    // skew.
    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), UT_GetLocalizedString("IDS_SC_TRANSFORM", "SceneCmd_Strings"));
    // The handle now lies under the pointer: the peg's matrix takes its old place there.
    const VS_Vec3 after = SkewHandle(true);
    const VS_Vec3 grabbed = ToWorld(to, top);
    // The margin is two percent of the handle's height, which leaves room for rounding to pixels.
    EXPECT_NEAR(after.x, grabbed.x, 2.0 * h / 100.0);
    EXPECT_NEAR(after.y, grabbed.y, 2.0 * h / 100.0);
    // The absolute value is compared, so the test does not fix which direction counts as positive
    // skew.
    EXPECT_NEAR(std::abs(Peg(pegId).GetSkewAt(1)), 45.0, 1.0);
    ASSERT_TRUE(History().Undo());
    EXPECT_NEAR(Peg(pegId).GetSkewAt(1), 0.0, 1e-9);
}

TEST_F(SkewShadowToolTest, AStraightDragUpStretchesWithoutTilt) {
    SkewTestTool tool;
    Select(pegId);
    tool.SetCameraDepth(1e9f);
    tool.EnsureRotateCommand();
    ASSERT_NE(tool.GetPivotCommand(), nullptr);
    C3DPoint pivot;
    (void)tool.GetPivotCommand()->GetPivot(pivot);
    const VS_Vec3 top = SkewHandle(true);
    const double h = top.y - pivot.y;
    const UT_Point from = ToScreen(top);
    // Raising the handle by half its height gives (h + h / 2) / h = 1.5 for the y scale, while the
    // x scale stays 1.
    const UT_Point to = ToScreen(VS_Vec3{top.x, static_cast<float>(top.y + h / 2.0), top.z});
    Gesture(tool, from, to);
    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_NEAR(Peg(pegId).GetSkewAt(1), 0.0, 0.5);
    EXPECT_NEAR(Peg(pegId).GetScaleYAt(1), 1.5, 0.02);
    EXPECT_NEAR(Peg(pegId).GetScaleXAt(1), 1.0, 0.02);
}

// Under a turned parent peg the box is drawn in world space: the handle the pointer grabs is
// where the overlay draws it, and a drag from there skews.
TEST_F(SkewShadowToolTest, UnderATurnedParentTheDrawnHandleIsWhereThePointerGrabsIt) {
    const std::int32_t parentId = AddPegLevel(1, u"Parent");
    Reparent(1, pegId, parentId);
    AS_CellIteratorObservable::GetGlobal().Reset(&Scene(1), &Order(1));
    AS_CellIteratorObservable::GetGlobal().SetCurrentFrame(1);
    Peg(parentId).SetRotationOffset(30.0);
    Select(pegId);
    SkewTestTool tool;
    tool.SetCameraDepth(1e9f);
    VS_Matrix4 own = VS_Matrix4::MakeIdentity();
    Level(pegId)->GetMatrixAtFrame(own, 1);
    VS_Matrix4 parents = VS_Matrix4::MakeIdentity();
    AS_ComputeCurrentLevelMatrix(parents, 1, Level(pegId));
    VS_Matrix4 world;
    // Combines the peg's own matrix with that of its parents, giving the place where the box is
    // seen. Using the own matrix alone gives the place without the 30 degree turn.
    world.SetProduct(own, parents);
    const Skew::Box box = Skew::GetSkewBox(*Level(pegId), 1);
    const VS_Vec3 drawn =
        world.TransformPoint(VS_Vec3{static_cast<float>((box.x0 + box.x1) / 2.0), static_cast<float>(box.y0), 0.0f});
    const VS_Vec3 ownOnly =
        own.TransformPoint(VS_Vec3{static_cast<float>((box.x0 + box.x1) / 2.0), static_cast<float>(box.y0), 0.0f});
    // The two candidate places must be well apart. If they nearly met, the second press below
    // would hit the handle too and prove nothing.
    ASSERT_GT(std::hypot(drawn.x - ownOnly.x, drawn.y - ownOnly.y), 50.0);  // the parent's turn counts
    tool.OnPointerPress(*ctx, PL_KeyModifiers(), ToScreen(drawn), 1.0f);
    EXPECT_EQ(tool.GetHandle(), Skew::kSkewHandle);
    EXPECT_TRUE(tool.IsBusy());
    // Ends the first gesture without a release, so that the next press starts from an idle tool.
    tool.CancelGesture(*ctx);
    tool.OnPointerPress(*ctx, PL_KeyModifiers(), ToScreen(ownOnly), 1.0f);
    EXPECT_NE(tool.GetHandle(), Skew::kSkewHandle);
    tool.CancelGesture(*ctx);
}

TEST_F(SkewShadowToolTest, ACameraInTheSelectionShowsNoBox) {
    const std::int32_t cameraId = Scene(1).NewLevelId();
    (void)Scene(1).AddLevel(CreateDefaultCameraLevel(u"Cam", cameraId));
    AS_CellIteratorObservable::GetGlobal().Reset(&Scene(1), &Order(1));
    AS_CellIteratorObservable::GetGlobal().SetCurrentFrame(1);
    SkewTestTool tool;
    tool.SetCameraDepth(1e9f);
    Select(pegId);
    // The handle's place is taken while the peg alone is selected, as a selection with a camera
    // has no box to ask for. The press then lands exactly where the handle was before the camera
    // joined.
    const UT_Point handle = ToScreen(SkewHandle(true));
    Select(cameraId, true);
    tool.OnPointerPress(*ctx, PL_KeyModifiers(), handle, 1.0f);
    EXPECT_FALSE(tool.IsBusy());
    tool.OnPointerRelease(*ctx, PL_KeyModifiers(), handle);
    EXPECT_EQ(History().GetUndoCount(), 0U);
}

// A press that picks the camera's field-of-view handle leaves the tool busy until the release,
// which always ends the gesture: the manager's overrides work again afterwards.
TEST_F(SkewShadowToolTest, AReleaseAlwaysEndsTheGesture) {
    SkewTestTool tool;
    Select(loneId);
    SP_PickableHandle fieldOfView(Skew::kFieldOfViewHandle);
    // The view reports this object as the one under the pointer, whatever the position. It is
    // borrowed and must live until the gesture is over.
    view.picked = &fieldOfView;
    tool.OnPointerPress(*ctx, PL_KeyModifiers(), {5, 5}, 1.0f);
    EXPECT_TRUE(tool.IsBusy());
    tool.OnPointerRelease(*ctx, PL_KeyModifiers(), {5, 5});
    EXPECT_FALSE(tool.IsBusy());
    EXPECT_EQ(tool.GetHandle(), -1);
    EXPECT_TRUE(tool.OnKeyPress(*ctx, Qt::Key_Up, false));  // keys are swallowed
    EXPECT_EQ(History().GetUndoCount(), 0U);
}

// ---- Shadow gestures.

TEST_F(SkewShadowToolTest, TheShadowToolReplacesTheStaticTransformToolForEffects) {
    // Declared before the manager so that the spies are in place when it is built and are removed
    // after it is gone.
    const scene_tool_test::SpyToolsInstalled spies;
    SP_ScenePlanningToolManager tools(project.get());
    tools.SetActiveView(&view);
    Select(shadowId);
    EXPECT_EQ(AS_CellIteratorObservable::GetGlobal().GetSelectedKinds(), AS_CellIterator::kEffectBit);
    // The same command leads to different tools: the selection at the time of the call decides, so
    // selecting the peg and calling again gives the static transform tool.
    tools.OnStaticTransformTool();
    EXPECT_EQ(tools.GetCurrentToolId(), SP_ScenePlanningToolManager::kShadowTool);
    Select(pegId);
    tools.OnStaticTransformTool();
    EXPECT_EQ(tools.GetCurrentToolId(), SP_ScenePlanningToolManager::kStaticTransformTool);
}

TEST_F(SkewShadowToolTest, AClickOnTheEffectMovesTheShadowAsOneStep) {
    ShadowTestTool tool;
    Select(shadowId);
    // Created after the selection, so it records what the gesture sends and not the selection
    // change.
    UpdateRecorder seen(*project->GetNotifProxy());
    SP_PickableEffectLevelObj onEffect(Level(shadowId));
    view.picked = &onEffect;
    const UT_Point from{100, 100};
    const UT_Point to{160, 130};
    tool.OnPointerPress(*ctx, PL_KeyModifiers(), from, 1.0f);
    ASSERT_TRUE(tool.IsBusy());
    EXPECT_EQ(tool.GetHandle(), Shadow::kMoveHandle);
    EXPECT_EQ(tool.GetCursorId(*ctx, from), Shadow::kMoveCursor);
    const float pressure = 1.0f;
    tool.OnPointerDrag(*ctx, PL_KeyModifiers(), &to, &pressure, 1);
    const VS_Vec3 a = ToWorld(from, VS_Vec3{});
    const VS_Vec3 b = ToWorld(to, VS_Vec3{});
    // The effect itself already has the new origin during the drag. The default origin is (0, 0),
    // so the origin equals the world distance between the two pointer positions.
    EXPECT_NEAR(DropShadow().GetOrigin().x, b.x - a.x, 1e-2);
    EXPECT_NEAR(DropShadow().GetOrigin().y, b.y - a.y, 1e-2);
    bool live = false;
    for (const auto& [kind, code] : seen.Codes()) live = live || code == 38;
    // Read before the release, so a match proves that the notification went out while the gesture
    // was still running.
    EXPECT_TRUE(live);
    tool.OnPointerRelease(*ctx, PL_KeyModifiers(), to);
    EXPECT_FALSE(tool.IsBusy());
    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), FX_UpdateDropShadowCommand::GetLabel());
    // The release must keep the dragged value: applying the move a second time would double the
    // offset.
    EXPECT_NEAR(DropShadow().GetOrigin().x, b.x - a.x, 1e-2);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(DropShadow().GetOrigin().x, 0.0);
    EXPECT_EQ(DropShadow().GetOrigin().y, 0.0);
    EXPECT_FLOAT_EQ(DropShadow().GetAlpha(), 0.5f);
}

TEST_F(SkewShadowToolTest, TheFarCornerDroppedOnTheOriginKeepsTheShadowInvertible) {
    ShadowTestTool tool;
    Select(shadowId);
    const UT_Point corner = ToScreen(VS_Vec3{1000.0f, 500.0f, 0.0f});  // (500, 500) of the default axes
    const UT_Point origin = ToScreen(VS_Vec3{});
    // The corner is hit by its position; unlike the move, no picked object is set up. With the
    // pointer on the origin both axes would be zero, so each falls back to 0.01.
    Gesture(tool, corner, origin);
    EXPECT_EQ(History().GetUndoCount(), 1U);
    EXPECT_NEAR(DropShadow().GetXAxis().x, 0.01, 1e-3);
    EXPECT_NEAR(DropShadow().GetYAxis().y, 0.01, 1e-3);
}

TEST_F(SkewShadowToolTest, APressAndReleaseWithoutMovingIsStillOneStep) {
    ShadowTestTool tool;
    Select(shadowId);
    // With the default axes (1, 0) and (1, 1) the anchor lies at 250 * (1, 0) + 500 * (1, 1) =
    // (750, 500).
    const UT_Point top = ToScreen(VS_Vec3{750.0f, 500.0f, 0.0f});  // (250, 500): the y-axis handle
    tool.OnPointerPress(*ctx, PL_KeyModifiers(), top, 1.0f);
    EXPECT_EQ(tool.GetHandle(), Shadow::kYAxisHandle);
    tool.OnPointerRelease(*ctx, PL_KeyModifiers(), top);
    // The step is recorded even though the axis keeps its default value of exactly (1, 1).
    EXPECT_EQ(History().GetUndoCount(), 1U);
    EXPECT_DOUBLE_EQ(DropShadow().GetYAxis().x, 1.0);
    EXPECT_DOUBLE_EQ(DropShadow().GetYAxis().y, 1.0);
}

TEST_F(SkewShadowToolTest, ShiftKeepsAMoveOnFifteenDegreeSteps) {
    ShadowTestTool tool;
    tool.shift = true;
    Select(shadowId);
    SP_PickableEffectLevelObj onEffect(Level(shadowId));
    view.picked = &onEffect;
    const PL_KeyModifiers shift = PL_KeyModifiers::FromBits(PL_KeyModifiers::kShift);
    // The drag goes 100 pixels across and 8 down, about 4.6 degrees off level, so without the
    // constraint the angle check would fail.
    Gesture(tool, {100, 100}, {200, 108}, shift);
    const C2DPoint o = DropShadow().GetOrigin();
    const double degrees = std::atan2(o.y, o.x) * 180.0 / std::numbers::pi;
    // remainder gives the signed distance to the nearest multiple, so an angle a hair below a step
    // counts as close to it; fmod would report almost 15.
    EXPECT_NEAR(std::remainder(degrees, 15.0), 0.0, 1e-3);
    const VS_Vec3 a = ToWorld({100, 100}, VS_Vec3{});
    const VS_Vec3 b = ToWorld({200, 108}, VS_Vec3{});
    // The move is turned onto the step, not projected onto it: the length stays about 100.3
    // pixels' worth, where a projection onto the level direction would give 100.
    EXPECT_NEAR(std::hypot(o.x, o.y), std::hypot(b.x - a.x, b.y - a.y), 1e-3);  // the length stays
}

}  // namespace sp_skew_shadow_tools_test
