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

TEST_F(LipsyncAnalysis, ClipLengthsGiveTheirPartsChunksAndOneCodePerFrame) {
    // Each clip spans the frames a freshly loaded sound gets at 24 fps, trunc(seconds x 24 + 1).
    // A part is announced for the first 16 s and for each whole 16 s beyond; every chunk read
    // starts a part; the last shape recognised holds to the clip's last frame.
    struct LengthCase {
        double soundSeconds;
        float windowSeconds;
        std::int32_t loops;
        int parts;
        int chunks;
        std::size_t codes;
    };
    const std::vector<LengthCase> cases = {
        {4.0, 4.0f, 1, 1, 1, 97},     {16.0, 16.0f, 1, 1, 1, 385},  {8.0, 8.0f, 2, 1, 1, 385},
        {5.5, 5.5f, 3, 1, 2, 397},    {16.5, 16.5f, 1, 1, 2, 397},  {32.0, 32.0f, 1, 2, 2, 769},
        {11.0, 11.0f, 3, 2, 3, 793},  {33.0, 33.0f, 1, 2, 3, 793},  {48.5, 48.5f, 1, 3, 4, 1165},
    };
    for (const LengthCase& c : cases) {
        const double seconds = static_cast<double>(c.windowSeconds) * c.loops;
        const auto span = static_cast<std::int32_t>(seconds * 24.0 + 1.0);
        AS_SoundClip clip = ClipOf(SoundOf(WaveBytes(Babble(c.soundSeconds))), 0.0f, c.windowSeconds, 0, span, c.loops);
        EXPECT_EQ(LipsyncCountParts(clip), c.parts) << seconds << " s";
        RecordingProgress progress;
        LipsyncComputeClip(clip, 24.0, progress);
        EXPECT_EQ(progress.calls.front(), "SetPartCount " + std::to_string(c.parts)) << seconds << " s";
        EXPECT_EQ(std::count(progress.calls.begin(), progress.calls.end(), "StartPart"), c.chunks) << seconds << " s";
        const std::vector<std::uint8_t>& codes = clip.GetCodes();
        ASSERT_EQ(codes.size(), c.codes) << seconds << " s";
        EXPECT_TRUE(std::all_of(codes.begin(), codes.end(), [](std::uint8_t code) { return code >= 1 && code <= 8; }))
            << seconds << " s";
        EXPECT_TRUE(clip.IsLipSyncComplete()) << seconds << " s";
        // Chunk k starts at frame 384 k: the frame before it, which the observations of the
        // chunk before do not reach, is rest.
        for (std::size_t k = 1; k < static_cast<std::size_t>(c.chunks); ++k)
            EXPECT_EQ(codes[384 * k - 1], kLipsyncRestCode) << seconds << " s, chunk " << k;
    }
    // 16.0 s: the observations reach 15.98 s, 383 frames; the last shape holds over the two
    // frames after them.
    AS_SoundClip clip = ClipOf(SoundOf(WaveBytes(Babble(16.0))), 0.0f, 16.0f, 0, 385);
    RecordingProgress progress;
    LipsyncComputeClip(clip, 24.0, progress);
    ASSERT_EQ(clip.GetCodes().size(), 385u);
    EXPECT_EQ(clip.GetCodes()[383], clip.GetCodes()[382]);
    EXPECT_EQ(clip.GetCodes()[384], clip.GetCodes()[382]);
    EXPECT_EQ(progress.steps, (std::vector<int>{SetupFrames(kLipsyncChunkSamples).numFrames}));

    EXPECT_EQ(LipsyncCountParts(AS_SoundClip()), 0);
    const UT_SharePtr<MMX_SoundData> sound = SoundOf(WaveBytes(std::vector<std::int16_t>(8000 * 4)));
    EXPECT_EQ(LipsyncCountParts(ClipOf(sound, 0.0f, 4.0f, 0, 97, 0)), 1) << "no loop";
    EXPECT_EQ(LipsyncCountParts(ClipOf(sound, 2.0f, 1.0f, 0, 97)), 1) << "a window that ends before it starts";
    EXPECT_EQ(LipsyncCountParts(ClipOf(sound, 0.0f, 4.0f, 0, 97, -1)), 1000000) << "a loop count read as unsigned";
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
    EXPECT_EQ(progress.calls.front(), "SetPartCount 2");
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

    EXPECT_EQ(progress.calls, (std::vector<std::string>{"SetPartCount 3", "Start", "StartPart", "StartPart", "StartPart",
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
