/*
 * Checks the codes of parameter kinds and the conversion of blocks of feature vectors from one
 * kind to another. Str2SampKind and SampKind2Str translate between text and code, and the element
 * counts are derived from the code and the vector size in bytes. A conversion takes two steps:
 * SetTargetKind stores the wanted kind, then ConvertHMMData changes the block in place to match
 * it. The stored target is shared state, so tests set it before each conversion.
 */
#include "lipsync/LipsyncMemoryManager.h"
#include "lipsync/frontend/LipsyncParmKinds.h"
#include "lipsync/frontend/SpeechData.h"
#include "tests/lipsync/LipsyncFrontEndSupport.h"
#include <gtest/gtest.h>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace lipsync_parmkinds_test {

std::int16_t Kind(const char* text) {
    return Str2SampKind(text);
}

// A block of one element per vector with the values given, frame by frame.
SpeechData Column(const std::vector<float>& values) {
    // One frame per value. The element index is ignored because a vector has a single element.
    return MakeParameterBlock(Kind("MFCC"), static_cast<int>(values.size()), 1,
                              [&](int t, int) { return values[static_cast<std::size_t>(t)]; });
}

}  // namespace lipsync_parmkinds_test

using lipsync_parmkinds_test::Column;
using lipsync_parmkinds_test::Kind;

// A code is a base kind plus a bit per qualifier: MFCC is 6, _E adds 64, _D 256 and _A 512, so
// MFCC_E_D_A is 6 + 64 + 256 + 512 = 838 in whatever order the qualifiers come. ANON_E stays 9,
// without the energy bit.
TEST(LipsyncParmKinds, TextFormsGiveTheirCodes) {
    const std::vector<std::pair<const char*, int>> cases = {
        {"MFCC_E_D_A", 838}, {"MFCC_A_D_E", 838}, {"MFCC_D_E_A", 838}, {"MFCC_E", 70},
        {"LPDELCEP", 259},   {"LPDELCEP_E", 323}, {"ANON_E", 9},       {"WAVEFORM", 0}};
    for (const auto& [text, code] : cases) EXPECT_EQ(Str2SampKind(text), code) << text;
    EXPECT_EQ(SampKind2Str(838), "MFCC_E_D_A");
    // The way back to text uses the fixed order E, D, N, A, so FBANK_N_E returns as FBANK_E_N.
    EXPECT_EQ(SampKind2Str(838 | kHasNullE), "MFCC_E_D_N_A");
    EXPECT_EQ(SampKind2Str(Kind("FBANK_N_E")), "FBANK_E_N");
}

// Upper and lower case differ. A bad qualifier stops with 18 and a bad base name with 1; a
// trailing underscore without a letter counts as part of the base name.
TEST(LipsyncParmKinds, UnknownTextsAreFatal) {
    ExpectLipsyncFatal([] { (void)Str2SampKind("MFCC_Z"); }, 18, "Str2SampKind: unknown sampkind qualifier MFCC_Z");
    ExpectLipsyncFatal([] { (void)Str2SampKind("MFCC_e"); }, 18, "unknown sampkind qualifier MFCC_e");
    ExpectLipsyncFatal([] { (void)Str2SampKind("mfcc"); }, 1, "Str2SampKind: Unknown Sample Kind mfcc");
    ExpectLipsyncFatal([] { (void)Str2SampKind("MFCC_"); }, 1, "Unknown Sample Kind MFCC_");
}

TEST(LipsyncParmKinds, ElementCountsFollowTheKind) {
    SpeechData data;
    data.sampKind = 838;
    // 108 bytes are 27 floats. Statics, first and second differences share them equally, 9 each,
    // and without the energy 8 static coefficients remain.
    data.sampSize = 108;
    EXPECT_EQ(VectorElements(data), 27);
    EXPECT_EQ(StaticElements(data), 9);
    EXPECT_EQ(StaticCoefs(data), 8);
    data.sampKind = static_cast<std::int16_t>(838 | kHasNullE);
    // With _N the static energy is not stored: 104 bytes are 26 floats, and adding the missing one
    // gives 27 / 3 = 9 again.
    data.sampSize = 104;
    EXPECT_EQ(StaticElements(data), 9);
    data.sampKind = static_cast<std::int16_t>(ParmKindBase::IRefC);
    // IRefC elements take two bytes, so 20 bytes hold 10 of them.
    data.sampSize = 20;
    EXPECT_EQ(VectorElements(data), 10);
}

TEST(LipsyncParmKinds, DroppingDifferentialsAndEnergyKeepsTheRest) {
    LipsyncMemoryManager manager;
    // The value encodes frame and source position, so a misplaced element shows where it came
    // from.
    const auto value = [](int t, int j) { return static_cast<float>(100 * t + j); };
    SpeechData data = MakeParameterBlock(838, 5, 27, value);
    SetTargetKind(Kind("MFCC_E"));
    ConvertHMMData(data);
    EXPECT_EQ(data.sampKind, 70);
    ASSERT_EQ(data.sampSize, 36);
    for (int t = 0; t < 5; ++t)
        for (int j = 0; j < 9; ++j) EXPECT_EQ(ElementOf(data, t, j), value(t, j));

    SpeechData noEnergy = MakeParameterBlock(838, 5, 27, value);
    SetTargetKind(Kind("MFCC_D"));
    ConvertHMMData(noEnergy);
    EXPECT_EQ(noEnergy.sampKind, Kind("MFCC_D"));
    // The source has 8 coefficients and the energy, then the same 9 as differences. Dropping both
    // energies leaves 8 + 8 floats, or 64 bytes, and moves the differences from position 9 to
    // position 8.
    ASSERT_EQ(noEnergy.sampSize, 64);
    for (int t = 0; t < 5; ++t)
        for (int j = 0; j < 8; ++j) {
            EXPECT_EQ(ElementOf(noEnergy, t, j), value(t, j));
            EXPECT_EQ(ElementOf(noEnergy, t, 8 + j), value(t, 9 + j));
        }
}

TEST(LipsyncParmKinds, FilterBankBecomesCepstraWithTheEnergyUnchanged) {
    LipsyncMemoryManager manager;
    constexpr int kChannels = 24;
    // The energy sits behind the 24 channels and gets values unlike theirs, so it would show if it
    // were mixed into the transform.
    const auto value = [](int t, int j) { return j == kChannels ? -7.5f + t : std::sin(0.3f * j + t) + 2.0f; };
    SpeechData data = MakeParameterBlock(Kind("FBANK_E"), 3, kChannels + 1, value);
    SetTargetKind(Kind("MFCC_E"));
    ConvertHMMData(data);
    EXPECT_EQ(data.sampKind, Kind("MFCC_E"));
    ASSERT_EQ(data.sampSize, 4 * (kChannels + 1));
    for (int t = 0; t < 3; ++t) {
        for (int j = 1; j <= kChannels; ++j) {
            double expected = 0.0;
            for (int k = 1; k <= kChannels; ++k)
                expected += value(t, k - 1) * std::cos(std::numbers::pi * j * (k - 0.5) / kChannels);
            // The expected cepstrum is a cosine transform of the channel values as they stand,
            // with no logarithm taken, scaled by sqrt(2 / 24).
            expected *= std::sqrt(2.0 / kChannels);
            EXPECT_NEAR(ElementOf(data, t, j - 1), expected, 1e-5) << t << " c" << j;
        }
        EXPECT_EQ(ElementOf(data, t, kChannels), value(t, kChannels));
    }
}

TEST(LipsyncParmKinds, AnEqualKindIsLeftUntouched) {
    LipsyncMemoryManager manager;
    SpeechData data = MakeParameterBlock(838, 4, 27, [](int t, int j) { return static_cast<float>(t * j); });
    // The bytes are copied first because the conversion works on the block itself: 4 frames of 108
    // bytes.
    const std::vector<char> before(static_cast<char*>(data.data), static_cast<char*>(data.data) + 4 * 108);
    SetTargetKind(838);
    ConvertHMMData(data);
    EXPECT_EQ(data.sampSize, 108);
    EXPECT_EQ(std::vector<char>(static_cast<char*>(data.data), static_cast<char*>(data.data) + 4 * 108), before);
}

// The input is t squared, so the regression gives its exact slope 2t inside: (8 + 32) / 10 = 4 at
// frame 2 and (12 + 48) / 10 = 6 at frame 3. The divisor is 2 x (1 + 4) for a window of 2.
TEST(LipsyncParmKinds, DifferentialsUseEdgeDifferencesAndTheRegressionBetween) {
    LipsyncMemoryManager manager;
    SpeechData data = Column({0, 1, 4, 9, 16, 25});
    AddDifferentials(data, 0, 0, 2);
    // Each vector grows from one float to two, with the difference stored behind the value.
    ASSERT_EQ(data.sampSize, 8);
    // Forward differences at frames 0 and 1, backward ones at 4 and 5, (sum theta * diff) / 10 between.
    const std::vector<float> expected = {1, 3, (1 * (9 - 1) + 2 * (16 - 0)) / 10.0f, (1 * (16 - 4) + 2 * (25 - 1)) / 10.0f, 7, 9};
    for (int t = 0; t < 6; ++t) {
        EXPECT_EQ(ElementOf(data, t, 0), t * t) << t;
        EXPECT_FLOAT_EQ(ElementOf(data, t, 1), expected[static_cast<std::size_t>(t)]) << t;
    }
}

// A window of 2 reaches two frames to either side. For 0, 1, 4 the frame before the first counts
// as 0 and the one after the last as 4, so frame 0 gets (1 x (1 - 0) + 2 x (4 - 0)) / 10 = 0.9. A
// single frame has no change and gives 0.
TEST(LipsyncParmKinds, BlocksTooShortForTheWindowRepeatTheirEdgeFrames) {
    LipsyncMemoryManager manager;
    const std::vector<std::pair<std::vector<float>, std::vector<float>>> cases = {
        {{0, 1, 4}, {(1 + 2 * 4) / 10.0f, (4 + 2 * 4) / 10.0f, (3 + 2 * 4) / 10.0f}},
        {{2, 5}, {(3 + 2 * 3) / 10.0f, (3 + 2 * 3) / 10.0f}},
        {{7}, {0}},
        {{}, {}},
    };
    for (const auto& [values, expected] : cases) {
        SpeechData data = Column(values);
        AddDifferentials(data, 0, 0, 2);
        // Checked for the empty block as well: the vector size doubles even when there are no
        // frames.
        EXPECT_EQ(data.sampSize, 8);
        for (std::size_t t = 0; t < values.size(); ++t)
            EXPECT_FLOAT_EQ(ElementOf(data, static_cast<int>(t), 1), expected[t]) << values.size() << " frames, frame " << t;
    }
}

TEST(LipsyncParmKinds, ImpossibleConversionsAreFatal) {
    LipsyncMemoryManager manager;
    const auto convert = [](const char* from, int elements, const char* to) {
        // The inner function copies the arguments because it runs later, inside
        // ExpectLipsyncFatal, when the parameters of the outer one are gone.
        return [=] {
            SpeechData data = MakeParameterBlock(Kind(from), 4, elements, [](int, int) { return 1.0f; });
            SetTargetKind(Kind(to));
            ConvertHMMData(data);
        };
    };
    ExpectLipsyncFatal(convert("MFCC_E", 9, "MFCC_E_N"), 18, "ConvertHMMData: Null E only possible when _E_D set");
    ExpectLipsyncFatal(convert("MFCC_E", 9, "MFCC_E_A"), 18, "ConvertHMMData: Accs _A only possible when _D set");
    ExpectLipsyncFatal(convert("MFCC", 8, "MFCC_E"), 18, "ConvertHMMData: Cannot create energy data");
    ExpectLipsyncFatal(convert("MFCC_E", 9, "LPC_E"), 20, "XformParms: Auto Transform from MFCC to LPC not possible");
    ExpectLipsyncFatal(convert("FBANK_E_D_N", 17, "MFCC_E_D_N"), 20, "XformParms: Auto Transform with _N not implemented");
    // _A would be allowed here because _D is present. What stops it is the size: 7 elements cannot
    // be split evenly into statics and differences.
    ExpectLipsyncFatal(convert("MFCC_E_D", 7, "MFCC_E_D_A"), 18, "7 elements do not fit the kind MFCC_E_D");
}

// Three prediction coefficients become three cepstra and back. The recursion between them can be
// inverted when the count stays the same, so just rounding may remain.
TEST(LipsyncParmKinds, LinearPredictionRoundTripsThroughCepstra) {
    LipsyncMemoryManager manager;
    const std::vector<float> lpc = {-0.9f, 0.4f, -0.1f};
    SpeechData data = MakeParameterBlock(Kind("LPC"), 2, 3, [&](int, int j) { return lpc[static_cast<std::size_t>(j)]; });
    SetTargetKind(Kind("LPCEPSTRA"));
    ConvertHMMData(data);
    EXPECT_EQ(data.sampKind, Kind("LPCEPSTRA"));
    SetTargetKind(Kind("LPC"));
    ConvertHMMData(data);
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(ElementOf(data, 1, j), lpc[static_cast<std::size_t>(j)], 1e-5);
}
