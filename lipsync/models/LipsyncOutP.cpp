// State output probabilities.
//
// A Gaussian's log density is -0.5 (gConst + Mahalanobis distance), gConst holding the log of
// the normalising factor: n ln 2pi + ln det covariance. DIAGC divides each squared difference by
// its variance; FULLC reads the inverse covariance's upper triangle, adding the off-diagonal
// terms once and doubling them; XFORMC projects the difference through the transform's rows and
// sums the squared projections. A mixture adds its weighted densities in the log domain in double
// precision; a state scores the sum over its streams of the weighted stream scores. Differences
// and projections stay in fixed buffers of kMaxModelVecSize elements; longer vectors are cut to
// that length (the reader refuses them).
#include "lipsync/models/LipsyncOutP.h"
#include "lipsync/models/HMMDef.h"
#include "lipsync/models/LipsyncLogArith.h"
#include "lipsync/models/LipsyncModelSet.h"
#include "lipsync/models/MixPDF.h"
#include "lipsync/models/MixtureElem.h"
#include "lipsync/models/StateElem.h"
#include "lipsync/models/StateInfo.h"
#include "lipsync/models/StreamElem.h"
#include "lipsync/SMatrix.h"
#include "lipsync/SVector.h"
#include "lipsync/frontend/ObservationStreams.h"
#include <algorithm>
#include <array>
#include <cmath>

namespace lipsync_outp {

using Buffer = std::array<float, kMaxModelVecSize + 1>;  // element 0 unused

int Differences(const Vector& x, const MixPDF& mp, Buffer& d) {
    const int n = std::min({x.Length(), mp.mean->Length(), kMaxModelVecSize});
    for (int i = 1; i <= n; ++i) d[static_cast<std::size_t>(i)] = x[i] - (*mp.mean)[i];
    return n;
}

float DiagDensity(const Vector& x, const MixPDF& mp) {
    Buffer d;
    const int n = Differences(x, mp, d);
    float s = mp.gConst;
    for (int i = 1; i <= n; ++i) {
        const float di = d[static_cast<std::size_t>(i)];
        s += di * di / (*mp.variance)[i];
    }
    return -0.5f * s;
}

float FullDensity(const Vector& x, const MixPDF& mp) {
    Buffer d;
    const int n = Differences(x, mp, d);
    const SMatrix& inv = *mp.covMatrix;
    float q = 0.0f;
    for (int i = 1; i < n; ++i)
        for (int j = i + 1; j <= n; ++j) q += d[static_cast<std::size_t>(i)] * d[static_cast<std::size_t>(j)] * inv[i][j];
    float s = 2.0f * q + mp.gConst;
    for (int i = 1; i <= n; ++i) {
        const float di = d[static_cast<std::size_t>(i)];
        s += di * di * inv[i][i];
    }
    return -0.5f * s;
}

float XformDensity(const Vector& x, const MixPDF& mp) {
    Buffer d;
    const int n = std::min(Differences(x, mp, d), mp.covMatrix->NumColumns());
    const SMatrix& xform = *mp.covMatrix;
    float s = 0.0f;
    for (int k = 1; k <= xform.NumRows(); ++k) {
        float y = 0.0f;
        for (int j = 1; j <= n; ++j) y += xform[k][j] * d[static_cast<std::size_t>(j)];
        s += y * y;
    }
    return -0.5f * (mp.gConst + s);
}

}  // namespace lipsync_outp

float MOutP(const Vector& x, const HMMDef& hmm, const MixPDF& mp) {
    switch (static_cast<CovKind>(hmm.ckind)) {
    case CovKind::DIAGC: return lipsync_outp::DiagDensity(x, mp);
    case CovKind::FULLC: return lipsync_outp::FullDensity(x, mp);
    case CovKind::XFORMC: return lipsync_outp::XformDensity(x, mp);
    }
    return kLogZeroF;
}

float SOutP(const Vector& x, const HMMDef& hmm, const StreamElem& se) {
    if (se.nMix == 1) return MOutP(x, hmm, *se.spdf[1].mpdf);
    double b = kLogZero;
    for (int m = 1; m <= se.nMix; ++m) {
        const MixtureElem& me = se.spdf[m];
        if (!(me.weight > kMinMixWeight)) continue;
        const float logWeight = std::log(me.weight);
        b = LAdd(b, static_cast<double>(logWeight) + static_cast<double>(MOutP(x, hmm, *me.mpdf)));
    }
    return static_cast<float>(b);
}

float OutP(ObservationStreams& x, const HMMDef& hmm, const StateInfo& si) {
    if (x.count == 1 && si.weights == nullptr) return SOutP(x.Stream(1), hmm, si.pdf[1]);
    float sum = 0.0f;
    for (int s = 1; s <= hmm.swidth[0]; ++s) {
        const float weight = si.weights != nullptr ? (*si.weights)[s] : 1.0f;
        sum += weight * SOutP(x.Stream(s), hmm, si.pdf[s]);
    }
    return sum;
}

float OutPAt(ObservationStreams& x, const HMMDef& hmm, int state) {
    return OutP(x, hmm, *hmm.svec[state].info);
}
