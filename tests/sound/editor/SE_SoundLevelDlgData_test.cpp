/*
 * Applies edits to a model of three clips and checks the value each edit leaves and the masks it
 * sends to a recording observer, in order. A table covers the limits of single edits, with a new
 * model for each row. The tests after it deal with outcomes that depend on an earlier edit, the
 * selection or neighbouring clips. The data object works on the caller's own list and flag, so
 * some checks read those instead of the getters. Notifications from the set-up are kept out by
 * adding the observer last or by clearing its record.
 */
#include "sound/editor/SE_SoundLevelDlgData.h"
#include "tests/sound/editor/SoundEditorFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

// The sound level editor's data: what each edit notifies, the limits of every edit, the play
// range markers that follow a clip's edges, and moving clips.

namespace sound_level_data_test {

using namespace sound_editor_fixtures;

constexpr std::int32_t kFrameRate = 24;

// Three clips: a 10-second sound on frames [0, 10), seconds 0.5..2; the same sound on [20, 30),
// seconds 0..4; a 3-second sound on [40, 50), seconds 0..1. Play range 1..100.
class SoundLevelData : public ::testing::Test {
protected:
    SoundLevelData() {
        clips.push_back(ClipOn(tenSeconds, 0.5f, 2.0f, 0, 10));
        clips.push_back(ClipOn(tenSeconds, 0.0f, 4.0f, 20, 30));
        clips.push_back(ClipOn(threeSeconds, 0.0f, 1.0f, 40, 50));
        data.SetData(&clips, &streamed, kFrameRate, 0x00336699);
        data.SetPlayRange(1.0f, 100.0f);
        // Added last, so the masks of SetData and SetPlayRange do not get into the record.
        data.AddObserver(&recorder);
    }

    // Two of the clips share this sound; edits of one clip's times must therefore stay in the
    // clip.
    UT_SharePtr<MMX_SoundData> tenSeconds = FormatOnlySound(10.0f);
    UT_SharePtr<MMX_SoundData> threeSeconds = FormatOnlySound(3.0f);
    std::vector<AS_SoundClip> clips;
    // The data object gets the address of this flag and writes the streamed setting through it.
    bool streamed = false;
    SE_SoundLevelDlgData data;
    MaskRecorder recorder;
};

// One edit, what it should leave in one value, and what it should notify.
struct Case {
    std::string name;
    std::function<void(SE_SoundLevelDlgData&)> edit;
    // Reads one value as a double, so that frames, seconds, counts and flags fit into the same
    // column.
    std::function<double(const SE_SoundLevelDlgData&)> read;
    double expected;
    // In order of arrival. An empty list demands silence, even where the edit does change a value,
    // as with the volume.
    std::vector<SE_UpdateData> masks;
};

double startFrame(const SE_SoundLevelDlgData& d, int i) { return d.GetClipStartFrame(i); }
double stopFrame(const SE_SoundLevelDlgData& d, int i) { return d.GetClipStopFrame(i); }

// A frame out of range is clamped and then compared with the old one: start -5 becomes 0, which
// clip 0 already has, so nothing is sent, while 15 becomes 9, one before the stop. A start time at
// or past the stop time is refused, yet a stop time equal to the start is accepted. SetClipTimes
// keeps the window's length and shifts it: -1.5 to 2.0 becomes 0 to 3.5, and 2 to 4 on a 3-second
// sound becomes 1 to 3.
TEST_F(SoundLevelData, EveryEditKeepsItsLimitsAndNotifiesWhatChanged) {
    // Play range markers count from 1 and clip frames from 0. Marker 1 therefore stands on the
    // start of clip 0 and goes to 10 when that start moves to 9, which adds the 128 after the 8.
    // The last stop frame passes marker 100 on its way from 50 to 5000 and takes it to 5001; the
    // stop of clip 1, going from 30 to 40, does not reach it. Zoom 1.5 is cut to 1, the zoom
    // already in force, so no mask follows.
    const std::vector<Case> cases = {
        {"start frame below 0", [](auto& d) { d.SetClipStartFrame(0, -5); }, [](auto& d) { return startFrame(d, 0); }, 0, {}},
        {"start frame past the stop", [](auto& d) { d.SetClipStartFrame(0, 15); }, [](auto& d) { return startFrame(d, 0); }, 9, {8, 128}},
        {"start frame at the stop", [](auto& d) { d.SetClipStartFrame(0, 10); }, [](auto& d) { return startFrame(d, 0); }, 9, {8, 128}},
        {"the start marker on the old start follows it", [](auto& d) { d.SetClipStartFrame(0, 15); }, [](auto& d) { float s, e; d.GetPlayRange(s, e); return s; }, 10, {8, 128}},
        {"start frame inside the previous clip", [](auto& d) { d.SetClipStartFrame(1, 5); }, [](auto& d) { return startFrame(d, 1); }, 10, {8}},
        {"stop frame at the start", [](auto& d) { d.SetClipStopFrame(1, 20); }, [](auto& d) { return stopFrame(d, 1); }, 21, {8}},
        {"stop frame before the start", [](auto& d) { d.SetClipStopFrame(1, 15); }, [](auto& d) { return stopFrame(d, 1); }, 21, {8}},
        {"stop frame past the next start", [](auto& d) { d.SetClipStopFrame(1, 45); }, [](auto& d) { return stopFrame(d, 1); }, 40, {8}},
        {"stop frame of the last clip", [](auto& d) { d.SetClipStopFrame(2, 5000); }, [](auto& d) { return stopFrame(d, 2); }, 5000, {8, 128}},
        {"the end marker swept by a stop frame follows it", [](auto& d) { d.SetClipStopFrame(2, 5000); }, [](auto& d) { float s, e; d.GetPlayRange(s, e); return e; }, 5001, {8, 128}},
        {"start time at the stop time", [](auto& d) { d.SetClipStartTime(0, 2.0f); }, [](auto& d) { return d.GetClipStartTime(0); }, 0.5, {}},
        {"start time past the stop time", [](auto& d) { d.SetClipStartTime(0, 3.0f); }, [](auto& d) { return d.GetClipStartTime(0); }, 0.5, {}},
        {"start time below 0", [](auto& d) { d.SetClipStartTime(0, -1.0f); }, [](auto& d) { return d.GetClipStartTime(0); }, 0.0, {2}},
        {"stop time equal to the start time", [](auto& d) { d.SetClipStopTime(0, 0.5f); }, [](auto& d) { return d.GetClipStopTime(0); }, 0.5, {2}},
        {"stop time past the duration", [](auto& d) { d.SetClipStopTime(0, 12.0f); }, [](auto& d) { return d.GetClipStopTime(0); }, 10.0, {2}},
        {"both times from before 0: start", [](auto& d) { d.SetClipTimes(0, -1.5f, 2.0f); }, [](auto& d) { return d.GetClipStartTime(0); }, 0.0, {2}},
        {"both times from before 0: stop", [](auto& d) { d.SetClipTimes(0, -1.5f, 2.0f); }, [](auto& d) { return d.GetClipStopTime(0); }, 3.5, {2}},
        {"both times past a 3-s sound: start", [](auto& d) { d.SetClipTimes(2, 2.0f, 4.0f); }, [](auto& d) { return d.GetClipStartTime(2); }, 1.0, {2}},
        {"both times past a 3-s sound: stop", [](auto& d) { d.SetClipTimes(2, 2.0f, 4.0f); }, [](auto& d) { return d.GetClipStopTime(2); }, 3.0, {2}},
        {"volume above 10", [](auto& d) { d.SetClipVolume(0, 12.0f); }, [](auto& d) { return d.GetClipVolume(0); }, 10.0, {}},
        {"volume below 0", [](auto& d) { d.SetClipVolume(0, -1.0f); }, [](auto& d) { return d.GetClipVolume(0); }, 0.0, {}},
        {"loop count of a 4-s window on a 10-s sound", [](auto& d) { d.SetClipLoopCount(1, 1000000); }, [](auto& d) { return d.GetClipLoopCount(1); }, 5997, {16}},
        {"a longer loop stops at the next clip", [](auto& d) { d.SetClipLoopCount(1, 3); }, [](auto& d) { return stopFrame(d, 1); }, 40, {16}},
        {"zoom above 1", [](auto& d) { d.SetZoom(1.5f); }, [](auto& d) { return d.GetPixelsPerSecond(); }, 960, {}},
        {"zoom 0", [](auto& d) { d.SetZoom(0.0f); }, [](auto& d) { return d.GetPixelsPerSecond(); }, 12, {64}},
        {"play range 0, 0: start", [](auto& d) { d.SetPlayRange(0, 0); }, [](auto& d) { float s, e; d.GetPlayRange(s, e); return s; }, 1, {128}},
        {"play range 0, 0: end", [](auto& d) { d.SetPlayRange(0, 0); }, [](auto& d) { float s, e; d.GetPlayRange(s, e); return e; }, 1, {128}},
        {"play range 5, 3: end", [](auto& d) { d.SetPlayRange(5, 3); }, [](auto& d) { float s, e; d.GetPlayRange(s, e); return e; }, 6, {128}},
        {"selection", [](auto& d) { d.SetSelectedClip(1); }, [](auto& d) { return d.GetSelectedClip(); }, 1, {1}},
        {"the same selection again", [](auto& d) { d.SetSelectedClip(-1); }, [](auto& d) { return d.GetSelectedClip(); }, -1, {}},
        {"delete", [](auto& d) { d.DeleteClip(1); }, [](auto& d) { return d.GetClipCount(); }, 2, {5}},
        {"envelope", [](auto& d) { d.SetClipEnvelope(0, {{0.0f, 0.5f, 0.5f}}, 8); }, [](auto& d) { return d.GetClipCount(); }, 3, {32}},
        {"scrubbing", [](auto& d) { d.SetScrubbingEnabled(true); }, [](auto& d) { return d.IsScrubbingEnabled(); }, 1, {}},
        {"streamed", [](auto& d) { d.SetStreamed(true); }, [](auto& d) { return d.IsStreamed(); }, 1, {}},
    };
    // Each row gets its own clips, flag and data, so no edit builds on an earlier one; only the
    // sounds come from the fixture.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<AS_SoundClip> fresh;
        fresh.push_back(ClipOn(tenSeconds, 0.5f, 2.0f, 0, 10));
        fresh.push_back(ClipOn(tenSeconds, 0.0f, 4.0f, 20, 30));
        fresh.push_back(ClipOn(threeSeconds, 0.0f, 1.0f, 40, 50));
        bool flag = false;
        SE_SoundLevelDlgData d;
        d.SetData(&fresh, &flag, kFrameRate, 0);
        // The markers have to stand at 1 and 100 as in the fixture, since the rows with mask 128
        // count on them.
        d.SetPlayRange(1.0f, 100.0f);
        MaskRecorder masks;
        d.AddObserver(&masks);
        c.edit(d);
        // Times are floats, so they are compared with a small tolerance; frames and counts come
        // out exact.
        EXPECT_NEAR(c.read(d), c.expected, 1e-5);
        EXPECT_EQ(masks.masks, c.masks);
    }
}

TEST_F(SoundLevelData, LoweringTheLoopCountKeepsTheStopFrame) {
    data.SetClipLoopCount(2, 5);  // 1-s window, 24 frames a loop: needs frame 40 + 120
    EXPECT_EQ(data.GetClipStopFrame(2), 160);
    // Two loops need only 48 frames, up to frame 88, but the stop frame is not pulled back.
    data.SetClipLoopCount(2, 2);
    EXPECT_EQ(data.GetClipLoopCount(2), 2);
    EXPECT_EQ(data.GetClipStopFrame(2), 160);
    // The stop frame passed marker 100 on its way from 50 to 160, yet no 128 arrives: unlike
    // SetClipStopFrame, a new loop count reports no change of the play range.
    EXPECT_EQ(recorder.masks, (std::vector<SE_UpdateData>{16, 16}));
}

TEST_F(SoundLevelData, AWindowOfNoLengthKeepsItsLoopCountAndNotifiesNothing) {
    // Equal to the start time, which is allowed and leaves a window of no length. Without a loop
    // length there is nothing to repeat, so the call below must change nothing.
    data.SetClipStopTime(0, 0.5f);
    recorder.masks.clear();
    data.SetClipLoopCount(0, 4);
    EXPECT_EQ(data.GetClipLoopCount(0), 1);
    EXPECT_EQ(data.GetClipStopFrame(0), 10);
    EXPECT_TRUE(recorder.masks.empty());
}

TEST_F(SoundLevelData, AMovedStartTakesTheMarkerOnTheOldStartAndLeavesTheOneOutside) {
    std::vector<AS_SoundClip> one;
    one.push_back(ClipOn(tenSeconds, 0.0f, 4.0f, 4, 12));
    // The observer added by the fixture stays attached when other clips are set.
    data.SetData(&one, &streamed, kFrameRate, 0);
    // Marker 5 stands on the clip's start, frame 4. Marker 9 lies beyond the new start's marker, 7
    // + 1 = 8, so it is not swept along.
    data.SetPlayRange(5.0f, 9.0f);
    recorder.masks.clear();
    data.SetClipStartFrame(0, 7);
    float start = 0.0f;
    float end = 0.0f;
    data.GetPlayRange(start, end);
    EXPECT_EQ(start, 8.0f);
    EXPECT_EQ(end, 9.0f);
    EXPECT_EQ(recorder.masks, (std::vector<SE_UpdateData>{8, 128}));
}

TEST_F(SoundLevelData, AMoveThatWouldOverlapChangesNothing) {
    data.SetSelectedClip(0);
    recorder.masks.clear();
    // A move names a clip's index and its new start frame. The overlap is found before anything is
    // written, so the clips stay as they were and no mask is sent.
    data.MoveClips({{1, 45}});  // [45, 55) runs into the clip at 40
    EXPECT_EQ(data.GetClipStartFrame(1), 20);
    EXPECT_EQ(data.GetClipStartFrame(2), 40);
    EXPECT_TRUE(recorder.masks.empty());
}

TEST_F(SoundLevelData, AMoveThatKeepsTheStartsChangesNothing) {
    data.SetSelectedClip(0);
    recorder.masks.clear();
    // Both clips are sent to the frames where they already start, so there is no change to report.
    data.MoveClips({{0, 0}, {2, 40}});
    EXPECT_TRUE(recorder.masks.empty());
}

TEST_F(SoundLevelData, AReorderKeepsTheSelectionOnTheSameBuffer) {
    data.SetSelectedClip(0);
    // A reorder changes the index of a clip, so the address of its buffer tells which one it is.
    const MMX_SoundBuffer* selected = data.GetClipBuffer(0);
    recorder.masks.clear();
    data.MoveClips({{0, 60}});  // the first clip goes behind the last
    ASSERT_EQ(data.GetClipCount(), 3);
    EXPECT_EQ(data.GetClipStartFrame(0), 20);
    EXPECT_EQ(data.GetClipStartFrame(1), 40);
    EXPECT_EQ(data.GetClipStartFrame(2), 60);
    EXPECT_EQ(data.GetClipStopFrame(2), 70);
    EXPECT_EQ(data.GetSelectedClip(), 2);
    EXPECT_EQ(data.GetClipBuffer(2), selected);
    EXPECT_EQ(clips[2].GetSound(), selected) << "the list given to SetData, reordered";
    // The selected sound is the same, but its index went from 0 to 2. That counts as a change of
    // selection and is sent before the 8 for the frames.
    EXPECT_EQ(recorder.masks, (std::vector<SE_UpdateData>{1, 8}));
}

TEST_F(SoundLevelData, AMoveWithoutReorderKeepsTheSelection) {
    data.SetSelectedClip(1);
    recorder.masks.clear();
    // [25, 35) fits between the stop at 10 and the start at 40. The order stays, so the index
    // stays too and only the frames are notified.
    data.MoveClips({{1, 25}});
    EXPECT_EQ(data.GetClipStartFrame(1), 25);
    EXPECT_EQ(data.GetClipStopFrame(1), 35) << "the stop frame moves with the start";
    EXPECT_EQ(data.GetSelectedClip(), 1);
    EXPECT_EQ(recorder.masks, (std::vector<SE_UpdateData>{8}));
}

TEST_F(SoundLevelData, DeletingAClipBeforeTheSelectedOneKeepsTheSelectedClip) {
    data.SetSelectedClip(2);
    const MMX_SoundBuffer* selected = data.GetClipBuffer(2);
    // The selected clip moves from index 2 to 1, and the selection has to follow it.
    data.DeleteClip(0);
    EXPECT_EQ(data.GetClipBuffer(data.GetSelectedClip()), selected);
    data.DeleteClip(data.GetSelectedClip());
    // Without the selected clip there is no selection; it does not pass to a neighbour.
    EXPECT_EQ(data.GetSelectedClip(), -1);
}

TEST_F(SoundLevelData, FreeFramesAndMouthShapes) {
    // A negative frame is never free. Frame 9 is the last one of clip 0, and its stop frame 10 is
    // exclusive and so already free.
    EXPECT_FALSE(data.IsFrameFree(-1));
    EXPECT_FALSE(data.IsFrameFree(9));
    EXPECT_TRUE(data.IsFrameFree(10));
    EXPECT_FALSE(data.HasLipSyncAt(3));
    // Set beforehand, so that the last check can see the user's shape clear it.
    clips[0].MarkLipSyncComplete();
    // Lengthens the empty track to four entries: entry 3 holds shape 4, and entries 0 to 2 hold no
    // shape. Frame 4 still belongs to the clip but has no entry, so reading it fails.
    data.SetMouthShape(3, 4);
    data.SetMouthShape(15, 4);  // no clip there
    EXPECT_TRUE(data.HasLipSyncAt(3));
    EXPECT_TRUE(data.HasLipSyncAt(0)) << "the frames before the shape hold no shape";
    UT_String name;
    std::int32_t shape = 0;
    ASSERT_TRUE(data.GetMouthShape(0, name, shape));
    EXPECT_EQ(shape, 8) << "no shape reads as X";
    ASSERT_TRUE(data.GetMouthShape(3, name, shape));
    EXPECT_EQ(shape, 4);
    EXPECT_FALSE(data.GetMouthShape(4, name, shape)) << "past the track";
    EXPECT_FALSE(clips[0].GetCompleteFlag()) << "a user's shape";
    EXPECT_TRUE(recorder.masks.empty());
}

TEST_F(SoundLevelData, AnEmptyListHasNoFirstOrLastFrame) {
    std::vector<AS_SoundClip> none;
    data.SetData(&none, &streamed, kFrameRate, 0);
    // With no clips both ends of the list read as frame 0, and frame 0 counts as free.
    EXPECT_EQ(data.GetFirstStartFrame(), 0);
    EXPECT_EQ(data.GetLastStopFrame(), 0);
    EXPECT_TRUE(data.IsFrameFree(0));
}

TEST_F(SoundLevelData, PlaybackTracksFollowTheClipsAndStreamedIsTheCallersFlag) {
    // Each track repeats its clip's frames and points to the same buffer as the clip, so the two
    // can be compared by address.
    const MMX_SoundTrackList& tracks = data.GetPlaybackTracks();
    ASSERT_EQ(tracks.size(), 3u);
    EXPECT_EQ(tracks[1].start, 20);
    EXPECT_EQ(tracks[1].end, 30);
    EXPECT_EQ(tracks[1].buffer, data.GetClipBuffer(1));
    data.SetStreamed(true);
    EXPECT_TRUE(streamed);
    // No zoom was set, so the full 960 pixels a second apply: 960 / 24 = 40 pixels a frame.
    EXPECT_FLOAT_EQ(data.GetPixelsPerFrame(), 960.0f / kFrameRate);
}

}  // namespace sound_level_data_test
