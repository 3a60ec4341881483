/*
 * Drives a tool manager against spy tools and three fake views, and reads a shared call log to see
 * which tool was told what and in which order. Log entries start with the tool's id, so "3 press"
 * means that tool 3 received the press. The first fixture chooses tools, holds keys and sends
 * pointer events directly. The second puts a drawing and an effect level in a scene and lets the
 * manager react to selection and scene notifications. Both clear the log at the end of their
 * set-up, so a test can compare the log from its first own call.
 */
#include "tests/sceneplanning/SceneSelectionFixture.h"
#include "tests/sceneplanning/SceneToolTestSupport.h"

#include "sceneplanning/SP_ScenePlanningToolManager.h"

#include "commands/SPO_SettingsMgr.h"
#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_EffectLevel.h"
#include "scene/FX_Factory.h"

#include <QtCore/Qt>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sp_tool_manager_test {

using scene_tool_test::CallLog;
using scene_tool_test::FakeSceneView;
using scene_tool_test::SpyToolsInstalled;
using scene_tool_test::TestManager;
using Strings = std::vector<std::string>;
using M = SP_ScenePlanningToolManager;

constexpr std::uint32_t kShift = PL_KeyModifiers::kShift;
constexpr std::uint32_t kControl = PL_KeyModifiers::kControl;
constexpr std::uint32_t kAlt = PL_KeyModifiers::kAlt;

// The declaration order of the members matters. The spies must be installed before the manager is
// constructed, because it creates its tools then. The manager stands last, so it is destroyed
// first, while the settings and views it points to still exist.
class ManagerTest : public ::testing::Test {
protected:
    ManagerTest() {
        manager.SetCameraView(&camera);
        manager.SetTopView(&top);
        manager.SetSideView(&side);
        manager.SetActiveView(&camera);
        CallLog().clear();
    }

    // Sums the three views, so one redraw of all of them counts as 3.
    [[nodiscard]] int Redraws() const { return top.refreshes + side.refreshes + camera.refreshes; }
    // Sends one sample at full pressure and without modifiers in the event. Keys held for an
    // override are set through manager.keys and manager.space instead.
    bool Pointer(std::int32_t kind, UT_Point at) {
        const float pressure = 1.0f;
        return manager.OnPointerEvent(kind, PL_KeyModifiers(), &at, &pressure, 1, {});
    }

    SpyToolsInstalled spies;
    SPO_SettingsMgr settings{nullptr};
    FakeSceneView top;
    FakeSceneView side;
    FakeSceneView camera;
    TestManager manager{nullptr, &settings};
};

TEST_F(ManagerTest, ANewManagerHasTheStaticTransformToolAndChangingToolRunsTheHandOver) {
    EXPECT_EQ(manager.GetCurrentToolId(), M::kStaticTransformTool);
    EXPECT_EQ(manager.GetCurrentTool(), spies.tools[3]);
    // Ids 0 and 11 lie just outside the spies' range of 1 to 10. The select tool does exist, but
    // is unavailable while a transform tool is current, as the switch to the scale tool below
    // shows.
    EXPECT_FALSE(manager.IsToolAvailable(11));
    EXPECT_FALSE(manager.IsToolAvailable(0));
    EXPECT_FALSE(manager.IsToolAvailable(M::kSelectTool));
    EXPECT_TRUE(manager.SetCurrentTool(M::kScaleTool));
    // The outgoing tool is cancelled and deactivated before the incoming one gets its settings,
    // and the settings arrive before OnActivate, so a tool can rely on them while it activates.
    EXPECT_EQ(CallLog(), (Strings{"3 CancelGesture", "3 OnDeactivate", "5 SetSettings", "5 OnActivate"}));
    EXPECT_EQ(spies.tools[5]->GetSettings(), &settings);
    EXPECT_TRUE(manager.IsToolAvailable(M::kSelectTool));
    ASSERT_TRUE(manager.SetCurrentTool(M::kTransformTool));
    EXPECT_FALSE(manager.IsToolAvailable(M::kSelectTool));
    // An id without a tool leaves none current but keeps the id.
    ASSERT_TRUE(manager.SetCurrentTool(42));
    EXPECT_EQ(manager.GetCurrentTool(), nullptr);
    EXPECT_EQ(manager.GetCurrentToolId(), 42);
    // With no current tool an event is reported as not handled.
    EXPECT_FALSE(Pointer(M::kPress, {1, 1}));
}

TEST_F(ManagerTest, ChoosingTheSelectToolOverATransformToolIsRefusedAndTheToolStays) {
    manager.OnSceneSelectTool();
    EXPECT_EQ(manager.GetCurrentToolId(), M::kStaticTransformTool);
    EXPECT_EQ(manager.GetCurrentTool(), spies.tools[3]);
    // Passing through the scale tool lifts the refusal, so the same command now succeeds.
    manager.OnScaleTool();
    manager.OnSceneSelectTool();
    EXPECT_EQ(manager.GetCurrentToolId(), M::kSelectTool);
    EXPECT_EQ(manager.GetCurrentTool(), spies.tools[1]);
}

TEST_F(ManagerTest, HeldKeysSwapInTheHandZoomOrSelectTool) {
    // Space alone gives the hand, Control with space the zoom and Control alone the select tool.
    // Alt is tolerated only with Control and space together, and adding Shift to those two keys
    // blocks the swap.
    const struct {
        std::uint32_t keys;
        bool space;
        std::int32_t tool;  // 0: none, the chosen tool stays
    } cases[] = {
        {0, true, M::kSceneHandTool},
        {kControl, true, M::kSceneZoomTool},
        {kControl | kAlt, true, M::kSceneZoomTool},
        {kControl | kShift, true, 0},
        {kControl, false, M::kSelectTool},
        {kControl | kAlt, false, 0},
        {kAlt, true, 0},
        {kShift, false, 0},
    };
    ASSERT_TRUE(manager.SetCurrentTool(M::kScaleTool));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.keys) + (c.space ? " space" : ""));
        manager.keys = c.keys;
        manager.space = c.space;
        // The result tells whether the tool in use changed. A combination without an override
        // therefore returns false here and again when the keys are let go.
        EXPECT_EQ(manager.UpdateToolOverride(), c.tool != 0);
        EXPECT_EQ(manager.GetCurrentTool(), spies.tools[c.tool != 0 ? c.tool : 5]);
        // The id keeps naming the chosen tool during an override; GetCurrentTool is what returns
        // the temporary one.
        EXPECT_EQ(manager.GetCurrentToolId(), M::kScaleTool);
        manager.keys = 0;
        manager.space = false;
        EXPECT_EQ(manager.UpdateToolOverride(), c.tool != 0);
        EXPECT_EQ(manager.GetCurrentTool(), spies.tools[5]);
    }
    // Nothing swaps while the chosen tool is in a gesture.
    spies.tools[5]->busy = true;
    manager.space = true;
    EXPECT_FALSE(manager.UpdateToolOverride());
    EXPECT_EQ(manager.GetCurrentTool(), spies.tools[5]);
}

TEST_F(ManagerTest, AnOverrideSuspendsTheChosenToolAndItsEndHandsItBack) {
    ASSERT_TRUE(manager.SetCurrentTool(M::kScaleTool));
    // Makes the hand tool report a gesture between press and release, as a real drag would.
    spies.tools[M::kSceneHandTool]->busyWhilePressed = true;
    CallLog().clear();
    manager.space = true;
    // The press itself picks up the held space key; no UpdateToolOverride call is needed first.
    EXPECT_TRUE(Pointer(M::kPress, {5, 5}));
    EXPECT_TRUE(manager.IsOverrideActive());
    // The chosen tool is suspended rather than deactivated, and the override tool gets settings
    // but no OnActivate before the press.
    EXPECT_EQ(CallLog(), (Strings{"5 OnSuspend", "8 SetSettings", "8 press"}));
    EXPECT_EQ(manager.GetCurrentToolId(), M::kScaleTool);
    CallLog().clear();
    manager.space = false;
    EXPECT_TRUE(Pointer(M::kRelease, {5, 5}));
    // The hand tool still receives the release that ends its gesture. Only then does the chosen
    // tool resume, followed by a full hand-over from tool 8 back to tool 5.
    EXPECT_EQ(CallLog(), (Strings{"8 release", "5 OnResume", "8 CancelGesture", "8 OnDeactivate", "5 SetSettings",
                                  "5 OnActivate"}));
    EXPECT_FALSE(manager.IsOverrideActive());
    EXPECT_EQ(manager.GetCurrentTool(), spies.tools[5]);
    EXPECT_EQ(manager.GetCurrentToolId(), M::kScaleTool);
}

TEST_F(ManagerTest, MovesInsideThreePixelsOfThePressReachNoTool) {
    ASSERT_TRUE(Pointer(M::kPress, {10, 10}));
    // The radius includes its edge: (13,10) and (10,7) are exactly 3 away and (12,12) about 2.83.
    // These moves still count as handled. (13,11) below is about 3.16 away and starts the drag.
    for (const UT_Point at : {UT_Point{13, 10}, UT_Point{12, 12}, UT_Point{10, 7}}) EXPECT_TRUE(Pointer(M::kDrag, at));
    EXPECT_EQ(CallLog(), Strings{"3 press"});
    ASSERT_TRUE(Pointer(M::kDrag, {13, 11}));
    ASSERT_TRUE(Pointer(M::kDrag, {11, 10}));  // once started, every move is a drag
    EXPECT_EQ(CallLog(), (Strings{"3 press", "3 drag 13,11", "3 drag 11,10"}));
    // A new press starts the radius again.
    ASSERT_TRUE(Pointer(M::kPress, {50, 50}));
    // This is about 2.83 from the new press, so it is held back and the press stays the last
    // entry.
    ASSERT_TRUE(Pointer(M::kDrag, {52, 52}));
    EXPECT_EQ(CallLog().back(), "3 press");
}

TEST_F(ManagerTest, EveryEventRedrawsTheViewsExceptMovesOfTheHandAndZoomTools) {
    const int before = Redraws();
    ASSERT_TRUE(Pointer(M::kPress, {0, 0}));
    ASSERT_TRUE(Pointer(M::kDrag, {10, 0}));
    ASSERT_TRUE(Pointer(M::kRelease, {10, 0}));
    // Three events redraw three views each, which makes 9.
    EXPECT_EQ(Redraws() - before, 9);
    for (const std::int32_t id : {M::kSceneHandTool, M::kSceneZoomTool}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(manager.SetCurrentTool(id));
        ASSERT_TRUE(Pointer(M::kPress, {0, 0}));
        // Counted after the press, so the drag must add nothing and the release exactly 3.
        const int pressed = Redraws();
        ASSERT_TRUE(Pointer(M::kDrag, {10, 0}));
        EXPECT_EQ(Redraws(), pressed);
        ASSERT_TRUE(Pointer(M::kRelease, {10, 0}));
        EXPECT_EQ(Redraws() - pressed, 3);
    }
}

TEST_F(ManagerTest, KeysReachTheToolAndReleasesOnlyTheTransformTools) {
    EXPECT_TRUE(manager.OnKeyPress(Qt::Key_A, 0));
    EXPECT_TRUE(manager.OnKeyRelease(Qt::Key_A));
    ASSERT_TRUE(manager.SetCurrentTool(M::kRotateTool));
    CallLog().clear();
    const int before = Redraws();
    // The rotate tool is not told of the release and the event counts as unhandled, yet all three
    // views are still redrawn.
    EXPECT_FALSE(manager.OnKeyRelease(Qt::Key_A));
    EXPECT_TRUE(CallLog().empty());
    EXPECT_EQ(Redraws() - before, 3);
}

TEST_F(ManagerTest, ToolsAreDestroyedInTheirFixedOrder) {
    {
        // The inner scope destroys this manager before the log is compared, and clearing the log
        // inside it drops what construction wrote. The expected order is not numeric: 10 follows
        // 3, and 9 goes before 8.
        TestManager other{nullptr, nullptr};
        CallLog().clear();
    }
    EXPECT_EQ(CallLog(), (Strings{"1 destroyed", "2 destroyed", "3 destroyed", "10 destroyed", "4 destroyed",
                                  "5 destroyed", "6 destroyed", "7 destroyed", "9 destroyed", "8 destroyed"}));
}

TEST_F(ManagerTest, EnablersDisableTheSceneToolsWhileADrawingViewIsActive) {
    using Slot = void (M::*)(GUT_CmdUI*);
    const std::pair<Slot, std::int32_t> enablers[] = {
        {&M::OnUpdateSceneSelectTool, 1}, {&M::OnUpdateTransformTool, 2}, {&M::OnUpdateStaticTransformTool, 3},
        {&M::OnUpdateRotateTool, 4},      {&M::OnUpdateScaleTool, 5},     {&M::OnUpdateSkewTool, 6},
        {&M::OnUpdateMotionTool, 7},
    };
    // Check marks depend on the manager being active, as the end of this test shows for the zoom
    // tool.
    manager.SetActive(true);
    for (const auto& [enabler, id] : enablers) {
        SCOPED_TRACE(id);
        GUT_CmdUI ui;
        manager.activeViewType = VL_View::kCameraView;
        (manager.*enabler)(&ui);
        EXPECT_TRUE(ui.enabled);
        EXPECT_EQ(ui.check, id == M::kStaticTransformTool);
        GUT_CmdUI drawing;
        // Starts enabled, so the expectation below proves that the enabler switched it off. The
        // check must be missing too, even for the static transform tool, which is current.
        drawing.Enable(true);
        manager.activeViewType = VL_View::kDrawingView;
        (manager.*enabler)(&drawing);
        EXPECT_FALSE(drawing.enabled);
        EXPECT_FALSE(drawing.check);
    }
    // The drawing view is still the active one from the last pass of the loop, so both commands
    // are refused.
    manager.OnRotateTool();
    manager.OnSkewTool();
    EXPECT_EQ(manager.GetCurrentToolId(), M::kStaticTransformTool);
    // The zoom and hand enablers only check.
    manager.OnSceneZoomTool();
    // The zoom command goes through although a drawing view is active. This fresh object starts
    // disabled, so staying disabled shows that the enabler left that state alone.
    GUT_CmdUI zoom;
    manager.OnUpdateSceneZoomTool(&zoom);
    EXPECT_FALSE(zoom.enabled);
    EXPECT_TRUE(zoom.check);
    manager.SetActive(false);
    manager.OnUpdateSceneZoomTool(&zoom);
    EXPECT_FALSE(zoom.check);
}

TEST_F(ManagerTest, CycleRotateAlternatesRotateAndSkewAndFirstOnlyReactivates) {
    bool partnerActive = true;
    // The partner stands for the drawing tools' side; the manager calls it with false when it
    // takes the input for itself.
    manager.SetActivationPartner([&partnerActive](bool active) { partnerActive = active; });
    manager.OnRotateTool();
    EXPECT_TRUE(manager.IsActive());
    EXPECT_FALSE(partnerActive);
    manager.OnCycleRotate();
    EXPECT_EQ(manager.GetCurrentToolId(), M::kSkewTool);
    manager.OnCycleRotate();
    EXPECT_EQ(manager.GetCurrentToolId(), M::kRotateTool);
    // With the drawing tools in use the first press gives the scene tools back their tool.
    manager.SetActive(false);
    // Reactivating keeps the rotate tool; had this press also cycled, the skew tool would be
    // current.
    manager.OnCycleRotate();
    EXPECT_TRUE(manager.IsActive());
    EXPECT_EQ(manager.GetCurrentToolId(), M::kRotateTool);
    manager.SetActive(false);
    ASSERT_TRUE(manager.SetCurrentTool(M::kScaleTool));
    // From a tool outside the pair the cycle starts at rotate, even though the manager was
    // inactive.
    manager.OnCycleRotate();
    EXPECT_EQ(manager.GetCurrentToolId(), M::kRotateTool);
}

TEST_F(ManagerTest, ChoosingAToolTakesTheInputBackFromAPartnerThatTookItMeanwhile) {
    bool partnerActive = false;
    manager.SetActivationPartner([&partnerActive](bool active) { partnerActive = active; });
    manager.OnScaleTool();
    ASSERT_TRUE(manager.IsActive());
    // The manager still believes it is active here, so it must tell the partner on every choice
    // and not just when its own state changes.
    partnerActive = true;  // a drawing tool chosen without telling this manager
    manager.OnMotionTool();
    EXPECT_FALSE(partnerActive);
    EXPECT_TRUE(manager.IsActive());
    EXPECT_EQ(manager.GetCurrentToolId(), M::kMotionTool);
}

// The scene's notifications, with a scene of a drawing and an effect level.
class ManagerNotificationTest : public SceneSelectionFixture {
protected:
    ManagerNotificationTest() {
        Drawing(1);
        Add(AS_EffectLevel::Create(u"Tint", 2, FX_Factory::Instance().Create(FX_Factory::kColorTransformCode)));
        Arrange("1:0 2:0");
        manager.SetCameraView(&camera);
        manager.SetTopView(&top);
        manager.SetSideView(&side);
        CallLog().clear();
    }
    // Selects the level's column, then sends the moved notification that the manager reacts to.
    void SelectAndNotify(std::int32_t levelId) {
        Cell().SelectColumn(1, Column(levelId));
        Cell().NotifyObservers(nullptr, {AS_CellIteratorObserverData::kMoved, -1});
    }

    SpyToolsInstalled spies;
    FakeSceneView top;
    FakeSceneView side;
    FakeSceneView camera;
    TestManager manager{nullptr, nullptr};
};

TEST_F(ManagerNotificationTest, EffectLevelsSwapTheStaticTransformToolForTheShadowTool) {
    SelectAndNotify(2);
    ASSERT_EQ(Cell().GetSelectedKinds(), 32);
    EXPECT_EQ(manager.GetCurrentToolId(), M::kShadowTool);
    SelectAndNotify(1);
    EXPECT_EQ(manager.GetCurrentToolId(), M::kStaticTransformTool);
    // Only the static transform tool is swapped. The transform tool, chosen while the drawing is
    // selected, stays when the effect level is selected.
    manager.OnTransformTool();
    SelectAndNotify(2);
    EXPECT_EQ(manager.GetCurrentToolId(), M::kTransformTool);
    // Not while an override runs.
    manager.OnStaticTransformTool();
    // The effect level is still selected, so choosing the static transform tool ends at the shadow
    // tool at once.
    EXPECT_EQ(manager.GetCurrentToolId(), M::kShadowTool);
    SelectAndNotify(1);
    manager.space = true;
    ASSERT_TRUE(manager.UpdateToolOverride());
    SelectAndNotify(2);
    EXPECT_EQ(manager.GetCurrentToolId(), M::kStaticTransformTool);
    EXPECT_EQ(manager.GetCurrentTool(), spies.tools[M::kSceneHandTool]);
    // The suspended tool is still told that the model changed, although the swap to the shadow
    // tool is held back.
    EXPECT_EQ(CallLog().back(), "3 OnModelChanged suspended");
}

TEST_F(ManagerNotificationTest, CellAndTransformChangesReachTheToolAndCode35ShowsTheCamera) {
    std::unique_ptr<AS_CameraLevelObj> cameraLevel = CreateDefaultCameraLevel(u"Cam", 9);
    AS_DopeSheetUpdateData data;
    // Kind and code decide together: code 24 reaches the tool under kind 3 but not under kind 2.
    const struct {
        std::int32_t kind;
        std::int32_t code;
        bool reaches;
    } cases[] = {{3, 24, true}, {3, 25, true}, {3, 26, false}, {5, 29, true}, {5, 6, false}, {2, 24, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.code));
        CallLog().clear();
        data.kind = c.kind;
        data.code = c.code;
        manager.OnSceneChanged(data);
        EXPECT_EQ(CallLog(), c.reaches ? Strings{"3 OnModelChanged"} : Strings{});
    }
    data.kind = 5;
    data.code = 35;
    data.object = cameraLevel.get();
    manager.OnSceneChanged(data);
    // The camera was not added to the scene, so the views can have it only from the notification's
    // object.
    for (FakeSceneView* view : {&camera, &top, &side}) EXPECT_EQ(view->view.GetCameraElement(), cameraLevel.get());
}

}  // namespace sp_tool_manager_test
