/*
 * Checks the log output probabilities at three levels: MOutP for one Gaussian component, SOutP for
 * a weighted mixture in one stream, and OutP for a whole state over its streams. The helpers build
 * components, mixtures and bare model definitions directly, without reading an item. Expected
 * scores come from the closed formula or from the level below, so a fault in MOutP also shows in
 * the tests above it.
 */
#include "lipsync/SMatrix.h"
#include "lipsync/SVector.h"
#include "lipsync/frontend/ObservationStreams.h"
#include "lipsync/models/HMMDef.h"
#include "lipsync/models/LipsyncModelSet.h"
#include "lipsync/models/LipsyncOutP.h"
#include "lipsync/models/MixPDF.h"
#include "lipsync/models/MixtureElem.h"
#include "lipsync/models/StateInfo.h"
#include "lipsync/models/StreamElem.h"
#include "tests/lipsync/LipsyncModelSupport.h"
#include <gtest/gtest.h>
#include <cmath>
#include <memory>

namespace lipsync_outp_test {

class LipsyncOutPTest : public testing::Test {
protected:
    LipsyncMemoryManager m_manager;
};

// Elements are numbered from 1, hence the start of i.
SVector* Values(std::initializer_list<float> values) {
    SVector* v = new SVector(static_cast<int>(values.size()));  // owned by the run's memory manager
    int i = 1;
    for (const float value : values) (*v)[i++] = value;
    return v;
}

// A DIAGC component with its gConst computed.
MixPDF* DiagPDF(std::initializer_list<float> mean, std::initializer_list<float> variance) {
    auto* mp = NewModelRecord<MixPDF>("test");
    mp->mean = Values(mean);
    mp->variance = Values(variance);
    // Has to follow the variances, from which the constant is computed.
    FixDiagGConst(*mp);
    return mp;
}

HMMDef ModelOfKind(CovKind kind) {
    HMMDef hmm;
    hmm.ckind = static_cast<std::int16_t>(kind);
    // The first entry is the number of streams and the next ones are their widths.
    hmm.swidth = {1, 1, 0, 0, 0};
    return hmm;
}

StreamElem Mixture(std::initializer_list<std::pair<float, MixPDF*>> components) {
    StreamElem se;
    se.nMix = static_cast<int>(components.size());
    // The component array is also filled from index 1 up to nMix.
    se.spdf = CreateME(se.nMix);
    int m = 1;
    for (const auto& [weight, mp] : components) se.spdf[m++] = MixtureElem{weight, mp};
    return se;
}

}  // namespace lipsync_outp_test

using lipsync_outp_test::DiagPDF;
using lipsync_outp_test::LipsyncOutPTest;
using lipsync_outp_test::Mixture;
using lipsync_outp_test::ModelOfKind;
using lipsync_outp_test::Values;

// The log density is -0.5 (ln 2pi + x^2): about -0.919 at 0, -1.419 at 1 and -4.044 at -2.5.
TEST_F(LipsyncOutPTest, AStandardNormalGivesItsLogDensity) {
    const HMMDef hmm = ModelOfKind(CovKind::DIAGC);
    const MixPDF* mp = DiagPDF({0.0f}, {1.0f});
    for (const float x : {0.0f, 1.0f, -2.5f}) {
        SVector* obs = Values({x});
        EXPECT_FLOAT_EQ(MOutP(*obs, hmm, *mp), -0.5f * (std::log(kTwoPi) + x * x)) << x;
    }
}

TEST_F(LipsyncOutPTest, AFullInverseCovarianceThatIsDiagonalScoresLikeTheVariances) {
    const HMMDef diag = ModelOfKind(CovKind::DIAGC);
    const HMMDef full = ModelOfKind(CovKind::FULLC);
    const MixPDF* d = DiagPDF({1.0f, -2.0f, 0.5f}, {0.5f, 2.0f, 4.0f});
    // The copy keeps the mean and the gConst of the diagonal component, so the two scores can
    // differ just in how the squared distance is summed.
    MixPDF f = *d;
    f.covMatrix = new SMatrix(3, 3);  // owned by the run's memory manager
    // The matrix holds inverse covariances, so the variances 0.5, 2 and 4 become 2, 0.5 and 0.25.
    for (int i = 1; i <= 3; ++i) (*f.covMatrix)[i][i] = 1.0f / (*d->variance)[i];
    SVector* x = Values({0.25f, 1.0f, -3.0f});
    EXPECT_NEAR(MOutP(*x, full, f), MOutP(*x, diag, *d), 1e-5);
    // An off-diagonal term counts twice: d1 d2 L12 with d = (-0.75, 3, ...) and L12 = 0.1.
    (*f.covMatrix)[1][2] = 0.1f;
    // The added term is -0.5 x 2 x (-0.225), so the score rises by 0.225. Setting [1][2] alone is
    // enough; the mirrored element is left as it was.
    EXPECT_NEAR(MOutP(*x, full, f), MOutP(*x, diag, *d) - 0.5f * 2.0f * (-0.75f * 3.0f * 0.1f), 1e-5);
}

TEST_F(LipsyncOutPTest, MixturesSkipTinyWeightsAndAddInTheLogDomain) {
    const HMMDef hmm = ModelOfKind(CovKind::DIAGC);
    MixPDF* a = DiagPDF({0.0f}, {1.0f});
    MixPDF* b = DiagPDF({0.0f}, {1.0f});
    SVector* x = Values({0.5f});
    const float density = MOutP(*x, hmm, *a);
    // Both weights are too small to count, so nothing is added and the result is log zero.
    EXPECT_EQ(SOutP(*x, hmm, Mixture({{1e-05f, a}, {0.0f, b}})), kLogZeroF);
    // Two equal halves give ln(0.5 p + 0.5 p) = ln p, the score of one component alone.
    EXPECT_NEAR(SOutP(*x, hmm, Mixture({{0.5f, a}, {0.5f, b}})), density, 1e-6);
    EXPECT_EQ(SOutP(*x, hmm, Mixture({{0.0f, a}})), density);  // alone, its weight is not used
}

TEST_F(LipsyncOutPTest, StreamWeightsScaleTheStreamScores) {
    HMMDef hmm = ModelOfKind(CovKind::DIAGC);
    hmm.swidth = {2, 1, 1, 0, 0};
    MixPDF* mp = DiagPDF({0.0f}, {1.0f});
    StateInfo si;
    si.pdf = CreateSE(2);
    si.pdf[1] = Mixture({{1.0f, mp}});
    si.pdf[2] = Mixture({{1.0f, mp}});
    si.weights = Values({2.0f, 0.5f});
    ObservationStreams obs;
    obs.count = 2;
    // The array counts from 0 while Stream() counts from 1, so streams[0] is Stream(1).
    obs.streams[0] = std::make_unique<Vector>(1);
    obs.streams[1] = std::make_unique<Vector>(1);
    obs.Stream(1)[1] = 1.0f;
    obs.Stream(2)[1] = -2.0f;
    const float s1 = SOutP(obs.Stream(1), hmm, si.pdf[1]);
    const float s2 = SOutP(obs.Stream(2), hmm, si.pdf[2]);
    // With s1 about -1.419 and s2 about -2.919 the sum is -2.838 - 1.459, about -4.297.
    EXPECT_FLOAT_EQ(OutP(obs, hmm, si), 2.0f * s1 + 0.5f * s2);
    // With one observed stream and no weights the score is that of stream 1 unchanged, although
    // the model still lists two streams.
    obs.count = 1;
    si.weights = nullptr;
    EXPECT_EQ(OutP(obs, hmm, si), s1);
}
