// The sound service's players over the silent output.
#include "sound/dialogs/MMX_AudioSoundService.h"
#include "sound/MMX_CreateSoundDataIterator.h"
#include "sound/MMX_SoundPlayerRegistry.h"

#include "tests/sound/SoundFileFixtures.h"

#include "sound/MMX_SoundPlayers.h"
#include "scene/MMX_SoundBuffer.h"

#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressDialog>

#include <gtest/gtest.h>

namespace {

// Two seconds of a 22050 Hz mono sound in a clip at 24 frames a second from frame 0.
class SoundServiceTest : public ::testing::Test {
protected:
    // 44100 samples at 22050 Hz last 2 s, and 2 s at 24 frames a second are 48 frames, so the
    // clip's times and frames cover the same stretch.
    SoundServiceTest() {
        MMX_InstallSoundDecoding();
        (void)sound->SetBytes(MakeWaveFile(44100, 22050, 1, 16, 7), u"two.wav");
        MMX_SoundBufferSettings settings;
        settings.startTime = 0.0f;
        settings.stopTime = 2.0f;
        settings.startFrame = 0;
        settings.stopFrame = 48;
        EXPECT_TRUE(buffer.Assign(settings));
    }

    ~SoundServiceTest() override { MMX_UninstallSoundDecoding(); }

    bool WaitForEnd() {
        // Qt handles events while it waits, so players can finish meanwhile. The answer is false
        // if one is left after 10 s.
        return QTest::qWaitFor([this] { return service.GetPlayerCount() == 0; }, 10000);
    }

    UT_SharePtr<MMX_SoundData> sound{new MMX_SoundData()};
    MMX_SoundBuffer buffer{sound.Get()};
    // Declared last and so destroyed first, while the clip and its sound still exist.
    MMX_AudioSoundService service{MMX_AudioSoundService::Output::Null};
};

TEST_F(SoundServiceTest, APlayerHearsFromTheStartTimeUpToTheEndOfItsLastFrameThenGoes) {
    struct Case {
        std::int32_t lastFrame;
        double start;
    };
    // The first case runs from 2/24 s to the end of frame 7 at 8/24 s. The second gives no last
    // frame, so the clip's own end at 48/24 s leaves one frame to hear.
    for (const Case& c : {Case{7, 2.0 / 24}, Case{-1, 47.0 / 24}}) {
        service.PlaySound(buffer, c.lastFrame, 24, c.start);
        EXPECT_TRUE(service.IsSoundPlaying(&buffer));
        EXPECT_GE(MMX_GetSoundBufferPlayPosition(&buffer), static_cast<float>(c.start) - 1e-3f) << c.lastFrame;
        ASSERT_TRUE(WaitForEnd()) << c.lastFrame;
        EXPECT_FALSE(service.IsSoundPlaying(&buffer));
        // Once its player has gone, a clip has the position -1.
        EXPECT_FLOAT_EQ(MMX_GetSoundBufferPlayPosition(&buffer), -1.0f);
    }
}

TEST_F(SoundServiceTest, StoppingEndsTheClipsPlayersAndTheInstalledHandlerStopsThemAll) {
    // Both clips use the same sound data, so stopping one of them shows that players are matched
    // by clip and not by data.
    MMX_SoundBuffer other(sound.Get());
    MMX_SoundBufferSettings settings;
    settings.stopTime = 2.0f;
    settings.stopFrame = 48;
    ASSERT_TRUE(other.Assign(settings));
    service.Install();
    EXPECT_EQ(MMX_GetSoundService(), &service);
    service.PlaySound(buffer, -1, 24, 0.0);
    service.PlaySound(other, -1, 24, 0.0);
    EXPECT_EQ(service.GetPlayerCount(), 2U);
    service.StopSound(&buffer);
    EXPECT_FALSE(service.IsSoundPlaying(&buffer));
    EXPECT_TRUE(service.IsSoundPlaying(&other));
    MMX_StopAllSoundPlayers();
    EXPECT_EQ(service.GetPlayerCount(), 0U);
    // A start past the clip's end plays nothing.
    service.PlaySound(buffer, -1, 24, 5.0);
    // The start at 5 s lies behind the clip's 2 s.
    EXPECT_EQ(service.GetPlayerCount(), 0U);
}

TEST_F(SoundServiceTest, ASoundThatCannotBeDecodedPlaysNothing) {
    UT_SharePtr<MMX_SoundData> broken(new MMX_SoundData());
    const std::vector<std::uint8_t> junk(200, 0x5a);
    (void)broken->SetBytes(junk, u"broken.wav");
    MMX_SoundBuffer clip(broken.Get());
    service.PlaySound(clip, -1, 24, 0.0);
    // Polling accepts both a player that never starts and one that goes when decoding fails.
    EXPECT_TRUE(QTest::qWaitFor([this] { return service.GetPlayerCount() == 0; }, 5000));
    EXPECT_FALSE(service.IsSoundPlaying(&clip));
}

}  // namespace
