/*
 * Loads small models from lists of floats, writes them back as text and compares that text,
 * refusals included. Control runs from the builders of the support header through HOpen into an
 * HMMDef, then through HSave, PutHMMDef, PutTransMat or SaveMacros into a scratch file whose text
 * is checked. The macro test loads no model: it sets the current options and fills the macro table
 * by hand.
 */
#include "lipsync/SMatrix.h"
#include "lipsync/SVector.h"
#include "lipsync/models/HMMDef.h"
#include "lipsync/models/LipsyncModelSet.h"
#include "lipsync/models/LipsyncModelWriter.h"
#include "lipsync/models/MixPDF.h"
#include "lipsync/models/MixtureElem.h"
#include "lipsync/models/StateElem.h"
#include "lipsync/models/StateInfo.h"
#include "lipsync/models/StreamElem.h"
#include "tests/lipsync/LipsyncModelSupport.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace lipsync_model_writer_test {

class LipsyncModelWriterTest : public testing::Test {
protected:
    // Stores the floats as item "m" and opens that item at once, so a later call in the same test
    // simply replaces it.
    HMMDef Load(const std::vector<float>& floats) {
        m_items.SetFloats("m", floats);
        HMMDef hmm;
        HOpen("m", m_items, hmm);
        return hmm;
    }

    // Declared first, so it is built before the items and destroyed after them. The vectors and
    // records that the tests create are left to it.
    LipsyncMemoryManager m_manager;
    LipsyncItemProvider m_items;
};

// The search resumes one character after each hit, so overlapping matches count too. Callers put
// the closing bracket and a space into the word to keep Stream apart from StreamInfo.
int Occurrences(const std::string& text, const std::string& word) {
    int count = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
    return count;
}

}  // namespace lipsync_model_writer_test

using lipsync_model_writer_test::LipsyncModelWriterTest;
using lipsync_model_writer_test::Occurrences;

// The counts follow from the layout: 3 emitting states x 4 streams = 12 streams, and x 7
// components = 84 mixtures. Three streams are 8 wide, which gives 3 x 3 x 7 = 63 matrices of size
// 8; the stream of width 3 gives 3 x 7 = 21.
TEST_F(LipsyncModelWriterTest, TheMouthShapeLayoutIsWrittenAsText) {
    HMMDef hmm = Load(MouthShapeLayout(1));
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "lipsync_writer_test_A.txt";
    HSave(path.c_str(), hmm);
    std::ifstream in(path);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Removed before the first check, so a failed expectation leaves no file behind.
    std::filesystem::remove(path);
    const std::string head =
        "<BeginHMM>\n<NumStates> 5 <StreamInfo> 4 8 8 8 3 <VecSize> 27\n<FULLC> <NULLD> <MFCC_E_D_A>\n<State> 2\n"
        "<NumMixes> 7 7 7 7\n<SWeights> 4 1.000000e+00 1.000000e+00 1.000000e+00 1.000000e+00 \n<Stream> 1\n"
        "<Mixture> 1 1.000000e-01\n<Mean> 8\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_EQ(Occurrences(text, "<State> "), 3);
    EXPECT_EQ(Occurrences(text, "<Stream> "), 12);
    EXPECT_EQ(Occurrences(text, "<Mixture> "), 84);
    EXPECT_EQ(Occurrences(text, "<InvCovar> 8\n"), 63);
    EXPECT_EQ(Occurrences(text, "<InvCovar> 3\n"), 21);
    // With seed 1 a gConst is 20 + m + 0.25, so 21.25 belongs to component 1, found once in each
    // of the 12 streams.
    EXPECT_EQ(Occurrences(text, "<GConst> 2.125000e+01\n"), 12);
    // The upper triangle of a 3 x 3 inverse covariance, indented by its row.
    EXPECT_NE(text.find("<InvCovar> 3\n"), std::string::npos);
    const std::string tail = "<TransP> 5\n"
                             "0.000000e+00 1.000000e+00 0.000000e+00 0.000000e+00 0.000000e+00 \n"
                             "0.000000e+00 5.000000e-01 5.000000e-01 0.000000e+00 0.000000e+00 \n"
                             "0.000000e+00 0.000000e+00 7.500000e-01 2.500000e-01 0.000000e+00 \n"
                             "0.000000e+00 0.000000e+00 0.000000e+00 5.000000e-01 5.000000e-01 \n"
                             "0.000000e+00 0.000000e+00 0.000000e+00 0.000000e+00 0.000000e+00 \n<EndHMM>\n";
    // Must hold before the subtraction below: the sizes are unsigned, so a text shorter than the
    // tail would wrap to a huge start position and make substr throw.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST_F(LipsyncModelWriterTest, OnlyWhatTheModelNeedsIsWritten) {
    // One stream, three components of which the third is a placeholder, no gConst on the first.
    HMMDef hmm = Load(Join({DiagHeader(3, 1), StateStart(2), {3, 3, 16, 1, 0.5f}, DiagComponent(1, 1.0f), {16, 2, 0.5f},
                            DiagComponent(1, 2.0f), Trans({{0, 1, 0}, {0, 0.6f, 0.4f}, {0, 0, 0}}), DefinitionEnd()}));
    // kLogZeroF marks a gConst as absent. Indices start at 1: state 2, stream 1, component 1.
    // Component 2 keeps its value, hence the single GConst expected below.
    hmm.svec[2].info->pdf[1].spdf[1].mpdf->gConst = kLogZeroF;
    SaveOptions(hmm);
    const std::string text = WrittenText([&](std::FILE* f) { PutHMMDef(f, hmm); });
    // The placeholder is left out, although NumMixes still announces 3.
    EXPECT_EQ(Occurrences(text, "<Mixture> "), 2);
    EXPECT_EQ(Occurrences(text, "<GConst> "), 1);
    EXPECT_EQ(Occurrences(text, "<Stream> "), 0);
    EXPECT_EQ(Occurrences(text, "<NumMixes> 3\n"), 1);
    EXPECT_EQ(Occurrences(text, "<SWeights>"), 0);
    EXPECT_NE(text.find("<Mixture> 2 5.000000e-01\n<Mean> 1\n2.000000e+00 \n<Variance> 1\n1.000000e+00 \n"), std::string::npos) << text;
    EXPECT_NE(text.find("<TransP> 3\n0.000000e+00 1.000000e+00 0.000000e+00 \n"), std::string::npos) << text;

    HMMDef single = Load(SimpleDiagModel(3, 2));
    SaveOptions(single);
    const std::string plain = WrittenText([&](std::FILE* f) { PutHMMDef(f, single); });
    EXPECT_EQ(Occurrences(plain, "<Mixture>") + Occurrences(plain, "<NumMixes>"), 0) << plain;
}

TEST_F(LipsyncModelWriterTest, TransitionRowsThatAreNotProbabilitiesAreRefused) {
    HMMDef hmm = Load(SimpleDiagModel(3, 1));
    SMatrix& t = *hmm.transP;
    // Transitions are held as logarithms: kLogZeroF is probability 0 and 0.0 is probability 1. Row
    // 2 therefore sums to 0 here and, once both entries are 0.0, to 1 + 1 = 2.
    t[2][2] = kLogZeroF;
    t[2][3] = kLogZeroF;
    ExpectModelFatal([&] { (void)WrittenText([&](std::FILE* f) { PutTransMat(f, t, false); }); }, 11,
                     "PutTransMat: Row 2 of transition matrix is all zero");
    t[2][2] = 0.0f;
    t[2][3] = 0.0f;
    ExpectModelFatal([&] { (void)WrittenText([&](std::FILE* f) { PutTransMat(f, t, false); }); }, 11,
                     "PutTransMat: Row 2 of transition matrix sum = 2.000000");
    // Row 2 is still wrong at this point, yet the report names the path: the file is opened before
    // any row is checked.
    ExpectModelFatal([&] { HSave("/nonexistent-folder/A", hmm); }, 3, "HSave: Cannot open hmm save file /nonexistent-folder/A");
}

TEST_F(LipsyncModelWriterTest, AMacroFileDefinesPartsBeforeTheStructuresThatUseThem) {
    CurrentHMMOptions().ckind = static_cast<std::int16_t>(CovKind::DIAGC);
    SVector* mean = new SVector(1);  // owned by the run's memory manager
    SVector* variance = new SVector(1);
    (*mean)[1] = 0.5f;
    (*variance)[1] = 2.0f;
    // The use count makes the mean a shared part, written inside the component as a reference to
    // its macro. The variance gets no count and is written out in place.
    mean->SetUseCount(1);
    auto* mp = NewModelRecord<MixPDF>("test");
    mp->nUse = 1;
    mp->mean = mean;
    mp->variance = variance;
    NewMacro('m', "mix1", mp);
    NewMacro('u', "mu", mean);  // newer, but a part: written first
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "lipsync_writer_test_macros";
    SaveMacros(path.c_str());
    std::ifstream in(path);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::filesystem::remove(path);
    EXPECT_EQ(text, "~u \"mu\"\n<Mean> 1\n5.000000e-01 \n"
                    "~m \"mix1\"\n~u \"mu\"\n<Variance> 1\n2.000000e+00 \n");
}
