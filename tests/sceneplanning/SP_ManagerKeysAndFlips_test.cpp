#include "sceneplanning/SP_SceneTools.h"

#include "tests/commands/CommandTestSupport.h"
#include "tests/sceneplanning/SceneToolTestSupport.h"

#include "commands/DC_ElementChange.h"
#include "commands/DC_UpdateElementCommand.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_PegLevelBase.h"
#include "functions/CFunctionBase.h"
#include "platform/GUT_CmdUI.h"
#include "platform/UT_LocalizedString.h"

#include <gtest/gtest.h>

#include <memory>

namespace sp_manager_keys_test {

using Manager = SP_ScenePlanningToolManager;

// Scene 1: a peg with a vector element below it, and a vector element on its own; the scene
// tools installed and a manager over a camera view without widget.
class ManagerKeysTest : public CommandTest {
protected:
    ManagerKeysTest() {
        pegId = AddPegLevel(1, u"Peg");
        childId = AddVectorLevel(1, u"Child");
        loneId = AddVectorLevel(1, u"Lone");
        Reparent(1, childId, pegId);
        Cell().Reset(&Scene(1), &Order(1));
        Cell().ClearSelection();
        SP_InstallSceneTools();
        manager = std::make_unique<scene_tool_test::TestManager>(project.get());
        manager->SetActiveView(&view);
    }
    ~ManagerKeysTest() override {
        manager.reset();
        SP_UninstallSceneTools();
        Cell().Reset(nullptr, nullptr);
    }

    [[nodiscard]] static AS_CellIteratorObservable& Cell() { return AS_CellIteratorObservable::GetGlobal(); }
    [[nodiscard]] AS_DopeSheetLevelObj* Level(std::int32_t id) const { return Scene(1).GetLevel(id); }
    [[nodiscard]] AS_PegLevelBase& Peg(std::int32_t id) const { return *AS_GetPegSide(Level(id)); }
    [[nodiscard]] std::int32_t Column(std::int32_t id) const { return Order(1).GetViewPosition(1, id).index; }
    void MakeCurrent(std::int32_t id, std::int32_t frame) const {
        Cell().SelectLevel(*Level(id));
        Cell().SetCurrentCell(frame, 1, Column(id));
    }
    [[nodiscard]] static UT_String Label(const char* key) { return UT_GetLocalizedString(key, "SceneCmd_Strings"); }

    std::int32_t pegId = -1;
    std::int32_t childId = -1;
    std::int32_t loneId = -1;
    scene_tool_test::FakeSceneView view;
    std::unique_ptr<scene_tool_test::TestManager> manager;
};

TEST_F(ManagerKeysTest, KeyframeFunctionFlagsFollowTheCurrentTool) {
    const struct {
        std::int32_t tool;
        bool motion, scale, rotation, skew;
    } cases[] = {{7, true, false, false, false}, {5, false, true, false, false}, {4, false, false, true, false},
                 {6, false, false, false, true},  {1, true, true, true, true},     {3, true, true, true, true},
                 {8, true, true, true, true}};
    for (const auto& test : cases) {
        manager->SetCurrentToolId(test.tool);
        bool motion = false;
        bool scale = false;
        bool rotation = false;
        bool skew = false;
        manager->GetKeyframeFunctionFlags(motion, scale, rotation, skew);
        EXPECT_EQ(motion, test.motion) << test.tool;
        EXPECT_EQ(scale, test.scale) << test.tool;
        EXPECT_EQ(rotation, test.rotation) << test.tool;
        EXPECT_EQ(skew, test.skew) << test.tool;
    }
}

TEST_F(ManagerKeysTest, AddKeyframeRecordsOneLiteralStepOnlyWhenItKeysSomething) {
    GUT_CmdUI ui;
    manager->OnUpdateAddBothKeyframe(&ui);
    EXPECT_TRUE(ui.enabled);
    MakeCurrent(pegId, 4);
    // The static transform tool keys no function: nothing changes and no step is recorded.
    manager->SetCurrentToolId(Manager::kStaticTransformTool);
    manager->OnAddBothKeyframe();
    EXPECT_EQ(History().GetUndoCount(), 0U);
    // A left hold at the peg's first frame is dropped: nothing at all.
    manager->SetCurrentToolId(Manager::kRotateTool);
    MakeCurrent(pegId, Peg(pegId).GetStartFrame());
    manager->OnAddLeftKeyframe();
    EXPECT_EQ(History().GetUndoCount(), 0U);
    MakeCurrent(pegId, 4);
    manager->OnAddBothKeyframe();
    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), UT_String(u"Add Keyframe"));
    EXPECT_TRUE(Peg(pegId).GetRotation()->IsKeyFrame(4 - Peg(pegId).GetStartFrame()));
}

TEST_F(ManagerKeysTest, FlippingAPegTwiceRestoresItsScaleAndLeavesAKey) {
    manager->SetCurrentToolId(Manager::kSelectTool);
    MakeCurrent(pegId, 3);
    GUT_CmdUI ui;
    manager->OnUpdateElementFlipVertical(&ui);
    EXPECT_TRUE(ui.enabled);
    const double scale = Peg(pegId).GetScaleY()->Evaluate(3);
    manager->OnElementFlipVertical();
    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), Label("IDS_SC_FLIP_VERTICAL"));
    EXPECT_NEAR(Peg(pegId).GetScaleY()->Evaluate(3), -scale, 1e-9);
    manager->OnElementFlipVertical();
    EXPECT_NEAR(Peg(pegId).GetScaleY()->Evaluate(3), scale, 1e-9);
    EXPECT_TRUE(Peg(pegId).GetScaleY()->IsKeyFrame(3));
    manager->OnElementFlipHorizontal();
    EXPECT_EQ(History().GetUndoLabel(), Label("IDS_SC_FLIP_HORIZONTAL"));
    EXPECT_NEAR(Peg(pegId).GetScaleX()->Evaluate(3), -Peg(pegId).GetScaleY()->Evaluate(3), 1e-9);
}

TEST_F(ManagerKeysTest, AnElementFlipIsOneElementChangeStep) {
    manager->SetCurrentToolId(Manager::kStaticTransformTool);
    MakeCurrent(loneId, 1);
    const std::vector<std::uint8_t> before = State();
    manager->OnElementFlipVertical();
    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), DC_UpdateElementCommand::GetLabel(DC_ElementChange::kFlipVertical));
    manager->OnElementFlipHorizontal();
    ASSERT_EQ(History().GetUndoCount(), 2U);
    EXPECT_EQ(History().GetUndoLabel(), DC_UpdateElementCommand::GetLabel(DC_ElementChange::kFlipHorizontal));
    ASSERT_TRUE(History().Undo());
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(State(), before);
}

// With a transform tool, the vertical flip goes to the tool only when every selected column is
// a peg or a peg's child; the horizontal one always does.
TEST_F(ManagerKeysTest, TransformToolsFlipTheirSelectionWhenEveryColumnIsAPegOrItsChild) {
    manager->SetCurrentToolId(Manager::kStaticTransformTool);
    MakeCurrent(pegId, 2);
    Cell().AddColumn(1, Column(loneId));
    manager->OnElementFlipVertical();
    EXPECT_EQ(History().GetUndoLabel(), Label("IDS_SC_FLIP_VERTICAL"));
    manager->OnElementFlipHorizontal();
    EXPECT_EQ(History().GetUndoLabel(), Label("IDS_SC_TRANSFORM"));
    MakeCurrent(pegId, 2);
    Cell().AddColumn(1, Column(childId));
    manager->OnElementFlipVertical();
    EXPECT_EQ(History().GetUndoLabel(), Label("IDS_SC_TRANSFORM"));
    EXPECT_EQ(History().GetUndoCount(), 3U);
}

}  // namespace sp_manager_keys_test
