#include "sound/editor/SE_SoundBufferDragOperation.h"
#include "sound/editor/SE_SoundLevelDlgData.h"
#include "sound/editor/SE_SoundLevelDragOperation.h"

#include "tests/sound/editor/SoundEditorFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

// The drags of the sound editor's two strips: previews through the data's clamps, nothing
// stored before the commit, the placement of a dropped clip, and the envelope point drag.

namespace sound_drag_test {

using namespace sound_editor_fixtures;

constexpr std::int32_t kFps = 12;  // 80 pixels a frame at the full zoom of 960 pixels a second

// Clips given as [start, stop) frames on one 4-second sound, each playing 1 s to 3 s of it.
class DragFixture : public ::testing::Test {
protected:
    void Build(const std::vector<std::pair<std::int32_t, std::int32_t>>& frames) {
        for (const auto& [start, stop] : frames) clips.push_back(ClipOn(sound, 1.0f, 3.0f, start, stop));
        data.SetData(&clips, &streamed, kFps, 0x00336699);
        data.AddObserver(&recorder);
    }
    [[nodiscard]] std::pair<std::int32_t, std::int32_t> Frames(std::int32_t i) const {
        return {data.GetClipStartFrame(i), data.GetClipStopFrame(i)};
    }
    [[nodiscard]] static std::pair<std::int32_t, std::int32_t> Preview(const SE_SoundLevelDragOperation& drag,
                                                                     std::int32_t i) {
        std::pair<std::int32_t, std::int32_t> frames;
        drag.GetClipFrames(i, frames.first, frames.second);
        return frames;
    }

    UT_SharePtr<MMX_SoundData> sound = FormatOnlySound(4.0f);
    std::vector<AS_SoundClip> clips;
    bool streamed = false;
    SE_SoundLevelDlgData data;
    MaskRecorder recorder;
};

// ---- Placing a dropped clip

struct PlacementCase {
    const char* name;
    std::vector<SE_ClipSpan> others;
    SE_ClipSpan dragged;
    std::vector<SE_ClipSpan> expectedOthers;
    SE_ClipSpan expectedDragged;
};

TEST(PlaceDraggedClip, TakesTheLeastCostlySlotAndTheLeftmostOnATie) {
    // Length-1 clips from frame 4 on: pushing them all right costs more than packing the two
    // clips before the drop from frame 0 and placing the dropped clip after them.
    std::vector<SE_ClipSpan> chain{{0, 2}, {2, 2}};
    std::vector<SE_ClipSpan> packed{{0, 2}, {2, 2}};
    for (std::int32_t k = 0; k < 1000; ++k) {
        chain.emplace_back(4 + k, 1);
        packed.emplace_back(5 + k, 1);
    }
    const std::vector<PlacementCase> cases{
        // A clip of length 3 requested at 9 over a clip at 10: pushing that clip right by 2
        // (cost 2) beats placing the dropped clip after it, which pushes it left by 6.
        {"push right", {{10, 5}}, {9, 3}, {{12, 5}}, {9, 3}},
        // The same over a one-frame clip: both slots cost 2, the leftmost wins.
        {"tie", {{10, 1}}, {9, 3}, {{12, 1}}, {9, 3}},
        // A clip at 8 that ends at 10 is cheaper pushed left by 1 than right by 4.
        {"push left", {{8, 2}}, {9, 3}, {{7, 2}}, {9, 3}},
        {"no overlap", {{0, 5}, {20, 5}}, {9, 3}, {{0, 5}, {20, 5}}, {9, 3}},
        {"packed from 0", chain, {3, 1}, packed, {4, 1}},
    };
    for (const PlacementCase& c : cases) {
        std::vector<SE_ClipSpan> others = c.others;
        SE_ClipSpan dragged = c.dragged;
        PlaceDraggedClip(others, dragged);
        EXPECT_EQ(others, c.expectedOthers) << c.name;
        EXPECT_EQ(dragged, c.expectedDragged) << c.name;
    }
}

// ---- Level strip drags

TEST_F(DragFixture, StartAndStopFrameDragsPreviewThroughTheClampsAndStoreOnlyOnCommit) {
    Build({{0, 5}, {8, 12}});
    SE_SoundLevelDragStartFrame start(data, 1, 9);
    start.MoveTo(2);  // not below the previous clip's stop
    EXPECT_EQ(Preview(start, 1), std::make_pair(5, 12));
    start.MoveTo(20);  // never at the clip's own stop
    EXPECT_EQ(Preview(start, 1), std::make_pair(11, 12));
    EXPECT_EQ(Preview(start, 0), std::make_pair(0, 5));
    EXPECT_EQ(Frames(1), std::make_pair(8, 12));
    EXPECT_TRUE(recorder.masks.empty());
    start.Commit();
    EXPECT_EQ(Frames(1), std::make_pair(11, 12));

    SE_SoundLevelDragStopFrame stop(data, 0, 4);
    stop.MoveTo(40);  // up to the next clip's start
    EXPECT_EQ(Preview(stop, 0), std::make_pair(0, 11));
    stop.MoveTo(-5);  // one frame after its start
    EXPECT_EQ(Preview(stop, 0), std::make_pair(0, 1));
    EXPECT_EQ(Frames(0), std::make_pair(0, 5));
    stop.Commit();
    EXPECT_EQ(Frames(0), std::make_pair(0, 1));

    SE_SoundLevelDragStopFrame last(data, 1, 11);
    last.MoveTo(5000);  // the last clip's stop has no upper limit
    last.Commit();
    EXPECT_EQ(Frames(1), std::make_pair(11, 5000));
}

TEST_F(DragFixture, AClipDraggedLeftOfFrameZeroLandsAtZero) {
    Build({{5, 10}});
    data.SetSelectedClip(0);
    SE_SoundLevelDragClip drag(data, 0, 7);  // grabbed 2 frames into the clip
    drag.MoveTo(0);
    EXPECT_EQ(Preview(drag, 0), std::make_pair(0, 5));
    EXPECT_EQ(Frames(0), std::make_pair(5, 10));
    drag.Commit();
    EXPECT_EQ(Frames(0), std::make_pair(0, 5));
}

TEST_F(DragFixture, AWholeClipDraggedOverItsNeighbourCommitsOneMove) {
    Build({{0, 3}, {10, 15}, {20, 22}});
    data.SetSelectedClip(0);
    recorder.masks.clear();
    SE_SoundLevelDragClip drag(data, 0, 1);
    EXPECT_EQ(Preview(drag, 1), std::make_pair(10, 15));
    drag.MoveTo(10);  // requested at 9 over the clip at 10: that one is pushed right
    EXPECT_EQ(Preview(drag, 0), std::make_pair(9, 12));
    EXPECT_EQ(Preview(drag, 1), std::make_pair(12, 17));
    EXPECT_EQ(Preview(drag, 2), std::make_pair(20, 22));
    EXPECT_TRUE(recorder.masks.empty());
    drag.Commit();
    EXPECT_EQ(std::count(recorder.masks.begin(), recorder.masks.end(), kSE_ClipFramesChanged), 1)
        << "one move of both clips";
    EXPECT_EQ(Frames(0), std::make_pair(9, 12));
    EXPECT_EQ(Frames(1), std::make_pair(12, 17));
    EXPECT_EQ(Frames(2), std::make_pair(20, 22));
    EXPECT_EQ(data.GetSelectedClip(), 0);
}

// ---- Buffer strip drags (960 pixels a second at full zoom)

TEST_F(DragFixture, EitherLoopTimeIsPickedByTheFirstMovement) {
    Build({{0, 24}});
    const float pps = data.GetPixelsPerSecond();
    ASSERT_FLOAT_EQ(pps, 960.0f);
    SE_SoundBufferDragStartStopTime left(data, 0, {1920, 50}, SE_SoundBufferDragStartStopTime::kEither);
    left.MoveTo({1920, 60});  // no horizontal movement decides nothing
    EXPECT_EQ(left.GetWhich(), SE_SoundBufferDragStartStopTime::kEither);
    left.MoveTo({1440, 50});
    EXPECT_EQ(left.GetWhich(), SE_SoundBufferDragStartStopTime::kStart);
    EXPECT_FLOAT_EQ(left.GetStartTime(), 0.5f);
    left.MoveTo({2400, 50});  // still the start: 1.5 s
    EXPECT_FLOAT_EQ(left.GetStartTime(), 1.5f);
    EXPECT_FLOAT_EQ(left.GetStopTime(), 3.0f);
    EXPECT_FLOAT_EQ(data.GetClipStartTime(0), 1.0f);

    SE_SoundBufferDragStartStopTime right(data, 0, {1920, 50}, SE_SoundBufferDragStartStopTime::kEither);
    right.MoveTo({2400, 50});
    EXPECT_EQ(right.GetWhich(), SE_SoundBufferDragStartStopTime::kStop);
    EXPECT_FLOAT_EQ(right.GetStopTime(), 3.5f);
    right.MoveTo({4800, 50});  // not past the sound's end
    EXPECT_FLOAT_EQ(right.GetStopTime(), 4.0f);
    EXPECT_FLOAT_EQ(right.GetStartTime(), 1.0f);
    right.Commit();
    EXPECT_FLOAT_EQ(data.GetClipStopTime(0), 4.0f);
}

TEST_F(DragFixture, BothLoopTimesKeepTheLengthAtEitherEndOfTheSound) {
    Build({{0, 24}});
    SE_SoundBufferDragStartStopTime both(data, 0, {1920, 50}, SE_SoundBufferDragStartStopTime::kBoth);
    both.MoveTo({1920 + 1440, 50});  // 1.5 s later: the stop would pass the 4 s end
    EXPECT_FLOAT_EQ(both.GetStopTime(), 4.0f);
    EXPECT_FLOAT_EQ(both.GetStartTime(), 2.0f);
    both.MoveTo({0, 50});  // 2 s earlier: the start would fall below 0
    EXPECT_FLOAT_EQ(both.GetStartTime(), 0.0f);
    EXPECT_FLOAT_EQ(both.GetStopTime(), 2.0f);
    both.MoveTo({1920 + 1440, 50});
    EXPECT_FLOAT_EQ(data.GetClipStartTime(0), 1.0f);
    both.Commit();
    EXPECT_FLOAT_EQ(data.GetClipStartTime(0), 2.0f);
    EXPECT_FLOAT_EQ(data.GetClipStopTime(0), 4.0f);
}

TEST_F(DragFixture, TheStopFrameDragReadsTheFrameOffTheTimeAxis) {
    Build({{10, 20}, {40, 50}});
    SE_SoundBufferDragStopFrame drag(data, 0);
    EXPECT_EQ(drag.GetStopFrame(), 20);
    // t = (1920 + 40) / 960 s; (int)(12 * (t - 1) + 10) = 22.
    drag.MoveTo({1920, 50});
    EXPECT_EQ(drag.GetStopFrame(), 22);
    drag.MoveTo({9600, 50});  // up to the next clip
    EXPECT_EQ(drag.GetStopFrame(), 40);
    EXPECT_EQ(data.GetClipStopFrame(0), 20);
    drag.Commit();
    EXPECT_EQ(data.GetClipStopFrame(0), 40);
}

// The all-loops rectangle of the wave view: left channel rows 20..66, right 74..120.
const UT_IntRect kLoops{{0, 20}, {2000, 120}};

TEST_F(DragFixture, AnEnvelopePointFarAboveTheWaveIsDeletedAndNearerItStays) {
    Build({{0, 24}});
    data.SetClipEnvelope(0, {{0.5f, 1.0f, 1.0f}}, 8);
    const UT_Point press{static_cast<std::int32_t>(1.5f * 960.0f), 20};
    {
        SE_SoundBufferDragEnvelopePoint drag(data, 0, press, 0, true, kLoops);
        drag.MoveTo({press.x, kLoops.first.y - 41});
        std::vector<MMX_EnvelopePoint> preview;
        EXPECT_FALSE(drag.GetEnvelope(preview));
        drag.MoveTo({press.x, kLoops.first.y - 40});  // dragged back: the point returns
        EXPECT_TRUE(drag.GetEnvelope(preview));
        drag.MoveTo({press.x, kLoops.second.y + 41});  // below the wave too
        EXPECT_FALSE(drag.GetEnvelope(preview));
        drag.MoveTo({press.x, kLoops.first.y - 41});
        drag.Commit();
    }
    std::vector<MMX_EnvelopePoint> stored;
    std::int32_t maximum = 0;
    EXPECT_FALSE(data.GetClipEnvelope(0, stored, maximum));

    data.SetClipEnvelope(0, {{0.5f, 0.5f, 0.5f}}, 8);
    SE_SoundBufferDragEnvelopePoint drag(data, 0, press, 0, true, kLoops);
    drag.MoveTo({press.x, kLoops.first.y - 40});
    drag.Commit();
    ASSERT_TRUE(data.GetClipEnvelope(0, stored, maximum));
    EXPECT_FLOAT_EQ(stored[0][1], 1.0f);  // the level clamped to 1 on the left channel only
    EXPECT_FLOAT_EQ(stored[0][2], 0.5f);
}

TEST_F(DragFixture, EnvelopePointsStayBetweenTheirNeighboursAndTakeTheLevelOfTheirChannel) {
    Build({{0, 24}});
    data.SetClipEnvelope(0, {{0.5f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, {1.5f, 1.0f, 1.0f}}, 8);
    const auto xAt = [](float t) { return static_cast<std::int32_t>((1.0f + t) * 960.0f); };
    SE_SoundBufferDragEnvelopePoint drag(data, 0, {xAt(1.0f), 74}, 1, false, kLoops);
    std::vector<MMX_EnvelopePoint> preview;
    drag.MoveTo({xAt(1.9f), 120});  // past the next point; the right channel's bottom: level 0
    ASSERT_TRUE(drag.GetEnvelope(preview));
    EXPECT_FLOAT_EQ(preview[1][0], 1.5f);
    EXPECT_FLOAT_EQ(preview[1][1], 1.0f);
    EXPECT_FLOAT_EQ(preview[1][2], 0.0f);
    drag.MoveTo({xAt(0.1f), 97});  // before the previous point; half way down the right lane
    ASSERT_TRUE(drag.GetEnvelope(preview));
    EXPECT_FLOAT_EQ(preview[1][0], 0.5f);
    EXPECT_NEAR(preview[1][2], 0.5f, 0.01f);
}

TEST_F(DragFixture, APressBesideThePointsInsertsOneStoredEvenWithoutMovementUnlessTheEnvelopeIsFull) {
    Build({{0, 24}});
    const UT_Point press{static_cast<std::int32_t>(2.0f * 960.0f), 40};  // 1 s into the loop
    {
        SE_SoundBufferDragEnvelopePoint drag(data, 0, press, -1, true, kLoops);
        EXPECT_EQ(drag.GetPointIndex(), 0);
        drag.Commit();
    }
    std::vector<MMX_EnvelopePoint> stored;
    std::int32_t maximum = 0;
    ASSERT_TRUE(data.GetClipEnvelope(0, stored, maximum));
    ASSERT_EQ(stored.size(), 1U);
    EXPECT_FLOAT_EQ(stored[0][0], 1.0f);

    std::vector<MMX_EnvelopePoint> full;
    for (int i = 0; i < 8; ++i) full.push_back({0.1f * static_cast<float>(i), 1.0f, 1.0f});
    data.SetClipEnvelope(0, full, 8);
    SE_SoundBufferDragEnvelopePoint inert(data, 0, press, -1, true, kLoops);
    EXPECT_EQ(inert.GetPointIndex(), -1);
    inert.MoveTo({press.x + 100, 30});
    inert.Commit();
    ASSERT_TRUE(data.GetClipEnvelope(0, stored, maximum));
    EXPECT_EQ(stored, full);
}

}  // namespace sound_drag_test
