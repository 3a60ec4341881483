#include "lipsync/LipsyncMemoryManager.h"
#include "lipsync/analysis/LipsyncBuiltInDataProvider.h"
#include "lipsync/decoder/LipsyncDecoder.h"
#include "lipsync/decoder/LipsyncDecoderState.h"
#include "lipsync/frontend/LipsyncFeatures.h"
#include "lipsync/frontend/LipsyncSpeechIO.h"
#include "lipsync/frontend/SpeechData.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace lipsync_built_in_data_test {

std::string Served(const char* name) {
    std::istringstream stream;
    LipsyncBuiltInDataProvider().Open(name, stream);
    return stream.str();
}

// 16 seconds of 8 kHz sound: a tone whose pitch and loudness wander, over a little noise.
std::vector<std::int16_t> SixteenSeconds() {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> noise(-300, 300);
    std::vector<std::int16_t> samples(128000);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / 8000.0;
        const double level = 6000.0 * (1.0 + std::sin(t * 3.0));
        samples[i] = static_cast<std::int16_t>(level * std::sin(t * (600.0 + 200.0 * std::sin(t))) + noise(random));
    }
    return samples;
}

}  // namespace lipsync_built_in_data_test

using namespace lipsync_built_in_data_test;

TEST(LipsyncBuiltInData, ServesEachItemByItsExactName) {
    const std::string reclist = Served("reclist");
    ASSERT_EQ(reclist.size(), 17u);
    EXPECT_EQ(reclist.back(), '\0');
    EXPECT_EQ(reclist, std::string("A\nB\nC\nD\nE\nF\nG\nX\n", 17));
    const std::string network = Served("network");
    ASSERT_EQ(network.size(), 48u);
    EXPECT_EQ(network.back(), '\0');
    EXPECT_EQ(Served("bigram").size(), 444u);
    std::string first31;
    for (const char* name : {"A", "B", "C", "D", "E", "F", "G", "X"}) {
        const std::string model = Served(name);
        ASSERT_EQ(model.size(), 15292u) << name;
        if (first31.empty()) first31 = model.substr(0, 31 * 4);
        EXPECT_EQ(model.substr(0, 31 * 4), first31) << name;
    }
    std::vector<float> header(31);
    std::memcpy(header.data(), first31.data(), first31.size());
    const std::vector<float> expected{0, 4, 5, 5, 4, 8, 8, 8, 3, 6, 27, 12, 7, 500, 14, 2};
    EXPECT_EQ(std::vector<float>(header.begin(), header.begin() + 16), expected);
    for (const char* name : {"a", "H", "", "AB", "reclis", "reclist\n", "bigrams"}) EXPECT_TRUE(Served(name).empty()) << name;
}

TEST(LipsyncBuiltInData, TheModelsDecodeSixteenSecondsOfFeatures) {
    LipsyncMemoryManager manager;
    Initialise("reclist", "network", "bigram", LipsyncBuiltInDataProvider());
    EXPECT_EQ(DecoderState().numModelInsts, 8);
    EXPECT_EQ(DecoderState().vecSize, 27);
    const std::vector<std::int16_t> samples = SixteenSeconds();
    SpeechData data;
    ComputeFeatures(samples.data(), static_cast<int>(2 * samples.size()), data);
    SpOpen(data);
    ASSERT_EQ(data.sampSize / 4, DecoderState().vecSize);
    ASSERT_EQ(data.sampKind, DecoderState().parmKind);
    const int n = data.nSamples;
    EXPECT_EQ(n, 1598);
    std::vector<LipsyncLabel> labels;
    SetObservationPeriod(data.sampPeriod);
    InitModels();
    for (int t = 1; t <= n; ++t) {
        ReadObservation(data, t - 1, DecoderObservation());
        DecodeFrame(t, n, labels);
    }
    FreePLRs();
    CloseSpeechData(data);
    ASSERT_FALSE(labels.empty());
    std::int64_t total = 0;
    for (const LipsyncLabel& label : labels) total += label.duration;
    EXPECT_EQ(total, std::int64_t{n} * 100000);
}
