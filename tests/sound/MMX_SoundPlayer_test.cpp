// The sound players on the silent output, paced by a clock the tests step by hand while the
// players' workers run on their own threads: when sounds end, what the registry does, loop and
// frame scrubbing, and the engine's failures.
#include "sound/MMX_CreateSoundDataIterator.h"
#include "sound/MMX_SoundBufferDataIterator.h"
#include "sound/MMX_SoundDevice.h"
#include "sound/MMX_SoundEngine.h"
#include "sound/MMX_SoundPlayer.h"
#include "sound/MMX_SoundPlayerRegistry.h"

#include "tests/sound/SceneSoundFixtures.h"
#include "tests/support/MessageRecorder.h"

#include "sound/MMX_SoundPlayers.h"
#include "platform/UT_MessageHandlerScope.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

namespace sound_player_test {

using namespace scene_sound_fixtures;

// One half is 8192 frames of 4 bytes. 32768 / 88200 s is 371519.3 microseconds, so the value is
// rounded up: a step of 371519 would stop just short of the end of the half.
constexpr std::int64_t kHalfMicroseconds = 371520;  // 32768 bytes at 88200 bytes a second, and a little

// Polls in real time, because the workers do not run on the stepped clock. The limit turns a
// worker that never finishes into a failed check instead of a hang, and the condition is tested
// before the limit, so one that already holds succeeds even with a limit of 0.
bool WaitFor(const std::function<bool()>& condition, int milliseconds = 5000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Long enough for a worker to look at the cursor (it does every 62 ms).
void LetWorkersLook() { std::this_thread::sleep_for(std::chrono::milliseconds(200)); }

// Gives each test its own clock and makes the engine open silent devices that follow it, so sound
// time moves only when the test calls Advance. The engine is shared by the process, so the
// destructor has to put back whatever the constructor or a test changed.
class SoundPlayers : public ::testing::Test {
protected:
    SoundPlayers() {
        MMX_InstallSoundDecoding();
        MMX_SoundEngine::EnableSound();
        // The opener holds its own shared pointer to the clock, so the clock lives as long as the
        // opener or a device that keeps it. The former opener is kept for the destructor.
        m_previous = MMX_SoundEngine::Instance().SetDeviceOpener([clock = clock](std::unique_ptr<MMX_SoundDevice>& device) {
            device = std::make_unique<MMX_NullSoundDevice>(clock);
            return MMX_SoundEngine::kOk;
        });
    }
    ~SoundPlayers() override {
        // Players are stopped first, while the decoding and the clock they may be using are still
        // there.
        MMX_StopAllSoundBuffers();
        (void)MMX_SoundEngine::Instance().SetDeviceOpener(std::move(m_previous));
        // A test may end with sound switched off after a failed output, which would silence the
        // tests that follow.
        MMX_SoundEngine::EnableSound();
        MMX_UninstallSoundDecoding();
    }

    std::unique_ptr<MMX_SoundPlayer> PlayerOf(const Clip& clip) {
        return MMX_CreateSoundPlayer(std::make_unique<MMX_SoundBufferDataIterator>(*clip.buffer, -1));
    }

    std::shared_ptr<MMX_SteppedSoundClock> clock = std::make_shared<MMX_SteppedSoundClock>();

private:
    MMX_SoundEngine::DeviceOpener m_previous;
};

TEST_F(SoundPlayers, ASoundShorterThanAHalfPlaysOnceAndItsPlayerLeavesTheRegistry) {
    // 4000 frames are fewer than the 8192 of a half, so a single clock step takes the cursor past
    // the sound.
    const Clip clip = ConstantClip(4000, 0, 24, 100);
    MMX_PlaySoundBuffer(*clip.buffer, 0.0f);
    EXPECT_EQ(MMX_GetSoundPlayerCount(), 1U);
    EXPECT_TRUE(MMX_IsSoundBufferPlaying(clip.buffer.get()));
    LetWorkersLook();
    EXPECT_TRUE(MMX_IsSoundBufferPlaying(clip.buffer.get()));  // the clock has not moved
    clock->Advance(kHalfMicroseconds);
    // The worker notices the end on its next look at the cursor, some time after the step, so the
    // count is waited for and not read at once.
    EXPECT_TRUE(WaitFor([] { return MMX_GetSoundPlayerCount() == 0; }));
    EXPECT_FALSE(MMX_IsSoundBufferPlaying(clip.buffer.get()));
    MMX_ReapSoundPlayers();
}

TEST_F(SoundPlayers, ASoundOfWholeHalvesEndsOneHalfLater) {
    // 8192 frames of 4 bytes fill a half exactly. A half of silence follows it, so this sound
    // needs two clock steps where the 4000 frames above need one.
    const Clip clip = ConstantClip(8192, 0, 24, 100);
    MMX_PlaySoundBuffer(*clip.buffer, 0.0f);
    clock->Advance(kHalfMicroseconds);
    // Without this pause the next check would pass merely because no worker had looked yet.
    LetWorkersLook();
    EXPECT_EQ(MMX_GetSoundPlayerCount(), 1U);  // the silent half still plays
    clock->Advance(kHalfMicroseconds);
    EXPECT_TRUE(WaitFor([] { return MMX_GetSoundPlayerCount() == 0; }));
}

TEST_F(SoundPlayers, PlayWhilePlayingOrScrubbingDoesNothing) {
    const Clip clip = ConstantClip(44100, 0, 48, 100);
    std::unique_ptr<MMX_SoundPlayer> player = PlayerOf(clip);
    player->Play();
    clock->Advance(100000);
    // 0.1 s at 22050 frames a second is 2205 frames.
    EXPECT_EQ(player->GetPlayedSamples(), 2205U);
    player->Play();
    EXPECT_EQ(player->GetPlayedSamples(), 2205U);  // not started again
    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
    // A position of -1 means that nothing is playing; 0 would be the start of the sound.
    EXPECT_FLOAT_EQ(player->GetPlayPosition(), -1.0f);

    // The clock stands still from here on. Had Play started the 2 s sound during the scrub, it
    // could not reach its end and the wait below would run out.
    player->BeginFrameScrub();
    player->Play();
    player->EndFrameScrub();
    EXPECT_TRUE(WaitFor([&player] { return !player->IsPlaying(); }));  // only the scrub was running
}

TEST_F(SoundPlayers, PlayingABufferThatPlaysNeitherRestartsNorSeeksIt) {
    const Clip clip = ConstantClip(44100, 0, 48, 100);
    EXPECT_FLOAT_EQ(MMX_GetSoundBufferPlayPosition(clip.buffer.get()), -1.0f);
    MMX_PlaySoundBuffer(*clip.buffer, 0.5f);
    clock->Advance(100000);
    // Started at 0.5 s and advanced by 0.1 s. A restart by the second call would show as 0.0
    // below.
    EXPECT_NEAR(MMX_GetSoundBufferPlayPosition(clip.buffer.get()), 0.6f, 1e-4);
    MMX_PlaySoundBuffer(*clip.buffer, 0.0f);
    EXPECT_NEAR(MMX_GetSoundBufferPlayPosition(clip.buffer.get()), 0.6f, 1e-4);
    EXPECT_EQ(MMX_GetSoundPlayerCount(), 1U);
    MMX_StopSoundBuffer(clip.buffer.get());
    EXPECT_FLOAT_EQ(MMX_GetSoundBufferPlayPosition(clip.buffer.get()), -1.0f);
}

TEST_F(SoundPlayers, TheCommandsStopAllCallStopsEveryPlayer) {
    const Clip first = ConstantClip(44100, 0, 48, 100);
    const Clip second = ConstantClip(44100, 0, 48, 200);
    // MMX_StopAllSoundPlayers reaches the registry through this handler. The handler is global, so
    // the former one is kept and put back at the end.
    const MMX_StopAllSoundPlayersHandler before = MMX_SetStopAllSoundPlayersHandler(MMX_StopAllSoundBuffers);
    MMX_PlaySoundBuffer(*first.buffer, 0.0f);
    MMX_PlaySoundBufferRange(*second.buffer, 12, 24, 0.0f);
    EXPECT_EQ(MMX_GetSoundPlayerCount(), 2U);
    MMX_StopAllSoundPlayers();
    // Checked without waiting: the registry must be empty by the time the call returns.
    EXPECT_EQ(MMX_GetSoundPlayerCount(), 0U);
    EXPECT_FALSE(MMX_IsSoundBufferPlaying(first.buffer.get()));
    (void)MMX_SetStopAllSoundPlayersHandler(before);
}

TEST_F(SoundPlayers, ALoopScrubIsCutToThreeSecondsAndItsPositionToTheSound) {
    const Clip clip = ConstantClip(220500, 0, 240, 100);  // 10 s
    std::unique_ptr<MMX_SoundPlayer> player = PlayerOf(clip);
    struct Case {
        float position;
        float length;
        std::uint32_t loopPosition;
        std::uint32_t loopLength;
    };
    // At 22050 frames a second, the 10 s asked for become 3 s, or 66150 frames. Position -2 is
    // raised to 0, and position 20 is lowered to the sound's end at 220500 frames, where the loop
    // keeps its full length of 1 s.
    for (const Case& c : {Case{1.0f, 10.0f, 22050, 66150}, Case{-2.0f, 1.0f, 0, 22050}, Case{20.0f, 1.0f, 220500, 22050}}) {
        player->StartLoopScrub(c.position, c.length);
        EXPECT_TRUE(player->IsLoopScrubbing());
        EXPECT_EQ(player->GetLoopPosition(), c.loopPosition) << c.position;
        EXPECT_EQ(player->GetLoopLength(), c.loopLength) << c.position;
        // The clock has not moved, so the play position is still the start of the loop.
        EXPECT_NEAR(player->GetPlayPosition(), static_cast<float>(c.loopPosition) / 22050.0f, 1e-4);
        player->StopLoopScrub();
        EXPECT_FALSE(player->IsLoopScrubbing());
    }
}

TEST_F(SoundPlayers, ALoopPassFadesInAndOutOverFourHundredFrames) {
    const Clip clip = ConstantClip(22050, 0, 24, 10000);
    MMX_SoundBufferDataIterator source(*clip.buffer, -1);
    (void)source.SetFormat(kRate, 16, 2);
    MMX_ScrubSegment segment(source, 0, 1000);
    std::vector<std::int16_t> frames(2 * 1000);
    // Asking for 1500 frames of a 1000 frame segment returns the 1000 there are, which is also all
    // that the buffer holds.
    EXPECT_EQ(segment.Read(reinterpret_cast<std::uint8_t*>(frames.data()), 1500), 1000U);
    const std::vector<std::int16_t> left = LeftChannel(frames, 1000);
    // The gain rises by 1/400, or 0.0025, a frame and is full from frame 400. It falls by the same
    // step after frame 600, which is 1000 - 400, so the last frame still has 0.0025 of the level
    // and not zero.
    EXPECT_EQ(left[0], 0);
    EXPECT_NEAR(left[100], 2500, 1);  // 100 x 0.0025
    EXPECT_NEAR(left[399], 9975, 1);
    EXPECT_EQ(left[400], 10000);
    EXPECT_EQ(left[600], 10000);
    EXPECT_NEAR(left[700], 7500, 1);  // 1 - 100 x 0.0025
    EXPECT_NEAR(left[999], 25, 1);    // 1 - 399 x 0.0025
    // A segment read to its end gives 0 frames; it does not start over by itself.
    EXPECT_EQ(segment.Read(reinterpret_cast<std::uint8_t*>(frames.data()), 10), 0U);
}

TEST_F(SoundPlayers, AMovedLoopPlaysAtLeastFourThousandFourHundredTenFramesBeforeFading) {
    const Clip clip = ConstantClip(88200, 0, 96, 10000);
    MMX_SoundBufferDataIterator source(*clip.buffer, -1);
    (void)source.SetFormat(kRate, 16, 2);
    std::vector<std::uint8_t> scratch(4 * 22050);
    // The segment is 3 s long, so both ends checked below come from BeginEnding and not from the
    // segment's own length.
    MMX_ScrubSegment early(source, 0, 66150);
    EXPECT_EQ(early.Read(scratch.data(), 2205), 2205U);  // 0.1 s
    early.BeginEnding();
    // After 2205 frames the end moves to 6615, which leaves 4410 frames to play. In the late case
    // below it moves from 66150 to 11425, which leaves just the 400 frames of the fade.
    EXPECT_EQ(early.GetEnd(), 2205U + 4410U);

    MMX_ScrubSegment late(source, 0, 66150);
    EXPECT_EQ(late.Read(scratch.data(), 11025), 11025U);  // 0.5 s
    late.BeginEnding();
    EXPECT_EQ(late.GetEnd(), 11025U + 400U);
    late.BeginEnding();
    EXPECT_EQ(late.GetEnd(), 11025U + 400U);  // once only
}

// A ramp source that counts its seeks.
class CountingSource final : public MMX_SoundDataIteratorInterface {
public:
    std::int32_t SetFormat(std::uint32_t rate, std::int32_t bits, std::uint32_t channels) override {
        m_rate = rate;
        m_bits = bits;
        m_channels = channels;
        // Goes back to the start without counting a seek, so that seeks holds explicit calls of
        // Seek only.
        position = 0;
        return 0;
    }
    void Seek(std::uint32_t frame) override {
        position = frame;
        ++seeks;
    }
    // Writes two 16-bit samples a frame whatever format was set, so it suits only a player that
    // asks for 16-bit stereo. It fills every request in full and never reports an end, even past
    // GetLength. The remainder by 30000 keeps the ramp within the range of a 16-bit sample.
    bool Read(void* buffer, std::uint32_t& count) override {
        auto* out = static_cast<std::int16_t*>(buffer);
        for (std::uint32_t i = 0; i < count; ++i) out[2 * i] = out[2 * i + 1] = static_cast<std::int16_t>((position + i) % 30000);
        position += count;
        return true;
    }
    std::uint32_t GetLength() override { return 220500; }

    std::uint32_t position = 0;
    int seeks = 0;
};

TEST_F(SoundPlayers, FrameScrubReadsOnForConsecutiveFramesAndSeeksOnAJump) {
    auto counting = std::make_unique<CountingSource>();
    // The player takes ownership of the source, so this pointer is good only while the player
    // lives.
    CountingSource* source = counting.get();
    std::unique_ptr<MMX_SoundPlayer> player = MMX_CreateSoundPlayer(std::move(counting));
    player->BeginFrameScrub();
    // Creating the player and beginning the scrub may seek too, so later counts are taken relative
    // to this one.
    const int before = source->seeks;
    player->ScrubToFrame(4, 24.0f);
    EXPECT_EQ(source->seeks, before + 1);  // the first frame seeks
    // Frame 4 at 24 frames a second starts at 4 x 22050 / 24 = 3675. One picture lasts 918.75
    // sample frames, of which the whole 918 are read.
    EXPECT_EQ(source->position, 3675U + 918U);
    player->ScrubToFrame(5, 24.0f);
    EXPECT_EQ(source->seeks, before + 1);
    // Frame 5 follows frame 4, so reading goes on from 4593 to 5511 without a seek. Frame 9 does
    // not follow frame 5, so the next call has to seek.
    EXPECT_EQ(source->position, 3675U + 2 * 918U);
    player->ScrubToFrame(9, 24.0f);
    EXPECT_EQ(source->seeks, before + 2);
    player->EndFrameScrub();
    EXPECT_TRUE(WaitFor([&player] { return !player->IsPlaying(); }));
}

// Answers the busy output's message with Retry once, then lets the output open.
class RetryOnce : public UT_MessageHandler {
public:
    int ShowMessage(UT_MessageKind kind, const UT_String&, const UT_String&, const UT_String& first, const UT_String& second,
                    const UT_String&) override {
        kinds.push_back(kind);
        buttons.push_back(first + u"/" + second);
        // The engine takes 1 as the first button, Retry.
        return 1;
    }
    std::vector<UT_MessageKind> kinds;
    std::vector<UT_String> buttons;
};

TEST_F(SoundPlayers, ABusyOutputAsksToRetryAnyOtherFailureIsReportedOnceAndSoundStaysOff) {
    const Clip clip = ConstantClip(4000, 0, 24, 100);
    // Counts the calls of the opener below, which refers to this variable and therefore must not
    // be called once the test has returned.
    int attempts = 0;
    (void)MMX_SoundEngine::Instance().SetDeviceOpener([&attempts, clock = clock](std::unique_ptr<MMX_SoundDevice>& device) {
        if (++attempts == 1) return MMX_SoundEngine::kErrorAllocated;
        device = std::make_unique<MMX_NullSoundDevice>(clock);
        return MMX_SoundEngine::kOk;
    });
    {
        RetryOnce answers;
        const UT_MessageHandlerScope scope(&answers);
        // The player is a temporary that is gone after this line. The next block relies on the
        // output being opened anew.
        EXPECT_NE(PlayerOf(clip), nullptr);
        EXPECT_EQ(attempts, 2);
        ASSERT_EQ(answers.kinds.size(), 1U);
        EXPECT_EQ(answers.kinds[0], UT_MessageKind::Warning);
        EXPECT_EQ(answers.buttons[0], u"Retry/Abort");
    }
    {
        MessageRecorder abort(0);
        const UT_MessageHandlerScope scope(&abort);
        // Starting again from 0 makes the next opening fail as busy once more.
        attempts = 0;
        try {
            (void)PlayerOf(clip);
            ADD_FAILURE() << "made a player";
        } catch (std::int32_t code) {
            EXPECT_EQ(code, MMX_SoundEngine::kAborted);
        }
        // Giving up on a busy output leaves sound on, so a later player may try again. The failure
        // below switches sound off instead.
        EXPECT_TRUE(MMX_SoundEngine::IsSoundEnabled());
    }
    (void)MMX_SoundEngine::Instance().SetDeviceOpener(
        [](std::unique_ptr<MMX_SoundDevice>&) { return MMX_SoundEngine::kErrorNoDriver; });
    MessageRecorder messages;
    const UT_MessageHandlerScope scope(&messages);
    // The first round reports the failure and turns sound off. The second is refused with the same
    // code but must add no message.
    for (int i = 0; i < 2; ++i) {
        try {
            (void)PlayerOf(clip);
            ADD_FAILURE() << "made a player";
        } catch (std::int32_t code) {
            EXPECT_EQ(code, MMX_SoundEngine::kFailed);
        }
    }
    ASSERT_EQ(messages.kinds.size(), 1U);
    EXPECT_EQ(messages.kinds[0], UT_MessageKind::Critical);
    EXPECT_FALSE(MMX_SoundEngine::IsSoundEnabled());
    MMX_PlaySoundBuffer(*clip.buffer, 0.0f);  // the registry swallows the refusal
    EXPECT_EQ(MMX_GetSoundPlayerCount(), 0U);
    EXPECT_EQ(messages.kinds.size(), 1U);
}

}  // namespace sound_player_test
