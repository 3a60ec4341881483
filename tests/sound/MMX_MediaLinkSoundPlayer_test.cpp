/*
 * Checks how the sound of a media-link cell is played: where it starts, when it stops and who
 * releases the player. The tested class builds its output player through a factory, and the tests
 * give it one that makes a silent recorder. A test then sets how many samples were played and
 * calls the time-out itself, so no real time passes. Counts of what happened live in the fixture's
 * log, because the recorder is deleted by the class under test and cannot be asked afterwards.
 */
#include "sound/MMX_MediaLinkSoundPlayer.h"

#include "tests/scene/SoundTestSupport.h"

#include "sound/MMX_SoundPlayer.h"

#include "scene/AS_MediaLinkLevelObj.h"
#include "scene/AS_MediaObj.h"
#include "scene/CDopeSheetObj.h"

#include "color/CM_PaletteList.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace media_link_player_test {

// What happened to the players a test made, kept beyond their deletion.
struct PlayerLog {
    std::int32_t made = 0;
    std::int32_t plays = 0;
    std::int32_t stops = 0;
    std::int32_t deleted = 0;
};

// A player without output: playing until told otherwise, its played frames set by the test.
class RecordingPlayer final : public MMX_SoundPlayer {
public:
    // The player takes over the source but only refers to the log, so the log has to outlive it.
    RecordingPlayer(std::unique_ptr<MMX_SoundDataIteratorInterface> source, PlayerLog& log)
        : MMX_SoundPlayer(std::move(source)), m_log(log) {
        ++m_log.made;
    }
    ~RecordingPlayer() override { ++m_log.deleted; }

    void CreateBuffer() override {}
    void Play() override {
        playing = true;
        ++m_log.plays;
    }
    void Stop() override {
        playing = false;
        ++m_log.stops;
    }
    bool IsPlaying() override { return playing; }
    // The play position builds on this number, so a test moves the sound forward by setting it.
    std::uint64_t GetPlayedSamples() override { return played; }
    void StartScrub() override {}
    void StopScrub() override {}
    std::int32_t WriteScrub(std::int32_t, const std::uint8_t*, std::uint32_t) override { return 0; }

    bool playing = false;
    std::uint64_t played = 0;

private:
    PlayerLog& m_log;
};

constexpr std::int32_t kFps = 12;
constexpr std::uint32_t kPlayerRate = 22050;
constexpr std::int32_t kSegmentStart = 10;
// One past the last frame: the segment covers the scene frames 10 to 15.
constexpr std::int32_t kSegmentStop = 16;  // media frames 0 to 5

// A scene whose media-link column shows six frames of an embedded scene at frames 10 to 15;
// the embedded scene holds the 2-s voice from its frame 0.
class MediaLinkSoundPlayerTest : public SoundTest {
protected:
    MediaLinkSoundPlayerTest() {
        // The scene gets a plain pointer to the palettes, so the fixture owns them.
        embeddedPalettes = std::make_unique<CM_PaletteList>();
        auto embedded = std::make_unique<CDopeSheetObj>();
        embedded->Init(1, u"Template", embeddedPalettes.get());
        auto voiceLevel = AS_SoundLevel::CreateWithNewContent(u"voice", 1);
        EXPECT_GT(voiceLevel->AddClip(voice, 0), 0);
        embedded->AddLevel(std::move(voiceLevel));
        media = UT_SharePtr<AS_MediaObj>(new AS_MediaObj());
        media->SetScene(std::move(embedded));

        scene.Init(1, u"Scene", nullptr);
        auto link = AS_MediaLinkLevelObj::CreateWithNewContent(u"M", 10);
        // Media frame i goes to scene frame 10 + i as a cell of its own; merging then makes one
        // segment of the six, which the stop times below rely on.
        for (std::int32_t i = 0; i < kSegmentStop - kSegmentStart; ++i) link->SetMediaCells(media.Get(), i, kSegmentStart + i, 1);
        link->MergeSegments();
        EXPECT_EQ(link->GetSegments().size(), 1u);
        scene.AddLevel(std::move(link));
        AS_CellIterator walk(&scene, scene.GetCompositionOrder());
        // The column number is found by walking the composition order and not assumed, so it
        // counts along with the iterator.
        for (column = 0; walk.GetCurrentMediaLinkLevel() == nullptr; ++column)
            if (!walk.NextColumn()) ADD_FAILURE() << "no media-link column";
    }

    // Cells first..last of the media-link column, the cell at frame current being current.
    [[nodiscard]] AS_CellIterator Cells(std::int32_t first, std::int32_t last, std::int32_t current) {
        AS_CellIterator cells;
        cells.ResetTo(&scene, scene.GetCompositionOrder(), AS_CellRef(first, 1, column), AS_CellRef(last, 1, column),
                      AS_CellRef(current, 1, column));
        return cells;
    }

    [[nodiscard]] MMX_MediaLinkSoundPlayer::PlayerFactory Factory() {
        return [this](std::unique_ptr<MMX_SoundDataIteratorInterface> source) -> std::unique_ptr<MMX_SoundPlayer> {
            // The reference is taken before the source is moved away. It stays good afterwards,
            // since the new player owns the same object.
            MMX_SoundDataIteratorInterface& input = *source;
            auto player = std::make_unique<RecordingPlayer>(std::move(source), log);
            (void)input.SetFormat(kPlayerRate, 16, 2);
            return player;
        };
    }

    static RecordingPlayer& Recording(MMX_MediaLinkSoundPlayer& player) {
        // The cast holds for players made by Factory() and needs one to exist, so check
        // GetPlayer() first.
        return static_cast<RecordingPlayer&>(*player.GetPlayer());
    }

    std::unique_ptr<CM_PaletteList> embeddedPalettes;
    UT_SharePtr<AS_MediaObj> media;
    CDopeSheetObj scene;
    std::int32_t column = 0;
    PlayerLog log;
};

TEST_F(MediaLinkSoundPlayerTest, ASingleCellPlaysFromItsFrameToTheSegmentsEnd) {
    MMX_MediaLinkSoundPlayer player(Cells(12, 12, 12), Factory());
    player.Play(kFps);
    ASSERT_NE(player.GetPlayer(), nullptr);
    EXPECT_EQ(player.GetTracks().size(), 1u);
    EXPECT_EQ(log.plays, 1);
    EXPECT_TRUE(player.IsTimerActive());
    // Scene frame 12 is media frame 12 - 10 = 2, and the segment ends after 6 media frames.
    EXPECT_FLOAT_EQ(player.GetPlayer()->GetPlayPosition(), 2.0f / kFps);
    EXPECT_FLOAT_EQ(player.GetStopTime(), 6.0f / kFps);
    // a second Play while playing does nothing
    player.Play(kFps);
    EXPECT_EQ(log.made, 1);
    EXPECT_EQ(log.plays, 1);
}

TEST_F(MediaLinkSoundPlayerTest, ASelectionStopsAtTheFirstTimeOutPastItsLastFrame) {
    MMX_MediaLinkSoundPlayer player(Cells(11, 13, 11), Factory());
    player.Play(kFps);
    ASSERT_NE(player.GetPlayer(), nullptr);
    // The last selected frame, 13, is media frame 3, and the start is media frame 1.
    EXPECT_FLOAT_EQ(player.GetStopTime(), 3.0f / kFps);
    RecordingPlayer& recording = Recording(player);
    // still inside the range: 1/12 s + 3000 frames of 22050 Hz
    recording.played = 3000;
    player.OnTimeout();
    ASSERT_NE(player.GetPlayer(), nullptr);
    // one poll (50 ms, 1103 frames) later the range is over
    recording.played = 3000 + 1103;
    player.OnTimeout();
    EXPECT_EQ(player.GetPlayer(), nullptr);
    EXPECT_FALSE(player.IsTimerActive());
    EXPECT_EQ(log.stops, 1);
    EXPECT_EQ(log.deleted, 1);
}

TEST_F(MediaLinkSoundPlayerTest, APlayerThatEndedEarlyIsReleasedAtTheNextTimeOut) {
    MMX_MediaLinkSoundPlayer player(Cells(12, 12, 12), Factory());
    player.Play(kFps);
    ASSERT_NE(player.GetPlayer(), nullptr);
    // The output stopped by itself, and the position -1 must not be taken for a time before the
    // stop.
    Recording(player).playing = false;  // position -1
    player.OnTimeout();
    EXPECT_EQ(player.GetPlayer(), nullptr);
    EXPECT_EQ(log.deleted, 1);
    // idle again: Stop only stops the timer, and a new Play starts a new player
    player.Stop();
    player.Play(kFps);
    // A second player was made, so the early end left nothing behind that blocks a new start.
    EXPECT_EQ(log.made, 2);
}

TEST_F(MediaLinkSoundPlayerTest, ASelectionFromBeforeTheSegmentStartsAtTheSegmentsStart) {
    MMX_MediaLinkSoundPlayer player(Cells(7, 13, 11), Factory());
    player.Play(kFps);
    ASSERT_NE(player.GetPlayer(), nullptr);
    // Frame 7 lies three frames before the segment, and the start is held at media frame 0 instead
    // of going negative. The stop still follows from frame 13.
    EXPECT_FLOAT_EQ(player.GetPlayer()->GetPlayPosition(), 0.0f);
    EXPECT_FLOAT_EQ(player.GetStopTime(), 3.0f / kFps);
}

TEST_F(MediaLinkSoundPlayerTest, NothingPlaysWithoutASegmentWithoutSoundOrWithoutAnOutput) {
    {
        MMX_MediaLinkSoundPlayer player(Cells(3, 3, 3), Factory());  // before the segment
        player.Play(kFps);
        EXPECT_EQ(player.GetPlayer(), nullptr);
        EXPECT_FALSE(player.IsTimerActive());
    }
    {
        MMX_MediaLinkSoundPlayer player(Cells(12, 12, 12), [](std::unique_ptr<MMX_SoundDataIteratorInterface>)
                                                               -> std::unique_ptr<MMX_SoundPlayer> {
            // A factory reports a missing output by throwing a number. Play has to catch it and
            // stay idle.
            throw std::int32_t{-1};
        });
        player.Play(kFps);
        EXPECT_EQ(player.GetPlayer(), nullptr);
        EXPECT_FALSE(player.IsTimerActive());
    }
    // The first case never reached the factory, and the second used one that does not count.
    EXPECT_EQ(log.made, 0);
    // an embedded scene without sound
    auto silent = std::make_unique<CDopeSheetObj>();
    silent->Init(1, u"Silent", embeddedPalettes.get());
    // The link shows the same media object, so replacing its scene takes the sound away without
    // touching the cells.
    media->SetScene(std::move(silent));
    MMX_MediaLinkSoundPlayer player(Cells(12, 12, 12), Factory());
    player.Play(kFps);
    EXPECT_EQ(player.GetPlayer(), nullptr);
    EXPECT_TRUE(player.GetTracks().empty());
}

TEST_F(MediaLinkSoundPlayerTest, DeletingAPlayingPlayerStopsAndReleasesIt) {
    {
        MMX_MediaLinkSoundPlayer player(Cells(12, 12, 12), Factory());
        player.Play(kFps);
        ASSERT_NE(player.GetPlayer(), nullptr);
    }
    // The player went out of scope while playing, and its recorder was deleted with it; the log
    // still holds the count.
    EXPECT_EQ(log.deleted, 1);
}

}  // namespace media_link_player_test
