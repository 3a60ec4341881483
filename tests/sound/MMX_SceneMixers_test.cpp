// The scene mixers: where tracks start on the frame grid, how they sum, padding and gaps,
// seeking, frame scrubbing and the collection test of a frame range.
#include "sound/MMX_CollectSoundTracks.h"
#include "sound/MMX_CreateSoundDataIterator.h"
#include "sound/MMX_FrameTrackDataIterator.h"
#include "sound/MMX_SoundTrackDataIterator.h"
#include "sound/detail/trackMixer.h"

#include "tests/sound/SceneSoundFixtures.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_SoundLevel.h"
#include "scene/CDopeSheetObj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace scene_mixers_test {

using namespace scene_sound_fixtures;

// Installs sound decoding for each test and removes it afterwards. The tests that only check sums,
// lengths or overlaps decode nothing and do without this fixture.
class SceneMixers : public ::testing::Test {
protected:
    SceneMixers() { MMX_InstallSoundDecoding(); }
    ~SceneMixers() override { MMX_UninstallSoundDecoding(); }

    // Reads count frames from the mixer's position: the left channel, and the answer.
    template <class Mixer>
    std::vector<std::int16_t> Read(Mixer& mixer, std::uint32_t& count, bool& answer) {
        // The buffer is filled with -1 so that frames the mixer leaves untouched cannot pass for
        // silence, which is 0. It holds 16-bit stereo, so the mixer must be set to that format.
        std::vector<std::int16_t> frames(2 * static_cast<std::size_t>(count), -1);
        answer = mixer.Read(frames.data(), count);
        // By now count holds the frames delivered, not the number asked for.
        return LeftChannel(frames, count);
    }
};

TEST_F(SceneMixers, ATrackStartsAtTheFirstSampleOfItsKeyFrame) {
    struct Case {
        std::int32_t frameRate;
        std::int32_t key;
        std::uint32_t firstSample;  // ceil(key x 22050 / frame rate)
        std::uint32_t read;
    };
    // 1 x 22050 / 12 = 1837.5 and 10 x 22050 / 24 = 9187.5, both rounded up. Each clip has 22050
    // samples, enough to sound up to the last sample read.
    for (const Case& c : {Case{12, 1, 1838, 4000}, Case{24, 10, 9188, 10000}}) {
        const Clip clip = ConstantClip(22050, c.key, c.key + 40, 1000);
        MMX_SoundTrackDataIterator mixer(true, kRate, 16, 2, c.frameRate);
        mixer.AddTrack(clip.Track());
        (void)mixer.SetFormat(kRate, 16, 2);
        std::uint32_t count = c.read;
        bool answer = false;
        const std::vector<std::int16_t> left = Read(mixer, count, answer);
        EXPECT_TRUE(answer);
        ASSERT_EQ(count, c.read) << c.frameRate;
        // The samples on both sides of the edge are checked, so a start one sample early or late
        // fails.
        EXPECT_EQ(left[c.firstSample - 1], 0) << c.frameRate;
        EXPECT_EQ(left[c.firstSample], 1000) << c.frameRate;
        EXPECT_EQ(left[c.read - 1], 1000) << c.frameRate;
    }
}

TEST(SceneMixerSums, SamplesAddAndClampByWidth) {
    struct Case {
        std::int32_t bits;
        std::vector<std::int32_t> out;
        std::vector<std::int32_t> in;
        std::vector<std::int32_t> sum;
    };
    // 16-bit samples are signed and clamp at 32767 and -32768. 8-bit samples are unsigned around
    // 128, which is taken off once: 200 + 100 - 128 = 172, 20 + 50 - 128 = -58 clamps to 0, and
    // 250 + 250 - 128 = 372 clamps to 255.
    const std::vector<Case> cases = {
        {16, {30000, -30000, 100, -5}, {30000, -30000, -300, 5}, {32767, -32768, -200, 0}},
        {8, {128, 200, 20, 250}, {128, 100, 50, 250}, {128, 172, 0, 255}},
    };
    for (const Case& c : cases) {
        // Two bytes a sample fit either width; the 8-bit case uses just the first half.
        std::vector<std::uint8_t> out(c.out.size() * 2);
        std::vector<std::uint8_t> in(c.in.size() * 2);
        for (std::size_t i = 0; i < c.out.size(); ++i) {
            if (c.bits == 16) {
                const auto a = static_cast<std::int16_t>(c.out[i]);
                const auto b = static_cast<std::int16_t>(c.in[i]);
                std::memcpy(out.data() + 2 * i, &a, 2);
                std::memcpy(in.data() + 2 * i, &b, 2);
            } else {
                out[i] = static_cast<std::uint8_t>(c.out[i]);
                in[i] = static_cast<std::uint8_t>(c.in[i]);
            }
        }
        // The sum is written over the first buffer, and the size is given in samples, not in
        // bytes.
        addSoundSamples(out.data(), in.data(), c.out.size(), c.bits);
        for (std::size_t i = 0; i < c.sum.size(); ++i) {
            std::int32_t got = out[i];
            if (c.bits == 16) {
                std::int16_t sample = 0;
                std::memcpy(&sample, out.data() + 2 * i, 2);
                got = sample;
            }
            EXPECT_EQ(got, c.sum[i]) << c.bits << " bits, sample " << i;
        }
    }
}

TEST_F(SceneMixers, TracksOnOneKeyBothSoundAndClampAndAnEndingTrackLeavesTheOthers) {
    const Clip loud = ConstantClip(22050, 0, 24, 30000);
    const Clip again = ConstantClip(22050, 0, 24, 30000);
    // The clip is placed on 24 frames but has only 1000 samples, so its sound runs out long before
    // its stop frame.
    const Clip shortClip = ConstantClip(1000, 0, 24, -100);
    MMX_SoundTrackDataIterator mixer(true, kRate, 16, 2, 24);
    mixer.AddTracks({loud.Track(), again.Track()});
    (void)mixer.SetFormat(kRate, 16, 2);
    std::uint32_t count = 100;
    bool answer = false;
    // 30000 + 30000 exceeds the 16-bit range and must clamp, not wrap to a negative value.
    EXPECT_EQ(Read(mixer, count, answer)[50], 32767);

    const Clip quiet = ConstantClip(22050, 0, 24, 500);
    MMX_SoundTrackDataIterator ending(true, kRate, 16, 2, 24);
    ending.AddTracks({shortClip.Track(), quiet.Track()});
    (void)ending.SetFormat(kRate, 16, 2);
    count = 4000;  // the short clip ends inside the second frame's chunk (918 to 1837)
    const std::vector<std::int16_t> left = Read(ending, count, answer);
    // Sample 999 is the short clip's last, 500 - 100 = 400. From 1000 on the quiet clip sounds
    // alone, and the rest of the chunk must not be lost with the track that ended.
    EXPECT_EQ(left[999], 400);
    EXPECT_EQ(left[1000], 500);
    EXPECT_EQ(left[3999], 500);
}

TEST_F(SceneMixers, ASeekIntoATrackResumesItAtItsOffsetAndATrackKeyedThereStartsOnTheNextRead) {
    // Each sample of the ramp has its own index as its value, so a mixed value shows which sample
    // was read.
    const Clip ramp = RampClip(22050, 2, 30);
    const Clip keyed = ConstantClip(22050, 5, 30, 7);
    MMX_SoundTrackDataIterator mixer(true, kRate, 16, 2, 24);
    mixer.AddTracks({ramp.Track(), keyed.Track()});
    (void)mixer.SetFormat(kRate, 16, 2);
    mixer.SeekToFrame(5);
    // 5 / 24 x 22050 = 4593.75, less 2 x 22050 / 24 = 1837.
    std::uint32_t count = 10;
    bool answer = false;
    const std::vector<std::int16_t> left = Read(mixer, count, answer);
    // The seek lands on 4593, which is sample 2756 of the ramp, and the clip keyed at frame 5 adds
    // 7: 2763, then 2764. That clip sounds from the first sample of the read, although 4593.75
    // rounded up would be 4594.
    EXPECT_EQ(left[0], 4593 - 1837 + 7);
    EXPECT_EQ(left[1], 4594 - 1837 + 7);
}

// A new format (a player starting again) keeps the readers of unchanged tracks: every mix
// gives the samples a fresh mixer gives, and a track whose settings changed between the two
// is read with its new settings.
TEST_F(SceneMixers, ASecondFormatMixesAsAFreshMixerAndFollowsChangedSettings) {
    const Clip ramp = RampClip(22050, 2, 30);
    const Clip level = ConstantClip(22050, 5, 30, 7);
    // Reads to the end in blocks of 3000 frames and keeps only the frames each read delivered. It
    // ends on the first false answer, so it suits padded mixers: without padding, a silent stretch
    // would end it early.
    const auto mixAll = [this](MMX_SoundTrackDataIterator& mixer) {
        std::vector<std::int16_t> all;
        for (;;) {
            std::uint32_t count = 3000;
            bool answer = false;
            const std::vector<std::int16_t> left = Read(mixer, count, answer);
            if (!answer) break;
            all.insert(all.end(), left.begin(), left.begin() + count);
        }
        return all;
    };
    MMX_SoundTrackDataIterator mixer(true, kRate, 16, 2, 24);
    mixer.AddTracks({ramp.Track(), level.Track()});
    (void)mixer.SetFormat(kRate, 16, 2);
    const std::vector<std::int16_t> first = mixAll(mixer);
    // Makes sure that the comparisons below are not between empty or very short mixes.
    ASSERT_GT(first.size(), 20000U);
    (void)mixer.SetFormat(kRate, 16, 2);
    // Setting the format again took the mixer from its end back to the start.
    EXPECT_EQ(mixAll(mixer), first);
    MMX_SoundTrackDataIterator fresh(true, kRate, 16, 2, 24);
    fresh.AddTracks({ramp.Track(), level.Track()});
    (void)fresh.SetFormat(kRate, 16, 2);
    EXPECT_EQ(mixAll(fresh), first);

    // The mixer's tracks refer to this same buffer, so the change reaches them without adding the
    // tracks again.
    MMX_SoundBufferSettings quieter = level.buffer->GetSettings();
    quieter.volume = 0.5f;
    (void)level.buffer->Assign(quieter);
    (void)mixer.SetFormat(kRate, 16, 2);
    MMX_SoundTrackDataIterator changed(true, kRate, 16, 2, 24);
    changed.AddTracks({ramp.Track(), level.Track()});
    (void)changed.SetFormat(kRate, 16, 2);
    const std::vector<std::int16_t> expected = mixAll(changed);
    // Halving the volume must change the mix, or the last comparison would also pass for a mixer
    // that kept the old settings.
    EXPECT_NE(expected, first);
    // The old mixer, given only a new format, must match one built after the change.
    EXPECT_EQ(mixAll(mixer), expected);
}

TEST_F(SceneMixers, WithPadSilenceRunsToTheEndFrameWithoutItASilentReadAnswersFalse) {
    const Clip clip = ConstantClip(2000, 10, 12, 300);
    MMX_SoundTrackDataIterator padded(true, kRate, 16, 2, 24);
    padded.AddTrack(MMX_SoundTrack{0, 0, 0, 2, clip.buffer.get()});
    // The end frame lies two frames beyond the track's end, so the tail has to be filled with
    // silence.
    padded.SetEndFrame(4);
    (void)padded.SetFormat(kRate, 16, 2);
    std::uint32_t count = 10000;
    bool answer = false;
    (void)Read(padded, count, answer);
    // The read still answers true although its last part is silent, and the count is cut from
    // 10000 to what was left.
    EXPECT_TRUE(answer);
    EXPECT_EQ(count, 3675U);  // 4 frames of 918.75 samples
    count = 100;
    (void)Read(padded, count, answer);
    // At the end frame padding stops too, and a false answer with a zero count marks the real end.
    EXPECT_FALSE(answer);
    EXPECT_EQ(count, 0U);

    MMX_SoundTrackDataIterator gaps(false, kRate, 16, 2, 24);
    gaps.AddTrack(clip.Track());
    (void)gaps.SetFormat(kRate, 16, 2);
    count = 1000;
    (void)Read(gaps, count, answer);
    // Without padding, false with a full count means silence here, not the end: the clip starts at
    // frame 10, far beyond these 1000 samples. A caller has to look at the count to tell the two
    // apart.
    EXPECT_FALSE(answer);
    EXPECT_EQ(count, 1000U);
    std::int32_t next = -1;
    // This is how a player skips a gap: find the next track's start frame, seek to it and read on.
    ASSERT_TRUE(gaps.FindNextTrackStart(next));
    EXPECT_EQ(next, 10);
    gaps.SeekToFrame(next);
    count = 100;
    EXPECT_EQ(Read(gaps, count, answer)[0], 300);
    EXPECT_TRUE(answer);
}

TEST(SceneMixerLength, LongScenesAtHighRatesDoNotWrap) {
    MMX_SoundTrackDataIterator mixer(true, 44100, 16, 2, 24);
    // The product 200000 x 44100 = 8820000000 does not fit in 32 bits, though the quotient does,
    // so it must be formed in a wider type. The length depends on the frames alone, so the track
    // needs no buffer.
    mixer.AddTrack(MMX_SoundTrack{0, 0, 0, 200000, nullptr});
    EXPECT_EQ(mixer.GetLength(), 367500000U);  // 200000 x 44100 / 24
}

TEST_F(SceneMixers, FrameScrubReadsOnForTheNextFrameAndAJumpHearsTracksStartingInsideIt) {
    const Clip ramp = RampClip(22050, 0, 40);
    MMX_FrameTrackDataIterator frames(kRate, 16, 2, 24);
    frames.AddTrack(ramp.Track());
    (void)frames.SetFormat(kRate, 16, 2);
    frames.SetFrame(0);
    // One frame is 918.75 samples, so this reads the whole samples of frame 0.
    std::uint32_t count = 918;
    bool answer = false;
    EXPECT_EQ(Read(frames, count, answer)[0], 0);
    frames.SetFrame(1);
    count = 10;
    EXPECT_EQ(Read(frames, count, answer)[0], 918);  // read on, no seek

    const Clip late = ConstantClip(22050, 3, 40, 1000);
    MMX_FrameTrackDataIterator jump(kRate, 16, 2, 24);
    jump.AddTrack(late.Track());
    (void)jump.SetFormat(kRate, 16, 2);
    jump.SetFrame(0);
    count = 10;
    // The clip starts at frame 3, so frame 0 is silent and the clip has not been started yet.
    EXPECT_EQ(Read(jump, count, answer)[0], 0);
    jump.SetFrame(6);  // the track started at 3, inside the jump
    count = 10;
    // Looking only for tracks keyed at frame 6 would miss this clip.
    EXPECT_EQ(Read(jump, count, answer)[0], 1000);
    EXPECT_TRUE(answer);
}

TEST(MMX_CollectSoundTracks, ATrackIsTakenWhenItOverlapsTheFrames) {
    struct Case {
        std::int32_t start;
        std::int32_t end;
        bool taken;
    };
    // Touching is not overlapping: a track is taken when it starts before 20 and ends after 10. So
    // 20-30 and 0-10 are left out, while 5-30, which encloses the range, is taken.
    for (const Case& c : {Case{5, 12, true}, Case{20, 30, false}, Case{5, 30, true}, Case{12, 18, true},
                          Case{0, 10, false}, Case{21, 25, false}})
        EXPECT_EQ(MMX_TrackOverlapsFrames(c.start, c.end, 10, 20), c.taken) << c.start << "-" << c.end;
}

TEST_F(SceneMixers, CollectingAFrameRangeTakesTheClipsOverlappingIt) {
    const Clip source = ConstantClip(22050, 0, 24, 100);
    CDopeSheetObj scene;
    scene.Init(1, u"Scene", nullptr);
    struct Placement {
        std::int32_t start;
        std::int32_t stop;
        bool taken;
    };
    const std::vector<Placement> placements = {{5, 12, true}, {20, 30, false}, {5, 30, true}};
    for (std::size_t i = 0; i < placements.size(); ++i) {
        auto level = AS_SoundLevel::CreateWithNewContent(u"sound", static_cast<std::int32_t>(20 + i));
        // All three clips use the same sound and differ only in their start and stop frames.
        MMX_SoundBufferSettings settings = source.buffer->GetSettings();
        settings.startFrame = placements[i].start;
        settings.stopFrame = placements[i].stop;
        ASSERT_GT(level->AddClip(source.sound.Get(), settings), 0);
        scene.AddLevel(std::move(level));
    }
    // Counted after the levels are added, so that the cell range spans the columns of all of them.
    const std::int32_t columns = scene.GetCompositionOrder()->GetViewCount(1);
    const AS_CellIterator cells(&scene, scene.GetCompositionOrder(), AS_CellRef{10, 1, 0}, AS_CellRef{20, 1, columns - 1});
    MMX_SoundTrackList tracks;
    MMX_CollectSoundTracks(cells, 3, tracks);
    std::vector<std::pair<std::int32_t, std::int32_t>> taken;
    for (const MMX_SoundTrack& track : tracks) {
        // The shift passed in is handed on in each track, while start and end keep the clip's own
        // unshifted frames.
        EXPECT_EQ(track.shift, 3);
        taken.emplace_back(track.start, track.end);
    }
    // Sorted so that the check does not depend on the order in which the levels are visited.
    std::sort(taken.begin(), taken.end());
    EXPECT_EQ(taken, (std::vector<std::pair<std::int32_t, std::int32_t>>{{5, 12}, {5, 30}}));
}

}  // namespace scene_mixers_test
