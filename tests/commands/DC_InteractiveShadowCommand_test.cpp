/*
 * Checks that dragging a drop shadow's points, or setting one of its values by command, becomes a
 * single history step whose undo gives back the former values. The fixture puts a shadow and a
 * colour transform into scene 2 and fills a tool context with the project and its history. A drag
 * runs Begin, SetShadowPoints and End, and records its step in the context's history at End. The
 * other tests execute FX_UpdateDropShadowCommand themselves, choosing by a kind number which field
 * of the record is applied.
 */
#include "tests/commands/CommandTestSupport.h"

#include "commands/DC_InteractiveShadowCommand.h"
#include "commands/FX_UpdateDropShadowCommand.h"
#include "commands/SP_ToolContext.h"

#include "scene/AS_EffectLevel.h"
#include "scene/FX_DropShadow.h"
#include "scene/FX_Factory.h"

namespace {

// The points hold six different coordinates, 1 to 6, so a swapped axis or point shows in any
// comparison. The opacity is not set here; the tests rely on the created effect having 0.5.
class ShadowDragTest : public CommandTest {
protected:
    ShadowDragTest() {
        project->SelectScene(2);
        shadowId = AddEffect(FX_Factory::kDropShadowCode);
        otherId = AddEffect(FX_Factory::kColorTransformCode);
        context.project = project.get();
        context.history = &History();
        Shadow().SetOrigin(C2DPoint(5, 6));
        Shadow().SetXAxis(C2DPoint(1, 2));
        Shadow().SetYAxis(C2DPoint(3, 4));
        Shadow().SetShadowColor({10, 20, 30, 0});
    }
    std::int32_t AddEffect(std::int32_t code) {
        const std::int32_t id = Scene(2).NewLevelId();
        (void)Scene(2).AddLevel(AS_EffectLevel::Create(u"Effect", id, FX_Factory::Instance().Create(code)));
        return id;
    }
    [[nodiscard]] AS_EffectLevel* Level(std::int32_t id) const { return dynamic_cast<AS_EffectLevel*>(Scene(2).GetLevel(id)); }
    // Looks the effect up on each call, so tests read what the scene holds after an undo or redo.
    // It dereferences unchecked: shadowId must name a level whose effect is a drop shadow.
    [[nodiscard]] FX_DropShadow& Shadow() const { return *dynamic_cast<FX_DropShadow*>(Level(shadowId)->GetEffect()); }

    std::int32_t shadowId = -1;
    std::int32_t otherId = -1;
    SP_ToolContext context;
};

// Origin (the third point), x axis (first), y axis (second), opacity x 255 truncated, colour
// and flag.
TEST_F(ShadowDragTest, ValuesRecordHoldsThePointsOpacityColourAndFlag) {
    Shadow().SetHideElements(true);
    FX_DropShadowValues expected;
    expected.originX = 5;
    expected.originY = 6;
    expected.xAxisX = 1;
    expected.xAxisY = 2;
    expected.yAxisX = 3;
    expected.yAxisY = 4;
    // 0.5 x 255 = 127.5, which is cut to 127, not rounded to 128.
    expected.alpha = 127;
    // The first component goes into the lowest byte: 10, 20, 30 give 0x1E140A.
    expected.color = 10U | (20U << 8U) | (30U << 16U);
    expected.hideElements = true;
    EXPECT_EQ(FX_UpdateDropShadowCommand::ReadValues(Shadow()), expected);
}

TEST_F(ShadowDragTest, PressAndReleaseRecordsOneStepSettingThePoints) {
    const std::vector<std::uint8_t> before = State();
    DC_InteractiveShadowCommand command(nullptr, Level(shadowId));
    command.SetPickedPart(2);
    command.Begin(project.get(), Level(shadowId));
    EXPECT_TRUE(command.IsActive());
    // No point was moved, yet End still records a step, and the command lets go of its level.
    command.End(&context);
    EXPECT_EQ(command.GetEffectLevel(), nullptr);
    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), FX_UpdateDropShadowCommand::GetLabel());
    EXPECT_FALSE(FX_UpdateDropShadowCommand::GetLabel().empty());
    EXPECT_EQ(State(), before);
}

// The opacity 0.5 is no whole step of 1/255: neither the drag nor its undo may change it.
TEST_F(ShadowDragTest, UndoRestoresAllThreePointsAndKeepsTheOpacity) {
    const std::vector<std::uint8_t> before = State();
    DC_InteractiveShadowCommand command(nullptr, Level(shadowId));
    command.Begin(project.get(), Level(shadowId));
    // Created after Begin and read before End, so it sees the codes of the one move alone.
    UpdateRecorder recorder(*project->GetNotifProxy());
    command.SetShadowPoints({9, 8}, {7, 6}, {-1, -2});
    EXPECT_EQ(recorder.Codes(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{5, 38}}));
    command.End(&context);
    EXPECT_EQ(Shadow().GetXAxis().x, 9.0);
    EXPECT_EQ(Shadow().GetYAxis().y, 6.0);
    EXPECT_EQ(Shadow().GetOrigin().y, -2.0);
    EXPECT_EQ(Shadow().GetAlpha(), 0.5F);
    const std::vector<std::uint8_t> after = State();
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(State(), before);
    EXPECT_EQ(Shadow().GetOrigin().x, 5.0);
    EXPECT_EQ(Shadow().GetXAxis().y, 2.0);
    EXPECT_EQ(Shadow().GetYAxis().x, 3.0);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(State(), after);
}

TEST_F(ShadowDragTest, AnEffectThatIsNoDropShadowLeavesTheCommandInactive) {
    const std::vector<std::uint8_t> before = State();
    DC_InteractiveShadowCommand command(nullptr, Level(otherId));
    command.Begin(project.get(), Level(otherId));
    EXPECT_FALSE(command.IsActive());
    // On an inactive command both the move and End must pass without touching the effect or the
    // history.
    command.SetShadowPoints({9, 8}, {7, 6}, {-1, -2});
    command.End(&context);
    EXPECT_TRUE(History().IsUndoEmpty());
    EXPECT_EQ(State(), before);
}

// An opacity change through the record: kind 7 sets it from 0..255 and undo puts back the
// exact value it replaced (0.5, which the record alone would give back as 127 / 255).
TEST_F(ShadowDragTest, OpacityChangeAndItsUndo) {
    // The other fields keep their defaults; kind 7 must leave them unapplied, which the origin
    // check below shows.
    FX_DropShadowValues values;
    values.alpha = 200;
    FX_UpdateDropShadowCommand change(project.get(), shadowId, 7, values, 2);
    ASSERT_TRUE(History().Execute(change, FX_UpdateDropShadowCommand::GetLabel()));
    EXPECT_FLOAT_EQ(Shadow().GetAlpha(), 200.0F / 255.0F);
    EXPECT_EQ(Shadow().GetOrigin().x, 5.0);  // only the opacity
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Shadow().GetAlpha(), 0.5F);
    ASSERT_TRUE(History().Redo());
    EXPECT_FLOAT_EQ(Shadow().GetAlpha(), 200.0F / 255.0F);
    // The exact 0.5 has to survive a redo as well, not only the first undo.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Shadow().GetAlpha(), 0.5F);
    // Execute hands back the inverse command, so null means there is nothing to record: here for a
    // kind it does not know, below for an effect that is no drop shadow.
    FX_UpdateDropShadowCommand unknown(project.get(), shadowId, 10, values, 2);
    EXPECT_EQ(unknown.Execute(), nullptr);
    FX_UpdateDropShadowCommand notShadow(project.get(), otherId, 6, values, 2);
    EXPECT_EQ(notShadow.Execute(), nullptr);
}

// Undo of a change made in another scene makes that scene current first.
TEST_F(ShadowDragTest, UndoFromAnotherSceneMakesTheEffectsSceneCurrent) {
    FX_DropShadowValues values;
    // Lowest byte first again: components 1, 2 and 3.
    values.color = 0x030201;
    FX_UpdateDropShadowCommand change(project.get(), shadowId, 8, values, 2);
    ASSERT_TRUE(History().Execute(change, FX_UpdateDropShadowCommand::GetLabel()));
    EXPECT_EQ(Shadow().GetShadowColor()[0], 1);
    EXPECT_EQ(Shadow().GetShadowColor()[2], 3);
    project->SelectScene(1);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(project->GetCurrentScene(), &Scene(2));
    EXPECT_EQ(Shadow().GetShadowColor()[0], 10);
    EXPECT_EQ(Shadow().GetShadowColor()[2], 30);
}

}  // namespace
