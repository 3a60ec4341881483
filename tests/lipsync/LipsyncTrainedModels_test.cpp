/*
 * Passes raw samples through feature extraction and the frame-by-frame decoder, which yields
 * labels with a letter and a duration, and then turns the labels into one code per animation
 * frame. The run's memory, arguments and names are set up afresh in each call of RecogniseChunk,
 * so two runs on the same samples must agree.
 */
#include "lipsync/LipsyncMemoryManager.h"
#include "lipsync/analysis/LipsyncBuiltInDataProvider.h"
#include "lipsync/decoder/LipsyncDecoder.h"
#include "lipsync/decoder/LipsyncDecoderState.h"
#include "lipsync/frontend/LipsyncFeatures.h"
#include "lipsync/frontend/LipsyncShell.h"
#include "lipsync/frontend/LipsyncSpeechIO.h"
#include "lipsync/frontend/SpeechData.h"
#include "lipsync/models/HMMDef.h"
#include "lipsync/models/LipsyncModelReader.h"
#include "lipsync/models/LipsyncNames.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

// The trained mouth-shape models of the program's data, in the recogniser as the lip-sync
// driver runs it: silence, and the golden held-out sentence the trainer kept.

namespace lipsync_trained_models_test {

// The labels of one chunk of 8000 Hz samples, in a run of their own.
std::vector<LipsyncLabel> RecogniseChunk(const std::vector<std::int16_t>& samples) {
    // Comes first because the networks, models and features of the run are allocated after it, and
    // it is destroyed last.
    LipsyncMemoryManager manager;
    static const char* const kArguments[] = {"nul", ""};
    SetShellArgs(1, kArguments);
    // Clears the names of an earlier run in the same process before Initialise reads its
    // definitions again.
    ResetNameTable();
    Initialise("reclist", "network", "bigram", LipsyncBuiltInDataProvider());
    SpeechData data;
    // The length is given in bytes, two for each sample.
    ComputeFeatures(samples.data(), static_cast<int>(2 * samples.size()), data);
    SpOpen(data);
    std::vector<LipsyncLabel> labels;
    SetObservationPeriod(data.sampPeriod);
    InitModels();
    for (int t = 1; t <= data.nSamples; ++t) {
        // The decoder counts frames from 1 and the data from 0, so frame t reads row t - 1. The
        // row must be in the decoder's buffer before DecodeFrame uses it.
        ReadObservation(data, t - 1, DecoderObservation());
        DecodeFrame(t, data.nSamples, labels);
    }
    FreePLRs();
    CloseSpeechData(data);
    return labels;
}

// Labels to codes per animation frame (1..7 for "A".."G", 8 for "X"), as the driver does it.
std::vector<int> CodesAt(const std::vector<LipsyncLabel>& labels, float fps) {
    std::vector<int> codes;
    std::int64_t total = 0;
    int start = -1, end = -1, code = 0;
    for (const LipsyncLabel& label : labels) {
        // Durations are in units of 100 ns. Both ends are computed from the running total, so
        // rounding errors don't add up from label to label.
        const auto s = static_cast<int>(static_cast<double>(total) * 1e-7 * static_cast<double>(fps));
        const auto e = static_cast<int>(static_cast<double>(total + label.duration) * 1e-7 * static_cast<double>(fps));
        total += label.duration;
        // The previous label is written once the next one starts in a later frame; one that starts
        // in the same frame replaces it. At 24 fps, durations of 5100000, 200000 and 5000000 end
        // in frames 12, 12 and 24: the first code fills 12 frames, the second none and the third
        // 12.
        if (s != start && e > 0) codes.insert(codes.end(), static_cast<std::size_t>(std::max(0, end - start)), code);
        // Letters become codes by subtracting 64: 'A' is 65 and gives 1. 'X' is first taken as
        // 'H', 72, and gives 8.
        start = s, end = e, code = (label.letter == 'X' ? 'H' : label.letter) - 64;
    }
    // The last label has no successor to write it, so it is added here.
    if (!labels.empty()) codes.insert(codes.end(), static_cast<std::size_t>(std::max(0, end - start)), code);
    return codes;
}

// A file that can't be opened gives an empty string, which the callers check for.
std::string ReadDataFile(const std::string& name) {
    std::ifstream in(std::string(PV_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace lipsync_trained_models_test

using namespace lipsync_trained_models_test;

TEST(LipsyncTrainedModels, EveryModelIsReadAndCheckedOnItsOwn) {
    LipsyncMemoryManager manager;
    for (const char* name : {"A", "B", "C", "D", "E", "F", "G", "X"}) {
        HMMDef hmm;
        EXPECT_NO_THROW(HOpen(name, LipsyncBuiltInDataProvider(), hmm)) << name;
        EXPECT_EQ(hmm.numStates, 5) << name;
    }
}

TEST(LipsyncTrainedModels, TenSecondsOfSilenceAreAllRest) {
    // 80000 zero samples at 8000 Hz are ten seconds.
    const std::vector<LipsyncLabel> labels = RecogniseChunk(std::vector<std::int16_t>(80000, 0));
    ASSERT_FALSE(labels.empty());
    for (const LipsyncLabel& label : labels) EXPECT_EQ(label.letter, 'X');
}

TEST(LipsyncTrainedModels, TheGoldenSentenceGivesItsCodeTrack) {
    const std::string raw = ReadDataFile("lipsync-golden.raw");
    ASSERT_FALSE(raw.empty());
    std::vector<std::int16_t> samples(raw.size() / 2);
    // The low byte comes first in the file. The bytes are made unsigned before they are joined, or
    // a low byte from 0x80 upwards would extend its sign over the high byte.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(raw[2 * i]) | (static_cast<std::uint8_t>(raw[2 * i + 1]) << 8));
    std::vector<int> golden;
    std::istringstream codes(ReadDataFile("lipsync-golden.codes"));
    for (int code; codes >> code;) golden.push_back(code);
    ASSERT_FALSE(golden.empty());
    const std::vector<int> first = CodesAt(RecogniseChunk(samples), 24.0f);
    EXPECT_EQ(first, golden);
    // A second run must give the same track, which shows that no state carries over from the
    // first.
    EXPECT_EQ(CodesAt(RecogniseChunk(samples), 24.0f), first);
    // A track of nothing but 8, the code for rest, would also match a recogniser that hears only
    // silence.
    EXPECT_NE(std::count(golden.begin(), golden.end(), 8), static_cast<std::ptrdiff_t>(golden.size())) << "the sentence is heard";
}
