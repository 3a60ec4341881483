/*
 * Runs the manager's add-keyframe and flip commands and checks the undo steps they record and the
 * peg functions or element state they change. A test chooses a tool by id, makes a cell current
 * through the global cell iterator, then calls the command; tool and selection together decide
 * what is keyed and which kind of step is recorded. The fixture points that shared iterator at its
 * own scene and detaches it afterwards, so no selection outlives the scene it refers to.
 */
#include "sceneplanning/SP_SceneTools.h"

#include "tests/commands/CommandTestSupport.h"
#include "tests/sceneplanning/SceneToolTestSupport.h"

#include "commands/DC_ElementChange.h"
#include "commands/DC_UpdateElementCommand.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_PegLevelBase.h"
#include "functions/C3DFunction.h"
#include "functions/C3DFunctionPoint.h"
#include "functions/C3DPointInsertion.h"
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
    // The manager is released by hand because members are destroyed only after this body has run,
    // which would leave it alive while the scene tools are uninstalled.
    ~ManagerKeysTest() override {
        manager.reset();
        SP_UninstallSceneTools();
        Cell().Reset(nullptr, nullptr);
    }

    [[nodiscard]] static AS_CellIteratorObservable& Cell() { return AS_CellIteratorObservable::GetGlobal(); }
    [[nodiscard]] AS_DopeSheetLevelObj* Level(std::int32_t id) const { return Scene(1).GetLevel(id); }
    // Dereferences the result at once, so the id must belong to a level that has a peg side.
    [[nodiscard]] AS_PegLevelBase& Peg(std::int32_t id) const { return *AS_GetPegSide(Level(id)); }
    [[nodiscard]] std::int32_t Column(std::int32_t id) const { return Order(1).GetViewPosition(1, id).index; }
    // Starts a new selection: columns added earlier with AddColumn are dropped, which the last
    // test relies on. The frame is a scene frame, not one counted from the peg's start.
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
    // Tools 7, 5, 4 and 6 key one function each, while 1, 3 and 8 key all four.
    const struct {
        std::int32_t tool;
        bool motion, scale, rotation, skew;
    } cases[] = {{7, true, false, false, false}, {5, false, true, false, false}, {4, false, false, true, false},
                 {6, false, false, false, true},  {1, true, true, true, true},     {3, true, true, true, true},
                 {8, true, true, true, true}};
    for (const auto& test : cases) {
        manager->SetCurrentToolId(test.tool);
        // The flags start false, so one that the call fails to set shows up in the cases that
        // expect true.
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
    // The rotate tool is still current, so this keys the rotation, and it is the first command
    // here to leave an undo step.
    manager->OnAddBothKeyframe();
    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), UT_String(u"Add Keyframe"));
    // The function counts its frames from the peg's first frame, so the scene frame is converted
    // before the lookup.
    EXPECT_TRUE(Peg(pegId).GetRotation()->IsKeyFrame(4 - Peg(pegId).GetStartFrame()));
}

// With the motion tool and a motion-path point selected, the keys go to the point's frame
// counted from the peg's first frame, whatever the current frame; a point that is not locked
// to its frame keys nothing.
TEST_F(ManagerKeysTest, AddKeyframeWithASelectedPathPointKeysAtThatPointsFrame) {
    const struct {
        const char* what;
        bool keyFrame;
        std::vector<double> frames;  // the path's point frames afterwards (local)
    } cases[] = {
        // The point at local 4 of a peg from frame 10 keys scene frame 14: a right hold at 5.
        {"key-frame point", true, {0, 4, 5, 8}},
        {"free point", false, {0, 4, 8}},
    };
    manager->SetCurrentToolId(Manager::kMotionTool);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        // Each case counts its own undo steps from zero.
        History().Clear();
        AS_PegLevelBase& peg = Peg(pegId);
        peg.SetStartFrame(10);
        (void)peg.SetMotionPath(peg.GetMotionPath()->Clone(false));
        for (const double frame : {0.0, 4.0, 8.0}) {
            C3DPointInsertion point;
            point.frame = frame;
            point.position = C3DPoint{static_cast<float>(10 * frame), 0.0F, 0.0F};
            // The end points at 0 and 8 are locked to their frames in both cases; the middle one
            // at 4 is locked only in the first.
            point.keyFrame = frame != 4.0 || test.keyFrame;
            peg.GetMotionPath()->InsertPoint(point);
            if (point.keyFrame) {
                // The search gives a position in the path, while SetKeyFrame is passed the point's
                // own index, so the point is fetched in between.
                const std::int16_t at = peg.GetMotionPath()->FindPointAtFrame(frame);
                peg.GetMotionPath()->SetKeyFrame(peg.GetMotionPath()->GetPoint(at)->GetIndex(), frame, true);
            }
        }
        const std::int16_t selected = peg.GetMotionPath()->FindPointAtFrame(4.0);
        ASSERT_GE(selected, 0);
        ASSERT_EQ(peg.GetMotionPath()->GetPoint(selected)->IsKeyFrame(), test.keyFrame);
        // Scene frame 16 is local frame 6, away from the selected point's local 4, so the
        // resulting frames show which of the two was used.
        MakeCurrent(pegId, 16);
        (void)Cell().SelectPathPoint(*Level(pegId), selected);
        // Selecting the point must leave the current frame at 16, otherwise the case would no
        // longer tell the two frames apart.
        ASSERT_EQ(Cell().GetCurrentFrame(), 16);
        ASSERT_NE(Cell().GetSelectedPathPoint(), nullptr);

        manager->OnAddRightKeyframe();
        // A right hold goes one frame after the point: local 4 + 1 = 5 joins 0, 4 and 8. For the
        // free point the list stays as it was built.
        std::vector<double> frames;
        for (const auto& point : Peg(pegId).GetMotionPath()->GetPoints()) frames.push_back(point->GetFrame());
        EXPECT_EQ(frames, test.frames);
        EXPECT_EQ(Peg(pegId).GetStartFrame(), 10);
        EXPECT_EQ(History().GetUndoCount(), test.keyFrame ? 1U : 0U);
    }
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
    // A vertical flip negates the Y scale at the current frame, so the second one negates it back.
    EXPECT_NEAR(Peg(pegId).GetScaleY()->Evaluate(3), -scale, 1e-9);
    manager->OnElementFlipVertical();
    EXPECT_NEAR(Peg(pegId).GetScaleY()->Evaluate(3), scale, 1e-9);
    // The value is back where it began, but the key made by flipping stays at this frame.
    EXPECT_TRUE(Peg(pegId).GetScaleY()->IsKeyFrame(3));
    manager->OnElementFlipHorizontal();
    EXPECT_EQ(History().GetUndoLabel(), Label("IDS_SC_FLIP_HORIZONTAL"));
    // The Y scale has its first value again, so flipping X alone leaves the two scales equal in
    // size and opposite in sign.
    EXPECT_NEAR(Peg(pegId).GetScaleX()->Evaluate(3), -Peg(pegId).GetScaleY()->Evaluate(3), 1e-9);
}

TEST_F(ManagerKeysTest, AnElementFlipIsOneElementChangeStep) {
    manager->SetCurrentToolId(Manager::kStaticTransformTool);
    // This element has no peg above it, so its flips are recorded as element changes, with labels
    // taken from the change kind.
    MakeCurrent(loneId, 1);
    // Taken after the cell is made current, so the later comparison covers just what the flips
    // changed.
    const std::vector<std::uint8_t> before = State();
    manager->OnElementFlipVertical();
    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), DC_UpdateElementCommand::GetLabel(DC_ElementChange::kFlipVertical));
    manager->OnElementFlipHorizontal();
    ASSERT_EQ(History().GetUndoCount(), 2U);
    EXPECT_EQ(History().GetUndoLabel(), DC_UpdateElementCommand::GetLabel(DC_ElementChange::kFlipHorizontal));
    // The two flips are separate steps: the first undo takes back the horizontal one, the second
    // the vertical one.
    ASSERT_TRUE(History().Undo());
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(State(), before);
}

// With a transform tool, the vertical flip goes to the tool only when every selected column is
// a peg or a peg's child; the horizontal one always does.
TEST_F(ManagerKeysTest, TransformToolsFlipTheirSelectionWhenEveryColumnIsAPegOrItsChild) {
    manager->SetCurrentToolId(Manager::kStaticTransformTool);
    MakeCurrent(pegId, 2);
    // The lone element is neither a peg nor a peg's child, so this mixed selection keeps the
    // vertical flip away from the tool. The horizontal flip on the same selection still reaches
    // it, as its transform label shows.
    Cell().AddColumn(1, Column(loneId));
    manager->OnElementFlipVertical();
    EXPECT_EQ(History().GetUndoLabel(), Label("IDS_SC_FLIP_VERTICAL"));
    manager->OnElementFlipHorizontal();
    EXPECT_EQ(History().GetUndoLabel(), Label("IDS_SC_TRANSFORM"));
    // Drops the lone column, so that peg and child alone are selected and the vertical flip now
    // gets the transform label too.
    MakeCurrent(pegId, 2);
    Cell().AddColumn(1, Column(childId));
    manager->OnElementFlipVertical();
    EXPECT_EQ(History().GetUndoLabel(), Label("IDS_SC_TRANSFORM"));
    // Three flips give three steps: a flip of two columns is still undone as one.
    EXPECT_EQ(History().GetUndoCount(), 3U);
}

}  // namespace sp_manager_keys_test
