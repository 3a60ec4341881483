/*
 * Four generated sounds are run through both ComputeFeatures with SpOpen and a Python script, and
 * the two lists of numbers are compared one by one. The raw file in the scratch folder is the
 * common input, so both sides see the same bytes. Missing tools skip the test, whereas a tool that
 * fails on its command fails it.
 */
#include "lipsync/LipsyncMemoryManager.h"
#include "lipsync/frontend/LipsyncFeatures.h"
#include "lipsync/frontend/LipsyncSpeechIO.h"
#include "lipsync/frontend/SpeechData.h"
#include "tests/lipsync/LipsyncFrontEndSupport.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// The front end against data/mfcc_reference.py, an independent double-precision rendering of
// the same recipe, over sounds made at test time by sox and espeak-ng.

namespace lipsync_golden_test {

// A reference of 20 allows a difference of 0.002, while one of 0.5 allows 0.0001.
constexpr double kTolerance = 1e-4;  // relative, and absolute for values below 1
constexpr int kValuesPerFrame = 27;

// A Python interpreter that has numpy, or empty.
std::string PythonWithNumpy() {
    // The probe imports numpy, so an interpreter without it is passed over and the next is tried.
    for (const char* candidate : {"/usr/bin/python3", "python3"})
        if (LipsyncToolAvailable(std::string(candidate) + " -c 'import numpy'")) return candidate;
    return {};
}

// Reading stops at the first text that is not a number or at the end of the output. A script that
// breaks off therefore gives a short list, which shows up as a size mismatch in CompareFeatures.
std::vector<double> RunReference(const std::string& python, const std::string& rawPath) {
    const std::string command = python + " " PV_TEST_DATA_DIR "/mfcc_reference.py " + rawPath;
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::vector<double> values;
    if (!pipe) return values;
    double value = 0.0;
    while (std::fscanf(pipe.get(), "%lf", &value) == 1) values.push_back(value);
    return values;
}

std::vector<float> OurFeatures(const std::string& rawPath) {
    const std::vector<char> raw = ReadLipsyncFile(rawPath);
    SpeechData data;
    ComputeFeatures(raw.data(), static_cast<int>(raw.size()), data);
    SpOpen(data);
    const auto* x = static_cast<const float*>(data.data);
    // Frames have 27 values only after SpOpen, and they must be copied before CloseSpeechData
    // gives up the block.
    std::vector<float> values(x, x + static_cast<std::ptrdiff_t>(data.nSamples) * kValuesPerFrame);
    CloseSpeechData(data);
    return values;
}

// Compares two sets of features; returns the largest scaled difference seen.
double CompareFeatures(const std::string& name, const std::vector<float>& ours, const std::vector<double>& reference) {
    EXPECT_EQ(ours.size(), reference.size()) << name;
    double worst = 0.0;
    int failures = 0;
    // Only the common length is walked, so lists of unequal size are reported above without
    // reading past the shorter one.
    for (std::size_t i = 0; i < std::min(ours.size(), reference.size()); ++i) {
        const double scaled = std::abs(ours[i] - reference[i]) / std::max(1.0, std::abs(reference[i]));
        worst = std::max(worst, scaled);
        // The count rises for each value out of tolerance, but only the first five are printed in
        // detail.
        if (scaled > kTolerance && ++failures <= 5)
            ADD_FAILURE() << name << " frame " << i / kValuesPerFrame << " element " << i % kValuesPerFrame << ": ours "
                          << ours[i] << ", reference " << reference[i];
    }
    EXPECT_EQ(failures, 0) << name;
    return worst;
}

}  // namespace lipsync_golden_test

TEST(LipsyncGoldenFeatures, FeaturesAgreeWithTheReferenceRecipe) {
    using namespace lipsync_golden_test;
    const std::string python = PythonWithNumpy();
    if (python.empty()) GTEST_SKIP() << "python3 with numpy is not installed";
    if (!LipsyncToolAvailable("sox --version")) GTEST_SKIP() << "sox is not installed";
    if (!LipsyncToolAvailable("espeak-ng --version")) GTEST_SKIP() << "espeak-ng is not installed";
    LipsyncScratchFolder folder;
    // Headerless 8 kHz, 16-bit signed, mono, little-endian samples. Three seconds are 24000
    // samples, or 298 frames.
    const std::string raw = " -r 8000 -b 16 -e signed -c 1 -L ";
    const std::vector<std::pair<std::string, std::string>> inputs = {
        {"tone", "sox -n" + raw + folder.File("tone.raw") + " synth 3 sine 440 vol 0.5"},
        {"chirp", "sox -n" + raw + folder.File("chirp.raw") + " synth 3 sine 100-3800 vol 0.7"},
        {"noise", "sox -n" + raw + folder.File("noise.raw") + " synth 3 whitenoise vol 0.8"},
        {"speech", "espeak-ng -w " + folder.File("speech.wav") + " 'The quick brown fox jumps over the lazy dog.' && sox " +
                       folder.File("speech.wav") + raw + folder.File("speech.raw")},
    };
    for (const auto& [name, command] : inputs) {
        ASSERT_TRUE(RunLipsyncTool(command)) << command;
        LipsyncMemoryManager manager;
        // The name in each pair must match the output file in its command.
        const std::string path = folder.File(name + ".raw");
        const std::vector<float> ours = OurFeatures(path);
        // Two empty lists would compare as equal, so a sound of real length is required first.
        ASSERT_GT(ours.size(), 100u * kValuesPerFrame) << name;
        const double worst = CompareFeatures(name, ours, RunReference(python, path));
        RecordProperty(name + "_worst_scaled_difference", std::to_string(worst));
        std::printf("%s: %zu frames, largest scaled difference %.3g\n", name.c_str(), ours.size() / kValuesPerFrame, worst);
    }
}
