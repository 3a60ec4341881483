#include "lipsync/analysis/LipsyncClipRecogniser.h"
#include "lipsync/analysis/LipsyncLabelsToFrames.h"
#include "lipsync/analysis/LipsyncRecogniser.h"

#include "lipsync/LipsyncMemoryManager.h"
#include "lipsync/decoder/LipsyncDecoder.h"
#include "lipsync/frontend/LipsyncFeatures.h"
#include "tests/lipsync/LipsyncClipSupport.h"

#include "scene/LipsyncComputeClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// The lip-sync analysis of sound clips: labels to frame codes, and the clip loop with the real
// recogniser behind it, watched through a recording progress callback.

namespace lipsync_clip_recogniser_test {

using namespace lipsync_clip_support;

constexpr std::int64_t kSecond = 10000000;  // label durations count 100-ns units

struct FramesCase {
    const char* what;
    std::vector<LipsyncLabel> labels;
    float fps;
    std::vector<int> codes;
};

std::vector<int> Repeat(std::vector<std::pair<int, int>> runs) {
    std::vector<int> codes;
    for (const auto& [count, code] : runs) codes.insert(codes.end(), static_cast<std::size_t>(count), code);
    return codes;
}

class LipsyncAnalysis : public ::testing::Test {
protected:
    LipsyncAnalysis() { previous = LipsyncSetRecognizer(&LipsyncRecogniseClip); }
    ~LipsyncAnalysis() override {
        (void)LipsyncSetRecognizer(std::move(previous));
        ResetFrontEndSettings();
    }

    LipsyncRecognizer previous;
};

std::vector<int> CodesOf(const AS_SoundClip& clip) { return {clip.GetCodes().begin(), clip.GetCodes().end()}; }

// A clip whose track the user edited: codes, names and the complete flag cleared.
void GiveEditedTrack(AS_SoundClip& clip) {
    clip.SetLipSyncTrack({3, 3, 5, 7}, {u"a", u"", u"open", u""}, false);
}

}  // namespace lipsync_clip_recogniser_test

using namespace lipsync_clip_recogniser_test;

TEST(LipsyncLabelsToFrames, LabelsBecomeOneCodePerFrameTheyReach) {
    const std::vector<FramesCase> cases = {
        {"X 0.53 s then A 0.27 s", {{'X', 5300000}, {'A', 2700000}}, 12.0f, Repeat({{6, 8}, {3, 1}})},
        {"a label short of a frame boundary", {{'A', 500000}, {'B', kSecond}}, 12.0f, Repeat({{12, 2}})},
        {"each letter its code", {{'A', kSecond}, {'D', kSecond}, {'G', kSecond}, {'X', kSecond}}, 2.0f,
         Repeat({{2, 1}, {2, 4}, {2, 7}, {2, 8}})},
        {"no labels", {}, 24.0f, {}},
        {"one chunk of 15.98 s", {{'X', 159800000}}, 24.0f, Repeat({{383, 8}})},
    };
    for (const FramesCase& c : cases) {
        std::vector<int> codes = {4};
        LabelsToFrames(c.labels, c.fps, codes);
        std::vector<int> expected = {4};
        expected.insert(expected.end(), c.codes.begin(), c.codes.end());
        EXPECT_EQ(codes, expected) << c.what;
    }
}

TEST(LipsyncLabelsToFrames, AModelNameOutsideTheMouthLettersIsStoredAsRest) {
    LipsyncMemoryManager run;  // resets the decoder's frame period at its end
    SetObservationPeriod(100000);
    std::vector<LipsyncLabel> labels;
    AppendLabel(labels, 1, 50, "sil");
    AppendLabel(labels, 51, 100, "Bx");
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].letter, 'X');
    EXPECT_EQ(labels[1].letter, 'B');
    std::vector<int> codes;
    LabelsToFrames(labels, 10.0f, codes);
    EXPECT_EQ(codes, Repeat({{5, 8}, {5, 2}}));
}

TEST_F(LipsyncAnalysis, AnEmptyListCallsNothing) {
    RecordingProgress progress;
    LipsyncComputeClips({}, 24.0, progress);
    EXPECT_TRUE(progress.calls.empty());
}

TEST_F(LipsyncAnalysis, PartsCountTheChunksThatAreRead) {
    const UT_SharePtr<MMX_SoundData> sound = SoundOf(WaveBytes(std::vector<std::int16_t>(8000 * 12)));
    struct PartCase {
        float seconds;
        std::int32_t loops;
        int parts;
    };
    for (const PartCase& c : {PartCase{8.0f, 2, 1}, PartCase{5.5f, 3, 2}, PartCase{11.0f, 3, 3}, PartCase{4.0f, 1, 1}}) {
        const AS_SoundClip clip = ClipOf(sound, 0.0f, c.seconds, 0, 10, c.loops);
        EXPECT_EQ(LipsyncCountParts(clip), c.parts) << c.seconds << " s x " << c.loops;
    }
    EXPECT_EQ(LipsyncCountParts(AS_SoundClip()), 0);

    // 16.5 s: two chunks announced, two read.
    AS_SoundClip clip = ClipOf(SoundOf(WaveBytes(Babble(5.5))), 0.0f, 5.5f, 0, 400, 3);
    RecordingProgress progress;
    LipsyncComputeClip(clip, 24.0, progress);
    EXPECT_EQ(progress.calls, (std::vector<std::string>{"SetPartCount 2", "Start", "StartPart", "StartPart", "Finish"}));
    EXPECT_EQ(progress.steps.front(), SetupFrames(kLipsyncChunkSamples).numFrames);
    EXPECT_EQ(progress.steps.back(), SetupFrames(4000).numFrames);
}

TEST_F(LipsyncAnalysis, ClipsWithoutBufferOrHearableSoundEndEmpty) {
    AS_SoundClip silent;
    GiveEditedTrack(silent);
    AS_SoundClip empty = ClipOf(SoundOf(WaveBytes(Babble(2.0))), 1.0f, 1.0f, 0, 48);  // the reader ends at once
    GiveEditedTrack(empty);
    AS_SoundClip tiny = ClipOf(SoundOf(WaveBytes(Babble(2.0))), 0.0f, 0.0125f, 0, 48);  // 100 samples: no frame
    RecordingProgress progress;
    LipsyncComputeClips({&silent, &empty, &tiny}, 24.0, progress);
    EXPECT_EQ(progress.calls, (std::vector<std::string>{"SetPartCount 2", "Start", "Finish"}));
    EXPECT_TRUE(tiny.GetCompleteFlag());
    EXPECT_TRUE(tiny.GetCodes().empty());
    EXPECT_FALSE(silent.GetCompleteFlag());
    EXPECT_TRUE(silent.GetCodes().empty());
    EXPECT_TRUE(empty.GetCompleteFlag());
    EXPECT_TRUE(empty.GetCodes().empty());
    EXPECT_TRUE(empty.GetNames().empty());
}

TEST_F(LipsyncAnalysis, EachChunkStartsAtItsOwnFrameAndCodesStopAtTheClipsEnd) {
    // 40 s of babble over 24-fps frames 10 .. 900 (37 s): codes from frame 10, none past 900.
    AS_SoundClip clip = ClipOf(SoundOf(WaveBytes(Babble(40.0))), 0.0f, 40.0f, 10, 900);
    RecordingProgress progress;
    std::int32_t peakBlocks = 0;
    progress.onProgress = [&peakBlocks] {
        if (LipsyncMemoryManager* manager = LipsyncMemoryManager::Current())
            peakBlocks = std::max(peakBlocks, manager->GetBlockCount());
    };
    LipsyncComputeClip(clip, 24.0, progress);
    EXPECT_EQ(progress.calls.front(), "SetPartCount 3");
    EXPECT_EQ(std::count(progress.calls.begin(), progress.calls.end(), "StartPart"), 3);
    EXPECT_TRUE(clip.GetCompleteFlag());
    ASSERT_EQ(clip.GetCodes().size(), 890u);
    EXPECT_TRUE(std::all_of(clip.GetCodes().begin(), clip.GetCodes().end(), [](std::uint8_t c) { return c >= 1 && c <= 8; }));
    // The first chunk's observations reach 15.98 s: the frame before the second chunk is rest.
    EXPECT_EQ(clip.GetCodes()[383], kLipsyncRestCode);
    EXPECT_GT(peakBlocks, 0);
    EXPECT_EQ(LipsyncMemoryManager::Current(), nullptr) << "the run's memory is gone";

    // The second chunk read alone (16 s on) gives the codes the whole clip has from frame 384 on.
    AS_SoundClip second = ClipOf(SoundOf(WaveBytes(Babble(40.0))), 16.0f, 32.0f, 0, 384);
    LipsyncComputeClip(second, 24.0, progress);
    ASSERT_EQ(second.GetCodes().size(), 384u) << "the whole clip";
    const std::vector<std::uint8_t> within(clip.GetCodes().begin() + 384, clip.GetCodes().begin() + 384 + 383);
    EXPECT_EQ(within, std::vector<std::uint8_t>(second.GetCodes().begin(), second.GetCodes().begin() + 383));
}

TEST_F(LipsyncAnalysis, CancellingKeepsTheCancelledClipAndTheLaterOnesAsTheyWere) {
    const UT_SharePtr<MMX_SoundData> sound = SoundOf(WaveBytes(Babble(20.0)));
    AS_SoundClip first = ClipOf(sound, 0.0f, 2.0f, 0, 48);
    AS_SoundClip cancelled = ClipOf(sound, 0.0f, 20.0f, 0, 480);
    AS_SoundClip later = ClipOf(sound, 0.0f, 2.0f, 0, 48);
    GiveEditedTrack(cancelled);
    GiveEditedTrack(later);
    RecordingProgress progress;
    progress.cancelAt = [](int part, int step) { return part == 2 && step == 40; };  // the cancelled clip's second chunk
    LipsyncComputeClips({&first, &cancelled, &later}, 24.0, progress);

    EXPECT_EQ(progress.calls, (std::vector<std::string>{"SetPartCount 4", "Start", "StartPart", "StartPart", "StartPart",
                                                        "Finish"}));
    EXPECT_TRUE(first.GetCompleteFlag());
    // 1.98 s of observations, the last shape held to the clip's end.
    ASSERT_EQ(first.GetCodes().size(), 48u);
    EXPECT_EQ(first.GetCodes()[47], first.GetCodes()[46]);
    EXPECT_TRUE(first.IsLipSyncComplete()) << "the track covers the clip";
    for (const AS_SoundClip* clip : {&cancelled, &later}) {
        EXPECT_EQ(CodesOf(*clip), (std::vector<int>{3, 3, 5, 7}));
        EXPECT_EQ(clip->GetNames(), (std::vector<UT_String>{u"a", u"", u"open", u""}));
        EXPECT_FALSE(clip->GetCompleteFlag());
    }
    EXPECT_EQ(LipsyncMemoryManager::Current(), nullptr);
}

TEST_F(LipsyncAnalysis, ARecogniserFailureResetsItsClipAndTheRunGoesOn) {
    AS_SoundClip unreadable = ClipOf(SoundOf(std::vector<std::uint8_t>(4000, 0x5a), u"noise.wav"), 0.0f, 2.0f, 0, 48);
    GiveEditedTrack(unreadable);
    AS_SoundClip readable = ClipOf(SoundOf(WaveBytes(Babble(2.0))), 0.0f, 2.0f, 0, 48);
    RecordingProgress progress;
    LipsyncComputeClips({&unreadable, &readable}, 24.0, progress);
    EXPECT_TRUE(unreadable.GetCompleteFlag());
    EXPECT_TRUE(unreadable.GetCodes().empty());
    EXPECT_TRUE(unreadable.GetNames().empty());
    EXPECT_EQ(readable.GetCodes().size(), 48u);

    // Features that the models cannot read: the recogniser's error report ends the clip, not
    // the program.
    GetFrontEndSettings().numCeps += 2;
    GiveEditedTrack(readable);
    LipsyncComputeClips({&readable}, 24.0, progress);
    EXPECT_TRUE(readable.GetCompleteFlag());
    EXPECT_TRUE(readable.GetCodes().empty());
    EXPECT_EQ(progress.calls.back(), "Finish");
    EXPECT_EQ(LipsyncMemoryManager::Current(), nullptr);
}

TEST_F(LipsyncAnalysis, TheGoldenSentenceGivesItsCodeTrackThroughAClip) {
    const std::string raw = ReadDataFile("lipsync-golden.raw");
    ASSERT_FALSE(raw.empty());
    std::vector<std::int16_t> samples(raw.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(raw[2 * i]) |
                                               (static_cast<std::uint8_t>(raw[2 * i + 1]) << 8));
    std::vector<int> golden;
    std::istringstream codes(ReadDataFile("lipsync-golden.codes"));
    for (int code; codes >> code;) golden.push_back(code);
    ASSERT_FALSE(golden.empty());

    const float seconds = static_cast<float>(samples.size()) / kVoiceRate;
    AS_SoundClip clip = ClipOf(SoundOf(WaveBytes(samples)), 0.0f, seconds, 5, 5 + 24 * 4);
    RecordingProgress progress;
    LipsyncComputeClip(clip, 24.0, progress);
    // The golden codes end with the last observation; the track holds the last one to the
    // clip's end.
    ASSERT_LT(golden.size(), 24U * 4U);
    std::vector<int> expected = golden;
    expected.resize(24U * 4U, golden.back());
    EXPECT_EQ(CodesOf(clip), expected);
    EXPECT_TRUE(clip.IsLipSyncComplete());
}
