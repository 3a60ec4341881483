/*
 * Plays frames through an interactive playback control by calling its handlers directly. OnTimeOut
 * stands for the timer's tick and shows a frame; OnIdle computes the one to show next, so the
 * tests call them in that order. Results are read from the global cell iterator, which holds the
 * current frame, and from an observer that collects the notification codes. The iterator, the
 * configuration and the settings store are shared by the process, so the fixture sets them up
 * before a test and resets the configuration and store after it.
 */
#include "render/views/CInteractivePlaybackControl.h"

#include "commands/SPO_SettingsMgr.h"
#include "platform/GUT_CmdUI.h"
#include "platform/PR_Preferences.h"
#include "platform/UT_Registry.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/CAnimationSetObj.h"
#include "tests/support/TestConfig.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Play enabled (flag 53); on request a fixed content end (flag 46, number 2).
class PlaybackConfig : public TestProductConfig {
public:
    // The default of -1 means no content end: FillTables then leaves flag 46 and number 2 alone. 0
    // is a valid end.
    explicit PlaybackConfig(std::int32_t contentEnd = -1) : m_contentEnd(contentEnd) {}

protected:
    bool FillTables() override {
        SetFlag(53, true);
        if (m_contentEnd >= 0) {
            SetFlag(46, true);
            SetInt(2, m_contentEnd);
        }
        return true;
    }

private:
    std::int32_t m_contentEnd;
};

// Time stands still until the test changes the variable behind the pointer. That variable must
// outlive the clock, so a test declares it before the control that owns the clock.
class FakeClock : public CPlaybackClock {
public:
    explicit FakeClock(std::int64_t* now) : m_now(now) {}
    void Restart() override { m_start = *m_now; }
    std::int64_t ElapsedMs() const override { return *m_now - m_start; }

private:
    std::int64_t* m_now;
    std::int64_t m_start = 0;
};

// The frame timer starts (id 1) or fails (0) without a system timer behind it.
class TestPlayback : public CInteractivePlaybackControl {
public:
    using CInteractivePlaybackControl::CInteractivePlaybackControl;
    bool timerFails = false;
    // Holds the period of each requested start, failed ones included, because it is noted before
    // the result is chosen.
    std::vector<int> periods;

protected:
    std::uint32_t StartFrameTimer(int periodMs) override {
        periods.push_back(periodMs);
        return timerFails ? 0 : 1;
    }
};

// Keeps the codes in order of arrival. In these tests 3 comes with a frame shown in playback, 1
// and 4 with a step, and 1 and 5 with a stop.
class CodeRecorder : public AS_CellIteratorObserverInterface {
public:
    void Update(const AS_CellIteratorObserverData& data) override { codes.push_back(data.code); }
    std::vector<std::int32_t> codes;
};

struct PlaybackFixture : ::testing::Test {
    // The members, settings among them, exist before this body runs. Controls are created in the
    // tests, after it, and so read their preferences from the temporary folder.
    PlaybackFixture() {
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, folder.Path() / "settings");
        UT_Config::SetInstance(new PlaybackConfig());
        settings.SetCustomPlaybackRange(0, 5);  // no scene: no content end either
        cell().SetCurrentFrame(0);
        cell().AddObserver(&recorder);
    }
    ~PlaybackFixture() override {
        // The iterator outlives the fixture; without this it would keep a pointer to a destroyed
        // recorder.
        cell().RemoveObserver(&recorder);
        UT_Config::SetInstance(nullptr);
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, {});
    }
    static AS_CellIteratorObservable& cell() { return AS_CellIteratorObservable::GetGlobal(); }
    // One frame: the tick shows it, the idle step computes the next.
    static void Frame(CInteractivePlaybackControl& control) {
        // After a call the current frame is the one this tick showed, not the one the idle step
        // has just worked out.
        control.OnTimeOut();
        control.OnIdle();
    }

    TestFolder folder;
    // Declared before the settings manager, which is given its address.
    CAnimationSetObj project;
    SPO_SettingsMgr settings{&project};
    CodeRecorder recorder;
};

TEST_F(PlaybackFixture, ARangeWithoutLengthCannotBePlayedSteppedOrLooped) {
    TestPlayback control(nullptr, &settings);
    GUT_CmdUI ui;
    control.OnUpdatePlay(&ui);
    EXPECT_TRUE(ui.enabled);
    // Both ends belong to the range, yet equal ends count as no length, so a single frame cannot
    // be played.
    settings.SetCustomPlaybackRange(3, 3);
    for (auto enabler : {&CInteractivePlaybackControl::OnUpdatePlay, &CInteractivePlaybackControl::OnUpdateNextFrame,
                         &CInteractivePlaybackControl::OnUpdatePrevFrame, &CInteractivePlaybackControl::OnUpdateGoToStart,
                         &CInteractivePlaybackControl::OnUpdateGoToEnd,
                         &CInteractivePlaybackControl::OnUpdateAutoLoopingPlay}) {
        GUT_CmdUI record;
        // Set beforehand so that false can only come from the enabler.
        record.enabled = true;
        (control.*enabler)(&record);
        EXPECT_FALSE(record.enabled);
    }
}

TEST_F(PlaybackFixture, StepsStayInsideTheRangeAndTellOneThenFour) {
    TestPlayback control(nullptr, &settings);
    cell().SetCurrentFrame(5);
    // At the last frame a step neither moves nor wraps round, but observers are told all the same.
    control.OnNextFrame();
    EXPECT_EQ(cell().GetCurrentFrame(), 5);
    EXPECT_EQ(recorder.codes, (std::vector<std::int32_t>{1, 4}));
    control.OnGoToStart();
    control.OnPrevFrame();
    EXPECT_EQ(cell().GetCurrentFrame(), 0);
    control.OnGoToEnd();
    EXPECT_EQ(cell().GetCurrentFrame(), 5);
}

TEST_F(PlaybackFixture, WithoutLoopPlaybackStopsAfterTheLastFrameWithLoopItStartsOver) {
    TestPlayback control(nullptr, &settings);
    settings.SetCustomPlaybackRange(0, 2);
    control.OnLoop();  // off
    ASSERT_FALSE(control.IsLooping());
    control.OnPlayStop();
    ASSERT_TRUE(control.IsPlaying());
    std::vector<std::int32_t> shown;
    // The limit of 5 keeps a playback that fails to stop from hanging the test. Here the idle step
    // after frame 2 finds no next frame and stops, so three passes run.
    for (int i = 0; i < 5 && control.IsPlaying(); ++i) {
        control.OnTimeOut();
        shown.push_back(cell().GetCurrentFrame());
        control.OnIdle();
    }
    EXPECT_EQ(shown, (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_FALSE(control.IsPlaying());
    // 3 per frame shown, then 1 and 5 for the stop.
    EXPECT_EQ(recorder.codes, (std::vector<std::int32_t>{3, 3, 3, 1, 5}));

    control.OnLoop();  // on again
    // Playback that ended at the last frame starts again from frame 0.
    control.OnPlayStop();
    shown.clear();
    for (int i = 0; i < 5; ++i) {
        control.OnTimeOut();
        shown.push_back(cell().GetCurrentFrame());
        control.OnIdle();
    }
    EXPECT_EQ(shown, (std::vector<std::int32_t>{0, 1, 2, 0, 1}));
    EXPECT_TRUE(control.IsPlaying());
    // Cleared so that what follows shows the codes of the stop alone.
    recorder.codes.clear();
    control.OnPlayStop();
    EXPECT_EQ(recorder.codes, (std::vector<std::int32_t>{1, 5}));
}

// Frames played in place of the range: from their first, once through or looping, the range
// back after the stop; a new rate keeps them; a range without length plays nothing.
TEST_F(PlaybackFixture, PlayedFramesStandInForTheRangeUntilPlaybackStops) {
    TestPlayback control(nullptr, &settings);
    // Ends early when playback stops, so asking for 6 ticks over the frames 7 to 9 returns three
    // numbers if they play once.
    const auto play = [&](int ticks) {
        std::vector<std::int32_t> shown;
        for (int i = 0; i < ticks && control.IsPlaying(); ++i) {
            control.OnTimeOut();
            shown.push_back(cell().GetCurrentFrame());
            control.OnIdle();
        }
        return shown;
    };
    cell().SetCurrentFrame(1);
    // Playback starts at 7 although the current frame, 1, lies outside the played frames. The
    // third argument asks for one pass even though looping is on.
    ASSERT_TRUE(control.PlayFrames(7, 9, true));
    EXPECT_EQ(control.GetRangeStart(), 7);
    EXPECT_EQ(play(6), (std::vector<std::int32_t>{7, 8, 9}));
    EXPECT_FALSE(control.IsPlaying()) << "once through, whatever the loop switch";
    EXPECT_EQ(control.GetRangeStart(), 0);
    EXPECT_EQ(control.GetRangeEnd(), 5);

    ASSERT_TRUE(control.IsLooping());
    ASSERT_TRUE(control.PlayFrames(7, 9, false));
    // Changing the rate and restarting must not bring the settings' range back: five ticks then
    // show 7, 8, 9, 7, 8.
    control.On12FPS();
    control.Restart();
    EXPECT_EQ(control.GetPlayedFrames(), (CInteractivePlaybackControl::PlayedFrames{7, 9, false}));
    EXPECT_EQ(play(5), (std::vector<std::int32_t>{7, 8, 9, 7, 8}));
    // Another play while playing starts from its own first frame.
    ASSERT_TRUE(control.PlayFrames(2, 4, false));
    EXPECT_EQ(play(1), (std::vector<std::int32_t>{2}));
    control.OnStop();
    EXPECT_FALSE(control.GetPlayedFrames().has_value());

    // Frames without length and a negative start are both refused, leaving playback stopped and
    // the range untouched.
    EXPECT_FALSE(control.PlayFrames(3, 3, false));
    EXPECT_FALSE(control.PlayFrames(-1, 3, false));
    EXPECT_FALSE(control.IsPlaying());
    EXPECT_EQ(control.GetRangeEnd(), 5);
}

TEST_F(PlaybackFixture, BeyondTheContentEndTheLastContentFrameStaysOnScreen) {
    // Replaces the fixture's configuration before the control is built.
    UT_Config::SetInstance(new PlaybackConfig(10));
    settings.SetCustomPlaybackRange(0, 20);
    cell().SetCurrentFrame(8);
    TestPlayback control(nullptr, &settings);
    control.OnPlayStop();
    EXPECT_EQ(control.GetContentEnd(), 10);
    std::vector<std::int32_t> shown;
    // Thirteen ticks take the playback frame from 8 to 20 while the frame on screen holds at 10.
    // The last idle step passes the range end and, with looping on, returns to 0.
    for (int i = 0; i < 13; ++i) {
        control.OnTimeOut();
        shown.push_back(cell().GetCurrentFrame());
        control.OnIdle();
    }
    EXPECT_EQ(shown, (std::vector<std::int32_t>{8, 9, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10}));
    EXPECT_EQ(control.GetPlaybackFrame(), 0);  // past the range end: from its start again
    EXPECT_TRUE(control.IsPlaying());
}

TEST_F(PlaybackFixture, RatesGiveTheirPeriods) {
    struct Case {
        void (CInteractivePlaybackControl::*command)();
        int rate;
        int period;
    };
    // Periods are whole milliseconds, cut rather than rounded: 1000 / 6 = 166.67 gives 166 and
    // 1000 / 24 = 41.67 gives 41.
    const Case cases[] = {{&CInteractivePlaybackControl::On1FPS, 1, 1000},
                          {&CInteractivePlaybackControl::On2FPS, 2, 500},
                          {&CInteractivePlaybackControl::On6FPS, 6, 166},
                          {&CInteractivePlaybackControl::On12FPS, 12, 83},
                          {&CInteractivePlaybackControl::On24FPS, 24, 41},
                          {&CInteractivePlaybackControl::On30FPS, 30, 33}};
    for (const Case& c : cases) {
        // A real frame timer: choosing the rate while playing retimes it at once.
        CInteractivePlaybackControl control(nullptr, &settings);
        (control.*c.command)();
        EXPECT_FALSE(control.RateFollowsProject());
        GUT_CmdUI ui;
        control.OnUpdate24FPS(&ui);
        EXPECT_EQ(ui.check, c.rate == 24);
        // Starting from 1 frame a second gives a known period of 1000, so the value read after the
        // command shows that the running timer was changed.
        control.On1FPS();
        control.OnPlayStop();
        ASSERT_TRUE(control.IsPlaying());
        EXPECT_EQ(control.GetTimerPeriod(), 1000);
        (control.*c.command)();
        EXPECT_EQ(control.GetTimerPeriod(), c.period) << c.rate;
        control.OnPlayStop();
        // A period of 0 stands for no running timer.
        EXPECT_EQ(control.GetTimerPeriod(), 0);
    }
}

TEST_F(PlaybackFixture, AStoredRateOfZeroPlaysAtOneAndAFailingTimerLeavesPlaybackStopped) {
    // A rate of 0 has no period, since 1000 / 0 is undefined; the control takes it as 1, which
    // gives 1000 ms.
    ASSERT_TRUE(PR_Preferences::WriteInt(u"InteractivePlayback", u"frameRate", 0));
    ASSERT_TRUE(PR_Preferences::WriteInt(u"InteractivePlayback", u"useASFPS", 0));
    {
        TestPlayback control(nullptr, &settings);
        EXPECT_EQ(control.GetFrameRate(), 1);
        control.OnPlayStop();
        EXPECT_EQ(control.periods, (std::vector<int>{1000}));
        control.OnPlayStop();
        control.On12FPS();
    }
    // Read after the control is destroyed, so the check holds whether the rate is stored at the
    // change or at destruction.
    EXPECT_EQ(PR_Preferences::ReadInt(u"InteractivePlayback", u"frameRate", -1), 12);
    EXPECT_EQ(PR_Preferences::ReadInt(u"InteractivePlayback", u"useASFPS", -1), 0);

    TestPlayback failing(nullptr, &settings);
    failing.timerFails = true;
    recorder.codes.clear();
    // A timer that cannot start must undo the play state completely, including the static flag
    // shared by the controls, and observers receive the codes of an ordinary stop.
    failing.OnPlayStop();
    EXPECT_FALSE(failing.IsPlaying());
    EXPECT_FALSE(CInteractivePlaybackControl::IsAnyPlaying());
    EXPECT_EQ(failing.GetPhase(), CInteractivePlaybackControl::kReady);
    EXPECT_EQ(recorder.codes, (std::vector<std::int32_t>{1, 5}));
}

TEST_F(PlaybackFixture, ACurrentCellChangeFromElsewhereStopsSilently) {
    TestPlayback control(nullptr, &settings);
    int stopped = 0;
    // The second hook is called when playback stops.
    control.SetHooks({nullptr, [&stopped] { ++stopped; }, nullptr, nullptr, nullptr});
    control.OnPlayStop();
    ASSERT_TRUE(CInteractivePlaybackControl::IsAnyPlaying());
    recorder.codes.clear();
    // Giving the recorder as first argument keeps this notice out of its own list, so an empty
    // list means the control announced nothing when it stopped.
    cell().NotifyObservers(&recorder, AS_CellIteratorObserverData{1, -1});  // the dope sheet moved it
    EXPECT_FALSE(control.IsPlaying());
    EXPECT_FALSE(CInteractivePlaybackControl::IsAnyPlaying());
    EXPECT_EQ(stopped, 1);
    EXPECT_TRUE(recorder.codes.empty());
}

TEST_F(PlaybackFixture, TicksBeforeTheIdleStepAreDropped) {
    TestPlayback control(nullptr, &settings);
    control.OnPlayStop();
    // A slow view: three ticks arrive for each idle step.
    std::vector<std::int32_t> shown;
    for (int frame = 0; frame < 3; ++frame) {
        // The first of the three ticks shows the frame; the other two find no newly computed one
        // and do nothing. Nine ticks thus lead to three notifications.
        for (int tick = 0; tick < 3; ++tick) control.OnTimeOut();
        shown.push_back(cell().GetCurrentFrame());
        control.OnIdle();
    }
    EXPECT_EQ(shown, (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(recorder.codes, (std::vector<std::int32_t>{3, 3, 3}));
}

TEST_F(PlaybackFixture, SkipFramesFollowsTheClock) {
    std::int64_t now = 0;
    settings.SetCustomPlaybackRange(0, 100);
    cell().SetCurrentFrame(4);
    TestPlayback control(nullptr, &settings);
    // The control takes ownership of the clock, while the time itself stays in the test's
    // variable.
    control.SetClock(std::make_unique<FakeClock>(&now));
    control.On12FPS();
    control.OnSkipFrame();
    control.OnPlayStop();
    control.OnTimeOut();
    now = 1500;  // 12 x 1.5 = 18 frames later
    control.OnIdle();
    EXPECT_EQ(control.GetPlaybackFrame(), 4 + 18);
    control.OnTimeOut();
    now = 1500 + 125;  // 12 x 1.625 = 19.5, rounded up
    control.OnIdle();
    // Worked out from the whole time since playback began at frame 4, so the result is 24.
    EXPECT_EQ(control.GetPlaybackFrame(), 4 + 20);
}

// While the scene's sound plays, each tick shows the frame the sound is heard at: frames the
// ticks missed are skipped, the picture holds until the sound reaches the frame it shows, and
// the range's last frame is shown before playback stops.
TEST_F(PlaybackFixture, WhileTheSoundPlaysEachTickShowsTheFrameTheSoundIsHeardAt) {
    settings.SetCustomPlaybackRange(0, 20);
    std::optional<double> heard;  // none until the sound starts with the first frame
    TestPlayback control(nullptr, &settings);
    control.SetHooks({nullptr, nullptr, nullptr, nullptr, [&heard] { return heard; }});
    control.OnLoop();
    ASSERT_FALSE(control.IsLooping());
    control.OnPlayStop();
    std::vector<std::int32_t> shown;
    // Frame 1 is computed while nothing is heard yet, and the picture then holds there at 0.2 and
    // 0.9 instead of going back to 0. At 4.7 it jumps to 4, skipping 2 and 3. At 21.0 the sound is
    // past the range, but frame 20 has not been shown yet and comes first.
    for (const std::optional<double> at : std::vector<std::optional<double>>{std::nullopt, 0.2, 0.9, 4.7, 4.9, 19.5, 21.0}) {
        heard = at;
        Frame(control);
        shown.push_back(cell().GetCurrentFrame());
    }
    EXPECT_EQ(shown, (std::vector<std::int32_t>{0, 1, 1, 4, 4, 19, 20}));
    // Seven ticks give five codes: a held picture is not announced again.
    EXPECT_EQ(recorder.codes, (std::vector<std::int32_t>{3, 3, 3, 3, 3}));
    EXPECT_TRUE(control.IsPlaying());
    // Frame 20 has now been shown, so with looping off this tick ends playback and leaves the
    // picture there.
    heard = 21.5;
    Frame(control);
    EXPECT_FALSE(control.IsPlaying());
    EXPECT_EQ(cell().GetCurrentFrame(), 20);
}

TEST_F(PlaybackFixture, WithTheSoundPastTheRangeLoopingStartsOverAndARateOfItsOwnCountsTicks) {
    settings.SetCustomPlaybackRange(0, 20);
    std::optional<double> heard = 18.5;
    TestPlayback control(nullptr, &settings);
    control.SetHooks({nullptr, nullptr, nullptr, nullptr, [&heard] { return heard; }});
    cell().SetCurrentFrame(18);
    control.OnPlayStop();
    Frame(control);
    EXPECT_EQ(cell().GetCurrentFrame(), 18);
    heard = 20.5;
    Frame(control);
    EXPECT_EQ(cell().GetCurrentFrame(), 20);
    // Frame 20 is already on screen, so with looping on the sound's position past the range sends
    // playback to frame 0.
    heard = 21.2;  // the sound moves back with the first frame shown
    Frame(control);
    EXPECT_EQ(cell().GetCurrentFrame(), 0);
    EXPECT_TRUE(control.IsPlaying());

    // At a rate of its own (30 frames a second) the sound, which plays the scene at the
    // project's rate, is not followed.
    control.On30FPS();
    heard = 10.0;
    // Following the sound would show frame 10; counting ticks arrives at 2.
    for (int tick = 0; tick < 3; ++tick) Frame(control);
    EXPECT_EQ(cell().GetCurrentFrame(), 2);
}

}  // namespace
