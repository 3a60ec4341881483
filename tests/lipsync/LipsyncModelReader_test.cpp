/*
 * Feeds binary model definitions through HOpen and checks the resulting HMMDef, or the code and
 * text of the fatal report when the input is refused. Symbols, counts and data are all floats in
 * one stream, so a test joins pieces such as a header, states, components, a transition matrix and
 * an end, stores them in the item provider under a name and opens that name. Checks after the
 * reading find what the syntax alone lets through, such as an undefined state. The later tests
 * load whole model lists, where CreateHMMList must come before LoadHMMDefs, and encode definitions
 * back into floats to compare them with the input.
 */
#include "lipsync/SMatrix.h"
#include "lipsync/SVector.h"
#include "lipsync/models/HMMDef.h"
#include "lipsync/models/HMMList.h"
#include "lipsync/models/HMMListEntry.h"
#include "lipsync/models/LipsyncModelSet.h"
#include "lipsync/models/MixPDF.h"
#include "lipsync/models/MixtureElem.h"
#include "lipsync/models/NameCell.h"
#include "lipsync/models/StateElem.h"
#include "lipsync/models/StateInfo.h"
#include "lipsync/models/StreamElem.h"
#include "tests/lipsync/LipsyncModelSupport.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>

namespace lipsync_model_reader_test {

class LipsyncModelReaderTest : public testing::Test {
protected:
    // Replaces the item "m" on each call, so one test can load several models in turn. The
    // definition is returned by value, while the records it points to stay usable for the rest of
    // the test.
    HMMDef Load(const std::vector<float>& floats) {
        m_items.SetFloats("m", floats);
        HMMDef hmm;
        HOpen("m", m_items, hmm);
        return hmm;
    }
    void ExpectRefused(const std::vector<float>& floats, int code, const std::string& text) {
        m_items.SetFloats("m", floats);
        ExpectModelFatal([&] { HMMDef hmm; HOpen("m", m_items, hmm); }, code, text);
    }

    // Declared first, so it is constructed before the item provider and destroyed after it.
    LipsyncMemoryManager m_manager;
    LipsyncItemProvider m_items;
};

// The constant of a diagonal Gaussian is n ln(2 pi) plus the sum of its log variances. Unit
// variances add ln 1 = 0 each, so the tests expect plain multiples of this value.
const float kLn2Pi = std::log(kTwoPi);

// The model of N states with one DIAGC component of n elements, its header floats replaced.
std::vector<float> WithHeader(const std::vector<float>& header, int states, int n) {
    // The first and last states have no output of their own, so only 2 to N - 1 get a component: N
    // = 5 gives states 2, 3 and 4. For a model that loads, the header must agree with the
    // arguments.
    std::vector<float> f = header;
    for (int i = 2; i < states; ++i) f = Join({f, StateStart(i), DiagComponent(n)});
    return Join({f, LeftToRight(states), DefinitionEnd()});
}

}  // namespace lipsync_model_reader_test

using lipsync_model_reader_test::kLn2Pi;
using lipsync_model_reader_test::LipsyncModelReaderTest;
using lipsync_model_reader_test::WithHeader;

TEST_F(LipsyncModelReaderTest, ReadsTheOptionsAndFollowsTheVectorSizeWithOneStream) {
    // The header gives 5 states after the symbol 4 and a vector size of 6 after the symbol 6. It
    // names neither streams nor a sample kind, so one stream of the full width and the default
    // kind are expected.
    const HMMDef hmm = Load(WithHeader({0, 4, 5, 6, 6}, 5, 6));
    EXPECT_EQ(hmm.numStates, 5);
    EXPECT_EQ(hmm.vecSize, 6);
    // Entry 0 holds the number of streams; the widths themselves start at entry 1.
    EXPECT_EQ(hmm.swidth[0], 1);
    EXPECT_EQ(hmm.swidth[1], 6);
    EXPECT_EQ(hmm.ckind, static_cast<int>(CovKind::DIAGC));
    EXPECT_EQ(hmm.pkind, 6);  // MFCC, the default
    for (int i = 2; i <= 4; ++i) {
        ASSERT_NE(hmm.svec[i].info, nullptr);
        EXPECT_EQ(hmm.svec[i].info->pdf[1].nMix, 1);
        EXPECT_FLOAT_EQ(hmm.svec[i].info->pdf[1].spdf[1].mpdf->gConst, 6 * kLn2Pi);
    }
}

TEST_F(LipsyncModelReaderTest, SymbolCodesAreTruncatedAndOnly500StandsForAKind) {
    // 500 is no symbol number but the code for a sample kind, and it gives pkind 838.
    EXPECT_EQ(Load(WithHeader({0, 4, 3, 6, 2, 500}, 3, 2)).pkind, 838);
    std::vector<float> withTransP = SimpleDiagModel(3, 2);
    withTransP[withTransP.size() - 14] = 26.9f;  // the TRANSP symbol of a 3 x 3 matrix
    EXPECT_EQ(Load(withTransP).transP->NumRows(), 3);
    // The list mixes plain wrong codes with NaN, infinity and 3.0e9, which do not fit a 32-bit
    // int. Converting those would be undefined, so they too have to end as an unknown kind.
    for (const float bad : {27.0f, 28.0f, 30.0f, -1.0f, 499.0f, 501.0f, NAN, INFINITY, 3.0e9f})
        ExpectRefused(WithHeader({0, 4, 3, 6, 2, bad}, 3, 2), 1, "Str2SampKind: Unknown Sample Kind ???");
}

TEST_F(LipsyncModelReaderTest, NamesCannotBeReadFromTheBinaryEncoding) {
    const std::string kText = "GetString: String in a binary stream";
    const std::string err = ExpectModelFatal(
        [&] {
            m_items.SetFloats("m", {0, 1, 4, 3});
            HMMDef hmm;
            HOpen("m", m_items, hmm);
        },
        10, kText);
    // The report also tells where the reader stood: in file m, at symbol 1, the one that asked for
    // a name.
    EXPECT_NE(err.find("HModel Input Error - File m [CurSym 1]"), std::string::npos) << err;
    std::vector<float> labelled = Join({DiagHeader(3, 2), StateStart(2), DiagComponent(2), {Sym(HMMSymbol::LABEL)}});
    ExpectRefused(labelled, 10, kText);
    // A tied mixture also refers to its components by name, so it meets the same limit as a label.
    ExpectRefused(Join({DiagHeader(3, 2), StateStart(2), {Sym(HMMSymbol::TMIX), 1}}), 10, kText);
}

TEST_F(LipsyncModelReaderTest, StructuralErrorsAreRefusedWithTheirMessages) {
    struct Case {
        std::vector<float> floats;
        // In this table 10 goes with input that breaks the format, 8 with a vector that ends too
        // soon and 15 with matrix dimensions that do not match the model.
        int code;
        const char* text;
    };
    // A complete definition, to be cut short or given another ending; head is the header alone, to
    // which a case adds its own body.
    const std::vector<float> model = SimpleDiagModel(3, 2);
    const std::vector<float> head = DiagHeader(3, 2);
    // Dropping the last float leaves no symbol where one is still expected. Dropping five takes
    // the two end symbols and the three values of the last matrix row, so the vector read fails at
    // component 1. With 3 states only state 2 may be defined, so 1 and 3 are out of range. A count
    // of 1e30 is clamped to 2147483647 before it is reported, and stream widths 2 + 2 = 4 do not
    // match a vector size of 3.
    const Case cases[] = {
        {{}, 10, "GetFloat: Float Expected"},
        {{4}, 10, "<BeginHMM> symbol expected"},
        {std::vector<float>(model.begin(), model.end() - 1), 10, "GetFloat: Float Expected"},
        {std::vector<float>(model.begin(), model.end() - 5), 8, "ReadVector: Reading vector component 1"},
        {Join({head, StateStart(1), DiagComponent(2)}), 10, "State number out of range"},
        {Join({head, StateStart(3), DiagComponent(2)}), 10, "State number out of range"},
        {Join({head, StateStart(2), DiagComponent(2), DefinitionEnd()}), 10, "Transition Matrix Missing"},
        {Join({head, StateStart(2), DiagComponent(2), LeftToRight(3), {29}}), 10, "<EndHMM> symbol expected"},
        {Join({std::vector<float>(model.begin(), model.end() - 1), {14}}), 10, "Garbage at end of macro file"},
        {Join({head, StateStart(2), DiagComponent(2), LeftToRight(4), DefinitionEnd()}), 15, "Trans Mat Dimensions not 3 x 3"},
        {Join({{0, 5, 5}}), 10, "Stream limit exceeded"},
        {Join({{0, 19}}), 10, "GetOption: Ilegal Option Symbol"},
        {Join({head, StateStart(2), {19, 2, 0}}), 8, "ReadVector: Reading vector component 2"},
        {Join({head, StateStart(2), {20}}), 10, "<Mean> symbol expected in GetMean"},
        {Join({head, StateStart(2), {19, 1e9f}}), 10, "Mean size 1000000000 out of range"},
        {Join({head, StateStart(2), DiagComponent(2), {24, 1, 1}}), 10, "Duration found when NULLD"},
        {Join({head, StateStart(2), {16, 2, 1}}), 10, "Mixture index out of range"},
        {Join({head, StateStart(2), {3, 0}, DiagComponent(2)}), 10, "Mixture index out of range"},
        {Join({{0, 4, 1e30f, 14}}), 10, "Number of states 2147483647 out of range"},
        {Join({{0, 4, 3, 5, 2, -1, 4, 6, 3, 14}}), 10, "Stream width -1 out of range"},
        {Join({{0, 4, 3, 5, 2, 2, 2, 6, 3, 14}}), 10, "LoadOptions: Sum of Stream widths 4 != vecSize 3"},
    };
    // All cases share one manager and one provider, so a refused model must leave no reader state
    // behind that would change the next report.
    for (const Case& c : cases) ExpectRefused(c.floats, c.code, c.text);
}

TEST_F(LipsyncModelReaderTest, AMissingStateIsFoundByTheChecks) {
    // With 5 states, 2, 3 and 4 need a definition, but 3 is left out. The text is well formed, so
    // the gap only shows when the finished model is checked.
    const std::vector<float> f =
        Join({DiagHeader(5, 2), StateStart(2), DiagComponent(2), StateStart(4), DiagComponent(2), LeftToRight(5), DefinitionEnd()});
    ExpectRefused(f, 15, "CheckHMM: m: state 3 has NULL info");
}

TEST_F(LipsyncModelReaderTest, UndefinedComponentsArePlaceholdersOfWeightZero) {
    // Three components are announced and two defined, each with weight 0.5. The third gets weight
    // 0 and a placeholder with zero mean and unit variance, so the weights still add up to 1.
    const std::vector<float> f = Join({DiagHeader(3, 2), StateStart(2), {3, 3, 16, 1, 0.5f}, DiagComponent(2, 1.0f),
                                       {16, 2, 0.5f}, DiagComponent(2, 2.0f), LeftToRight(3), DefinitionEnd()});
    const HMMDef hmm = Load(f);
    const StreamElem& se = hmm.svec[2].info->pdf[1];
    ASSERT_EQ(se.nMix, 3);
    EXPECT_EQ(se.spdf[3].weight, 0.0f);
    EXPECT_TRUE(IsEmptyMixPDF(se.spdf[3].mpdf));
    EXPECT_EQ((*se.spdf[3].mpdf->mean)[1], 0.0f);
    EXPECT_EQ((*se.spdf[3].mpdf->variance)[2], 1.0f);
    EXPECT_EQ((*se.spdf[2].mpdf->mean)[1], 2.0f);
}

TEST_F(LipsyncModelReaderTest, MixtureWeightsMustAddUpToOne) {
    const auto twoComponents = [](float w1, float w2) {
        return Join({DiagHeader(3, 1), StateStart(2), {3, 2, 16, 1, w1}, DiagComponent(1), {16, 2, w2}, DiagComponent(1),
                     LeftToRight(3), DefinitionEnd()});
    };
    // 0.6 + 0.395 = 0.995 is close enough to 1, whereas the 0.9 of the next case is not.
    EXPECT_EQ(Load(twoComponents(0.6f, 0.395f)).svec[2].info->pdf[1].nMix, 2);
    ExpectRefused(twoComponents(0.6f, 0.3f), 15, "CheckStream: m: Mix weights sum 9.000000e-01 in stream 1 state 2");
    // Ordered comparisons with NaN are false, so the check must be worded in such a way that a NaN
    // sum counts as a failure.
    ExpectRefused(twoComponents(NAN, 0.5f), 15, "Mix weights sum");
}

TEST_F(LipsyncModelReaderTest, TransitionsBecomeLogProbabilities) {
    const std::vector<float> f = Join({DiagHeader(3, 1), StateStart(2), DiagComponent(1),
                                       Trans({{0, 1, 0}, {0, 0.6f, 0.4f}, {0, 0, 0}}), DefinitionEnd()});
    // The HMMDef is a temporary that ends with this statement, but the matrix it points to
    // outlives it.
    const SMatrix& t = *Load(f).transP;
    // A probability of 0 becomes -1e10 and 1 becomes 0. The last row belongs to the exit state,
    // which leads nowhere, so it may be all zero without failing the sum check.
    const float expected[3][3] = {{-1e10f, 0, -1e10f}, {-1e10f, std::log(0.6f), std::log(0.4f)}, {-1e10f, -1e10f, -1e10f}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) EXPECT_EQ(t[i][j], expected[i - 1][j - 1]) << i << "," << j;
    // The first row is scaled before the exit; 0 0.5 0.5 becomes 0 1 0.5, which adds up to 1.5.
    ExpectRefused(Join({DiagHeader(3, 1), StateStart(2), DiagComponent(1), Trans({{0, 0.5f, 0.5f}, {0, 0.6f, 0.4f}, {0, 0, 0}}),
                        DefinitionEnd()}),
                  10, "GetTransMat: Bad Trans Mat Sum in Row 1");
    // 1.2 - 0.2 adds up to 1, so the row sum alone would not catch this; the sign of each entry
    // has to be checked too.
    ExpectRefused(Join({DiagHeader(3, 1), StateStart(2), DiagComponent(1), Trans({{0, 1, 0}, {0, 1.2f, -0.2f}, {0, 0, 0}}),
                        DefinitionEnd()}),
                  10, "Negative transition probability in Row 2");
}

TEST_F(LipsyncModelReaderTest, MissingGaussianConstantsAreCompleted) {
    EXPECT_FLOAT_EQ(Load(SimpleDiagModel(3, 3)).svec[2].info->pdf[1].spdf[1].mpdf->gConst, 3 * kLn2Pi);
    // A variance of 0 has no logarithm, so the constant cannot be completed and the model is
    // refused.
    ExpectRefused(Join({DiagHeader(3, 3), StateStart(2), DiagComponent(3, 0.0f, 0.0f), LeftToRight(3), DefinitionEnd()}), 9,
                  "FixDiagGConst: Numeric Error in log op");
    // FULLC: the inverse covariance diag(2, 4) has the log-determinant ln 8.
    const std::vector<float> full = {0, 4, 3, 6, 2, 12, 14, 2, 19, 2, 0, 0, 21, 2, 2, 0, 4};
    // The log-determinant of a covariance is minus that of its inverse, hence the subtraction: 2 *
    // 1.8379 - 2.0794 = 1.5963.
    EXPECT_NEAR(Load(Join({full, LeftToRight(3), DefinitionEnd()})).svec[2].info->pdf[1].spdf[1].mpdf->gConst,
                2 * kLn2Pi - std::log(8.0f), 1e-5);
    // For a transform covariance no constant is worked out; the definition has to bring its own,
    // or the checks refuse it.
    const std::vector<float> xform = {0, 4, 3, 6, 2, 13, 14, 2, 19, 2, 0, 0, 22, 1, 2, 1, 1};
    ExpectRefused(Join({xform, LeftToRight(3), DefinitionEnd()}), 15, "CheckMix: No GConst set for xformc covariance matrix");
    // The header promises 2 elements and the component brings 3. The mean carries its own size, so
    // it can be read, and the mismatch is found by the check afterwards.
    const std::vector<float> wrongMean = Join({DiagHeader(3, 2), StateStart(2), DiagComponent(3), LeftToRight(3), DefinitionEnd()});
    ExpectRefused(wrongMean, 15, "CheckMix: m: mean for stream 1 state 2 mix 1 has bad vecSize");
}

TEST_F(LipsyncModelReaderTest, AModelListSharesTheDefinitionsOfOneName) {
    m_items.Set("list", "A\nB\nA\n");
    m_items.SetFloats("A", SimpleDiagModel(3, 2, 1.0f));
    m_items.SetFloats("B", SimpleDiagModel(4, 2, 2.0f));
    HMMList* list = CreateHMMList("list", m_items);
    ASSERT_EQ(list->logicalCount, 3);
    // Fills in the definitions for the names read before. The three entries need only two of them,
    // because the second A takes over the one already loaded.
    LoadHMMDefs(*list, m_items, nullptr);
    EXPECT_EQ(list->physicalCount, 2);
    EXPECT_EQ(list->entries[1].hmm, list->entries[3].hmm);
    // The count covers sharing only: it is 2 once a second entry uses the definition, and stays 0
    // for B, which has a single entry.
    EXPECT_EQ(list->entries[1].hmm->nUse, 2);
    EXPECT_EQ(list->entries[2].hmm->nUse, 0);
    EXPECT_EQ(list->pList[1], list->entries[1].hmm);
    EXPECT_EQ(list->pList[2], list->entries[2].hmm);
    EXPECT_EQ(FindLogicalModel(list->logicalCount, list->entries, "B"), 2);
    // Entries are numbered from 1, which leaves 0 free to mean that the name is not in the list.
    EXPECT_EQ(FindLogicalModel(list->logicalCount, list->entries, "C"), 0);
    EXPECT_STREQ(PhysicalModelName(list->logicalCount, list->entries, list->entries[3].hmm), "A");
}

TEST_F(LipsyncModelReaderTest, ModelListsAndSetsThatDoNotFitAreRefused) {
    // A blank line does not get skipped: it counts as the second entry, whose name is then
    // missing.
    m_items.Set("gap", "A\n\nB\n");
    ExpectModelFatal([&] { (void)CreateHMMList("gap", m_items); }, 16, "CreateHMMList: Unable to find the 2'th HMM logical name");
    m_items.Set("list", "A\nB\n");
    m_items.SetFloats("A", SimpleDiagModel(3, 2));
    m_items.SetFloats("B", SimpleDiagModel(3, 3));
    HMMList* list = CreateHMMList("list", m_items);
    ExpectModelFatal([&] { LoadHMMDefs(*list, m_items, nullptr); }, 17, "LoadHMM: HMMs have incompatible vecSizes");
    // B now has A's vector size, but its header sets a sample kind while A keeps the default. The
    // same list is loaded again after the failed attempt.
    m_items.SetFloats("B", WithHeader({0, 4, 3, 6, 2, 500}, 3, 2));
    ExpectModelFatal([&] { LoadHMMDefs(*list, m_items, nullptr); }, 17, "LoadHMM: HMMs have different sample kinds");
}

TEST_F(LipsyncModelReaderTest, TheMouthShapeLayoutLoadsAndEncodesBackToTheSameFloats) {
    const std::vector<float> block = MouthShapeLayout(1);
    // Five states; four streams of 8 + 8 + 8 + 3 = 27 elements; then state 2 with seven components
    // in each stream, four stream weights of 1, and the start of stream 1, component 1.
    const std::vector<float> first31 = {0, 4, 5, 5, 4, 8, 8, 8, 3, 6, 27, 12, 7, 500, 14, 2,
                                        3, 7, 7, 7, 7, 18, 4, 1, 1, 1, 1, 17, 1, 16, 1};
    const HMMDef hmm = Load(block);
    EXPECT_EQ(hmm.numStates, 5);
    EXPECT_EQ(hmm.vecSize, 27);
    EXPECT_EQ(hmm.swidth, (std::array<std::int16_t, 5>{4, 8, 8, 8, 3}));
    EXPECT_EQ(hmm.ckind, static_cast<int>(CovKind::FULLC));
    EXPECT_EQ(hmm.dkind, static_cast<int>(DurKind::NULLD));
    EXPECT_EQ(hmm.pkind, 838);
    for (int i = 2; i <= 4; ++i)
        for (int s = 1; s <= 4; ++s) EXPECT_EQ(hmm.svec[i].info->pdf[s].nMix, 7);
    EXPECT_EQ((*hmm.transP)[1][2], 0.0f);
    EXPECT_EQ((*hmm.transP)[1][1], -1e10f);

    const std::vector<float> written = EncodeHMMDef(hmm);
    ASSERT_EQ(written.size(), 3823u);
    // Four bytes for each of the 3823 floats.
    EXPECT_EQ(HMMDefBytes(written).size(), 15292u);
    EXPECT_EQ(std::vector<float>(written.begin(), written.begin() + 31), first31);
    // Reading turned the transition probabilities into logs, so encoding has to bring back exactly
    // the floats they came from. Comparing bytes is stricter than ==, which takes 0 and -0 as
    // equal.
    EXPECT_EQ(HMMDefBytes(written), HMMDefBytes(block));
    EXPECT_EQ(HMMDefBytes(EncodeHMMDef(Load(written))), HMMDefBytes(block));
}

TEST_F(LipsyncModelReaderTest, AReadBlockEncodesToOneThatReadsBackTheSame) {
    // Two streams without weights, a missing component, durations and no gConst: the first
    // encoding gains what the reader supplied, and from then on nothing changes.
    const std::vector<float> f = Join({{0, 4, 3, 5, 2, 1, 2, 6, 3, 8}, StateStart(2), {3, 2, 1}, {17, 1, 16, 1, 1}, DiagComponent(1, 0.25f),
                                       {17, 2}, DiagComponent(2, -0.5f, 2.0f), {24, 2, 3.5f, 0.125f},
                                       Trans({{0, 1, 0}, {0, 0.3f, 0.7f}, {0, 0, 0}}), DefinitionEnd()});
    const std::vector<float> once = EncodeHMMDef(Load(f));
    const HMMDef again = Load(once);
    EXPECT_EQ(HMMDefBytes(EncodeHMMDef(again)), HMMDefBytes(once));
    EXPECT_EQ(again.dkind, static_cast<int>(DurKind::POISSOND));
    EXPECT_EQ((*again.svec[2].info->dur)[2], 0.125f);
    // The input had no stream weights, so each stream was given 1.
    EXPECT_EQ((*again.svec[2].info->weights)[2], 1.0f);
    // Component 2 of stream 1 was announced but never defined; it must still be recognised as a
    // placeholder after being encoded and read again.
    EXPECT_TRUE(IsEmptyMixPDF(again.svec[2].info->pdf[1].spdf[2].mpdf));
    EXPECT_EQ((*again.transP)[2][3], std::log(0.7f));
}

TEST_F(LipsyncModelReaderTest, ANamedMacroFileCanOnlyBeEmpty) {
    // The macro file is read along with the model, so one that holds just the end-of-file symbol
    // changes nothing.
    SetInputMacroFile("macros");
    m_items.Set("macros", HMMDefBytes({Sym(HMMSymbol::ENDOFFILE)}));
    EXPECT_EQ(Load(SimpleDiagModel(3, 2)).numStates, 3);
    EXPECT_EQ(GetMacroFileName(), "macros");
    // The file name is still set from above, so the next load reads this new content and stops at
    // a symbol that does not start a macro.
    m_items.Set("macros", HMMDefBytes({Sym(HMMSymbol::BEGINHMM)}));
    ExpectRefused(SimpleDiagModel(3, 2), 10, "Macro sym expected");
}
