/*
 * Checks the commands that change an effect level's timing and that add or delete color transform
 * keys. The fixture puts one color transform level in scene 1, and the tests compare the
 * transform's serialized bytes or the whole state before a command, after it, after its undo and
 * after its redo. Some tests execute the returned inverse directly, while the clone test goes
 * through the history. Key commands also notify a settings manager, whose observer only counts the
 * calls.
 */
#include "tests/commands/CommandTestSupport.h"
#include "tests/support/ArchiveRoundTrip.h"

#include "commands/DC_EffectCommands.h"
#include "commands/SPO_SettingsMgr.h"

#include "scene/AS_EffectLevel.h"
#include "scene/FX_ColorTransform.h"
#include "scene/FX_Factory.h"

#include "functions/CFunctionBase.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"

#include <gtest/gtest.h>

namespace {

class SettingsRecorder : public SPO_SettingsObserverInterface {
public:
    void Update(const SPO_SettingsUpdateData& /*data*/) override { ++count; }
    int count = 0;
};

class EffectCommandTest : public CommandTest {
protected:
    EffectCommandTest() {
        levelId = Scene(1).NewLevelId();
        (void)Scene(1).AddLevel(
            AS_EffectLevel::Create(u"Tint", levelId, FX_Factory::Instance().Create(FX_Factory::kColorTransformCode)));
        settings.AddObserver(&observer);
    }

    [[nodiscard]] AS_EffectLevel& Level() const { return *dynamic_cast<AS_EffectLevel*>(Scene(1).GetLevel(levelId)); }
    [[nodiscard]] FX_ColorTransform& Transform() const { return *dynamic_cast<FX_ColorTransform*>(Level().GetEffect()); }
    // Serializing the whole transform lets one comparison cover the keys and values of all
    // channels, including channels a test didn't mean to touch.
    [[nodiscard]] std::vector<std::uint8_t> TransformBytes() const {
        DB_MemFile file;
        DB_Archive out(&file, false);
        EXPECT_TRUE(out.WriteObject(Transform()));
        return BytesOf(file);
    }
    [[nodiscard]] std::size_t KeyCount(FX_ColorTransform::Channel channel) const {
        return Transform().GetChannelFunction(channel)->GetKeys().size();
    }
    // A key at the frame in the one channel only.
    void KeyOneChannel(FX_ColorTransform::Channel channel, double frame, double value) const {
        // The key goes into a clone that is then handed over as the channel's new function, so the
        // other channels keep theirs.
        std::unique_ptr<CFunctionBase> function = Transform().GetChannelFunction(channel)->Clone(true);
        function->AddKey(true, false, frame, value, true);
        ASSERT_TRUE(Transform().SetChannelFunction(channel, std::move(function)));
    }
    [[nodiscard]] std::unique_ptr<UT_Command> Timing(std::int32_t kind, double start, std::int32_t exposure,
                                                     std::int32_t content) const {
        return std::make_unique<DC_GeneralEffectCommand>(project.get(), levelId, kind, start, exposure, content,
                                                         DC_ColorTransformChannels{}, 1);
    }

    std::int32_t levelId = -1;
    SPO_SettingsMgr settings;
    SettingsRecorder observer;
};

TEST_F(EffectCommandTest, ShorteningAColorTransformKeepsAKeyAtItsLastFrameAndUndoRestoresTheChannels) {
    // Both keys lie past frame 7, the last frame once the level is cut to 8, so the undo has to
    // restore them for the bytes to match.
    KeyOneChannel(FX_ColorTransform::kMultGreen, 12.0, 0.25);
    KeyOneChannel(FX_ColorTransform::kAddRed, 16.0, 40.0);
    Level().SetStartFrame(3);
    const std::vector<std::uint8_t> before = TransformBytes();
    UpdateRecorder recorder(*project->GetNotifProxy());

    // The start of 5.7 is cut to frame 5, not rounded to 6.
    DC_GeneralEffectCommand shorten(project.get(), levelId, 1, 5.7, 8, 8, DC_ColorTransformChannels{}, 1);
    EXPECT_EQ(shorten.GetSize(), 500u);
    std::unique_ptr<UT_Command> undo = shorten.Execute();
    ASSERT_NE(undo, nullptr);
    EXPECT_TRUE(shorten.IsExecuted());
    EXPECT_EQ(Level().GetStartFrame(), 5);
    EXPECT_EQ(Level().GetFrameCount(), 8);
    EXPECT_EQ(Level().GetExposedLength(), 8);
    for (std::size_t c = 0; c < FX_ColorTransform::kChannelCount; ++c) {
        const CFunctionBase& function = *Transform().GetChannelFunction(static_cast<FX_ColorTransform::Channel>(c));
        // A length of 8 ends at frame 7. The loop takes in the channels that had no key of their
        // own from this test, since they too must get one there.
        EXPECT_EQ(function.GetKeyIndexAt(7.0) != -1, true) << "channel " << c;
        EXPECT_EQ(function.GetLength(), 8) << "channel " << c;
    }

    std::unique_ptr<UT_Command> redo = undo->Execute();
    ASSERT_NE(redo, nullptr);
    EXPECT_EQ(TransformBytes(), before);
    EXPECT_EQ(Level().GetStartFrame(), 3);
    // 20 is the frame count the level had when the fixture created it.
    EXPECT_EQ(Level().GetFrameCount(), 20);
    EXPECT_EQ(Level().GetExposedLength(), 20);
    EXPECT_NE(redo->Execute(), nullptr);
    EXPECT_EQ(Level().GetFrameCount(), 8);

    using Codes = std::vector<std::pair<std::int32_t, std::int32_t>>;
    // The command, its undo and its redo send one update each, all with the same code.
    EXPECT_EQ(recorder.Codes(), (Codes{{8, 38}, {8, 38}, {8, 38}}));
    EXPECT_EQ(recorder.seen.front().object, nullptr);
}

TEST_F(EffectCommandTest, ExposureShorterThanTheContentDoesNotShortenTheLevel) {
    (void)Timing(1, 0, 30, 20)->Execute();
    // An exposure of 30 over a content of 20 lengthens the level by an override: 30 exposed frames
    // for 20 frames of effect.
    EXPECT_EQ(Level().GetExposedLength(), 30);
    (void)Timing(1, 0, 12, 20)->Execute();
    // An exposure of 12 is below the content of 20, so the earlier 30 stays; it becomes neither 12
    // nor 20.
    EXPECT_EQ(Level().GetExposedLength(), 30);
    (void)Timing(1, 0, 20, 20)->Execute();
    // An exposure equal to the content drops the override, so the extension reads 0 and the length
    // is the effect's own 20.
    EXPECT_EQ(Level().GetExposedLength(), 20);
    EXPECT_EQ(Level().GetLengthExtension(), 0);
}

// A clone keeps its own exposure override when another clone lengthens the shared effect
// past it; a timing change of the clone and its undo give that override back.
TEST_F(EffectCommandTest, UndoGivesBackACloneOverrideShorterThanTheSharedEffect) {
    // The clone shares the effect of the original level, so a content change through either one
    // shows in both.
    const std::int32_t cloneId = Scene(1).CloneLevel(levelId, -1, 0);
    ASSERT_NE(cloneId, -1);
    auto& clone = *dynamic_cast<AS_EffectLevel*>(Scene(1).GetLevel(cloneId));
    ASSERT_TRUE(History().Execute(*std::make_unique<DC_GeneralEffectCommand>(project.get(), cloneId, 1, 0, 30, 20,
                                                                              DC_ColorTransformChannels{}, 1),
                                  u"Timing"));
    // This lengthens the shared effect to 40 through the original level. The clone keeps its
    // override of 30 but now exposes 40 frames, the larger of the two.
    ASSERT_TRUE(History().Execute(*Timing(1, 0, 40, 40), u"Timing"));
    ASSERT_EQ(clone.GetLengthExtension(), 30);
    ASSERT_EQ(clone.GetExposedLength(), 40);
    const std::vector<std::uint8_t> before = State();
    // The first pair makes exposure and content equal at 10; the second asks for 50 over a content
    // of 45. Both replace the override of 30, which the undo must restore although it is below the
    // shared length of 40.
    for (const auto& [exposure, content] : std::vector<std::pair<std::int32_t, std::int32_t>>{{10, 10}, {50, 45}}) {
        ASSERT_TRUE(History().Execute(*std::make_unique<DC_GeneralEffectCommand>(project.get(), cloneId, 1, 2, exposure,
                                                                                  content, DC_ColorTransformChannels{}, 1),
                                      u"Timing"));
        const std::vector<std::uint8_t> after = State();
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(clone.GetLengthExtension(), 30) << exposure;
        EXPECT_EQ(State(), before) << exposure;
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(State(), after) << exposure;
        // Undoing once more brings the second pair back to the same starting state.
        ASSERT_TRUE(History().Undo());
    }
}

TEST_F(EffectCommandTest, AKindThatChangesNothingBroadcastsTheDefaultCode) {
    const std::vector<std::uint8_t> before = TransformBytes();
    UpdateRecorder recorder(*project->GetNotifProxy());
    // Kind 7 ignores the start, exposure and content passed with it, yet it still returns an
    // inverse and broadcasts, with code 39 where kind 1 sends 38.
    std::unique_ptr<UT_Command> undo = Timing(7, 4, 3, 2)->Execute();
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(TransformBytes(), before);
    EXPECT_EQ(Level().GetStartFrame(), 0);
    EXPECT_EQ(Level().GetFrameCount(), 20);
    EXPECT_EQ(recorder.Codes(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{8, 39}}));
}

TEST_F(EffectCommandTest, DeletingKeysRemovesOnlyThoseThatExistAndUndoGivesBackTheStoredBytes) {
    // Only two channels get a key at frame 6. The undo must give it back to these two, with their
    // own values, and not to the others.
    KeyOneChannel(FX_ColorTransform::kMultBlue, 6.0, 0.5);
    KeyOneChannel(FX_ColorTransform::kAddAlpha, 6.0, 9.0);
    const std::vector<std::uint8_t> before = TransformBytes();
    UpdateRecorder recorder(*project->GetNotifProxy());

    std::unique_ptr<UT_Command> undo =
        DC_DeleteColorTransformPointCommand(project.get(), &settings, levelId, 6, 1).Execute();
    ASSERT_NE(undo, nullptr);
    // Deleting and adding are each other's inverse, so the undo of one is a command of the other
    // type.
    EXPECT_NE(dynamic_cast<DC_AddColorTransformPointCommand*>(undo.get()), nullptr);
    // Two keys per channel are what each had before this test, so only the keys at frame 6 went.
    for (std::size_t c = 0; c < FX_ColorTransform::kChannelCount; ++c)
        EXPECT_EQ(KeyCount(static_cast<FX_ColorTransform::Channel>(c)), 2u) << "channel " << c;
    const std::vector<std::uint8_t> after = TransformBytes();

    std::unique_ptr<UT_Command> redo = undo->Execute();
    EXPECT_EQ(TransformBytes(), before);  // keyless channels stay keyless, values as they were
    ASSERT_NE(redo, nullptr);
    EXPECT_NE(redo->Execute(), nullptr);
    EXPECT_EQ(TransformBytes(), after);

    // One notification each for the deletion, its undo and its redo.
    EXPECT_EQ(observer.count, 3);
    EXPECT_EQ(recorder.Codes(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{8, 37}, {8, 37}, {8, 37}}));
    // Key changes name the level in the update, whereas the timing update checked earlier carries
    // a null object.
    EXPECT_EQ(recorder.seen.front().object, &Level());
}

TEST_F(EffectCommandTest, AddingKeysAndUndoingGivesBackTheStoredBytes) {
    KeyOneChannel(FX_ColorTransform::kMultRed, 9.0, 0.5);  // a key the add keeps and its undo must keep
    const std::vector<std::uint8_t> before = TransformBytes();
    std::unique_ptr<UT_Command> undo = DC_AddColorTransformPointCommand(project.get(), &settings, levelId, 9, 1).Execute();
    ASSERT_NE(undo, nullptr);
    EXPECT_NE(dynamic_cast<DC_DeleteColorTransformPointCommand*>(undo.get()), nullptr);
    // Adding at a frame gives every channel a key there, whether or not it already had one.
    for (std::size_t c = 0; c < FX_ColorTransform::kChannelCount; ++c)
        EXPECT_NE(Transform().GetChannelFunction(static_cast<FX_ColorTransform::Channel>(c))->GetKeyIndexAt(9.0), -1);
    const std::vector<std::uint8_t> after = TransformBytes();
    std::unique_ptr<UT_Command> redo = undo->Execute();
    EXPECT_EQ(TransformBytes(), before);
    // Three keys are the two original ones and the one at frame 9 set before the command. An undo
    // that deleted every key at frame 9 would leave two.
    EXPECT_EQ(KeyCount(FX_ColorTransform::kMultRed), 3u);
    ASSERT_NE(redo, nullptr);
    (void)redo->Execute();
    EXPECT_EQ(TransformBytes(), after);
    EXPECT_EQ(observer.count, 3);
}

TEST_F(EffectCommandTest, KeyCommandsOnALevelThatIsNoColorTransformChangeNothing) {
    const std::int32_t clip = Scene(1).NewLevelId();
    (void)Scene(1).AddLevel(AS_EffectLevel::Create(u"Clip", clip, FX_Factory::Instance().Create(FX_Factory::kClipCode)));
    // A level these commands can't work on still yields an inverse and not null, both for a clip
    // effect here and for an unknown id on the next line. The settings manager may be null in
    // these cases.
    EXPECT_NE(DC_AddColorTransformPointCommand(project.get(), nullptr, clip, 3, 1).Execute(), nullptr);
    EXPECT_NE(DC_DeleteColorTransformPointCommand(project.get(), nullptr, 999, 3, 1).Execute(), nullptr);
}

}  // namespace
