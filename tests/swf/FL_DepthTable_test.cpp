/*
 * Checks how the objects that lie at the depths of a movie frame are assigned to a fixed list of
 * tracks. ChooseReferenceOrder looks through the frames for a full one, with as many objects as
 * there are tracks, and keeps its order of characters; MapFrame then assigns the objects of one
 * frame, and the lookups by depth answer for the frame mapped last. ListedFrames supplies the
 * objects from plain lists of ids, so the movie itself only has to bring the number of frames. The
 * last test is separate and checks how a movie numbers its characters.
 */
#include "swf/FL_DepthTable.h"

#include "swf/flaBitsJpeg.h"
#include "swf/flaGeometry.h"
#include "swf/flaMovie.h"
#include "swf/flaRead.h"
#include "swf/flaSound.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace fl_depth_table_test {

// Frames given as lists of character ids at depths 10, 20, 30, ... (0 for an empty slot).
class ListedFrames : public FL_FrameDepthObjects {
public:
    explicit ListedFrames(std::vector<std::vector<std::int32_t>> frames) : m_frames(std::move(frames)) {}

    void ListDepthObjects(int frame, std::vector<FL_DepthObject>& objects) override {
        const std::vector<std::int32_t>& ids = m_frames.at(static_cast<std::size_t>(frame));
        // Listed from the top down: the table must order them by depth itself.
        for (std::size_t i = ids.size(); i-- > 0;)
            if (ids[i] != 0) objects.push_back({ids[i], static_cast<std::int32_t>(10 * (i + 1))});
    }
    // Has to agree with ListDepthObjects: empty slots count in neither, so {0, B, 0, 0, E} gives
    // 2.
    int CountDepthObjects(int frame) override {
        int count = 0;
        for (std::int32_t id : m_frames.at(static_cast<std::size_t>(frame))) count += id != 0 ? 1 : 0;
        return count;
    }

private:
    std::vector<std::vector<std::int32_t>> m_frames;
};

[[nodiscard]] std::unique_ptr<flaMovie> movieOf(int frames) {
    auto movie = std::make_unique<flaMovie>();
    movie->AddFrames(frames);
    return movie;
}

// The ids start at 1 because 0 marks an empty slot in ListedFrames.
constexpr std::int32_t A = 1, B = 2, C = 3, D = 4, E = 5;

// The tracks of each listed depth of a frame, in depth order; -1 for a depth left unmapped.
[[nodiscard]] std::vector<int> tracksOf(FL_DepthTable& table, ListedFrames& frames, int frame) {
    // MapFrame must have run for this same frame before. The objects come from the top down, so
    // the walk backwards below gives the tracks by rising depth.
    std::vector<FL_DepthObject> objects;
    frames.ListDepthObjects(frame, objects);
    std::vector<int> tracks;
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        tracks.push_back(table.TrackIndexAtDepth(it->depth).value_or(-1));
    return tracks;
}

TEST(FL_DepthTable, SparseFramesLeaveOutTheTracksTheReferenceOrderPutsBetween) {
    const std::vector<std::int32_t> tracks = {2001, 2002, 2003, 2004, 2005};
    // Two full frames agree with each other more than with the third.
    ListedFrames frames({{A, B, C, D, E}, {E, D, C, B, A}, {A, B, C, D, E}, {0, B, 0, 0, E}, {0, 0, C, D, 0}});
    auto movie = movieOf(5);
    FL_DepthTable table(tracks);
    // With five tracks the first three frames are full. Frames 0 and 2 hold the same order and so
    // outweigh the reversed frame 1.
    table.ChooseReferenceOrder(*movie, frames);
    EXPECT_EQ(table.GetReferenceOrder(), (std::vector<std::int32_t>{A, B, C, D, E}));

    // B and E lie at depths 20 and 50 and stand second and fifth in the reference order, hence
    // tracks 1 and 4 with the ids 2002 and 2005. Depth 30 is an empty slot in this frame and has
    // no id.
    EXPECT_EQ(table.MapFrame(3, frames), 0);
    EXPECT_EQ(tracksOf(table, frames, 3), (std::vector<int>{1, 4}));
    EXPECT_EQ(table.LevelIdAtDepth(20), 2002);
    EXPECT_EQ(table.LevelIdAtDepth(50), 2005);
    EXPECT_EQ(table.LevelIdAtDepth(30), std::nullopt);

    EXPECT_EQ(table.MapFrame(4, frames), 0);
    EXPECT_EQ(tracksOf(table, frames, 4), (std::vector<int>{2, 4}));
    // A full frame maps in depth order whatever its characters.
    EXPECT_EQ(table.MapFrame(1, frames), 0);
    EXPECT_EQ(tracksOf(table, frames, 1), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(FL_DepthTable, OnEqualScoresTheEarliestFullFrameIsTheReference) {
    const std::vector<std::int32_t> tracks = {1, 2};
    ListedFrames frames({{A}, {B, A}, {A, B}});
    auto movie = movieOf(3);
    FL_DepthTable table(tracks);
    // Frame 0 has one object for two tracks and is not full. The other two contradict each other
    // equally, so the order of frame 1 wins by coming first.
    table.ChooseReferenceOrder(*movie, frames);
    EXPECT_EQ(table.GetReferenceOrder(), (std::vector<std::int32_t>{B, A}));
}

TEST(FL_DepthTable, WithoutFullFramesPlacementsTakeTheFirstTracksByDepth) {
    const std::vector<std::int32_t> tracks = {1, 2, 3};
    ListedFrames frames({{0, E, 0, A}, {C}});
    auto movie = movieOf(2);
    FL_DepthTable table(tracks);
    table.ChooseReferenceOrder(*movie, frames);
    EXPECT_TRUE(table.GetReferenceOrder().empty());
    // No frame has three objects, so there is no order to follow: E at depth 20 and A at depth 40
    // simply take tracks 0 and 1.
    EXPECT_EQ(table.MapFrame(0, frames), 0);
    EXPECT_EQ(tracksOf(table, frames, 0), (std::vector<int>{0, 1}));
    EXPECT_EQ(table.MapFrame(1, frames), 0);
    EXPECT_EQ(tracksOf(table, frames, 1), (std::vector<int>{0}));
}

TEST(FL_DepthTable, PlacementsBeyondTheLastTrackGetNone) {
    const std::vector<std::int32_t> tracks = {1, 2};
    ListedFrames frames({{A, B, C, D}});
    auto movie = movieOf(1);
    FL_DepthTable table(tracks);
    // The result counts the placements left without a track: four objects on two tracks leave 2,
    // and the lowest depths are served first. No reference order has been chosen here, and mapping
    // works without one.
    EXPECT_EQ(table.MapFrame(0, frames), 2);
    EXPECT_EQ(tracksOf(table, frames, 0), (std::vector<int>{0, 1, -1, -1}));

    const std::vector<std::int32_t> none;
    FL_DepthTable empty(none);
    empty.ChooseReferenceOrder(*movie, frames);
    EXPECT_TRUE(empty.GetReferenceOrder().empty());
    EXPECT_EQ(empty.MapFrame(0, frames), 4);
    EXPECT_EQ(empty.LevelIdAtDepth(10), std::nullopt);
}

TEST(FL_DepthTable, AFreshMovieNumbersItsCharactersInOrderOfAddition) {
    flaMovie movie;
    EXPECT_EQ(movie.AddJpeg(std::make_unique<flaBitsJpeg2>(0, std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF, 0xD9})), 1);
    auto shape = std::make_unique<flaGeometry>(movie.NextCharacterId());
    // NextCharacterId hands out the number and AddCharacter keeps it, so the shape uses up one id
    // and not two.
    EXPECT_EQ(shape->GetId(), 2);
    EXPECT_EQ(movie.AddCharacter(std::move(shape)), 2);
    auto* sound = new flaSound();
    EXPECT_EQ(movie.AddSound(sound), 3);
    EXPECT_EQ(movie.AddSound(sound), 3);  // already there: same id, no new one
    EXPECT_EQ(movie.NextCharacterId(), 4);
}

}  // namespace fl_depth_table_test
