/*
 * Sample buffers made in code go through ComputeFeatures, and the frames that come back are
 * checked against arithmetic worked out in the tests. Features yields nine floats per frame, and
 * Flatten copies them out so that they can be compared after SpOpen has widened each frame to 27.
 * Each test first builds a LipsyncMemoryManager, since the speech blocks come from the current
 * one. The later tests skip the signal and fill blocks through SpCreate, PutSample or
 * MakeParameterBlock.
 */
#include "lipsync/LipsyncMemoryManager.h"
#include "lipsync/Vector.h"
#include "lipsync/frontend/LipsyncFeatures.h"
#include "lipsync/frontend/LipsyncParmKinds.h"
#include "lipsync/frontend/LipsyncSpeechIO.h"
#include "lipsync/frontend/ObservationStreams.h"
#include "lipsync/frontend/SpeechData.h"
#include "tests/lipsync/LipsyncFrontEndSupport.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

namespace lipsync_features_test {

std::vector<std::int16_t> Noise(int count, unsigned seed, int amplitude) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> sample(-amplitude, amplitude);
    std::vector<std::int16_t> s(static_cast<std::size_t>(count));
    for (auto& v : s) v = static_cast<std::int16_t>(sample(random));
    return s;
}

// ComputeFeatures takes its length in bytes, two per sample: 440 samples are passed as 880.
SpeechData Features(const std::vector<std::int16_t>& samples) {
    SpeechData out;
    ComputeFeatures(samples.data(), static_cast<int>(2 * samples.size()), out);
    return out;
}

// sampSize counts bytes, so the division by 4 gives floats: 98 frames of 36 bytes become 882
// values.
std::vector<float> Flatten(const SpeechData& data) {
    const auto* p = static_cast<const float*>(data.data);
    return {p, p + data.nSamples * data.sampSize / 4};
}

}  // namespace lipsync_features_test

using namespace lipsync_features_test;

TEST(LipsyncFeatures, FrameArithmeticOfEightKilohertzChunks) {
    LipsyncMemoryManager manager;
    // A frame needs 200 samples and the next starts 80 later, so the count is (samples - 200) / 80
    // + 1, rounded down. For 128000 that is 1597.5, cut to 1597, plus 1.
    for (const auto& [samples, frames] : std::vector<std::pair<int, int>>{{128000, 1598}, {199, 0}, {200, 1}, {440, 4}, {0, 0}})
        EXPECT_EQ(SetupFrames(samples).numFrames, frames) << samples;
    const FrontEndFrames f = SetupFrames(128000);
    EXPECT_EQ(f.frameLength, 200);
    EXPECT_EQ(f.frameShift, 80);
    EXPECT_EQ(f.fftSize, 256);
    // One FFT bin is 8000 / 256 = 31.25 Hz, and divided by the 700 of the mel formula it gives
    // 0.0446429.
    EXPECT_NEAR(f.melResolution, 0.0446429, 1e-7);
    EXPECT_NEAR(f.melHigh, 2146.08, 0.005);
    const std::vector<float> centres = MelCentres(f);
    ASSERT_EQ(centres.size(), 32u);
    // With the last centre at melHigh, 31 steps of 69.228 put the first one near 0.
    for (std::size_t c = 1; c < centres.size(); ++c) EXPECT_NEAR(centres[c] - centres[c - 1], 69.228, 0.001) << c;
    EXPECT_NEAR(centres[31], f.melHigh, 1e-3);
}

TEST(LipsyncFeatures, SilenceHasTheSilentEnergyAndNoCepstrum) {
    LipsyncMemoryManager manager;
    SpeechData zeros = Features(std::vector<std::int16_t>(440, 0));
    ASSERT_EQ(zeros.nSamples, 4);
    EXPECT_EQ(zeros.sampSize, 36);
    EXPECT_EQ(zeros.sampKind, 70);
    EXPECT_EQ(zeros.sampPeriod, 100000);
    for (int t = 0; t < 4; ++t) {
        for (int j = 0; j < 8; ++j) EXPECT_EQ(ElementOf(zeros, t, j), 0.0f);
        // All four frames are equally loud, so each is also the maximum and normalises to 1.
        EXPECT_EQ(ElementOf(zeros, t, 8), 1.0f);
    }
    // A silent frame beside a loud one: 3.0 before normalising, so 3.0 - Emax + 1 after.
    std::vector<std::int16_t> mixed(280, 0);
    double energy = 0.0;
    // Frame 0 ends at sample 199 and stays silent. Frame 1 covers samples 80 to 279, so this sum
    // over the raw samples is its whole energy.
    for (int i = 200; i < 280; ++i) {
        mixed[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i % 7 * 1000 - 3000);
        energy += std::pow(mixed[static_cast<std::size_t>(i)], 2);
    }
    SpeechData out = Features(mixed);
    ASSERT_EQ(out.nSamples, 2);
    EXPECT_FLOAT_EQ(ElementOf(out, 1, 8), 1.0f);
    EXPECT_NEAR(ElementOf(out, 0, 8), 3.0 - std::log(energy) + 1.0, 1e-5);
}

TEST(LipsyncFeatures, PreEmphasisOffLeavesFramesUnfiltered) {
    LipsyncMemoryManager manager;
    Vector v(4);
    for (int i = 1; i <= 4; ++i) v[i] = static_cast<float>(i * i);
    PreEmphasise(v, 0.5f);
    // Each value loses half of its original predecessor: 16 - 4.5 = 11.5 and 9 - 2 = 7. The first
    // has none and is scaled by 1 - 0.5.
    EXPECT_EQ(Flatten(SpeechData{4, 0, 4, 0, 0, 0, 16, v.Data()}), (std::vector<float>{0.5f, 3.5f, 7.0f, 11.5f}));

    const std::vector<std::int16_t> samples = Noise(600, 7, 4000);
    const std::vector<float> emphasised = Flatten(Features(samples));
    GetFrontEndSettings().preEmphasis = 0.0f;
    const std::vector<float> off = Flatten(Features(samples));
    GetFrontEndSettings().preEmphasis = -0.3f;
    // A negative factor must switch the filter off exactly as 0 does.
    EXPECT_EQ(Flatten(Features(samples)), off);
    EXPECT_NE(off, emphasised);
}

TEST(LipsyncFeatures, OpeningAddsTheDifferentialsToEveryFrame) {
    LipsyncMemoryManager manager;
    SpeechData data = Features(Noise(8000, 11, 8000));
    ASSERT_EQ(data.nSamples, 98);
    const std::vector<float> before = Flatten(data);
    float loudest = -1e9f;
    for (int t = 0; t < data.nSamples; ++t) loudest = std::max(loudest, ElementOf(data, t, 8));
    EXPECT_EQ(loudest, 1.0f);
    SpOpen(data);
    EXPECT_EQ(data.sampKind, 838);
    EXPECT_EQ(data.sampSize, 108);
    EXPECT_EQ(data.format, 2);
    // The nine original values stay in front unchanged. ElementOf follows the new sampSize, while
    // the saved copy keeps its stride of 9.
    for (int t = 0; t < data.nSamples; ++t)
        for (int j = 0; j < 9; ++j) EXPECT_EQ(ElementOf(data, t, j), before[static_cast<std::size_t>(9 * t + j)]);
    const auto x = [&](int t, int j) { return static_cast<double>(before[static_cast<std::size_t>(9 * t + j)]); };
    // Frame 50 is far enough from both ends that no edge handling enters. The divisor is 2 * (1 *
    // 1 + 2 * 2) = 10.
    const int t = 50;
    for (int j = 0; j < 9; ++j)
        EXPECT_NEAR(ElementOf(data, t, 9 + j), ((x(t + 1, j) - x(t - 1, j)) + 2 * (x(t + 2, j) - x(t - 2, j))) / 10.0, 1e-5);
    const auto d = [&](int u, int j) { return static_cast<double>(ElementOf(data, u, 9 + j)); };
    // The second differentials come from the same formula applied to the first ones; offset 8 is
    // the energy.
    EXPECT_NEAR(ElementOf(data, t, 18 + 8), ((d(t + 1, 8) - d(t - 1, 8)) + 2 * (d(t + 2, 8) - d(t - 2, 8))) / 10.0, 1e-5);
    CloseSpeechData(data);
}

TEST(LipsyncFeatures, ShortChunksOpenWithTwentySevenValuesPerFrame) {
    LipsyncMemoryManager manager;
    // With at most four frames, the window of two neighbours on either side overruns the data at
    // every frame.
    for (const auto& [samples, frames] : std::vector<std::pair<int, int>>{{0, 0}, {199, 0}, {200, 1}, {280, 2}, {360, 3}, {440, 4}}) {
        SpeechData data = Features(Noise(samples, 3, 2000));
        ASSERT_EQ(data.nSamples, frames) << samples;
        SpOpen(data);
        EXPECT_EQ(data.sampKind, 838);
        EXPECT_EQ(data.sampSize, 108);
        for (int t = 0; t < frames; ++t)
            for (int j = 0; j < 27; ++j) EXPECT_TRUE(std::isfinite(ElementOf(data, t, j))) << samples << " " << t << " " << j;
        // A lone frame has no neighbour to differ from, so both sets of differentials are exactly
        // 0.
        if (frames == 1) {
            for (int j = 9; j < 27; ++j) EXPECT_EQ(ElementOf(data, 0, j), 0.0f);
        }
        CloseSpeechData(data);
    }
    EXPECT_EQ(manager.GetBlockCount(), 0);
}

TEST(LipsyncFeatures, OpeningChecksTheNumbers) {
    LipsyncMemoryManager manager;
    SpeechData data;
    // The period of 0 is the bad number. Once it is replaced, the same block gets as far as the
    // format.
    SpCreate(0, 36, 70, data);
    ExpectLipsyncFatal([&] { SpOpen(data); }, 19, "GetHMMHeaderInfo: Bad Numbers in HMM format header");
    data.sampPeriod = 100000;
    SetFileFormat(Str2Format("NIST"));
    ExpectLipsyncFatal([&] { SpOpen(data); }, 999, "SpOpen: No Convertor for format NIST");
}

TEST(LipsyncFeatures, PutSampleGrowsTheBlockInSteps) {
    LipsyncMemoryManager manager;
    SpeechData data;
    SpCreate(100000, 36, 70, data);
    EXPECT_EQ(data.dataSize, 10000);
    const std::vector<float> v(9, 2.5f);
    // 277 vectors take 9972 of the 10000 bytes. Index 277 needs 10008, so the block grows by
    // another 10000.
    PutSample(data, 277, v.data());
    EXPECT_EQ(data.nSamples, 278);
    EXPECT_EQ(data.dataSize, 20000);
    // This needs 1112 * 36 = 40032 bytes, more than one further step would give, so the block gets
    // exactly that size.
    PutSample(data, 1111, v.data());
    EXPECT_EQ(data.dataSize, 1112 * 36);
    // Writing an earlier frame must not lower nSamples.
    PutSample(data, 3, v.data());
    EXPECT_EQ(data.nSamples, 1112);
    EXPECT_EQ(ElementOf(data, 277, 8), 2.5f);
    CloseSpeechData(data);
}

TEST(LipsyncFeatures, StreamsTakeTheirRunsOfTheVector) {
    LipsyncMemoryManager manager;
    SpeechData data = MakeParameterBlock(838, 1, 27, [](int, int j) { return static_cast<float>(j + 1); }, 1);
    ObservationStreams four;
    // The first number is the count of streams, the rest are their widths. The fourth stream
    // gathers the ninth value of each run of nine, which the first three leave out.
    const int widths[] = {4, 8, 8, 8, 3};
    MakeStreams(four, widths);
    ReadObservation(data, 0, four);
    for (int i = 1; i <= 8; ++i) {
        EXPECT_EQ(four.Stream(1)[i], static_cast<float>(i));
        EXPECT_EQ(four.Stream(2)[i], static_cast<float>(9 + i));
        EXPECT_EQ(four.Stream(3)[i], static_cast<float>(18 + i));
    }
    EXPECT_EQ(four.Stream(4)[1], 9.0f);
    EXPECT_EQ(four.Stream(4)[2], 18.0f);
    EXPECT_EQ(four.Stream(4)[3], 27.0f);

    ObservationStreams one;
    const int whole[] = {1, 27};
    MakeStreams(one, whole);
    ReadObservation(data, 0, one);
    for (int i = 1; i <= 27; ++i) EXPECT_EQ(one.Stream(1)[i], static_cast<float>(i));

    ObservationStreams narrow;
    const int short26[] = {2, 13, 13};
    MakeStreams(narrow, short26);
    ExpectLipsyncFatal([&] { ReadObservation(data, 0, narrow); }, 999, "Vec2Streams: vec size=27, total stream size=26");
    ObservationStreams five;
    // The widths add up to 27, so only the number of streams is refused.
    const int tooMany[] = {5, 5, 5, 5, 6, 6};
    ExpectLipsyncFatal([&] { MakeStreams(five, tooMany); }, 1000, "MakeStreams: 5 streams requested (Max is 4)");
    CloseSpeechData(data);
}
