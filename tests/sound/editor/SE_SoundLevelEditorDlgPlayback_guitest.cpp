// Playback in the sound level editor on the silent output, whose play cursor follows a clock the
// test steps: where the level and the buffer start and stop, looping, and the one player.
#include "sound/MMX_CreateSoundDataIterator.h"
#include "sound/MMX_SoundDevice.h"
#include "sound/MMX_SoundEngine.h"
#include "sound/MMX_SoundPlayer.h"
#include "sound/MMX_SoundPlayerRegistry.h"
#include "sound/editor/SE_ScrollerQt.h"
#include "sound/editor/SE_SingleWaveView.h"
#include "sound/editor/SE_SoundLevelEditorDlg.h"
#include "sound/editor/SE_SoundLevelView.h"

#include "tests/sound/SoundFileFixtures.h"
#include "tests/sound/editor/SoundEditorFixtures.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace sound_level_editor_playback_test {

using namespace sound_editor_fixtures;

// 16 frames a second, so that frame starts are exact in binary.
constexpr std::int32_t kFps = 16;
constexpr std::int64_t kStepMicroseconds = 50000;
// Real time between steps: the player's worker, which looks at the output every 62 ms, must
// see each half of the output's ring pass.
constexpr int kStepWaitMs = 25;

// The editor on two clips of a two-second 22050 Hz mono sound: frames 4..28 (the first 1.5 s)
// and 40..64 (its first second); the play range is frames 5 to 65. Players go to the silent
// output.
class EditorPlayback : public ::testing::Test {
protected:
    EditorPlayback() {
        MMX_InstallSoundDecoding();
        MMX_SoundEngine::EnableSound();
        previousOpener = MMX_SoundEngine::Instance().SetDeviceOpener([clock = clock](std::unique_ptr<MMX_SoundDevice>& device) {
            device = std::make_unique<MMX_NullSoundDevice>(clock);
            return MMX_SoundEngine::kOk;
        });
        sound = UT_SharePtr<MMX_SoundData>(new MMX_SoundData());
        (void)sound->SetBytes(MakeWaveFile(2 * 22050, 22050, 1, 16), u"voice.wav");
        clips.push_back(ClipOn(sound, 0.0f, 1.5f, 4, 28));
        clips.push_back(ClipOn(sound, 0.0f, 1.0f, 40, 64));
        dialog = std::make_unique<SE_SoundLevelEditorDlg>(nullptr);
        dialog->SetSoundLevelData(&clips, &streamed, kFps, 0x00336699);
    }
    ~EditorPlayback() override {
        dialog.reset();
        MMX_StopAllSoundBuffers();
        (void)MMX_SoundEngine::Instance().SetDeviceOpener(std::move(previousOpener));
        MMX_SoundEngine::EnableSound();
        MMX_UninstallSoundDecoding();
    }

    template <class Widget>
    Widget* Find(const char* name) const {
        Widget* widget = dialog->FindWidget<Widget>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    [[nodiscard]] SE_SoundLevelView& Level() const { return *dialog->GetLevelView(); }
    // Moves the output's clock on in steps of 50 ms, letting the player's worker and the
    // editor's timer look at each, until the condition holds; whether it did within the time.
    // The output starts once the worker filled it, so a step may pass before anything plays.
    [[nodiscard]] bool PlayUntil(const std::function<bool()>& condition, double seconds = 10.0) const {
        for (double done = 0.0; done < seconds; done += 0.05) {
            if (condition()) return true;
            clock->Advance(kStepMicroseconds);
            QTest::qWait(kStepWaitMs);
        }
        return condition();
    }
    // The level strip's frame of the player's position.
    [[nodiscard]] std::int32_t PlayedFrame(std::int32_t end) const {
        return std::min(static_cast<std::int32_t>(kFps * dialog->GetPlayer()->GetPlayPosition()) + 1, end);
    }
    // Whether only the named transport button can be used, checked, with the strips and the
    // volume locked.
    [[nodiscard]] bool ShowsPlaying(const char* active) const {
        bool only = true;
        for (const char* name : {"rewindLevel", "prevFrameLevel", "playStopLevel", "nextFrameLevel", "gotoendLevel",
                                 "loopLevel", "rewindWave", "playStopWave"})
            only = only && Find<QToolButton>(name)->isEnabled() == (std::string(name) == active);
        return only && Find<QToolButton>(active)->isChecked() && !Find<QSlider>("soundVolume")->isEnabled() &&
               !Find<SE_ScrollerQt>("levelScroller")->isEnabled() && !Find<SE_ScrollerQt>("bufferScroller")->isEnabled();
    }
    [[nodiscard]] bool ShowsIdle() const {
        bool idle = dialog->GetPlayer() == nullptr;
        for (const char* name : {"rewindLevel", "playStopLevel", "gotoendLevel", "rewindWave", "playStopWave"})
            idle = idle && Find<QToolButton>(name)->isEnabled();
        return idle && !Find<QToolButton>("playStopLevel")->isChecked() &&
               !Find<QToolButton>("playStopWave")->isChecked() && Find<QSlider>("soundVolume")->isEnabled() &&
               Find<SE_ScrollerQt>("levelScroller")->isEnabled();
    }

    std::shared_ptr<MMX_SteppedSoundClock> clock = std::make_shared<MMX_SteppedSoundClock>();
    MMX_SoundEngine::DeviceOpener previousOpener;
    UT_SharePtr<MMX_SoundData> sound;
    std::vector<AS_SoundClip> clips;
    bool streamed = false;
    std::unique_ptr<SE_SoundLevelEditorDlg> dialog;
};

TEST_F(EditorPlayback, TheLevelPlayedFromItsEndStartsAtTheRangeStartAndTheCursorFollowsThePlayer) {
    std::int32_t start = 0;
    std::int32_t end = 0;
    dialog->GetData().GetPlayRangeFrames(start, end);
    ASSERT_EQ(start, 5);
    ASSERT_EQ(end, 65);
    Level().SetCurrentFrame(end, SE_SoundLevelView::kFollow);
    Find<QToolButton>("playStopLevel")->click();
    ASSERT_NE(dialog->GetPlayer(), nullptr);
    EXPECT_TRUE(dialog->IsLevelMode());
    EXPECT_TRUE(ShowsPlaying("playStopLevel"));
    EXPECT_TRUE(Find<QToolButton>("playStopLevel")->isChecked());
    EXPECT_FLOAT_EQ(dialog->GetPlayer()->GetPlayPosition(), 0.25f) << "frame 5 starts at (5 - 1) / 16 s";
    dialog->OnPlaybackTimer();
    EXPECT_EQ(Level().GetCurrentFrame(), start);

    // The timer of 50 ms moves the cursor to the player's position by itself.
    ASSERT_NE(dialog->GetPlaybackTimer(), nullptr);
    EXPECT_EQ(dialog->GetPlaybackTimer()->interval(), 50);
    EXPECT_TRUE(dialog->GetPlaybackTimer()->isActive());
    ASSERT_TRUE(PlayUntil([&] { return dialog->GetPlayer()->GetPlayPosition() >= 1.0f; }));
    const std::int32_t played = PlayedFrame(end);  // the clock stands still now
    EXPECT_GT(played, start);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Level().GetCurrentFrame() == played; }, 5000))
        << "frame " << played << ", not " << Level().GetCurrentFrame();
    EXPECT_EQ(Find<QLabel>("currentFrame")->text(), QString::number(played));

    // Nothing else plays meanwhile; the transport keys do nothing.
    MMX_SoundPlayer* const player = dialog->GetPlayer();
    dialog->GetData().SetSelectedClip(0);
    dialog->OnPlaywave();
    dialog->OnPlaylevel();
    dialog->OnRewindlevel();
    EXPECT_EQ(dialog->GetPlayer(), player);
    EXPECT_EQ(Level().GetCurrentFrame(), played);

    Find<QToolButton>("playStopLevel")->click();
    EXPECT_TRUE(ShowsIdle());
    EXPECT_FALSE(dialog->GetPlaybackTimer()->isActive());
}

TEST_F(EditorPlayback, TheLevelStopsAtTheRangeEndOrWithTheLoopButtonPlaysAgainFromItsStart) {
    Find<QToolButton>("playStopLevel")->click();
    ASSERT_NE(dialog->GetPlayer(), nullptr);
    EXPECT_TRUE(PlayUntil([&] { return dialog->GetPlayer() == nullptr; }));
    EXPECT_EQ(Level().GetCurrentFrame(), 65);
    EXPECT_TRUE(ShowsIdle());

    Find<QToolButton>("loopLevel")->setChecked(true);
    Find<QToolButton>("playStopLevel")->click();
    MMX_SoundPlayer* const player = dialog->GetPlayer();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(PlayUntil([&] { return Level().GetCurrentFrame() > 60; }));
    EXPECT_TRUE(PlayUntil([&] { return dialog->GetPlayer() != nullptr && Level().GetCurrentFrame() < 10; }))
        << "played again from the range start";
    EXPECT_EQ(dialog->GetPlayer(), player) << "the same player starts again";
    EXPECT_TRUE(Find<QToolButton>("playStopLevel")->isChecked());
    Find<QToolButton>("playStopLevel")->click();
    EXPECT_TRUE(ShowsIdle());
    EXPECT_EQ(MMX_GetSoundPlayerCount(), 0U);
}

TEST_F(EditorPlayback, TheBufferPlaysTheSelectedClipAndDeletingItStopsThePlayingFirst) {
    dialog->GetData().SetSelectedClip(0);
    dialog->GetBufferView()->SetCursorTime(0.5f, SE_SingleWaveView::kFollow);
    Find<QToolButton>("playStopWave")->click();
    ASSERT_NE(dialog->GetPlayer(), nullptr);
    EXPECT_FALSE(dialog->IsLevelMode());
    EXPECT_TRUE(ShowsPlaying("playStopWave"));
    EXPECT_FLOAT_EQ(dialog->GetPlayer()->GetPlayPosition(), 0.5f) << "from the cursor";
    ASSERT_TRUE(PlayUntil([&] { return dialog->GetPlayer()->GetPlayPosition() >= 1.0f; }));
    const float played = dialog->GetPlayer()->GetPlayPosition();
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->GetBufferView()->GetCursorTime() == played; }, 5000))
        << "the clip starts at 0 s: the cursor is the player's position";

    ASSERT_TRUE(Find<QPushButton>("deleteButton")->isEnabled());
    Find<QPushButton>("deleteButton")->click();
    EXPECT_EQ(dialog->GetPlayer(), nullptr);
    EXPECT_EQ(dialog->GetData().GetClipCount(), 1);
    EXPECT_TRUE(ShowsIdle());
}

TEST_F(EditorPlayback, TheBufferStopsAtTheEndOfItsLoopsAndStartsAgainFromTheClipStart) {
    dialog->GetData().SetSelectedClip(1);
    dialog->GetData().SetClipLoopCount(1, 2);
    Find<QToolButton>("playStopWave")->click();
    ASSERT_NE(dialog->GetPlayer(), nullptr);
    EXPECT_TRUE(PlayUntil([&] { return dialog->GetPlayer() == nullptr; }));
    EXPECT_FLOAT_EQ(dialog->GetBufferView()->GetCursorTime(), 2.0f) << "the end of two loops of 1 s";
    EXPECT_TRUE(ShowsIdle());

    // Past the sound's end, less than six samples left: from the clip's start again.
    Find<QToolButton>("playStopWave")->click();
    ASSERT_NE(dialog->GetPlayer(), nullptr);
    EXPECT_FLOAT_EQ(dialog->GetPlayer()->GetPlayPosition(), 0.0f);
    Find<QToolButton>("playStopWave")->click();
    EXPECT_TRUE(ShowsIdle());
}

}  // namespace sound_level_editor_playback_test
