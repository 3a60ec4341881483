/*
 * Checks the helpers that work on model records already in memory: options, placeholder
 * components, Gaussian constants, macros, variance floors, file names and the sorting of mixtures.
 * Several of them take their input from shared state instead of arguments, namely the current
 * options and the macro table, so a test has to set these up before the call and the order of its
 * steps matters. Records are created with new or NewModelRecord and not deleted by the tests,
 * because the fixture's memory manager owns them.
 */
#include "lipsync/SMatrix.h"
#include "lipsync/SVector.h"
#include "lipsync/models/HMMDef.h"
#include "lipsync/models/LipsyncModelSet.h"
#include "lipsync/models/LipsyncNames.h"
#include "lipsync/models/MacroDef.h"
#include "lipsync/models/MixPDF.h"
#include "lipsync/models/MixtureElem.h"
#include "lipsync/models/StateElem.h"
#include "lipsync/models/StateInfo.h"
#include "lipsync/models/StreamElem.h"
#include "tests/lipsync/LipsyncModelSupport.h"
#include <gtest/gtest.h>
#include <cmath>
#include <vector>

namespace lipsync_model_set_test {

class LipsyncModelSetTest : public testing::Test {
protected:
    LipsyncMemoryManager m_manager;
};

// Entry 0 takes the number of streams and the widths follow from entry 1; the rest is cleared
// first, so no width of an earlier call remains. The sum is not compared with vecSize here, which
// lets a test set up a mismatch.
void SetWidths(std::initializer_list<std::int16_t> widths, int vecSize) {
    HMMOptions& o = CurrentHMMOptions();
    o.swidth = {};
    o.swidth[0] = static_cast<std::int16_t>(widths.size());
    std::size_t s = 1;
    for (const std::int16_t w : widths) o.swidth[s++] = w;
    o.vecSize = vecSize;
}

MixPDF* NewComponent(int uses) {
    auto* mp = NewModelRecord<MixPDF>("test");
    mp->nUse = uses;
    return mp;
}

}  // namespace lipsync_model_set_test

using lipsync_model_set_test::LipsyncModelSetTest;
using lipsync_model_set_test::NewComponent;
using lipsync_model_set_test::SetWidths;

TEST_F(LipsyncModelSetTest, StreamWidthsMustAddUpToTheVectorSize) {
    HMMDef hmm;
    SetWidths({13, 13, 13}, 39);
    LoadOptions(hmm);
    EXPECT_EQ(hmm.swidth[3], 13);
    SetWidths({13, 13}, 39);
    ExpectModelFatal([&] { LoadOptions(hmm); }, 10, "LoadOptions: Sum of Stream widths 26 != vecSize 39");
}

TEST_F(LipsyncModelSetTest, EachStreamHasOnePlaceholderForItsWidth) {
    SetWidths({3, 2}, 5);
    CurrentHMMOptions().ckind = static_cast<std::int16_t>(CovKind::FULLC);
    // The placeholder is built on the first request and kept for its stream, so asking again
    // returns the same object. It has an identity matrix as covariance and the log of zero as
    // constant.
    MixPDF* first = EmptyMixPDF(1);
    EXPECT_EQ(EmptyMixPDF(1), first);
    EXPECT_NE(EmptyMixPDF(2), first);
    EXPECT_EQ(first->gConst, kLogZeroF);
    EXPECT_EQ((*first->covMatrix)[2][2], 1.0f);
    EXPECT_EQ((*first->covMatrix)[1][2], 0.0f);
    EXPECT_TRUE(IsEmptyMixPDF(first));
    // Stream 1 is now 4 wide, but its placeholder was built for 3. It is not rebuilt, so the
    // mismatch is fatal.
    SetWidths({4, 1}, 5);
    ExpectModelFatal([] { (void)EmptyMixPDF(1); }, 999, "EmptyMixPDF: Size mismatch 4 vs 3 in EmptyMixPDF");
    // Stream 3 has no placeholder yet, and none can be made for a transform covariance.
    CurrentHMMOptions().ckind = static_cast<std::int16_t>(CovKind::XFORMC);
    ExpectModelFatal([] { (void)EmptyMixPDF(3); }, 1000, "EmptyMixPDF: Empty transform component");
}

TEST_F(LipsyncModelSetTest, TheDiagonalGaussianConstantSumsTheLogVariances) {
    MixPDF mp;
    mp.variance = new SVector(3);  // owned by the run's memory manager
    for (int i = 1; i <= 3; ++i) (*mp.variance)[i] = 1.0f;
    FixDiagGConst(mp);
    EXPECT_FLOAT_EQ(mp.gConst, 3 * std::log(kTwoPi));
    (*mp.variance)[2] = std::exp(1.0f);
    // The constant does not follow a changed variance by itself, so it must be worked out again. A
    // variance of e adds ln e = 1.
    FixDiagGConst(mp);
    EXPECT_FLOAT_EQ(mp.gConst, 3 * std::log(kTwoPi) + 1.0f);
    (*mp.variance)[3] = 0.0f;
    ExpectModelFatal([&] { FixDiagGConst(mp); }, 9, "FixDiagGConst: Numeric Error in log op");
}

TEST_F(LipsyncModelSetTest, TheSetKindFollowsTheMacros) {
    std::vector<HMMDef> models(2);
    models[0].numStates = 5;  // 3 emitting states
    models[1].numStates = 3;  // 1 emitting state
    std::vector<HMMDef*> set{&models[0], &models[1]};
    EXPECT_EQ(HMMSetKind(set), HSetKind::Plain);
    auto* state = NewModelRecord<StateInfo>("test");
    NewMacro('s', "state", state);
    EXPECT_EQ(HMMSetKind(set), HSetKind::Shared);
    // Taken out again so that only the pool components count below; the final MacroCount of 2
    // relies on it.
    DeleteMacro('s', state);
    // The two models have 3 + 1 = 4 emitting states. A set is tied when each pooled component is
    // used by all of them, so both counts start at 4, and lowering one to 3 makes the set merely
    // shared.
    MixPDF* pool1 = NewComponent(4);
    MixPDF* pool2 = NewComponent(4);
    NewMacro('m', "pool1", pool1);
    NewMacro('m', "pool2", pool2);
    EXPECT_EQ(HMMSetKind(set), HSetKind::Tied);
    pool2->nUse = 3;
    EXPECT_EQ(HMMSetKind(set), HSetKind::Shared);
    EXPECT_EQ(MacroCount(), 2);
}

TEST_F(LipsyncModelSetTest, MacroNamesAreUniqueAndLookedUpByStructure) {
    MixPDF* mp = NewComponent(1);
    NewMacro('m', "shared1", mp);
    // A name must be unique across the types: a v macro cannot take one that an m macro already
    // holds.
    ExpectModelFatal([] { NewMacro('v', "shared1", nullptr); }, 12, "NewMacro: macro name shared1 already exists");
    EXPECT_EQ(FindMacroStruct(mp)->type, 'm');
    EXPECT_EQ(WrittenText([&](std::FILE* f) { WriteMacro(f, 'm', mp); }), "~m \"shared1\"\n");
    // The structure is found, but under another type; the message gives the stored type first and
    // then the requested one.
    ExpectModelFatal([&] { DeleteMacro('s', mp); }, 999, "DeleteMacro: type mismatch m/s");
    // This passes the address of the local pointer, which was never registered, so the lookup by
    // structure finds nothing.
    ExpectModelFatal([&] { WriteMacro(stdout, 'u', &mp); }, 13, "WriteMacro: Unable to find ~u Macro to write");
}

TEST_F(LipsyncModelSetTest, TiedWeightsAreWrittenRunLengthCodedAsTheyAre) {
    MixPDF* pool1 = NewComponent(1);
    NewMacro('m', "pool1", pool1);
    // The generic name is the macro name without its closing number, which is why poolx, having
    // none, is refused further down.
    EXPECT_EQ(GenericMixName(*pool1), "pool");
    StreamElem se;
    se.nMix = 4;
    se.spdf = CreateME(4);
    const float weights[] = {0.3f, 0.3f, 0.3f, 0.1f};
    for (int m = 1; m <= 4; ++m) se.spdf[m] = MixtureElem{weights[m - 1], pool1};
    // Equal neighbours are written once with a count: three weights of 0.3 become 0.3000*3, and
    // the single 0.1 gets no count.
    EXPECT_EQ(WrittenText([&](std::FILE* f) { PutTiedWeights(f, se); }), "<Tmix> \"pool\"\n 0.3000*3 0.1000\n");
    se.spdf[4].weight = 0.3f;
    // Here the run lasts up to the final component, so it has to be written out after the loop's
    // last weight as well.
    EXPECT_EQ(WrittenText([&](std::FILE* f) { PutTiedWeights(f, se); }), "<Tmix> \"pool\"\n 0.3000*4\n");
    MixPDF* odd = NewComponent(1);
    NewMacro('m', "poolx", odd);
    ExpectModelFatal([&] { (void)GenericMixName(*odd); }, 26, "GenericMixName: bad tied mix macro name poolx");
}

TEST_F(LipsyncModelSetTest, FileNamesAreComposedFromTheirParts) {
    // A null directory or extension keeps that part of the given name; a value replaces it.
    EXPECT_EQ(MakeFN("a/b/c.txt", nullptr, "lab"), "a/b/c.lab");
    EXPECT_EQ(MakeFN("a/b/c.txt", "d", nullptr), "d/c.txt");
    // The directory already ends in a slash, so no second one is added.
    EXPECT_EQ(MakeFN("c", "d/", ""), "d/c");
    EXPECT_EQ(MakeModelFileName("A", nullptr), "A");
    EXPECT_EQ(MakeModelFileName("A", "hmm"), "A.hmm");
    EXPECT_EQ(CovKind2Str(1), "FULLC");
    EXPECT_EQ(DurKind2Str(3), "GEND");
}

TEST_F(LipsyncModelSetTest, VarianceFloorsComeFromTheirMacrosOrTheMinimum) {
    // Three streams, with widths 2, 1 and 2.
    const std::array<std::int16_t, 5> widths{3, 2, 1, 2, 0};
    SVector* floor1 = new SVector(2);  // owned by the run's memory manager
    NewMacro('v', "varFloor1", floor1);
    (void)LookupName("varFloor2", true);
    std::array<SVector*, 4> floors{};
    // varFloor2 is now a known name without a macro, which gives a warning and no error. Its floor
    // is filled from the minimum, as is that of stream 3, whose name is not known at all.
    testing::internal::CaptureStdout();
    SetVFloor(widths, floors, 0.01f);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("varFloor2 used but not a variance floor macro"), std::string::npos);
    // The macro's own vector is used, not a copy of it.
    EXPECT_EQ(floors[1], floor1);
    EXPECT_EQ(floors[2]->Length(), 1);
    EXPECT_EQ((*floors[3])[2], 0.01f);
    // A macro of that name but of another type is fatal, whereas a missing one falls back to the
    // minimum.
    NewMacro('u', "varFloor3", floor1);
    ExpectModelFatal([&] { SetVFloor(widths, floors, 0.01f); }, 28, "SetVFloor: Macro varFloor3 is of type u");
}

TEST_F(LipsyncModelSetTest, MixturesSortByDescendingWeight) {
    HMMDef hmm;
    hmm.numStates = 3;
    hmm.swidth = {1, 1, 0, 0, 0};
    // MakeStateArray is given only a label, so the number of states has to be in the current
    // options before the call.
    CurrentHMMOptions().numStates = 3;
    hmm.svec = MakeStateArray("sorted");
    hmm.svec[2].info = NewModelRecord<StateInfo>("test");
    hmm.svec[2].info->pdf = CreateSE(1);
    StreamElem& se = hmm.svec[2].info->pdf[1];
    se.nMix = 3;
    se.spdf = CreateME(3);
    se.spdf[1].weight = 0.2f;
    se.spdf[2].weight = 0.5f;
    se.spdf[3].weight = 0.3f;
    // Sorts in place: the weights 0.2, 0.5, 0.3 become 0.5, 0.3, 0.2.
    SortMixtures(hmm);
    EXPECT_EQ(se.spdf[1].weight, 0.5f);
    EXPECT_EQ(se.spdf[3].weight, 0.2f);
    EXPECT_EQ(MaxMixInHMM(hmm), 3);
}
