/*
 * Checks AS_SoundLevel, which places clips of sounds on scene frames, here at 12 frames per
 * second. A clip joins a time window of a sound to a range of frames whose stop frame is
 * exclusive, and carries a lip sync track of codes and names indexed from its first frame. Clips
 * are kept in order of their start frame, whatever order they were added in. The fixture supplies
 * the level "Dialogue" with id 2001, a voice of 2 seconds and drums of 1 second. Loading resolves
 * sound names through the current animation set, so the persistence tests switch that set and must
 * put it back.
 */
#include "tests/scene/SoundTestSupport.h"

#include "scene/AS_CommonSoundLevel.h"
#include "scene/CLipSyncProgressCallBack.h"
#include "scene/DD_DragDataStore.h"
#include "scene/DD_SharedCellsBankList.h"
#include "scene/DS_PasteOptions.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"
#include "tests/support/ArchiveRoundTrip.h"

#include <cmath>

namespace {

// Tolerance for times where a clip is split: one sample at 22050 samples per second.
constexpr float kOneSample = 1.0f / 22050.0f;

class AS_SoundLevelTest : public SoundTest {};

// Counts how often recognition is started. Progress answers true each time, and the test that uses
// it sees recognition run to its end.
class RecordingProgress : public CLipSyncProgressCallBack {
public:
    void Start() override { ++starts; }
    void Finish() override {}
    void SetPartCount(int) override {}
    void StartPart(int) override {}
    bool Progress(int) override { return true; }
    int starts = 0;
};

TEST_F(AS_SoundLevelTest, AddingAWholeSoundCoversItsDurationPlusOneFrame) {
    EXPECT_EQ(level->AddClip(voice, 10), 25);  // trunc(2 s x 12 + 1)
    ASSERT_EQ(level->GetClips().size(), 1u);
    // 25 frames from 10 cover 10..34; frame 35 is the exclusive stop and belongs to no clip, which
    // is reported as -1.
    EXPECT_EQ(level->GetClipStartAt(34), 10);
    EXPECT_EQ(level->GetClipStartAt(35), -1);
    EXPECT_EQ(level->GetFirstExposedFrame(), 10);
    EXPECT_EQ(level->GetLastExposedFrame(), 34);
    EXPECT_EQ(level->GetExposedLength(), 25);
}

// The scene's frame range, and so its playback, counts a level up to its last frame; a level
// without clips occupies none.
TEST_F(AS_SoundLevelTest, TheLastFrameIsTheLastClipsLastFrame) {
    EXPECT_EQ(level->GetLastFrame(), -1);
    ASSERT_EQ(level->AddClip(voice, 10), 25);
    EXPECT_EQ(level->GetLastFrame(), 34);
    // One second gives 1 x 12 + 1 = 13 frames, so the drums cover 40..52.
    ASSERT_EQ(level->AddClip(drums, 40), 13);
    EXPECT_EQ(level->GetLastFrame(), 52);
}

TEST_F(AS_SoundLevelTest, AddingJustBeforeAClipEndsAtItsStartAndAnOccupiedFrameRefuses) {
    ASSERT_EQ(level->AddClip(voice, 20), 25);
    EXPECT_EQ(level->AddClip(drums, 15), 5);  // 13 frames cut at 20
    ASSERT_EQ(level->GetClips().size(), 2u);
    EXPECT_EQ(level->GetClips()[0].GetStartFrame(), 15);
    EXPECT_EQ(level->GetClips()[0].GetStopFrame(), 20);
    EXPECT_EQ(level->GetClips()[1].GetStartFrame(), 20);

    // Frame 22 lies inside the voice, so nothing is placed; a null sound is refused in the same
    // way, with 0 frames.
    EXPECT_EQ(level->AddClip(drums, 22), 0);
    EXPECT_EQ(level->AddClip(nullptr, 60), 0);
    EXPECT_EQ(level->GetClips().size(), 2u);
}

// When the caller gives the whole window and frame range, only the start frame has to be free. The
// clip 10..30 keeps its full length although the voice starts at 20.
TEST_F(AS_SoundLevelTest, AddingWithParametersIsNotCut) {
    ASSERT_EQ(level->AddClip(voice, 20), 25);
    EXPECT_EQ(level->AddClip(drums, Params(0.0f, 1.0f, 10, 30)), 20);
    EXPECT_EQ(level->GetClips()[0].GetStopFrame(), 30);
    EXPECT_EQ(level->AddClip(drums, Params(0.0f, 1.0f, 25, 30)), 0);  // start occupied
}

TEST_F(AS_SoundLevelTest, AStoredZeroCodeReadsAsXAndCodesGrowWithZeros) {
    ASSERT_GT(level->AddClip(voice, 10), 0);
    // Frame 15 is the sixth frame of the clip, so the track grows to six codes and the five before
    // it are filled with 0.
    level->SetMouthShapeAt(15, 3);
    const AS_SoundClip& clip = level->GetClips()[0];
    ASSERT_EQ(clip.GetCodes().size(), 6u);
    EXPECT_EQ(clip.GetCodes()[0], 0);
    // A stored 0 reads back as 8, while a frame past the end of the track reads as 0. Callers can
    // thus tell a filled frame from one without a code.
    EXPECT_EQ(level->GetMouthShapeAt(10), 8);
    EXPECT_EQ(level->GetMouthShapeAt(15), 3);
    EXPECT_EQ(level->GetMouthShapeAt(16), 0);  // no code for the frame
    EXPECT_TRUE(level->HasLipSync());

    level->SetMouthNameAt(12, u"ah");
    EXPECT_EQ(level->GetMouthNameAt(12), u"ah");
    EXPECT_EQ(level->GetMouthNameAt(11), u"");
}

TEST_F(AS_SoundLevelTest, LipSyncEditsOutsideTheClipDoNothing) {
    ASSERT_GT(level->AddClip(voice, 10), 0);
    // The edits go to a copy, so the level's own clip stays without a track for the checks further
    // down.
    AS_SoundClip clip = level->GetClips()[0];
    // 9 and 35 are the frames directly outside 10..34, which tests both borders.
    clip.SetLipSyncPhoneme(9, 2, true);
    clip.SetLipSyncPhoneme(35, 2, true);
    clip.SetLipSyncName(40, u"x");
    EXPECT_FALSE(clip.HasLipSync());
    EXPECT_TRUE(clip.GetNames().empty());
    level->SetMouthShapeAt(100, 2);  // no clip there
    EXPECT_FALSE(level->HasLipSync());
    EXPECT_EQ(level->GetLipSyncStateAt(100), AS_SoundLevel::kNoClip);
}

TEST_F(AS_SoundLevelTest, CompletenessNeedsACodeForEveryFrame) {
    ASSERT_EQ(level->AddClip(drums, 0), 13);
    // GetClips gives read-only access; the cast reaches the level's own clip, so that the level's
    // queries see the edits.
    AS_SoundClip& clip = const_cast<AS_SoundClip&>(level->GetClips()[0]);
    // The reset sets the complete flag but empties the track. The flag alone is not enough: a clip
    // is complete only when every frame has a code as well.
    clip.ResetLipSync(true);
    EXPECT_FALSE(clip.IsLipSyncComplete());
    // False marks these codes as not entered by the user, which leaves the complete flag as it is.
    for (std::int32_t f = 0; f < 13; ++f) clip.SetLipSyncPhoneme(f, 1, false);
    EXPECT_TRUE(level->IsLipSyncCompleteAt(3));
    level->SetMouthShapeAt(3, 2);  // a user edit clears complete
    EXPECT_FALSE(level->IsLipSyncCompleteAt(3));
    level->MarkLipSyncCompleteAt(3);
    EXPECT_TRUE(level->IsLipSyncCompleteAt(3));
}

TEST_F(AS_SoundLevelTest, AnEarlierStartTimePutsTheTrackBackOnItsFramesOfTheSound) {
    // The clip starts one second into the sound, so scene frame 10 plays second 1.0.
    ASSERT_GT(level->AddClip(voice, Params(1.0f, 2.0f, 10, 22)), 0);
    AS_SoundClip& clip = const_cast<AS_SoundClip&>(level->GetClips()[0]);
    clip.SetLipSyncPhoneme(10, 4, false);
    clip.SetLipSyncName(10, u"oh");
    clip.MarkLipSyncComplete();
    // The reset clears the track, so the code and the name are entered again. It leaves the
    // complete flag set, which lets the test see SetParams take it away.
    clip.ResetLipSync(true);
    clip.SetLipSyncPhoneme(10, 4, false);
    clip.SetLipSyncName(10, u"oh");

    // Frame 10 now plays second 0.0, and second 1.0 comes 12 frames later. Twelve empty entries go
    // in at the front, the old code moves from index 0 to 12, and the track no longer counts as
    // complete.
    EXPECT_TRUE(clip.SetParams(Params(0.0f, 2.0f, 10, 34)));
    ASSERT_EQ(clip.GetCodes().size(), 13u);
    ASSERT_EQ(clip.GetNames().size(), 13u);
    EXPECT_EQ(clip.GetCodes()[12], 4);
    EXPECT_EQ(clip.GetNames()[12], u"oh");
    EXPECT_EQ(clip.GetNames()[0], u"");
    EXPECT_FALSE(clip.GetCompleteFlag());

    clip.ResetLipSync(true);
    clip.SetLipSyncPhoneme(10, 4, false);
    // The start time is unchanged. Track entries count from the clip's start, so moving the clip
    // leaves them and the flag alone.
    EXPECT_TRUE(clip.SetParams(Params(0.0f, 2.0f, 40, 64)));  // moved in the scene only
    EXPECT_EQ(clip.GetCodes().size(), 1u);
    EXPECT_TRUE(clip.GetCompleteFlag());

    // Half a second is six frames, and the track holds only one code, so nothing is left of it.
    EXPECT_TRUE(clip.SetParams(Params(0.5f, 2.0f, 40, 64)));  // later: six frames leave the front
    EXPECT_TRUE(clip.GetCodes().empty());
}

TEST_F(AS_SoundLevelTest, SplittingAtTheStartOrOutsideDoesNothing) {
    ASSERT_EQ(level->AddClip(voice, 10), 25);
    // A split at the first frame would leave an empty part, and 35 is the exclusive stop, so
    // neither changes the level.
    level->SplitClipAt(10);
    level->SplitClipAt(35);
    level->SplitClipAt(const_cast<AS_SoundClip*>(&level->GetClips()[0]), 40);
    EXPECT_EQ(level->GetClips().size(), 1u);
}

TEST_F(AS_SoundLevelTest, SplittingInTheMiddleAndMergingRejoinsTheClipWithItsTrack) {
    ASSERT_EQ(level->AddClip(voice, 10), 25);
    // The codes run through 1..7 so that a shift of the track by a frame would show, and they
    // avoid 0, which would read back as 8.
    for (std::int32_t f = 10; f < 35; ++f) level->SetMouthShapeAt(f, static_cast<std::uint8_t>(1 + f % 7));
    level->SetMouthNameAt(30, u"late");
    // A copy, since splitting and merging change the clips that the settings came from.
    const MMX_SoundBufferSettings before = level->GetClips()[0].GetParams();

    level->SplitClipAt(22);
    ASSERT_EQ(level->GetClips().size(), 2u);
    const MMX_SoundBufferSettings first = level->GetClips()[0].GetParams();
    const MMX_SoundBufferSettings second = level->GetClips()[1].GetParams();
    EXPECT_EQ(first.stopFrame, 22);
    EXPECT_EQ(second.startFrame, 22);
    // The split falls 12 frames into the clip, which is one second, so the second window starts
    // one second later than the first, within one sample.
    EXPECT_NEAR(first.startTime + 12.0f / 12.0f, second.startTime, kOneSample);
    EXPECT_EQ(level->GetMouthShapeAt(30), 1 + 30 % 7);  // the second part keeps its codes

    level->MergeAdjacentClips();
    ASSERT_EQ(level->GetClips().size(), 1u);
    const MMX_SoundBufferSettings after = level->GetClips()[0].GetParams();
    EXPECT_EQ(after.startFrame, before.startFrame);
    EXPECT_EQ(after.stopFrame, before.stopFrame);
    EXPECT_FLOAT_EQ(after.stopTime, before.stopTime);
    for (std::int32_t f = 10; f < 35; ++f) EXPECT_EQ(level->GetMouthShapeAt(f), 1 + f % 7) << f;
    EXPECT_EQ(level->GetMouthNameAt(30), u"late");
}

// Two touching clips are joined only if they use the same sound at the same volume, neither loops,
// and the second window starts at the time where the first stops.
TEST_F(AS_SoundLevelTest, OnlyClipsThatContinueOneWindowOfOneSoundAreMerged) {
    struct Case {
        const char* what;
        bool sameSound;
        float volume;
        std::int32_t loops;
        float secondStart;
        bool merged;
    };
    const Case cases[] = {
        {"continuing window", true, 1.0f, 1, 1.0f, true},
        {"another sound back to back", false, 1.0f, 1, 1.0f, false},
        {"another volume", true, 0.5f, 1, 1.0f, false},
        {"a looping clip", true, 1.0f, 2, 1.0f, false},
        {"a jump in the sound", true, 1.0f, 1, 1.5f, false},
    };
    for (const Case& c : cases) {
        AS_SoundLevel sound(2002, new AS_CommonSoundLevel(u"S", 2002));
        ASSERT_GT(sound.AddClip(voice, Params(0.0f, 1.0f, 0, 12)), 0);
        // The frames 12..24 touch the first clip in every case, so only the value that the case
        // varies decides. A start of 1.5 after a stop of 1.0 skips half a second and keeps the
        // clips apart.
        MMX_SoundBufferSettings next = Params(c.secondStart, 2.0f, 12, 24, c.loops);
        next.volume = c.volume;
        ASSERT_GT(sound.AddClip(c.sameSound ? voice : drums, next), 0);
        sound.MergeAdjacentClips();
        EXPECT_EQ(sound.GetClips().size(), c.merged ? 1u : 2u) << c.what;
    }
}

TEST_F(AS_SoundLevelTest, DeletingCellsClosesTheGapOnlyInSubModeZero) {
    for (const std::int32_t subMode : {0, 1}) {
        AS_SoundLevel sound(2002, new AS_CommonSoundLevel(u"S", 2002));
        ASSERT_EQ(sound.AddClip(voice, 0), 25);
        ASSERT_GT(sound.AddClip(drums, 30), 0);
        DS_PasteOptions options;
        options.subMode = subMode;
        // Removes the ten frames 5..14. Sub mode 0 pulls everything behind them forward: the rest
        // of the voice moves from 15..25 to 5..15 and the drums from 30 to 20. Sub mode 1 leaves a
        // hole and moves nothing.
        sound.DeleteCells(5, 10, options);
        if (subMode == 0) {
            // The rest of the voice closes up (a jump in the sound, so it stays a clip of
            // its own) and the drums move 10 frames earlier.
            ASSERT_EQ(sound.GetClips().size(), 3u);
            EXPECT_EQ(sound.GetClipStartAt(5), 5);
            EXPECT_EQ(sound.GetClips()[1].GetStopFrame(), 15);
            EXPECT_TRUE(sound.IsRangeEmpty(15, 19));
            EXPECT_EQ(sound.GetClipStartAt(20), 20);
        } else {
            ASSERT_EQ(sound.GetClips().size(), 3u);
            EXPECT_TRUE(sound.IsRangeEmpty(5, 14));
            // IsRangeEmpty includes its last frame, and frame 15 is where the rest of the voice
            // begins.
            EXPECT_FALSE(sound.IsRangeEmpty(5, 15));
            EXPECT_EQ(sound.GetClipStartAt(30), 30);
        }
    }
}

TEST_F(AS_SoundLevelTest, ClearingCellsAlwaysInserts) {
    ASSERT_EQ(level->AddClip(voice, 0), 25);
    // Five empty frames go in at 10. The voice becomes 0..10 and 15..30, so its last frame moves
    // from 24 to 29.
    level->ClearCells(10, false, 5);
    ASSERT_EQ(level->GetClips().size(), 2u);
    EXPECT_TRUE(level->IsRangeEmpty(10, 14));
    EXPECT_EQ(level->GetLastExposedFrame(), 29);
}

TEST_F(AS_SoundLevelTest, CellTextsOfALoopingClip) {
    // Three loops of 24 frames start at 10, 34 and 58 and end before 82.
    ASSERT_GT(level->AddClip(voice, Params(0.0f, 2.0f, 10, 82, 3)), 0);
    const AS_SoundClip& clip = level->GetClips()[0];
    EXPECT_EQ(clip.GetCellText(10, 12), u"voice.wav x3");
    EXPECT_EQ(clip.GetCellText(11, 12), u" 2");
    // Where a later loop starts, the name is shown again with the frame number counted from the
    // clip's first frame as 1: 34 - 10 + 1 = 25. The very first frame shows the loop count
    // instead.
    EXPECT_EQ(clip.GetCellText(34, 12), u"voice.wav 25");
    EXPECT_EQ(clip.GetCellText(58, 12), u"voice.wav 49");
    EXPECT_EQ(clip.GetCellText(59, 12), u" 50");
}

// A range, whose last frame is included, may not cut through a looping clip: 12..25 starts inside
// one and 5..14 ends inside one, while 10..19 holds it whole.
TEST_F(AS_SoundLevelTest, WholeUnitRangesRespectLoopingClips) {
    ASSERT_GT(level->AddClip(voice, Params(0.0f, 1.0f, 10, 20, 2)), 0);
    ASSERT_GT(level->AddClip(drums, Params(0.0f, 1.0f, 30, 40, 1)), 0);
    EXPECT_FALSE(level->IsWholeUnitRange(12, 25));
    EXPECT_FALSE(level->IsWholeUnitRange(5, 14));
    EXPECT_TRUE(level->IsWholeUnitRange(10, 19));
    EXPECT_TRUE(level->IsWholeUnitRange(32, 35));  // a clip that plays once may be cut
}

TEST_F(AS_SoundLevelTest, FrameTimesFollowTheClipsWindow) {
    ASSERT_GT(level->AddClip(voice, Params(0.5f, 1.0f, 10, 17)), 0);
    double start = 0;
    double end = 0;
    double clamped = 0;
    // Frame 16 is six frames, or half a second, after the start of the window at 0.5, so it begins
    // at 1.0. Its full length runs to about 1.083, past the window, and the clamped end stops at
    // 1.0.
    ASSERT_TRUE(level->GetFrameTimes(16, start, end, clamped));
    EXPECT_DOUBLE_EQ(start, 1.0);
    EXPECT_NEAR(end, 1.0 + 1.0 / 12.0, 1e-6);
    EXPECT_DOUBLE_EQ(clamped, 1.0);
    EXPECT_FALSE(level->GetFrameTimes(17, start, end, clamped));
    // Starts with text to show that a failed lookup empties the name and does not leave the old
    // one standing.
    UT_String name = u"old";
    EXPECT_FALSE(level->GetSoundNameAt(30, name));
    EXPECT_TRUE(name.empty());
    EXPECT_EQ(level->GetSoundDataAt(12).Get(), voice);
}

TEST_F(AS_SoundLevelTest, ShowingLipSyncRecognisesAClipWithoutCodes) {
    ASSERT_GT(level->AddClip(voice, 0), 0);
    RecordingProgress progress;
    // The call switches the state. The clip has no codes yet, so showing its lip sync first runs
    // recognition, which fills the track and marks it complete.
    level->SetLipSyncShownAt(3, &progress);
    EXPECT_EQ(progress.starts, 1);
    EXPECT_TRUE(level->IsLipSyncShownAt(3));
    EXPECT_EQ(level->GetLipSyncStateAt(3), AS_SoundLevel::kLipSyncShown);
    EXPECT_TRUE(level->GetClips()[0].GetCompleteFlag());
    // The second call switches back to hidden, and it needs no progress object.
    level->SetLipSyncShownAt(3, nullptr);
    EXPECT_EQ(level->GetLipSyncStateAt(3), AS_SoundLevel::kLipSyncHidden);
}

TEST_F(AS_SoundLevelTest, DroppedSoundBytesFollowThePasteMode) {
    ASSERT_EQ(level->AddClip(voice, 0), 25);
    const std::vector<std::uint8_t> bytes = MakeWave(0.5, 8000, 7);
    DS_PasteOptions options;
    // Starts at -1 so that a 0 below is known to have been written by the call.
    std::int32_t frames = -1;
    options.pasteMode = DS_PasteOptions::kDrawingsOnly;
    // In this mode the drop counts as handled, yet it places no clip and reports 0 frames.
    EXPECT_TRUE(level->InsertSoundBytes(bytes, u"blip.wav", 5, options, frames));
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(level->GetClips().size(), 1u);

    options.pasteMode = DS_PasteOptions::kInsert;
    // The voice is split at 5, the new clip takes 5..12, and the rest of the voice moves on to
    // start at 12, which makes three clips.
    EXPECT_TRUE(level->InsertSoundBytes(bytes, u"blip.wav", 5, options, frames));
    EXPECT_EQ(frames, 7);  // trunc(0.5 x 12 + 1)
    ASSERT_EQ(level->GetClips().size(), 3u);
    EXPECT_EQ(level->GetClips()[1].GetSoundName(), u"blip.wav");
    EXPECT_EQ(level->GetClipStartAt(12), 12);  // the rest of the voice moved on

    // Bytes that are not a sound make the insertion fail, whatever the paste mode is.
    const std::vector<std::uint8_t> notSound(64, 3);
    EXPECT_FALSE(level->InsertSoundBytes(notSound, u"noise.wav", 50, options, frames));
}

TEST_F(AS_SoundLevelTest, TheWaveFormPadsSilenceAndLoopsTheSound) {
    // 3000 entries for a sound of 2 seconds make 1500 entries per second, the density of the
    // result as well.
    auto table = std::make_unique<MMX_SoundData::WaveForm>(3000);
    // Each entry has 1 as its second value, which tells the sound apart from the {0, 0} of
    // silence.
    for (std::size_t i = 0; i < table->size(); ++i) (*table)[i] = {static_cast<std::int8_t>(i % 100), 1};
    voice->SetWaveForm(std::move(table));
    ASSERT_GT(level->AddClip(voice, Params(0.0f, 1.0f, 12, 36, 2)), 0);
    std::vector<MMX_WaveFormEntry> entries;
    bool stereo = true;
    // Frames 0..47 are 4 seconds, so 6000 entries. The clip covers frames 12..36, which gives
    // silence up to 1500, the first loop from there, the second from 3000 and silence again from
    // 4500.
    level->BuildWaveForm(0, 47, entries, stereo);
    EXPECT_FALSE(stereo);
    EXPECT_EQ(entries.size(), 6000u);  // 4 s of scene time
    EXPECT_EQ(entries[0], (MMX_WaveFormEntry{0, 0}));
    EXPECT_EQ(entries[1500], (MMX_WaveFormEntry{0, 1}));
    EXPECT_EQ(entries[3000], (MMX_WaveFormEntry{0, 1}));  // the second loop starts again
    EXPECT_EQ(entries[4500], (MMX_WaveFormEntry{0, 0}));
}

TEST_F(AS_SoundLevelTest, DuplicatesAndClonesCopyTheClips) {
    ASSERT_GT(level->AddClip(voice, 4), 0);
    level->SetNote(u"note");
    auto duplicate = level->Duplicate(u"Copy", 2005, 1);
    auto clone = level->Clone(2006, 0);
    auto* copy = dynamic_cast<AS_SoundLevel*>(duplicate.get());
    auto* cloned = dynamic_cast<AS_SoundLevel*>(clone.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(copy->GetName(), u"Copy");
    EXPECT_EQ(copy->GetNote(), u"note");
    ASSERT_EQ(copy->GetClips().size(), 1u);
    // A duplicate holds a separate buffer for each clip, so editing one level's clip does not
    // reach the other.
    EXPECT_NE(copy->GetClips()[0].GetSound(), level->GetClips()[0].GetSound());  // its own buffer
    EXPECT_TRUE(cloned->GetClips().empty());
    // The clone shares its content with the level, and its name with it, while its own clip list
    // starts out empty here.
    EXPECT_TRUE(cloned->SharesContentWith(*level));
    EXPECT_EQ(cloned->GetName(), u"Dialogue");
}

// ---- Persistence.

TEST_F(AS_SoundLevelTest, StoreAndLoadKeepClipsTracksAndTheSelectionFlag) {
    ASSERT_GT(level->AddClip(voice, 30), 0);
    // Added second but starting at 2, so it is the first clip in the list and in the checks below.
    ASSERT_GT(level->AddClip(drums, Params(0.25f, 1.0f, 2, 11, 2)), 0);
    level->SetMouthShapeAt(33, 5);
    level->SetMouthNameAt(33, u"ee");
    level->SetSoundSelected(true);
    const auto loaded = RoundTrip(*level);
    ASSERT_EQ(loaded->GetClips().size(), 2u);
    EXPECT_EQ(loaded->GetClips()[0].GetParams(), level->GetClips()[0].GetParams());
    EXPECT_EQ(loaded->GetClips()[1].GetParams(), level->GetClips()[1].GetParams());
    // The reloaded clip points to the very same sound, because its name was found in the current
    // project's bank.
    EXPECT_EQ(loaded->GetClips()[0].GetSound()->GetSound(), drums);
    EXPECT_EQ(loaded->GetMouthShapeAt(33), 5);
    // A stored 0 has to survive the round trip as a code, or this frame would no longer read as 8.
    EXPECT_EQ(loaded->GetMouthShapeAt(30), 8);
    EXPECT_EQ(loaded->GetMouthNameAt(33), u"ee");
    EXPECT_TRUE(loaded->IsSoundSelected());
    EXPECT_EQ(loaded->GetName(), u"Dialogue");
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(AS_SoundLevelTest, AVersion36FileHasNoSelectionFlag) {
    ASSERT_GT(level->AddClip(voice, 0), 0);
    level->SetSoundSelected(true);
    // The flag is part of the record from version 37 on; an older record loads with it off.
    EXPECT_FALSE(RoundTrip(*level, false, 36)->IsSoundSelected());
    EXPECT_TRUE(RoundTrip(*level, false, 37)->IsSoundSelected());
}

TEST_F(AS_SoundLevelTest, AClipWhoseSoundIsMissingWarnsAndKeepsItsReference) {
    ASSERT_GT(level->AddClip(voice, Params(0.5f, 1.5f, 6, 18)), 0);
    DB_MemFile file;
    DB_Archive out(&file, false);
    ASSERT_TRUE(out.WriteObject(*level));

    // Another project, whose cache does not know the sound and has no file for it.
    auto other = std::make_unique<CAnimationSetObj>();
    // Clips look up their sounds in the current animation set while loading, so the switch has to
    // come before the read.
    SetCurrentAnimationSet(other.get());
    file.Rewind();
    DB_Archive in(&file, false);
    const auto loaded = in.ReadNewObjectOf<AS_SoundLevel>();
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.kinds[0], UT_MessageKind::Warning);
    EXPECT_NE(messages.texts[0].find(u"voice.wav"), UT_String::npos);
    ASSERT_EQ(loaded->GetClips().size(), 1u);
    // The clip stays in the list without a sound. It covers no frame, but keeps its name and
    // settings so that saving does not lose them.
    EXPECT_EQ(loaded->GetClips()[0].GetSound(), nullptr);
    EXPECT_EQ(loaded->GetClipStartAt(6), -1);  // covers no frame

    // Saving again writes the reference back; the original project reads the clip.
    SetCurrentAnimationSet(project.get());
    const auto again = RoundTrip(*loaded);
    ASSERT_EQ(again->GetClips().size(), 1u);
    EXPECT_EQ(again->GetClips()[0].GetSoundName(), u"voice.wav");
    EXPECT_EQ(again->GetClips()[0].GetParams(), level->GetClips()[0].GetParams());
    SetCurrentAnimationSet(nullptr);
}

TEST_F(AS_SoundLevelTest, CopyModeCarriesTheSoundsBytes) {
    ASSERT_GT(level->AddClip(voice, 3), 0);
    DB_MemFile file;
    // In copy mode the archive carries the sounds' bytes along with their names, so the reader
    // must be opened in the same mode.
    DB_Archive out(&file, true);
    ASSERT_TRUE(out.WriteObject(*level));
    auto other = std::make_unique<CAnimationSetObj>();
    SetCurrentAnimationSet(other.get());
    file.Rewind();
    DB_Archive in(&file, true);
    const auto loaded = in.ReadNewObjectOf<AS_SoundLevel>();
    ASSERT_EQ(loaded->GetClips().size(), 1u);
    ASSERT_NE(loaded->GetClips()[0].GetSound(), nullptr);
    // The other bank started empty and gained the sound from the archive, so no warning is given.
    EXPECT_EQ(other->GetSoundBank()->GetSoundCount(), 1u);
    EXPECT_TRUE(messages.texts.empty());
    // Puts the current set back before the other one is destroyed at the end of the test.
    SetCurrentAnimationSet(project.get());
}

TEST_F(AS_SoundLevelTest, FlagCountsOtherThanTwoAreRead) {
    // A clip record written by hand: name, parameters, then flag counts 3 and 0.
    for (const std::int32_t flags : {3, 0}) {
        // The level's own part of an empty level, without its clip count and flag.
        AS_SoundLevel writer(2001, new AS_CommonSoundLevel(u"S", 2001));
        DB_MemFile empty;
        DB_Archive head(&empty, false);
        writer.Store(head);
        DB_MemFile file;
        // The record ends with a clip count of four bytes and a selection flag of one. Both are
        // cut off here and written by hand below.
        file.Append(empty.GetData(), static_cast<std::size_t>(empty.GetSize()) - 5);
        DB_Archive out(&file, false);
        out.WriteInt32(1);
        out.WriteString(u"voice.wav");
        MMX_SoundBuffer::WriteSettings(out, Params(0.0f, 1.0f, 0, 12));
        // The number of flags is stored ahead of the flags. The first is the complete flag and the
        // second the shown flag; a third is read past, and missing ones count as false.
        out.WriteInt32(flags);
        for (std::int32_t i = 0; i < flags; ++i) out.WriteBool(true);
        // One code with the value 2, then a name count of 0, and finally the level's selection
        // flag.
        out.WriteInt32(1);
        out.WriteChar(static_cast<unsigned char>(2));
        out.WriteInt32(0);
        out.WriteBool(false);
        file.Rewind();
        DB_Archive in(&file, false);
        AS_SoundLevel reader;
        reader.Load(in);
        ASSERT_EQ(reader.GetClips().size(), 1u);
        EXPECT_EQ(reader.GetClips()[0].GetCompleteFlag(), flags >= 1);
        EXPECT_EQ(reader.GetClips()[0].IsLipSyncShown(), flags >= 2);
        EXPECT_EQ(reader.GetMouthShapeAt(0), 2);
    }
}

TEST_F(AS_SoundLevelTest, DamagedCountsAreRefusedAndLeaveTheLevelAsItWas) {
    ASSERT_GT(level->AddClip(voice, 0), 0);
    level->SetMouthShapeAt(0, 3);
    DB_MemFile file;
    DB_Archive out(&file, false);
    level->Store(out);
    // Find the code count (1) just before the code byte 3 and claim a huge count instead.
    std::vector<std::uint8_t> bytes(file.GetData(), file.GetData() + file.GetSize());
    // Stays 0 if the pattern is not found, which the assertion after the loop catches.
    std::size_t at = 0;
    for (std::size_t i = 0; i + 5 <= bytes.size(); ++i)
        if (bytes[i] == 1 && bytes[i + 1] == 0 && bytes[i + 2] == 0 && bytes[i + 3] == 0 && bytes[i + 4] == 3) at = i;
    ASSERT_NE(at, 0u);
    // One count is close to the largest signed value, the other is -1 when read as signed, so both
    // a size check and a sign check are put to the test.
    for (const std::uint32_t count : {0x7FFFFFF0u, 0xFFFFFFFFu}) {
        std::vector<std::uint8_t> damaged = bytes;
        // Written lowest byte first, the order in which the search above found the count.
        for (int b = 0; b < 4; ++b) damaged[at + b] = static_cast<std::uint8_t>(count >> (8 * b));
        DB_MemFile in;
        in.Append(damaged.data(), damaged.size());
        DB_Archive archive(&in, false);
        AS_SoundLevel target(2009, new AS_CommonSoundLevel(u"T", 2009));
        // The level already has a clip, so a load that fails halfway after replacing the clips
        // would be noticed.
        ASSERT_GT(target.AddClip(drums, 40), 0);
        EXPECT_THROW(target.Load(archive), DB_Exception);
        ASSERT_EQ(target.GetClips().size(), 1u);
        EXPECT_EQ(target.GetClipStartAt(40), 40);
    }
    // A truncated record is refused too.
    DB_MemFile shortFile;
    // The last six bytes are the code itself, the four bytes of the name count and the selection
    // flag, so the record promises one code and ends before it.
    shortFile.Append(bytes.data(), bytes.size() - 6);
    DB_Archive archive(&shortFile, false);
    AS_SoundLevel target;
    EXPECT_THROW(target.Load(archive), DB_Exception);
}

// ---- Drag data.

TEST_F(AS_SoundLevelTest, CopyingPartOfAClipWritesItRelativeToTheFirstFrame) {
    ASSERT_GT(level->AddClip(voice, Params(0.0f, 2.0f, 0, 20)), 0);
    AS_SoundLevel::SoundList sounds;
    const auto store = level->CopyCells(5, 5, sounds);
    DB_Archive& archive = store->GetArchive();
    // The archive stands at its end after writing, so it must be rewound before it is read.
    store->Rewind();
    EXPECT_EQ(archive.ReadInt32(), 1);
    EXPECT_EQ(archive.ReadString(), u"voice.wav");
    MMX_SoundBufferSettings params;
    (void)MMX_SoundBuffer::ReadSettings(archive, params);
    EXPECT_EQ(params.startFrame, 0);
    EXPECT_EQ(params.stopFrame, 5);
    // Copied frame 5 is 5/12 of a second into the sound, and the five frames end at 10/12. Frames
    // are counted anew from 0, while times stay those of the sound.
    EXPECT_FLOAT_EQ(params.startTime, 5.0f / 12.0f);
    EXPECT_FLOAT_EQ(params.stopTime, 10.0f / 12.0f);
    EXPECT_FALSE(archive.ReadBool());                       // no track
    EXPECT_EQ(archive.ReadInt32(), static_cast<std::int32_t>(voice->LockData().size()));
    ASSERT_EQ(sounds.size(), 1u);

    // The list passed in remembers which sounds have been written. The voice is in it by now, so
    // its byte length is 0 and only the name travels.
    const auto again = level->CopyCells(5, 5, sounds);  // the sound travelled already
    again->Rewind();
    DB_Archive& second = again->GetArchive();
    (void)second.ReadInt32();
    (void)second.ReadString();
    (void)MMX_SoundBuffer::ReadSettings(second, params);
    (void)second.ReadBool();
    EXPECT_EQ(second.ReadUInt32(), 0u);
}

TEST_F(AS_SoundLevelTest, PastingCopiedCellsPlacesTheClipsWithTheirTracksAndReportsIt) {
    ASSERT_GT(level->AddClip(voice, Params(0.0f, 2.0f, 0, 20)), 0);
    for (std::int32_t f = 0; f < 20; ++f) level->SetMouthShapeAt(f, static_cast<std::uint8_t>(1 + f % 7));
    AS_SoundLevel::SoundList copied;
    const auto store = level->CopyCells(5, 5, copied);

    AS_SoundLevel target(2002, new AS_CommonSoundLevel(u"T", 2002));
    ASSERT_GT(target.AddClip(drums, 0), 0);
    DD_SharedCellsBankList banks;
    AS_SoundLevel::SoundList pasted;
    DS_PasteOptions options;
    options.pasteMode = DS_PasteOptions::kOverwrite;
    // The clip lands on 3..8 and splits the drums, which covered 0..13, into 0..3 and 8..13.
    EXPECT_TRUE(target.PasteCells(3, 5, store.get(), options, banks, pasted));
    ASSERT_EQ(target.GetClips().size(), 3u);
    EXPECT_EQ(target.GetClipStartAt(3), 3);
    EXPECT_EQ(target.GetClips()[1].GetStopFrame(), 8);
    EXPECT_EQ(target.GetClipStartAt(8), 8);  // the rest of the drums stays
    // Target frame 3 holds what was source frame 5, hence the shift by 2 in the expected code.
    for (std::int32_t f = 3; f < 8; ++f) EXPECT_EQ(target.GetMouthShapeAt(f), 1 + (f + 2) % 7) << f;
    ASSERT_NE(banks.Find(AS_SoundLevel::kSoundBankName), nullptr);
    // The pasted sound is reported with the name it came with and the name it has now. They are
    // equal because the project already had it.
    EXPECT_EQ(banks.Find(AS_SoundLevel::kSoundBankName)->GetSoundName(u"voice.wav"), u"voice.wav");

    DD_DragDataStore notClips;
    // A clip count of 0 is readable data, but it places nothing and so reports false.
    notClips.GetArchive().WriteInt32(0);
    EXPECT_FALSE(target.PasteCells(30, 2, &notClips, options, banks, pasted));  // nothing placed
    // Drag data of another type is refused as well, by the same result and without an exception.
    DD_DragOffset wrongKind;
    EXPECT_FALSE(target.PasteCells(30, 2, &wrongKind, options, banks, pasted));
}

TEST_F(AS_SoundLevelTest, DragDataCarriesTheHeaderAndTheSelectionFlag) {
    level->SetNote(u"voice over");
    level->SetSoundSelected(true);
    const auto store = level->CreateDragData();
    store->Rewind();
    DB_Archive& archive = store->GetArchive();
    // The level's id comes first, then its name, then the number 2001 once more; reading in
    // another order would misread the header.
    EXPECT_EQ(archive.ReadUInt32(), 2001u);
    EXPECT_EQ(archive.ReadString(), u"Dialogue");
    EXPECT_EQ(archive.ReadInt32(), 2001);
    AS_SoundLevel target(2002, new AS_CommonSoundLevel(u"T", 2002));
    // Note and selection flag arrive in a level that was created with neither, so both must come
    // from the drag data.
    target.LoadFromDragData(*store, true);
    EXPECT_EQ(target.GetNote(), u"voice over");
    EXPECT_TRUE(target.IsSoundSelected());
}

}  // namespace
