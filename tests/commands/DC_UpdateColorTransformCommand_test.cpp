/*
 * Runs the command that changes one key value of a colour transform channel, on an effect level
 * built in scene 2 for each test. A change record names a scene frame, a value and the channel
 * function the effect holds at that moment; the tests then read the channel back at frames counted
 * from the level's start. The first test goes through the history and compares the project's bytes
 * after execute, undo and redo. The second executes commands directly, so that a null result shows
 * a refusal.
 */
#include "tests/commands/CommandTestSupport.h"

#include "commands/DC_UpdateColorTransformCommand.h"

#include "scene/AS_EffectLevel.h"
#include "scene/FX_ColorTransform.h"
#include "scene/FX_Factory.h"

#include "functions/CFunctionBase.h"

#include "platform/UT_LocalizedString.h"

#include <gtest/gtest.h>

namespace {

class ColorTransformValueTest : public CommandTest {
protected:
    ColorTransformValueTest() {
        project->SelectScene(2);
        levelId = Scene(2).NewLevelId();
        (void)Scene(2).AddLevel(
            AS_EffectLevel::Create(u"Tint", levelId, FX_Factory::Instance().Create(FX_Factory::kColorTransformCode)));
        // Channel functions count from here: scene frame 4 is their frame 0, and scene frame 9 is
        // their frame 5.
        Level().SetStartFrame(4);
    }
    [[nodiscard]] AS_EffectLevel& Level() const { return *dynamic_cast<AS_EffectLevel*>(Scene(2).GetLevel(levelId)); }
    [[nodiscard]] FX_ColorTransform& Transform() const { return *dynamic_cast<FX_ColorTransform*>(Level().GetEffect()); }
    [[nodiscard]] const CFunctionBase& Channel(FX_ColorTransform::Channel c) const { return *Transform().GetChannelFunction(c); }
    [[nodiscard]] DC_ColorTransformKeyChange Change(FX_ColorTransform::Channel c, std::int32_t frame, double value) const {
        DC_ColorTransformKeyChange change;
        change.frame = frame;
        change.value = value;
        // Points at the effect's own function, not at a copy, so a record is made right before the
        // command that uses it.
        change.function = &Channel(c);
        return change;
    }

    std::int32_t levelId = -1;
};

// The key at the scene frame (start 4 + key 0) takes the value; undo gives the channel back
// whole and redo sets it again; one broadcast of kind 8, code 36 each time.
TEST_F(ColorTransformValueTest, AKeyValueChangeAndItsUndo) {
    UpdateRecorder seen(*project->GetNotifProxy());
    const std::vector<std::uint8_t> before = State();
    DC_UpdateColorTransformCommand command(project.get(), levelId, FX_ColorTransform::kAddRed,
                                           Change(FX_ColorTransform::kAddRed, 4, 120.0), 2);
    ASSERT_TRUE(History().Execute(command, DC_UpdateColorTransformCommand::GetLabel()));
    EXPECT_EQ(Channel(FX_ColorTransform::kAddRed).Evaluate(0), 120.0);
    // A neighbouring channel still at 0 shows that the change stays within its own channel.
    EXPECT_EQ(Channel(FX_ColorTransform::kAddGreen).Evaluate(0), 0.0);
    EXPECT_EQ(History().GetUndoLabel(), UT_GetLocalizedString("IDS_FXUI_CHANGE_COLORTRANSFORM", "FXUI_Strings"));
    const std::vector<std::uint8_t> after = State();
    ASSERT_EQ(seen.Codes().size(), 1U);
    EXPECT_EQ(seen.Codes()[0], std::make_pair(8, 36));
    // Leaves scene 2 on purpose, so the undo has to select it again by itself.
    project->SelectScene(1);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(project->GetCurrentScene(), &Scene(2));  // the effect's scene first
    EXPECT_EQ(State(), before);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(State(), after);
}

// A frame without a key, or frame -1, installs the carried function unchanged; a channel
// out of range or a level that is no colour transform does nothing.
TEST_F(ColorTransformValueTest, NoKeyOrBadTargetChangesNoValue) {
    // Scene frame 9 less the start of 4 is frame 5, which has no key: the command still returns an
    // inverse, but the value stays 1.0 and does not become 0.25.
    DC_UpdateColorTransformCommand between(project.get(), levelId, FX_ColorTransform::kMultRed,
                                           Change(FX_ColorTransform::kMultRed, 4 + 5, 0.25), 2);
    ASSERT_NE(between.Execute(), nullptr);
    EXPECT_EQ(Channel(FX_ColorTransform::kMultRed).Evaluate(5), 1.0);
    DC_UpdateColorTransformCommand badChannel(project.get(), levelId, 8, Change(FX_ColorTransform::kMultRed, 4, 0.5), 2);
    EXPECT_EQ(badChannel.Execute(), nullptr);
    DC_UpdateColorTransformCommand badLevel(project.get(), levelId + 100, 0, Change(FX_ColorTransform::kMultRed, 4, 0.5), 2);
    EXPECT_EQ(badLevel.Execute(), nullptr);
    EXPECT_EQ(Channel(FX_ColorTransform::kMultRed).Evaluate(0), 1.0);
}

}  // namespace
